// SPDX-License-Identifier: MIT
// What the game will make of the entry: a field's text through the code table, and the warnings
// the status strip shows for the fields and the lifelines. No window is needed, so every rule here
// runs against a plain record of fields and marks.
#pragma once

#include "EntryForm.h"
#include "Lifelines.h"
#include "QuestionSet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zbornik {

// A field's text as the game shows it.
struct ShownField
{
    QByteArray shown;            // one glyph per character of the field
    qsizetype firstMissing = -1; // index of the first character with no entry, -1 when none
    unsigned char carriedAfter = 0;
};

// `text` mapped through the code table, starting from the byte carried from before it.
ShownField shownField(QByteArrayView text, unsigned char carried);

// A field holding at least one character the game cannot show.
struct FieldWarning
{
    Field field;
    QByteArray typed; // the field's text
    ShownField game;
};

// The fields, in record order, whose text holds a character with no entry, mapped as they stand
// in the record: each padded field is followed by its spaces, so the carry runs through the
// record as the image compiler runs it. `carriedBefore` is the byte before the record.
QList<FieldWarning> fieldWarnings(const EntryForm &form, unsigned char carriedBefore);

// The short Slovak line the strip shows for a field warning.
QString fieldWarningText(const FieldWarning &warning);

// Every field warning in one line: the fields by name, then what the game shows of the first
// ("Bez kodu: Otazka, Odpoved B; hra ukaze "Ktorr mesto ...""). Empty for none.
QString fieldWarningsLine(const QList<FieldWarning> &warnings);

// The lifeline warnings in the window's words, in the rule's order.
QStringList lifelineWarningTexts(const LifelineWarnings &warnings);

// The field warnings (fieldWarningText) of a record's slots in `slots` (bit s: Slot s), mapped as
// the image maps the record standing in `line`.
QStringList unshowableFieldTexts(std::string_view line, const Question &q, std::uint8_t slots);

// A question's own warnings (QuestionWarnings::ownWarnings) in the window's words, in order.
QStringList ownWarningTexts(const QuestionWarnings &warnings);

// The fields of a record whose text holds a character without a code (bit s: Slot s), by name:
// "Bez kodu: Otazka, Odpoved B".
QString unshowableText(std::uint8_t slots);

// The lifelines as marked: warnings only, never a reason to refuse the question.
QStringList lifelineWarnings(const EntryForm &form);

} // namespace zbornik
