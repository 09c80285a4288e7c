// SPDX-License-Identifier: MIT
// The accept-question command, run by "Dalsia otazka".

#include "AcceptQuestion.h"

#include <optional>

namespace zbornik {

const QString kMsgIncomplete = QStringLiteral("Oznac vsetko");
const QString kMsgMarkAnswer = QStringLiteral("oznac odpoved");
const QString kMsgSetComplete = QStringLiteral("Uz je koniec !!!!! daj save !!!!");

QString prizeCaption(int questionNumber)
{
    static const char *const captions[kQuestionsPerSeries] = {
        "Prva otazka za 500 SK",           "Druha otazka za 1000 SK",       "Tretia otazka za 2000 SK",
        "Stvrta otazka za 3000 SK",        "Piata otazka za 5000 SK",       "Siesta otazka za 10000 SK",
        "Siedma otazka za 20000 SK",       "Osma otazka za 35000 SK",       "Deviata otazka za 60000 SK",
        "Desiata otazka za 100000 SK",     "Jedenacta otazka za 200000 SK", "Dvanacta otazka za 400000 SK",
        "Trininacta otazka za 1000000 SK", "Strnasta otazka za 2000000 SK", "Patnasta otazka za 5000000 SK",
    };
    if (questionNumber < 1 || questionNumber > kQuestionsPerSeries)
        return {};
    return QString::fromLatin1(captions[questionNumber - 1]);
}

QString seriesMessage(int seriesNumber)
{
    return QStringLiteral("Uz je ") + QString::number(seriesNumber) + QStringLiteral(" seria zlatovky");
}

namespace {

// The counters, not the fields, say what is filled in: an answer counts as empty while it holds
// exactly two characters, as it does with nothing but its prefix. Returns the first field found
// empty, in the order the check runs.
std::optional<Field> firstIncomplete(const EntryForm &form)
{
    if (form.counterCaption(Field::Edit1) == QLatin1String("64"))
        return Field::Edit1;
    for (Field answer : {Field::Edit2, Field::Edit3, Field::Edit4, Field::Edit5}) {
        if (form.counterCaption(answer) == QLatin1String("14"))
            return answer;
    }
    if (form.counterCaption(Field::Edit6) == QLatin1String("16"))
        return Field::Edit6;
    if (form.counterCaption(Field::Edit7) == QLatin1String("2"))
        return Field::Edit7;
    return std::nullopt;
}

bool anyMarked(const EntryForm &form, Mark first)
{
    for (int i = 0; i < 4; ++i) {
        if (form.isMarked(static_cast<Mark>(static_cast<int>(first) + i)))
            return true;
    }
    return false;
}

// A padded field followed by as many spaces as its counter shows.
void appendPadded(QByteArray &record, const EntryForm &form, Field field)
{
    record += form.fieldText(field);
    const QString counter = form.counterCaption(field);
    if (counter != QLatin1String("0"))
        record += QByteArray(counter.toInt(), ' ');
}

} // namespace

QByteArray composeRecord(const EntryForm &form)
{
    QByteArray record;
    record.reserve(160);
    for (Field padded : {Field::Edit1, Field::Edit2, Field::Edit3, Field::Edit4, Field::Edit5, Field::Edit6})
        appendPadded(record, form, padded);
    for (Field percentage : {Field::Edit7, Field::Edit8, Field::Edit9, Field::Edit10})
        record += form.fieldText(percentage);
    for (int i = 0; i < 4; ++i) {
        if (form.isMarked(static_cast<Mark>(static_cast<int>(Mark::CheckBox1) + i)))
            record += char('A' + i);
    }
    for (int i = 0; i < 4; ++i) {
        if (form.isMarked(static_cast<Mark>(static_cast<int>(Mark::RadioButton1) + i))) {
            record += char('A' + i);
            break;
        }
    }
    return record;
}

void resetEntry(EntryForm &form)
{
    for (int f = 0; f < kFieldCount; ++f)
        form.setFieldText(static_cast<Field>(f),
                          QByteArray(kFieldInfo[static_cast<std::size_t>(f)].resetText));
    for (int m = 0; m < kMarkCount; ++m)
        form.clearMark(static_cast<Mark>(m));
}

std::optional<Refusal> checkEntry(const EntryForm &form)
{
    if (const std::optional<Field> missing = firstIncomplete(form))
        return Refusal{kMsgIncomplete, missing};
    if (!anyMarked(form, Mark::CheckBox1))
        return Refusal{kMsgMarkAnswer, std::nullopt, Mark::CheckBox1};
    if (!anyMarked(form, Mark::RadioButton1))
        return Refusal{kMsgMarkAnswer, std::nullopt, Mark::RadioButton1};
    return std::nullopt;
}

void refuse(EntryForm &form, const Refusal &refusal)
{
    form.showMessage(refusal.message);
    if (refusal.field)
        form.focusField(*refusal.field);
    else
        form.focusMark(refusal.mark);
}

void acceptQuestion(EntryForm &form)
{
    // A refusal sends the operator to what is missing, once the message is closed.
    if (const std::optional<Refusal> refusal = checkEntry(form)) {
        refuse(form, *refusal);
        return;
    }

    // Label1 and the message tell of the question the accept moves to, before the record is in.
    const bool seriesDone = QuestionNumber == kQuestionsPerSeries;
    form.setPrizeCaption(prizeCaption(seriesDone ? 1 : QuestionNumber + 1));
    if (seriesDone) {
        // The question that completes the set is kept like every other: the operator is told to
        // save right now, and that Save must hold all 210 questions.
        form.showMessage(SeriesNumber + 1 == kSeriesInSet + 1 ? kMsgSetComplete
                                                              : seriesMessage(SeriesNumber + 1));
    }

    entryState().accept(composeRecord(form));
    resetEntry(form);
    form.focusField(Field::Edit1);
}

} // namespace zbornik
