// SPDX-License-Identifier: MIT
#include "SetNumbering.h"

#include "SetReader.h"
#include "StripTexts.h"

namespace zbornik {

int loadedSetQuestions(QByteArrayView text)
{
    const TextReading reading = readText(std::string_view(text.data(), std::size_t(text.size())));
    // An ambiguous question is still one question; a broken record may be one or two.
    if (!reading.broken.empty())
        return 0;
    return int(reading.questions.size());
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
