// SPDX-License-Identifier: MIT
// The program's one window: its controls and the handlers their events run.
#pragma once

#include "EntryForm.h"
#include "EntryState.h"
#include "RecoveryKeeper.h"
#include "SaveRules.h"

#include <array>
#include <memory>
#include <QByteArray>
#include <QMainWindow>
#include <QString>

class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zbornik {
class RecordList;
class SetOverview;
class StatusStrip;
class TextBox;
} // namespace zbornik

// The program's one window.
class TForm1 : public QMainWindow, public zbornik::EntryForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // zbornik::EntryForm, on the real controls.
    QByteArray fieldText(zbornik::Field field) const override;
    void setFieldText(zbornik::Field field, const QByteArray &text) override;
    QString counterCaption(zbornik::Field field) const override;
    bool isMarked(zbornik::Mark mark) const override;
    void clearMark(zbornik::Mark mark) override;
    void setMark(zbornik::Mark mark, bool on) override;
    void setPrizeCaption(const QString &caption) override;
    void showMessage(const QString &text) override;
    void focusField(zbornik::Field field) override;
    void focusMark(zbornik::Mark mark) override;

    // From now on the window keeps a recovery copy of the questions it has not saved, and shows
    // at once when the copy cannot be written.
    void keepRecovery(std::unique_ptr<zbornik::RecoveryKeeper> keeper);
    zbornik::RecoveryKeeper *recovery() const { return recovery_.get(); }
    // A recovery Yes: the next Save adds what the stopped run's next Save would have.
    void resumeSaves(bool savedOnce, qsizetype recordsInTextBox)
    {
        saveRules_.resume(savedOnce, recordsInTextBox);
    }

    // What this run has put into the text box, for whatever shows what the next Save writes.
    const zbornik::SaveRules &saveRules() const { return saveRules_; }
    // "Prehlad sady", made the first time it is asked for; nullptr until then.
    zbornik::SetOverview *setOverview() const { return overview_; }

    QLabel *Label1 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label13 = nullptr;
    QLabel *Label15 = nullptr;
    QLabel *Label25 = nullptr;
    QLabel *Label27 = nullptr;
    QLabel *Label26 = nullptr;
    QLabel *Label41 = nullptr;
    QLabel *Label42 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QLineEdit *Edit9 = nullptr;
    QLineEdit *Edit10 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr;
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

    // The counter handlers, one per field.
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls(QWidget *client);
    void createMenu();
    void bindEvents();
    void setFocusOrder();
    void createShortcuts();
    void updateCounter(zbornik::Field field);
    void createStatusStrip(QWidget *client);
    void updateRecovery();
    // Save's steps around the texty.txt it replaces (SaveLoad.cpp).
    bool mayReplaceText(QString *keptAside);
    bool loadFolderText(const zbornik::FolderText &text);
    bool keepAsideBeforeReplacing(const zbornik::FolderText &text, QString *keptAside);
    bool keepTextBoxAside(const zbornik::FolderText &text, QString *keptAside);
    void settleRecovery(const zbornik::TextStamp &written);
    // After a Load: asks whether the numbering goes on after the loaded set's questions.
    void offerNumberingAfter(const QByteArray &loaded);
    QAbstractButton *markButton(zbornik::Mark mark) const;

    zbornik::SaveRules saveRules_;
    zbornik::EntryState::Subscription entryHeard_;
    zbornik::StatusStrip *strip_ = nullptr;
    std::unique_ptr<zbornik::RecoveryKeeper> recovery_; // none: this window keeps no copy
    zbornik::SetOverview *overview_ = nullptr;
    QTimer *textBoxCopy_ = nullptr; // writes the text box into the copy at most every 2 s

    std::array<QLineEdit *, zbornik::kFieldCount> fields_{};
    std::array<QLabel *, zbornik::kFieldCount> counters_{};
    std::array<QCheckBox *, 4> fiftyFifty_{};
    std::array<QRadioButton *, 4> correct_{};
    bool placed_ = false;
    // A Save has said that the record of its renames could not be written.
    bool unrecordedTold_ = false;
};
