// SPDX-License-Identifier: MIT
// The entry panel: the fields Edit1 to Edit10 with their counters, the marks, Label1 and the
// captions around them; what the accept-question command reads and resets.
#pragma once

#include "EntryForm.h"

#include <array>
#include <QByteArray>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace zbornik {

// The window's entry controls, as one EntryForm. The window that holds them shows the messages.
class EntryPanel : public EntryForm
{
public:
    // EntryForm, on the real controls.
    QByteArray fieldText(Field field) const override;
    void setFieldText(Field field, const QByteArray &text) override;
    QString counterCaption(Field field) const override;
    bool isMarked(Mark mark) const override;
    void clearMark(Mark mark) override;
    void setMark(Mark mark, bool on) override;
    void setPrizeCaption(const QString &caption) override;
    void focusField(Field field) override;
    void focusMark(Mark mark) override;

    // The counter handlers, one per field: each sets its counter to the characters still free.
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

protected:
    EntryPanel() = default;
    ~EntryPanel() override = default;
    EntryPanel(const EntryPanel &) = delete;
    EntryPanel &operator=(const EntryPanel &) = delete;

    // Makes the labels, the fields and the marks in `client`, each where the layout puts it, with
    // the captions and texts the window starts with. Before anything else in `client`.
    void createPanel(QWidget *client);
    // From now on every change of a field runs its counter handler, and setting one correct
    // answer clears the other three.
    void bindPanel();

    const std::array<QLineEdit *, kFieldCount> &fields() const { return fields_; }
    const std::array<QCheckBox *, 4> &fiftyFiftyMarks() const { return fiftyFifty_; }
    const std::array<QRadioButton *, 4> &correctMarks() const { return correct_; }

private:
    void updateCounter(Field field);
    QAbstractButton *markButton(Mark mark) const;

    std::array<QLineEdit *, kFieldCount> fields_{};
    std::array<QLabel *, kFieldCount> counters_{};
    std::array<QCheckBox *, 4> fiftyFifty_{};
    std::array<QRadioButton *, 4> correct_{};
};

} // namespace zbornik
