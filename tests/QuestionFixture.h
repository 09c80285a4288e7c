// SPDX-License-Identifier: MIT
// One question per number, typed into the window as an operator would fill it in, and the
// record it must give, written out from the record layout rather than by the program.
#pragma once

#include "Unit6.h"

#include <QByteArray>
#include <QCheckBox>
#include <QRadioButton>

namespace questions {

// The answer D holds two windows-1250 letters (Š, á), so that the bytes are checked as bytes.
inline QByteArray questionRecord(int n)
{
    const auto pad = [](const QByteArray &text, int width) {
        return text + QByteArray(width - text.size(), ' ');
    };
    return pad("Otazka cislo " + QByteArray::number(n) + "?", 64) + pad("a)Prva", 16) + pad("b)Druha", 16) +
           pad("c)Tretia", 16) + pad("d)\x8atvrt\xe1", 16) + pad("Volaj mi", 16) + "10208050" + "BDB";
}

inline QByteArray records(int first, int count)
{
    QByteArray block;
    for (int n = first; n < first + count; ++n)
        block += questionRecord(n);
    return block;
}

// Fills in question `n` and presses "Dalsia otazka".
inline void acceptQuestion(TForm1 &form, int n)
{
    form.setFieldText(zbornik::Field::Edit1, "Otazka cislo " + QByteArray::number(n) + "?");
    form.setFieldText(zbornik::Field::Edit2, "a)Prva");
    form.setFieldText(zbornik::Field::Edit3, "b)Druha");
    form.setFieldText(zbornik::Field::Edit4, "c)Tretia");
    form.setFieldText(zbornik::Field::Edit5, "d)\x8atvrt\xe1");
    form.setFieldText(zbornik::Field::Edit6, "Volaj mi");
    form.setFieldText(zbornik::Field::Edit7, "10");
    form.setFieldText(zbornik::Field::Edit8, "20");
    form.setFieldText(zbornik::Field::Edit9, "80");
    form.setFieldText(zbornik::Field::Edit10, "50");
    form.CheckBox2->setChecked(true);
    form.CheckBox4->setChecked(true);
    form.RadioButton2->setChecked(true);
    form.Button1Click();
}

} // namespace questions
