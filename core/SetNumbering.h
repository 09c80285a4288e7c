// SPDX-License-Identifier: MIT
// The numbering offered after a Load: a loaded set's questions and the question that asks to
// number on after them.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace zbornik {

// How many questions `text` reads as, or 0 when it holds none or a broken record leaves the
// count in doubt.
int loadedSetQuestions(QByteArrayView text);

// The Yes/No question after a Load of `setQuestions` questions (1 or more).
QString continueNumberingQuestion(int setQuestions);

} // namespace zbornik
