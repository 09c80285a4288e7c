// SPDX-License-Identifier: MIT
#include "GameView.h"

#include "StripTexts.h"

#include "CodeTable.h"
#include "Cp1250.h"
#include "GameText.h"

namespace zbornik {

namespace {

const char *const kFieldNames[kFieldCount] = {
    "Otazka", "Odpoved A",  "Odpoved B",  "Odpoved C",  "Odpoved D",
    "Znamy",  "Publikum A", "Publikum B", "Publikum C", "Publikum D",
};

bool isPadded(Field field)
{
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
        if (game.firstMissing < 0 && !gameCanShow(c))
            game.firstMissing = i;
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
        if (isPadded(field) && typed.size() < info(field).capacity)
            carried = kFillByte;
        if (game.firstMissing >= 0)
            warnings.append({field, typed, std::move(game)});
    }
    return warnings;
}

QString fieldWarningText(const FieldWarning &warning)
{
    const QChar first = fromCp1250(warning.typed.mid(warning.game.firstMissing, 1)).front();
    return QLatin1String(kFieldNames[int(warning.field)]) + QStringLiteral(": hra ukaze ") +
           quotedBytes(warning.game.shown) + QStringLiteral(", ") + characterName(first) +
           QStringLiteral(" nema kod");
}

QStringList lifelineWarnings(const EntryForm &form)
{
    QStringList warnings;
    int kept = 0;
    bool correctKept = false;
    int correct = -1;
    for (int i = 0; i < 4; ++i) {
        const bool keeps = form.isMarked(static_cast<Mark>(int(Mark::CheckBox1) + i));
        kept += keeps ? 1 : 0;
        if (form.isMarked(static_cast<Mark>(int(Mark::RadioButton1) + i))) {
            correct = i;
            correctKept = keeps;
        }
    }
    // With no 50:50 mark yet the entry is simply unfinished; "Dalsia otazka" says so itself.
    if (kept > 0 && correct >= 0 && !correctKept)
        warnings << QStringLiteral("Spravna odpoved %1 po 50:50 nezostane").arg(QChar(u'A' + correct));
    if (kept > 0 && kept != 2)
        warnings << QStringLiteral("50:50 necha ") + counted(kept, "odpoved", "odpovede", "odpovedi") +
                        QStringLiteral(", nie 2");

    int sum = 0;
    for (Field percentage : {Field::Edit7, Field::Edit8, Field::Edit9, Field::Edit10}) {
        const QByteArray text = form.fieldText(percentage);
        bool ok = false;
        const int value = text.toInt(&ok);
        if (text.isEmpty() || !ok)
            return warnings;
        sum += value;
    }
    if (sum != 100)
        warnings << QStringLiteral("Percenta daju spolu %1, nie 100").arg(sum);
    return warnings;
}

} // namespace zbornik
