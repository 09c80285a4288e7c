// SPDX-License-Identifier: MIT
// Ctrl+D: the accented letters of what the operator typed replaced by the letters they stand on,
// as the game could show them. One character for one, so no field grows and no record moves;
// Ctrl+Z takes each replacement back as one step.
#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace zbornik {

class TextBox;

// The text with each accented letter replaced, and how many were.
QString withoutDiacritics(const QString &text, qsizetype *replaced = nullptr);

// Replaces them in the field as one edit of its own, keeping the cursor and the selection; the
// field's change signals run as for typing. Returns how many it replaced.
qsizetype replaceInField(QLineEdit *field);

// How many the text box holds.
qsizetype countInTextBox(const TextBox &box);

// Replaces them in the whole text box as one undo step, the cursor where it was. Returns how many.
qsizetype replaceInTextBox(TextBox *box);

// The question asked before the text box is changed.
QString textBoxQuestion(qsizetype count);

// Ctrl+D in `window`: in one of `fields`, that field; in `box`, the whole text after a Yes/No
// question with the count. Elsewhere the key does nothing.
void addWithoutDiacriticsKey(QWidget *window, const QList<QLineEdit *> &fields, TextBox *box);

} // namespace zbornik
