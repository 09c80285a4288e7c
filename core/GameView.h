// SPDX-License-Identifier: MIT
// What the game will make of the entry: a field's text through the code table, the warnings the
// status strip shows, and how full the image gets. No window is needed, so every rule here runs
// against a plain record of fields and marks.
#pragma once

#include "EntryForm.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zbornik {

// A field's text as the game shows it.
struct GameText
{
    QByteArray shown;            // one glyph per character of the field
    qsizetype firstMissing = -1; // index of the first character with no entry, -1 when none
    unsigned char carriedAfter = 0;
};

// `text` mapped through the code table, starting from the byte carried from before it.
GameText gameText(QByteArrayView text, unsigned char carried);

// A field holding at least one character the game cannot show.
struct FieldWarning
{
    Field field;
    QByteArray typed; // the field's text
    GameText game;
};

// The fields, in record order, whose text holds a character with no entry, mapped as they stand
// in the record: each padded field is followed by its spaces, so the carry runs through the
// record as the image compiler runs it. `carriedBefore` is the byte before the record.
QList<FieldWarning> fieldWarnings(const EntryForm &form, unsigned char carriedBefore);

// The short Slovak line the strip shows for a field warning.
QString fieldWarningText(const FieldWarning &warning);

// The lifelines as marked: warnings only, never a reason to refuse the question.
QStringList lifelineWarnings(const EntryForm &form);

// How the strip names a character: itself in quotes when printable, else its code.
QString characterName(QChar c);

// The text box's characters with no entry (line breaks aside, as every line has one).
QString textBoxWarningText(qsizetype count, QChar first, int line, int column);

// The strip's lines of state.
QString numberingText(int seriesNumber, int questionNumber);
QString unsavedText(int unsaved);
QString fillText(qsizetype characters);
QString folderText(const QString &elidedPath);

// The characters a Save adds to the content: each line and its CR LF.
qsizetype addedSize(const QList<QByteArray> &lines);

// The message after a Save whose content is longer than the image; empty when it fits.
QString overflowMessage(qsizetype contentSize);

} // namespace zbornik
