// SPDX-License-Identifier: MIT
#include "StripTexts.h"

#include "Cp1250.h"
#include "HexImage.h"
#include "ImageSums.h"

namespace zbornik {

// Picks the noun form from the count: exactly 1 takes `one`, 2 to 4 take `few`, and every other
// count (0, 5 and up) takes `many`. For example, 3 gives "3 znaky" and 11 gives "11 znakov".
QString counted(qsizetype n, const char *one, const char *few, const char *many)
{
    const char *word = n == 1 ? one : (n >= 2 && n <= 4) ? few : many;
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(word);
}

QString characterName(QChar c)
{
    // A printable character that is not a space is shown in quotes. Spaces, line breaks and other
    // unprintable characters fall through and are shown as hex.
    if (c.isPrint() && !c.isSpace())
        return QLatin1Char('"') + c + QLatin1Char('"');
    // When toCp1250 gives no value, the byte "?" stands in, so the result reads "0x3F".
    const QByteArray byte = toCp1250(QString(c)).value_or(QByteArray("?"));
    return QStringLiteral("0x") + QString::fromLatin1(byte.toHex().toUpper());
}

// `count` picks the noun form through counted, and only the first character is named, with its
// line and column.
QString textBoxWarningText(qsizetype count, QChar first, int line, int column)
{
    return QStringLiteral("Text: ") + counted(count, "znak", "znaky", "znakov") +
           QStringLiteral(" bez kodu, prvy ") + characterName(first) +
           QStringLiteral(" na riadku %1, stlpec %2").arg(line).arg(column);
}

QString numberingText(int seriesNumber, int questionNumber)
{
    return QStringLiteral("Seria %1, otazka %2").arg(seriesNumber).arg(questionNumber);
}

QString unsavedText(int unsaved)
{
    return QStringLiteral("Neulozene otazky: %1").arg(unsaved);
}

QString fillText(qsizetype characters)
{
    // Shows the character count against kImageSize. The overflow remark is added only when the
    // count is strictly above it.
    QString text = QStringLiteral("Obraz: %1 / %2").arg(characters).arg(qsizetype(kImageSize));
    if (characters > qsizetype(kImageSize))
        text += QStringLiteral(", nevojde sa ") + QString::number(characters - qsizetype(kImageSize));
    return text;
}

QString folderText(const QString &elidedPath)
{
    return QStringLiteral("Priecinok: ") + elidedPath;
}

QString setText(qsizetype questions, int unsaved)
{
    QString text = QStringLiteral("Sada: ") + counted(questions, "otazka", "otazky", "otazok");
    if (unsaved > 0)
        text += QStringLiteral(", ") + counted(unsaved, "neulozena", "neulozene", "neulozenych");
    return text;
}

QString brokenText(int line, int inLine, int column)
{
    return QStringLiteral("Riadok %1: otazka %2 je poskodena, stlpec %3").arg(line).arg(inLine).arg(column);
}

QString ambiguousText(int series, int question, int line, int column)
{
    return QStringLiteral("Otazka %1/%2 je nejednoznacna: riadok %3, stlpec %4")
        .arg(series)
        .arg(question)
        .arg(line)
        .arg(column);
}

QString savedQuestionText(int series, int question, const QString &warning)
{
    return QStringLiteral("Otazka %1/%2: %3").arg(series).arg(question).arg(warning);
}

QString moreCheckedText(qsizetype count)
{
    return QStringLiteral("Dalsie otazky s upozornenim sady: %1").arg(count);
}

QString unsavedQuestionText(int series, int question, const QString &warning)
{
    return QStringLiteral("Neulozena otazka %1/%2: %3").arg(series).arg(question).arg(warning);
}

QString moreUnsavedText(qsizetype count)
{
    return QStringLiteral("Dalsie neulozene otazky s varovanim: %1").arg(count);
}

QString moreInTextText(qsizetype count, const char *what)
{
    return QStringLiteral("Dalsie %1 v texte: %2").arg(QLatin1String(what)).arg(count);
}

QString moreText(qsizetype count)
{
    return QStringLiteral("+%1 dalsie").arg(count);
}

QString overflowWarningText(qsizetype contentSize)
{
    // `over` is how many characters exceed kImageSize. At or below the limit the result is empty,
    // so callers can test for an empty string.
    const qsizetype over = contentSize - qsizetype(kImageSize);
    if (over <= 0)
        return {};
    // Only 2 to 4 take the plural verb. Both 1 and 5 or more keep the singular.
    const char *verb = over >= 2 && over <= 4 ? "nevojdu" : "nevojde";
    // The question estimate rounds up. For example, an `over` of 156 gives (156 + 154) / 155 = 2
    // questions.
    return QStringLiteral("Do temxyzbg.hex sa %1 %2 (asi %3)")
        .arg(QLatin1String(verb), counted(over, "znak", "znaky", "znakov"),
             counted((over + 154) / 155, "otazka", "otazky", "otazok"));
}

// Each line adds its byte count plus 2. For example, lines of 10 and 5 bytes give 19.
qsizetype addedSize(const QList<QByteArray> &lines)
{
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size() + 2;
    return size;
}

QString overflowMessage(qsizetype contentSize)
{
    // For example, an `over` of 1 or 155 counts as 1 question, while 156 counts as 2, since the
    // cut question is counted whole.
    const qsizetype over = contentSize - qsizetype(kImageSize);
    if (over <= 0)
        return {};
    // A question is 155 characters with two-digit percentages and two 50:50 letters; a part of
    // one counts as one, as that question is cut.
    const qsizetype questions = (over + 154) / 155;
    // The verb takes three forms here: 1 gets "nevosiel", 2 to 4 get "nevosli", and all other
    // counts get "neveslo".
    const char *verb = over == 1 ? "nevosiel" : (over >= 2 && over <= 4) ? "nevosli" : "neveslo";
    return QStringLiteral("Do temxyzbg.hex sa %1 %2 (asi %3).")
        .arg(QLatin1String(verb), counted(over, "znak", "znaky", "znakov"),
             counted(questions, "otazka", "otazky", "otazok"));
}

QString savedWhereText(const QString &folder, std::uint16_t sum, std::uint32_t crc)
{
    // sumText and crcText build the checksum and CRC strings; both are converted from std::string
    // for the message.
    return QStringLiteral("Ulozene do %1. Kontrolny sucet %2, CRC-32 %3.")
        .arg(folder, QString::fromStdString(sumText(sum)), QString::fromStdString(crcText(crc)));
}

QString savedSumText(std::uint16_t sum)
{
    return QStringLiteral("sucet ") + QString::fromStdString(sumText(sum));
}

QString warnedQuestionsLine(const QStringList &numbers)
{
    const qsizetype n = numbers.size();
    // With no numbers there is no line at all, so callers get an empty string.
    if (n == 0)
        return {};
    // Only 2 to 4 take " maju". Both 1 and 5 or more use " ma".
    const char *verb = n == 1 ? " ma" : (n >= 2 && n <= 4) ? " maju" : " ma";
    QString line = QStringLiteral("Pozor: ") + counted(n, "otazka", "otazky", "otazok") +
                   QLatin1String(verb) + QStringLiteral(" upozornenia: ") +
                   numbers.mid(0, kWarnedNamed).join(QStringLiteral(", "));
    if (n > kWarnedNamed)
        line += QStringLiteral(" a ") + counted(n - kWarnedNamed, "dalsia", "dalsie", "dalsich");
    return line + QStringLiteral(" (Ctrl+L)");
}

} // namespace zbornik
