// SPDX-License-Identifier: MIT
// "Prehlad sady": the whole set in a window of its own beside the main window, where the operator
// finds a question, brings it back into the entry fields to correct it, takes it out, or moves it
// to another number.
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
    // The earlier sets the set's checks look for (Ctrl+U); null: none.
    void setEarlierQuestions(const UsedQuestions *used);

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
    // Alt+Up (-1) and Alt+Down (+1): the question one place up or down, the row with it.
    void moveCurrent(int by);
    // The question to the place of the set (from 0) that "Presunut na cislo" names.
    void moveCurrentTo(int setIndex);
    // Ctrl+Z: the last move taken back, while nothing else has changed the set since.
    void takeBackMove();

    SetModel *model() const { return model_; }
    QTableView *table() const { return table_; }
    QLineEdit *search() const { return search_; }
    QLineEdit *moveTo() const { return moveTo_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Correction
    {
        SetModel::Place place;
        EntryStash typing; // what the fields held before
    };

    // What Ctrl+Z takes back: the question that went from one place to another, as it stands now.
    struct Move
    {
        SetModel::Kind kind = SetModel::Kind::Saved;
        int from = 0;
        int to = 0;
        QByteArray record;
        int undoSteps = 0; // the text box's, right after a saved question's move
    };

    void refresh();
    void moveQuestionTo(const SetModel::Place &place, const SetModel::Place &to);
    void moveToTyped();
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
    QLineEdit *moveTo_;
    QTimer textSettled_;
    EntryState::Subscription entryHeard_;
    std::optional<Correction> correction_;
    bool refreshing_ = false;
    std::optional<Move> lastMove_;
    bool moving_ = false; // the changes a move or its take-back makes are no other change
};

} // namespace zbornik
