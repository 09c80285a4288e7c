// SPDX-License-Identifier: MIT
// The numbering offered after a Load: a loaded set's questions and the question that asks to
// number on after them.
#pragma once

#include <QString>

namespace zbornik {

// How many questions a loaded text that reads as `questions` questions and `broken` broken
// records holds as a set: 0 when it holds none or a broken record leaves the count in doubt.
int loadedSetQuestions(qsizetype questions, qsizetype broken);

// The Yes/No question after a Load of `setQuestions` questions (1 or more).
QString continueNumberingQuestion(int setQuestions);

} // namespace zbornik
