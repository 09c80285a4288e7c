// SPDX-License-Identifier: MIT
#include "SetNumbering.h"

#include "SetReader.h"
#include "StripTexts.h"

namespace zbornik {

int loadedSetQuestions(qsizetype questions, qsizetype broken)
{
    // An ambiguous question is still one question; a broken record may be one or two.
    return broken == 0 ? int(questions) : 0;
}

QString continueNumberingQuestion(int setQuestions)
{
    const int question = setQuestions % kQuestionsPerSeries + 1;
    const int series = setQuestions / kQuestionsPerSeries + 1;
    const QString full = setQuestions >= kSetSize ? QStringLiteral(", je plna") : QString();
    return QStringLiteral("Nacitana sada ma %1%2. Cislovat dalej od %3. otazky %4. serie?")
        .arg(counted(setQuestions, "otazku", "otazky", "otazok"), full)
        .arg(question)
        .arg(series);
}

} // namespace zbornik
