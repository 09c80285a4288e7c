// SPDX-License-Identifier: MIT
// The status strip: the window's own free space, showing what the game will make of the entry,
// how full the image gets, what is not saved yet and where Save writes. It only shows; it never
// refuses or changes anything the operator typed.
#pragma once

#include "EntryState.h"
#include "GameView.h"
#include "QuestionSet.h"
#include "StripTexts.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class QWidget;

namespace zbornik {

class EntryForm;
class TextBox;
class TextTally;

class StatusStrip : public QObject
{
    Q_OBJECT

public:
    // Places the strip's lines in the free parts of `client`, clear of every control. The strip
    // hears of every accept, Save, Load and restore from the entry state itself.
    StatusStrip(QWidget *client, const EntryForm &form, TextBox *textBox);

    // A field or a mark may have changed.
    void refresh();

    // While a question of the set is being corrected, the strip's first line says which, in
    // place of the numbering; empty: the numbering again.
    void setCorrecting(const QString &note);
    // The recovery copy cannot be written: the message for the operator, or empty once it can.
    void setBackupProblem(const QString &problem);
    // The last Save's image as the programmer will show it: its sum, and the Save's line saying
    // where it went and both checksums, for the tip.
    void showSaved(const QString &where, std::uint16_t sum);
    // An accept was refused: what is missing, first in the band until the entry changes.
    void setRefusal(const QString &what);
    // The questions of the earlier sets the set's checks look for (Ctrl+U); null: none. Read
    // until the next call.
    void setEarlierQuestions(const UsedQuestions *used);
    // The text box's running counts, and with them the set's one model.
    const TextTally &tally() const { return *tally_; }
    // Tells the model what the next Save adds, as the entry state now says: the strip does at
    // every change of it, and a reader of the model that may hear of the change first does too.
    void updateSaveAdds();
    // Every warning of the band, worst first, as a click on it shows them.
    QStringList allWarnings() const { return warnings_; }

Q_SIGNALS:
    // The operator chose the link that replaces the accented letters of every entry field.
    void withoutDiacriticsAsked();
    // The operator clicked the set's count "Sada: N otazok".
    void setCountClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The entry state has changed: what the next Save adds may differ too.
    void entryChanged();
    void textChanged();
    void showFolder();
    void showFill();
    void showWarnings();
    void showSet();
    void showAllWarnings();
    // The warnings about the text box's questions, in order of harm: the broken and ambiguous
    // ones, then the saved questions' lifelines.
    void textBoxSetWarnings(QStringList &breaks, QStringList &lifelines) const;
    void readTextBoxWarnings(QStringList &breaks, QStringList &lifelines) const;
    // The warnings of the questions the next Save adds: their own, then their characters without
    // a code, which the text box's count does not hold yet.
    // The set's checks (SetChecks) over the whole set, a line a warning, by question.
    void setCheckWarnings(QStringList &out);
    void readSetChecks(QStringList &lines) const;
    void unsavedWarnings(QStringList &own, QStringList &unshowable) const;
    void readUnsavedWarnings(QStringList &own, QStringList &unshowable) const;
    void showWhereKeysGo(QWidget *client);
    void showWithoutDiacriticsLink();

    const EntryForm &form_;
    TextBox *textBox_;
    TextTally *tally_;
    QString backupProblem_;      // why the recovery copy cannot be written
    const UsedQuestions *earlier_ = nullptr;
    std::uint64_t earlierTold_ = 0;
    bool settling_ = false; // the text has settled: the checks of a large set run now
    struct SetChecksShown
    {
        std::optional<std::array<std::uint64_t, 3>> at; // the tally's changes, unsavedTold_, earlierTold_
        QStringList lines;
    };
    SetChecksShown setChecks_;
    QString refusal_;            // what a refused accept missed, while the entry is as it was
    QByteArray refusedEntry_;    // the entry it was refused for
    QString saved_;              // the last Save's line; empty before the first
    std::uint16_t savedSum_ = 0; // and its image's sum
    QString savedIn_;            // and the folder it went to
    qsizetype saveAdds_ = 0;     // characters the next Save adds
    QStringList warnings_;       // every warning, worst first; a collapsed line spelled out
    // The text box's warnings, read again only once the text box has changed: a Save or an accept
    // that leaves it as it was would otherwise read each warned line anew.
    struct TextBoxWarnings
    {
        std::optional<std::uint64_t> changes; // the tally's count they were read at
        QStringList breaks, lifelines;
    };
    mutable TextBoxWarnings textBoxWarnings_;
    // The unsaved questions' warnings, read again only once they or the text box have changed
    // (their numbers follow the text box's questions): an import brings thousands, and every key
    // in a field passes here.
    struct UnsavedWarnings
    {
        std::optional<std::pair<std::uint64_t, std::uint64_t>> at; // the tally's changes, unsavedTold_
        QStringList own, unshowable;
    };
    mutable UnsavedWarnings unsavedWarnings_;
    std::uint64_t unsavedTold_ = 0; // how often the model has been told what the next Save adds
    // What the folder line and the warning lines were last laid out from.
    struct ShownFolder
    {
        QString path, problem, saved;
        int width = 0;
    };
    std::optional<ShownFolder> shownFolder_;
    struct ShownWarnings
    {
        QStringList band, all;
        int room = 0, bandWidth = 0, firstWidth = 0;
        bool operator==(const ShownWarnings &other) const
        {
            return room == other.room && bandWidth == other.bandWidth && firstWidth == other.firstWidth &&
                   band == other.band && all == other.all;
        }
    };
    std::optional<ShownWarnings> shownWarnings_;
    QTimer textSettled_;
    EntryState::Subscription entryHeard_;

    QLabel *status_;
    QLabel *fill_;
    QLabel *folder_;
    QLabel *warning_;
    QLabel *details_;
    QLabel *set_;
    QWidget *client_;
    QLabel *withoutDiacritics_ = nullptr;
    QLabel *correcting_ = nullptr;
};

} // namespace zbornik
