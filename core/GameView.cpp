// SPDX-License-Identifier: MIT
#include "GameView.h"

#include "StripTexts.h"

#include "CodeTable.h"
#include "Cp1250.h"
#include "GameText.h"

namespace zbornik {

namespace {

// Turns entry fields and record slots into the Slovak warning texts of the status strip. Each
// field's bytes go through the code table with a byte carried over from the byte before. So
// fieldWarnings and unshowableFieldTexts walk every field in record order, even those they do not
// report, and set the carry to the fill byte after a padded field shorter than its room.
// kFieldNames is indexed by Field and by Slot alike.
const char *const kFieldNames[kFieldCount] = {
    "Otazka", "Odpoved A",  "Odpoved B",  "Odpoved C",  "Odpoved D",
    "Znamy",  "Publikum A", "Publikum B", "Publikum C", "Publikum D",
};

bool isPadded(Field field)
{
    // The fields up to Edit6 in enum order are the padded ones.
    return field <= Field::Edit6;
}

QString quotedBytes(const QByteArray &bytes)
{
    return QLatin1Char('"') + fromCp1250(bytes) + QLatin1Char('"');
}

} // namespace

ShownField shownField(QByteArrayView text, unsigned char carried)
{
    ShownField game;
    game.shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only the first unshowable byte is kept, but the loop goes on so that the shown text and
        // the carry cover the whole field.
        if (game.firstMissing < 0 && !gameCanShow(c))
            game.firstMissing = i;
        // Each glyph depends on the byte carried before it, so the carry must be passed on in
        // order.
        carried = imageByte(c, carried);
        game.shown += shownCharacter(carried);
    }
    game.carriedAfter = carried;
    return game;
}

QList<FieldWarning> fieldWarnings(const EntryForm &form, unsigned char carriedBefore)
{
    QList<FieldWarning> warnings;
    unsigned char carried = carriedBefore;
    for (int f = 0; f < kFieldCount; ++f) {
        const auto field = static_cast<Field>(f);
        const QByteArray typed = form.fieldText(field);
        ShownField game = shownField(typed, carried);
        carried = game.carriedAfter;
        // A field filled to its capacity has no pad, so its own last carry goes on to the next
        // field.
        if (isPadded(field) && typed.size() < info(field).capacity)
            carried = kFillByte;
        if (game.firstMissing >= 0)
            warnings.append({field, typed, std::move(game)});
    }
    return warnings;
}

QString fieldWarningText(const FieldWarning &warning)
{
    // The missing character is taken from the typed text, not the shown one, so the operator sees
    // the letter they typed.
    const QChar first = fromCp1250(warning.typed.mid(warning.game.firstMissing, 1)).front();
    return QLatin1String(kFieldNames[int(warning.field)]) + QStringLiteral(": hra ukaze ") +
           quotedBytes(warning.game.shown) + QStringLiteral(", ") + characterName(first) +
           QStringLiteral(" nema kod");
}

QString fieldWarningsLine(const QList<FieldWarning> &warnings)
{
    if (warnings.isEmpty())
        return {};
    QStringList names;
    for (const FieldWarning &warning : warnings)
        names << QLatin1String(kFieldNames[int(warning.field)]);
    // Enough of the first field to tell which word the game mangles.
    constexpr qsizetype kShownWords = 12;
    QByteArray shown = warnings.first().game.shown;
    // Shortened only past 16 bytes. It is cut at the last space at or before index 12, else at 12.
    // A 30-byte text with spaces at 5 and 11 becomes its first 11 bytes plus " ...".
    if (shown.size() > kShownWords + 4) {
        const qsizetype space = shown.lastIndexOf(' ', kShownWords);
        shown = shown.left(space > 0 ? space : kShownWords) + " ...";
    }
    return QStringLiteral("Bez kodu: ") + names.join(QStringLiteral(", ")) + QStringLiteral("; hra ukaze ") +
           quotedBytes(shown);
}

QStringList lifelineWarningTexts(const LifelineWarnings &warnings)
{
    QStringList texts;
    if (warnings.correctRemoved)
        texts << QStringLiteral("Spravna odpoved %1 po 50:50 nezostane")
                     .arg(QChar(u'A' + *warnings.correctRemoved));
    if (warnings.leftAfterFiftyFifty)
        texts << QStringLiteral("50:50 necha ") +
                     counted(*warnings.leftAfterFiftyFifty, "odpoved", "odpovede", "odpovedi") +
                     QStringLiteral(", nie 2");
    if (warnings.percentageSum)
        texts << QStringLiteral("Percenta daju spolu %1, nie 100").arg(*warnings.percentageSum);
    return texts;
}

QStringList unshowableFieldTexts(std::string_view line, const Question &q, std::uint8_t slots)
{
    QStringList texts;
    unsigned char carried = q.carriedBefore;
    for (int s = 0; s < kSlotCount; ++s) {
        const std::string_view field = recordField(line, q, Slot(s));
        const QByteArray typed(field.data(), qsizetype(field.size()));
        ShownField game = shownField(typed, carried);
        // The pad spaces after a shorter text are the fill byte the next slot carries.
        carried = field.size() < slotLength(Slot(s)) ? kFillByte : game.carriedAfter;
        // Bit s picks which slots are reported. The others still pass their carry on.
        if ((slots >> s) & 1)
            texts << fieldWarningText({Field(s), typed, std::move(game)});
    }
    return texts;
}

QStringList ownWarningTexts(const QuestionWarnings &warnings)
{
    return lifelineWarningTexts(warnings.lifelines);
}

QString unshowableText(std::uint8_t slots)
{
    // The record's slots are the padded fields, in the same order.
    QStringList names;
    // Slot s is named by kFieldNames[s], so the slots must keep the order of the first fields.
    for (int s = 0; s < kSlotCount; ++s) {
        if ((slots >> s) & 1)
            names << QLatin1String(kFieldNames[s]);
    }
    return QStringLiteral("Bez kodu: ") + names.join(QStringLiteral(", "));
}

QStringList lifelineWarnings(const EntryForm &form)
{
    Lifelines lifelines;
    for (int i = 0; i < 4; ++i) {
        if (form.isMarked(static_cast<Mark>(int(Mark::CheckBox1) + i)))
            lifelines.fiftyFifty = static_cast<std::uint8_t>(lifelines.fiftyFifty | 1u << i);
        if (lifelines.correct < 0 && form.isMarked(static_cast<Mark>(int(Mark::RadioButton1) + i)))
            lifelines.correct = i;
    }
    // Only four typed percentages add up to anything.
    std::array<int, 4> percentages{};
    bool all = true;
    int i = 0;
    for (Field percentage : {Field::Edit7, Field::Edit8, Field::Edit9, Field::Edit10}) {
        const QByteArray text = form.fieldText(percentage);
        bool ok = false;
        percentages[std::size_t(i++)] = text.toInt(&ok);
        // One empty or non-numeric percentage leaves percentages unset, so no sum warning is made.
        all = all && !text.isEmpty() && ok;
    }
    if (all)
        lifelines.percentages = percentages;
    // Qualified so that it calls the overload taking Lifelines, not this one.
    return lifelineWarningTexts(zbornik::lifelineWarnings(lifelines));
}

} // namespace zbornik
