// SPDX-License-Identifier: MIT
// The status strip: the window's own free space, showing what the game will make of the entry,
// how full the image gets, what is not saved yet and where Save writes. It only shows; it never
// refuses or changes anything the operator typed.
#pragma once

#include "GameView.h"

#include <QObject>
#include <QTimer>

class QLabel;
class QWidget;

namespace zbornik {

class EntryForm;
class SaveRules;
class TextBox;
class TextTally;

class StatusStrip : public QObject
{
    Q_OBJECT

public:
    // Places the strip's lines in the free parts of `client`, clear of every control. A Save is
    // over when the window takes input again: the strip then shows what it did.
    StatusStrip(QWidget *client, const EntryForm &form, const SaveRules &rules, TextBox *textBox);

    // Something the strip shows may have changed: a field, a mark, the numbering.
    void refresh();
    // A command has run (accept, Save, Load): what the next Save adds may differ too.
    void commandDone();

Q_SIGNALS:
    // The operator chose the link that replaces the accented letters of every entry field.
    void withoutDiacriticsAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged();
    void updateSaveAdds();
    void showFolder();
    void showFill();
    void showWarnings();
    void showWhereKeysGo(QWidget *client);
    void showWithoutDiacriticsLink();

    const EntryForm &form_;
    const SaveRules &rules_;
    TextBox *textBox_;
    TextTally *tally_;
    AcceptedRecords accepted_;
    qsizetype saveAdds_ = 0;         // characters the next Save adds
    qsizetype pendingSeen_ = -1;     // PendingBlock's size when saveAdds_ was found
    bool saveAddsReadsText_ = false; // and whether that depends on the text box's content
    QTimer textSettled_;

    QLabel *status_;
    QLabel *fill_;
    QLabel *folder_;
    QLabel *warning_;
    QLabel *details_;
    QLabel *withoutDiacritics_ = nullptr;
};

} // namespace zbornik
