// SPDX-License-Identifier: MIT
// "Prehlad sady": the whole set in a window of its own beside the main window, where the operator
// finds a question, brings it back into the entry fields to correct it, or takes it out.
#pragma once

#include "Correction.h"
#include "EntryState.h"
#include "QuestionCommands.h"
#include "SetModel.h"

#include <functional>
#include <optional>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace zbornik {

class EntryForm;
class StatusStrip;
class TextBox;

class SetOverview : public QWidget
{
    Q_OBJECT

public:
    SetOverview(QWidget *mainWindow, EntryForm &form, TextBox *textBox, StatusStrip *strip);

    // Reads the set afresh and shows the window, with the keyboard in its table.
    void showOverview();

    bool correcting() const { return correction_.has_value(); }
    // What the operator was typing before the correction, which the fields get back after it;
    // nullptr when no correction is under way.
    const EntryStash *typingAside() const { return correction_ ? &correction_->typing : nullptr; }
    // "Dalsia otazka" during a correction: the accept's checks, then the record in place.
    void commitCorrection();
    // Brings back what the operator was typing.
    void cancelCorrection();

    // The commands on the table's current row.
    void correctCurrent();
    void removeCurrent();

    SetModel *model() const { return model_; }
    QTableView *table() const { return table_; }
    QLineEdit *search() const { return search_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Correction
    {
        SetModel::Place place;
        EntryStash typing; // what the fields held before
    };

    void refresh();
    void finishCorrection();
    void selectPlace(SetModel::Kind kind, int setIndex);
    static QuestionAt questionOf(const SetModel::Place &place);
    QString nameOf(const SetModel::Place &place) const;
    // The question of a row of the table; nothing, with a beep, for a broken place or no row.
    std::optional<SetModel::Place> questionAt(const QModelIndex &index) const;

    QWidget *mainWindow_;
    EntryForm &form_;
    TextBox *textBox_;
    StatusStrip *strip_;
    SetModel *model_;
    QTableView *table_;
    QLineEdit *search_;
    QTimer textSettled_;
    EntryState::Subscription entryHeard_;
    std::optional<Correction> correction_;
    bool refreshing_ = false;
};

} // namespace zbornik
