// SPDX-License-Identifier: MIT
// The accept-question command, run by "Dalsia otazka".

#include "AcceptQuestion.h"

#include "PrizeLadder.h"

#include <optional>

namespace zbornik {

const QString kMsgIncomplete = QStringLiteral("Oznac vsetko");
const QString kMsgMarkAnswer = QStringLiteral("oznac odpoved");
const QString kMsgSetComplete = QStringLiteral("Uz je koniec !!!!! daj save !!!!");

QString prizeCaption(int questionNumber)
{
    if (questionNumber < 1 || questionNumber > int(kPrizeLadder.size()))
        return {};
    const Prize &prize = kPrizeLadder[std::size_t(questionNumber - 1)];
    return QLatin1String(prize.ordinal) + QStringLiteral(" otazka za ") + QString::number(prize.amount) +
           QStringLiteral(" SK");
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

QString missingText(const QString &control)
{
    static const struct
    {
        const char *control;
        const char *what;
    } kEmpty[] = {
        {"Edit1", "Otazka je prazdna"},
        {"Edit2", "Odpoved A je prazdna"},
        {"Edit3", "Odpoved B je prazdna"},
        {"Edit4", "Odpoved C je prazdna"},
        {"Edit5", "Odpoved D je prazdna"},
        {"Edit6", "Zolik zavolam znamemu je prazdny"},
        {"Edit7", "Zolik pomoc publika A je prazdny"},
        {"CheckBox1", "Zolik 50:50 je prazdny"},
        {"RadioButton1", "Spravna odpoved je prazdna"},
    };
    for (const auto &entry : kEmpty) {
        if (control == QLatin1String(entry.control))
            return QLatin1String(entry.what);
    }
    return control;
}

QString refusalText(const Refusal &refusal)
{
    return missingText(
        QLatin1String(refusal.field ? info(*refusal.field).field : kMarkNames[std::size_t(refusal.mark)]));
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
    form.refused(refusalText(refusal));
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
