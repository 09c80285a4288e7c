// SPDX-License-Identifier: MIT
// The program's one window: the entry panel, the text box, the buttons and the menu, and the
// handlers their events run.
#pragma once

#include "Correction.h"
#include "EntryPanel.h"
#include "EntryState.h"
#include "FolderLock.h"
#include "RecoveryKeeper.h"
#include "SetChecks.h"

#include <memory>
#include <optional>
#include <QByteArray>
#include <QMainWindow>
#include <QString>

class QAction;
class QPushButton;
class QTimer;

namespace zbornik {
class RecordList;
class SetOverview;
class StatusStrip;
class TextBox;
} // namespace zbornik

// The program's one window.
class TForm1 : public QMainWindow, public zbornik::EntryPanel
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // The entry panel's messages, in a box over the window.
    void showMessage(const QString &text) override;
    // A refused accept's missing field or mark, in the strip until the entry changes.
    void refused(const QString &what) override;

    // From now on the window keeps a recovery copy of the questions it has not saved, and shows
    // at once when the copy cannot be written.
    void keepRecovery(std::unique_ptr<zbornik::RecoveryKeeper> keeper);
    zbornik::RecoveryKeeper *recovery() const { return recovery_.get(); }
    // The lock of the folder the run works in, which a Load from another folder moves there;
    // none: the window takes the new folder's lock itself when it moves.
    void holdFolder(zbornik::FolderLock *lock) { folderLock_ = lock; }
    // Load of the file at `path`, as the Load menu's does once its dialog has chosen it.
    void loadFile(const QString &path);
    // At start: the working folder's texty.txt, when this run does not know it, offered with the
    // numbering after it.
    void offerFolderSet();
    // "Prehlad sady", made the first time it is asked for; nullptr until then.
    zbornik::SetOverview *setOverview() const { return overview_; }
    // The questions of the earlier sets chosen for this folder (Ctrl+U), for the set's checks.
    const zbornik::UsedQuestions &earlierQuestions() const { return *earlier_; }

    zbornik::TextBox *Richedit1 = nullptr;
    zbornik::RecordList *RichEdit2 = nullptr; // the HEX lines of the last Save, never shown
    QPushButton *Button1 = nullptr;
    QPushButton *Button9 = nullptr;
    QAction *Save1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Exit1 = nullptr;

public Q_SLOTS:
    void FormCreate();
    void Button1Click();
    void Save1Click();
    void N1Click();
    void Exit1Click();
    void showSetOverview();
    // Ctrl+U: the earlier sets this folder's questions are checked against, kept for the folder.
    void chooseEarlierSets();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls(QWidget *client);
    void createMenu();
    void bindEvents();
    void setFocusOrder();
    void createShortcuts();
    void createStatusStrip(QWidget *client);
    // `entryTaken`: the accept in progress took what the entry fields hold, which it resets next.
    void updateRecovery(bool entryTaken = false);
    void settleRecovery(const zbornik::TextStamp &written);
    // The run works in `folder` from now on: its lock, its recovery copy, its Save and the
    // strip's folder line. False, with the operator told why, when it stays where it was.
    bool workIn(const QString &folder);
    // The question the operator has begun in the entry fields (during a correction, what they go
    // back to after it); nothing when none is begun.
    std::optional<zbornik::EntryStash> entryBegun() const;

    zbornik::EntryState::Subscription entryHeard_;
    zbornik::StatusStrip *strip_ = nullptr;
    zbornik::FolderLock *folderLock_ = nullptr;
    std::unique_ptr<zbornik::FolderLock> ownLock_;      // a folder moved to without folderLock_
    std::unique_ptr<zbornik::FolderLock> leftLock_;     // the folder moved from, while its copy is the run's
    std::unique_ptr<zbornik::RecoveryKeeper> recovery_; // none: this window keeps no copy
    zbornik::SetOverview *overview_ = nullptr;
    std::unique_ptr<zbornik::UsedQuestions> earlier_;
    // Writes the text box and the entry fields into the copy at most every 1.5 s.
    QTimer *textBoxCopy_ = nullptr;
    bool accepting_ = false; // "Dalsia otazka" is accepting what the fields hold
    // The text box's bytes as the copy last took them; nothing once it has changed since.
    std::optional<QByteArray> textBoxBytes_;

    bool placed_ = false;
    // A Save has said that the record of its renames could not be written.
    bool unrecordedTold_ = false;
};
