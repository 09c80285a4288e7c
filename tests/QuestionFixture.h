// SPDX-License-Identifier: MIT
// One question per number, typed into the window as an operator would fill it in, and the
// record it must give, written out from the record layout rather than by the program.
#pragma once

#include "AcceptQuestion.h"
#include "Unit6.h"

#include <QByteArray>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace questions {

// Accented: the answer D holds two windows-1250 letters (Š, á), so that the bytes are checked as
// bytes. Plain: every byte of the question has a code of its own, so its image is the record
// itself and the strip has nothing to warn about.
enum class Letters { Accented, Plain };

inline QByteArray answerD(Letters letters)
{
    return letters == Letters::Accented ? QByteArray("d)\x8atvrt\xe1") : QByteArray("d)Stvrta");
}

inline QByteArray questionText(int n)
{
    return "Otazka cislo " + QByteArray::number(n) + "?";
}

// 155 characters: every field padded to its width, the four percentages, 50:50 B and D, B correct.
inline QByteArray questionRecord(int n, Letters letters = Letters::Accented)
{
    const auto pad = [](const QByteArray &text, int width) {
        return text + QByteArray(width - text.size(), ' ');
    };
    return pad(questionText(n), 64) + pad("a)Prva", 16) + pad("b)Druha", 16) + pad("c)Tretia", 16) +
           pad(answerD(letters), 16) + pad("Volaj mi", 16) + "10208050" + "BDB";
}

inline QByteArray records(int first, int count, Letters letters = Letters::Accented)
{
    QByteArray block;
    for (int n = first; n < first + count; ++n)
        block += questionRecord(n, letters);
    return block;
}

// Fills in question `n` and presses "Dalsia otazka" as the operator does, so that whatever
// listens to the button (the status strip) hears of it too.
inline void acceptQuestion(TForm1 &form, int n, Letters letters = Letters::Accented)
{
    form.setFieldText(zbornik::Field::Edit1, questionText(n));
    form.setFieldText(zbornik::Field::Edit2, "a)Prva");
    form.setFieldText(zbornik::Field::Edit3, "b)Druha");
    form.setFieldText(zbornik::Field::Edit4, "c)Tretia");
    form.setFieldText(zbornik::Field::Edit5, answerD(letters));
    form.setFieldText(zbornik::Field::Edit6, "Volaj mi");
    form.setFieldText(zbornik::Field::Edit7, "10");
    form.setFieldText(zbornik::Field::Edit8, "20");
    form.setFieldText(zbornik::Field::Edit9, "80");
    form.setFieldText(zbornik::Field::Edit10, "50");
    form.CheckBox2->setChecked(true);
    form.CheckBox4->setChecked(true);
    form.RadioButton2->setChecked(true);
    form.Button1->click();
}

// `count` more questions, numbered on from the records this run holds already.
inline void acceptQuestions(TForm1 &form, int count, Letters letters = Letters::Accented)
{
    for (int i = 0; i < count; ++i)
        acceptQuestion(form, int(PendingBlock.size() / 155) + 1, letters);
}

// The plain questions, for the tests that need every byte to have a code.
namespace plain {

inline QByteArray questionRecord(int n)
{
    return questions::questionRecord(n, Letters::Plain);
}
inline QByteArray records(int first, int count)
{
    return questions::records(first, count, Letters::Plain);
}
inline void acceptQuestion(TForm1 &form, int n)
{
    questions::acceptQuestion(form, n, Letters::Plain);
}
inline void acceptQuestions(TForm1 &form, int count)
{
    questions::acceptQuestions(form, count, Letters::Plain);
}

} // namespace plain

} // namespace questions
