// SPDX-License-Identifier: MIT
// What the window benchmarks share: dialogs that answer at once, a scratch working folder, and
// the question they accept.
#pragma once

#include "Dialogs.h"
#include "EntryForm.h"
#include "Unit6.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>

namespace bench {

// Answers every box at once, so that only the program's own work is timed.
class SilentDialogs : public zbornik::Dialogs
{
public:
    void showMessage(QWidget *, const QString &text) override { messages.append(text); }
    QString chooseTextFile(QWidget *) override { return file; }
    void beep() override {}

    QString file; // what Load is given
    QStringList messages;
};

// A fresh current folder and the silent dialogs, for as long as it lives. Make it after the
// QApplication.
class Scratch
{
public:
    Scratch()
    {
        QDir::setCurrent(dir.path());
        zbornik::Dialogs::setInstance(&dialogs);
    }
    ~Scratch() { zbornik::Dialogs::setInstance(nullptr); }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    QTemporaryDir dir;
    SilentDialogs dialogs;
};

// Fills in a question of 155 characters, numbered n, and presses "Dalsia otazka".
inline void acceptQuestion(TForm1 &form, int n)
{
    using zbornik::Field;
    form.setFieldText(Field::Edit1, "Ktore mesto je hlavnym mestom Slovenska? " + QByteArray::number(n));
    for (Field f : {Field::Edit2, Field::Edit3, Field::Edit4, Field::Edit5})
        form.setFieldText(f, form.fieldText(f) + "Bratislava");
    form.setFieldText(Field::Edit6, "Asi A");
    form.setFieldText(Field::Edit7, "40");
    form.setFieldText(Field::Edit8, "30");
    form.setFieldText(Field::Edit9, "20");
    form.setFieldText(Field::Edit10, "10");
    form.CheckBox1->setChecked(true);
    form.CheckBox2->setChecked(true);
    form.RadioButton1->setChecked(true);
    form.Button1Click();
}

} // namespace bench
