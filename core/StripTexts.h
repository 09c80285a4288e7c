// SPDX-License-Identifier: MIT
// The status strip's lines and the Save's message about the image's fill, in the window's Slovak.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zbornik {

// Slovak counts: "1 znak", "2 znaky" to "4 znaky", "5 znakov" and more.
QString counted(qsizetype n, const char *one, const char *few, const char *many);

// How the strip names a character: itself in quotes when printable, else its code.
QString characterName(QChar c);

// The text box's characters with no entry (line breaks aside, as every line has one).
QString textBoxWarningText(qsizetype count, QChar first, int line, int column);

// The strip's lines of state.
QString numberingText(int seriesNumber, int questionNumber);
QString unsavedText(int unsaved);
QString fillText(qsizetype characters);
QString folderText(const QString &elidedPath);

// The set the text box and the next Save hold: "Sada: 23 otazok", with how many the files lack.
QString setText(qsizetype questions, int unsaved);

// The band's lines about the text box's questions; `inLine` counts the records of its line from 1.
QString brokenText(int line, int inLine, int column);
// An ambiguous question by its number in the game, and where its letters stand.
QString ambiguousText(int series, int question, int line, int column);
// A question of the text box named as the game numbers it: "Otazka 3/10: ...".
QString savedQuestionText(int series, int question, const QString &warning);
// Past the questions the band lists with the set's checks: "Dalsie otazky s upozornenim sady: 7".
QString moreCheckedText(qsizetype count);
// The band's line about a question the next Save adds, named by its series and number in the game.
QString unsavedQuestionText(int series, int question, const QString &warning);
// Past the unsaved questions the band lists: "Dalsie neulozene otazky s varovanim: 7".
QString moreUnsavedText(qsizetype count);
// Past the places the band lists: "Dalsie poskodene otazky v texte: 7".
QString moreInTextText(qsizetype count, const char *what);
// The band's last line when not every warning fits.
QString moreText(qsizetype count);

// Before a Save whose content is longer than the image: what it would not hold.
QString overflowWarningText(qsizetype contentSize);

// The characters a Save adds to the content: each line and its CR LF.
qsizetype addedSize(const QList<QByteArray> &lines);

// The message after a Save whose content is longer than the image; empty when it fits.
QString overflowMessage(qsizetype contentSize);

// The line of the Save's closing box that says where the pair went and what a programmer will
// show for the image: "Ulozene do /home/jana/vecer. Kontrolny sucet 3F2A, CRC-32 1C291CA3."
QString savedWhereText(const QString &folder, std::uint16_t sum, std::uint32_t crc);
// The strip's note of the last Save's sum, "sucet 3F2A".
QString savedSumText(std::uint16_t sum);
// The Save message's line before "Uz to je hotove." naming the questions with warnings as the
// game numbers them ("3/10"), at most kWarnedNamed of them and then how many more: "Pozor: 3
// otazky maju upozornenia: 1/4, 2/9, 3/10 (Ctrl+L)". Empty for none.
inline constexpr qsizetype kWarnedNamed = 5;
QString warnedQuestionsLine(const QStringList &numbers);

} // namespace zbornik
