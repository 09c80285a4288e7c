// SPDX-License-Identifier: MIT
// The status strip in the real window, offscreen: what it says the game shows, the lifeline
// warnings, the numbering, fill and unsaved count, and the message of a Save that does not fit.

#include "CodeTable.h"
#include "FilePair.h"
#include "GameView.h"
#include "KeyTyping.h"
#include "QuestionFixture.h"
#include "Recovery.h"
#include "StartUp.h"
#include "StatusStrip.h"
#include "TestFiles.h"
#include "TextBox.h"
#include "TextTally.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace zbornik;
using typing::typeInto;
using namespace testfiles;
// Plain letters: a loaded set of them leaves the strip nothing to warn about.
using namespace questions::plain;

namespace {

QString stripText(const TForm1 &form, const char *name)
{
    const auto *label = form.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

bool inWarningColour(const TForm1 &form, const char *name)
{
    const auto *label = form.findChild<QLabel *>(QLatin1String(name));
    return label && label->palette().color(QPalette::WindowText).red() > 0x80 &&
           label->palette().color(QPalette::WindowText).green() == 0;
}

// What the document holds, read whole: the independent count the running one must match.
struct FullCount
{
    qsizetype contentSize = 0;
    qsizetype missing = 0;
    int firstLine = 0, firstColumn = 0;
};

FullCount countWhole(const QTextDocument &document)
{
    FullCount count;
    int line = 1, column = 0;
    const QString raw = document.toRawText();
    for (QChar c : raw) {
        if (c == QChar::ParagraphSeparator) {
            count.contentSize += 2;
            ++line;
            column = 0;
            continue;
        }
        ++column;
        ++count.contentSize;
        if (c.unicode() > 0x7F || !hasCode(static_cast<unsigned char>(c.unicode()))) {
            if (count.missing++ == 0) {
                count.firstLine = line;
                count.firstColumn = column;
            }
        }
    }
    if (!document.lastBlock().text().isEmpty())
        count.contentSize += 2;
    return count;
}

} // namespace

class TestStrip : public QObject, protected WindowFixture<>
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void shownField_data();
    void shownField();
    void gameShows_data();
    void gameShows();
    void textBoxWarning();
    void runningCountsMatchAWholeCount();
    void lifelines_data();
    void lifelines();
    void percentagesTakeDigitsOnly();
    void numberingFillAndUnsavedAcrossARun();
    void fillAfterLoadOfTheSavedFile();
    void afterRecoveryYes_data();
    void afterRecoveryYes();
    void loadOfTwentyQuestions();
    void loadAsksToNumberOn_data();
    void loadAsksToNumberOn();
    void brokenRecordAfterAnInsert();
    void loadOfABrokenSetAsksNothing();
    void warningsByHarm_data();
    void warningsByHarm();
    void setCountIsClickable();
    void overflowAtSave_data();
    void overflowAtSave();
    void stripCoversNoControl();
    void withoutDataFolder();
    void refusedAcceptNamesWhatIsMissing();
    void setChecksAcrossSavedAndUnsaved();
    void ambiguousByGameNumber();
};

void TestStrip::init()
{
    QVERIFY(setUpWindow());
}

void TestStrip::cleanup()
{
    tearDownWindow();
}

// What the game shows: each character through the table, back to the glyph the game draws.
void TestStrip::shownField_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("plain text") << QByteArray("Kto je? 1:0") << QByteArray("Kto je? 1:0");
    QTest::newRow("accented letters repeat the one before")
        << QByteArray("Ktor\xe9 mesto je hlavn\xfdm mestom Slovenska?")
        << QByteArray("Ktorr mesto je hlavnnm mestom Slovenska?");
    QTest::newRow("a capital after a space") << QByteArray("c) \x8eilina") << QByteArray("c)  ilina");
    QTest::newRow("@ repeats") << QByteArray("AB@C") << QByteArray("ABBC");
    QTest::newRow("first character without a glyph shows the fill") << QByteArray("@A") << QByteArray(" A");
    QTest::newRow("the game's own ] and ^") << QByteArray("[]^_\\") << QByteArray("[]^__");
    QTest::newRow("line breaks repeat too") << QByteArray("a\r\nb") << QByteArray("aaab");
}

void TestStrip::shownField()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QCOMPARE(zbornik::shownField(text, kFillByte).shown, shown);
}

void TestStrip::gameShows_data()
{
    QTest::addColumn<QString>("question"); // Edit1, typed first
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning"); // the strip's line; empty: none

    // A character without an entry repeats the byte before it; the padded fields end in spaces,
    // so the first character of the next field repeats a space unless the field before is full.
    QTest::newRow("accented letters repeat the letter before")
        << QString() << QStringLiteral("Edit1") << QStringLiteral("Ktoré mesto je hlavným mestom Slovenska?")
        << QStringLiteral("Otazka: hra ukaze \"Ktorr mesto je hlavnnm mestom Slovenska?\", \"é\" nema kod");
    QTest::newRow("a letter after a space repeats the space")
        << QString() << QStringLiteral("Edit4") << QStringLiteral("c) Žilina")
        << QStringLiteral("Odpoved C: hra ukaze \"c)  ilina\", \"Ž\" nema kod");
    QTest::newRow("@ repeats the letter before")
        << QString() << QStringLiteral("Edit6") << QStringLiteral("AB@C")
        << QStringLiteral("Znamy: hra ukaze \"ABBC\", \"@\" nema kod");
    QTest::newRow("first character of a field repeats the padding before it")
        << QString() << QStringLiteral("Edit6") << QStringLiteral("ľudia")
        << QStringLiteral("Znamy: hra ukaze \" udia\", \"ľ\" nema kod");
    QTest::newRow("after a full question the carry is its last letter")
        << QStringLiteral("x").repeated(64) << QStringLiteral("Edit2") << QStringLiteral("ňa)")
        << QStringLiteral("Odpoved A: hra ukaze \"xa)\", \"ň\" nema kod");
    QTest::newRow("only the first of several is named")
        << QString() << QStringLiteral("Edit5") << QStringLiteral("d)ščť")
        << QStringLiteral("Odpoved D: hra ukaze \"d))))\", \"š\" nema kod");
    QTest::newRow("the game's ] and ^, and a tilde")
        << QString() << QStringLiteral("Edit1") << QStringLiteral("[x]^_~")
        << QStringLiteral("Otazka: hra ukaze \"[x]^__\", \"~\" nema kod");
    QTest::newRow("plain text: no warning") << QString() << QStringLiteral("Edit1")
                                            << QStringLiteral("Kde lezi mesto Presov? [A] 1_2") << QString();
    QTest::newRow("an answer with its prefix only: no warning")
        << QString() << QStringLiteral("Edit2") << QStringLiteral("a)") << QString();
}

void TestStrip::gameShows()
{
    QFETCH(QString, question);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, warning);

    typeInto(form->Edit1, question);
    auto *edit = form->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->selectAll();
    typeInto(edit, typed);

    // The band names the field in its one line of game warnings; the tooltip and a click spell
    // it out.
    const QString band = stripText(*form, "StripDetails");
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("StripDetails"))->toolTip(), warning);
    if (warning.isEmpty()) {
        QCOMPARE(band, QString());
    } else {
        const QString name = warning.section(QLatin1Char(':'), 0, 0);
        QVERIFY2(band.startsWith(QStringLiteral("Bez kodu: ") + name + QStringLiteral("; hra ukaze \"")),
                 qPrintable(band));
        QCOMPARE(stripText(*form, "StripWarning").left(20), band.left(20));
    }
    // The typed text itself is kept as typed: the strip only tells.
    QCOMPARE(edit->text(), typed);
}

void TestStrip::textBoxWarning()
{
    typeInto(form->Richedit1, QStringLiteral("Viedeň\nBudapešť"));
    QCOMPARE(stripText(*form, "StripDetails"),
             QStringLiteral("Text: 3 znaky bez kodu, prvy \"ň\" na riadku 1, stlpec 6"));

    // Deleting the first moves the warning to the next one.
    QTextCursor cursor(form->Richedit1->document());
    cursor.setPosition(5);
    cursor.deleteChar();
    QCOMPARE(stripText(*form, "StripDetails"),
             QStringLiteral("Text: 2 znaky bez kodu, prvy \"š\" na riadku 2, stlpec 7"));

    form->Richedit1->setContent("Viede\r\nBudapest\r\n");
    QCOMPARE(stripText(*form, "StripDetails"), QString());
    QCOMPARE(form->Richedit1->toPlainText(), QStringLiteral("Viede\nBudapest\n"));
}

void TestStrip::runningCountsMatchAWholeCount()
{
    QTextDocument document;
    TextTally tally(&document);
    QTextCursor cursor(&document);
    QRandomGenerator random(14);
    const QString pieces[] = {QStringLiteral("abc"), QStringLiteral("\n"),      QStringLiteral("ň"),
                              QStringLiteral("x@y"), QStringLiteral("\n\n"),    QStringLiteral("Žilina\n"),
                              QStringLiteral("\t"),  QStringLiteral("[]^_ 09"), QStringLiteral("ťa\nb")};
    for (int step = 0; step < 2000; ++step) {
        const int length = document.characterCount() - 1;
        const int at = int(random.bounded(length + 1));
        cursor.setPosition(at);
        const quint32 what = random.bounded(10);
        if (what < 6) {
            cursor.insertText(pieces[random.bounded(int(std::size(pieces)))]);
        } else if (what < 9) {
            cursor.setPosition(std::min(length, at + int(random.bounded(6))), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else if (document.isUndoAvailable()) {
            document.undo();
        }
        const FullCount whole = countWhole(document);
        QCOMPARE(tally.contentSize(), whole.contentSize);
        QCOMPARE(tally.missingCount(), whole.missing);
        const auto first = tally.firstMissing();
        QCOMPARE(first.has_value(), whole.missing > 0);
        if (first) {
            QCOMPARE(first->line, whole.firstLine);
            QCOMPARE(first->column, whole.firstColumn);
        }
    }
    document.setPlainText(QStringLiteral("nové\nriadky"));
    QCOMPARE(tally.missingCount(), qsizetype(1));
    QCOMPARE(tally.contentSize(), qsizetype(4 + 2 + 6 + 2));
    document.clear();
    QCOMPARE(tally.missingCount(), qsizetype(0));
    QCOMPARE(tally.contentSize(), qsizetype(0));
}

void TestStrip::lifelines_data()
{
    QTest::addColumn<QString>("kept");        // the 50:50 letters ticked
    QTest::addColumn<QString>("correct");     // the correct answer, or empty
    QTest::addColumn<QStringList>("percent"); // A to D as typed
    QTest::addColumn<QStringList>("warnings");

    const QStringList ok = {QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("20"),
                            QStringLiteral("10")};
    QTest::newRow("all in order") << QStringLiteral("AC") << QStringLiteral("C") << ok << QStringList();
    QTest::newRow("correct answer removed by 50:50")
        << QStringLiteral("AB") << QStringLiteral("C") << ok
        << QStringList{QStringLiteral("Spravna odpoved C po 50:50 nezostane")};
    QTest::newRow("three answers stay") << QStringLiteral("ABD") << QStringLiteral("B") << ok
                                        << QStringList{QStringLiteral("50:50 necha 3 odpovede, nie 2")};
    QTest::newRow("one answer stays, not the correct one")
        << QStringLiteral("D") << QStringLiteral("A") << ok
        << QStringList{QStringLiteral("Spravna odpoved A po 50:50 nezostane"),
                       QStringLiteral("50:50 necha 1 odpoved, nie 2")};
    QTest::newRow("nothing ticked yet: nothing to say") << QString() << QString() << ok << QStringList();
    QTest::newRow("percentages add up to 90")
        << QStringLiteral("AB") << QStringLiteral("A")
        << QStringList{QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("10")}
        << QStringList{QStringLiteral("Percenta daju spolu 90, nie 100")};
    QTest::newRow("one digit each, 4 in all")
        << QStringLiteral("AB") << QStringLiteral("A")
        << QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}
        << QStringList{QStringLiteral("Percenta daju spolu 4, nie 100")};
    QTest::newRow("not all four filled: no sum yet")
        << QStringLiteral("AB") << QStringLiteral("A")
        << QStringList{QStringLiteral("40"), QStringLiteral("30"), QString(), QStringLiteral("10")}
        << QStringList();
}

void TestStrip::lifelines()
{
    QFETCH(QString, kept);
    QFETCH(QString, correct);
    QFETCH(QStringList, percent);
    QFETCH(QStringList, warnings);

    QCheckBox *checks[4] = {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4};
    QRadioButton *radios[4] = {form->RadioButton1, form->RadioButton2, form->RadioButton3,
                               form->RadioButton4};
    QLineEdit *edits[4] = {form->Edit7, form->Edit8, form->Edit9, form->Edit10};
    for (int i = 0; i < 4; ++i) {
        const QChar letter(u'A' + i);
        if (kept.contains(letter))
            QTest::mouseClick(checks[i], Qt::LeftButton, {}, QPoint(8, 8));
        if (correct.contains(letter))
            QTest::mouseClick(radios[i], Qt::LeftButton, {}, QPoint(8, 8));
        typeInto(edits[i], percent[i]);
    }
    QCOMPARE(stripText(*form, "StripDetails"), warnings.join(QLatin1Char('\n')));
}

void TestStrip::percentagesTakeDigitsOnly()
{
    typeInto(form->Edit7, QStringLiteral("a5%x"));
    QCOMPARE(form->Edit7->text(), QStringLiteral("5"));
    typeInto(form->Edit10, QStringLiteral("-9 9"));
    QCOMPARE(form->Edit10->text(), QStringLiteral("99"));
    // The other fields still take every windows-1250 character.
    typeInto(form->Edit6, QStringLiteral("a5%ž"));
    QCOMPARE(form->Edit6->text(), QStringLiteral("a5%ž"));
}

void TestStrip::numberingFillAndUnsavedAcrossARun()
{
    const auto status = [&] { return stripText(*form, "StripStatus"); };
    const auto fill = [&] { return stripText(*form, "StripFill"); };

    // Start: a Save now would write one empty line, CR LF.
    QCOMPARE(status(), QStringLiteral("Seria 1, otazka 1   Neulozene otazky: 0"));
    QCOMPARE(fill(), QStringLiteral("Obraz: 2 / 32768"));
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("StripFolder"))->toolTip(),
             QDir::toNativeSeparators(QDir::currentPath()));

    for (int n = 1; n <= 16; ++n)
        acceptQuestion(*form, n);
    QCOMPARE(dialogs->messages, QStringList{QStringLiteral("Uz je 2 seria zlatovky")});
    QCOMPARE(status(), QStringLiteral("Seria 2, otazka 2   Neulozene otazky: 16"));
    QCOMPARE(fill(), QStringLiteral("Obraz: 2482 / 32768")); // 16 x 155 and CR LF

    // A refused question changes nothing.
    form->Edit1->clear();
    form->Button1->click();
    QCOMPARE(dialogs->messages.last(), QStringLiteral("Oznac vsetko"));
    QCOMPARE(status(), QStringLiteral("Seria 2, otazka 2   Neulozene otazky: 16"));
    QCOMPARE(fill(), QStringLiteral("Obraz: 2482 / 32768"));

    // A Save: all on disk; the line is now in the text box, and the next Save adds nothing.
    form->Button9->click();
    QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
    QCOMPARE(status(), QStringLiteral("Seria 2, otazka 2   Neulozene otazky: 0"));
    QCOMPARE(fill(), QStringLiteral("Obraz: 2482 / 32768"));

    acceptQuestion(*form, 17);
    QCOMPARE(status(), QStringLiteral("Seria 2, otazka 3   Neulozene otazky: 1"));
    QCOMPARE(fill(), QStringLiteral("Obraz: 2639 / 32768")); // and 155 with CR LF

    // Another file loaded: the next Save puts this run's saved line back, then the new question.
    const QByteArray file = records(101, 20) + "\r\n";
    QVERIFY(writeFile(path(QStringLiteral("dvadsat.txt")), file));
    dialogs->chosenFile = path(QStringLiteral("dvadsat.txt"));
    form->N1->trigger();
    QCOMPARE(status(), QStringLiteral("Seria 2, otazka 3   Neulozene otazky: 1"));
    QCOMPARE(fill(), QStringLiteral("Obraz: 5741 / 32768")); // 3102 + 2482 + 157

    form->Save1->trigger();
    QCOMPARE(readFile(path(kTextFileName)).size(), qsizetype(5741));
    QCOMPARE(status(), QStringLiteral("Seria 2, otazka 3   Neulozene otazky: 0"));
    QCOMPARE(fill(), QStringLiteral("Obraz: 5741 / 32768"));
}

// The file just saved holds this run's line, so the next Save adds nothing: the fill is the file
// alone. Another file lacks it, and the line counts again.
void TestStrip::fillAfterLoadOfTheSavedFile()
{
    const auto fill = [&] { return stripText(*form, "StripFill"); };
    acceptQuestions(*form, 2);
    form->Button9->click();
    QCOMPARE(fill(), QStringLiteral("Obraz: 312 / 32768")); // 2 x 155 and CR LF

    dialogs->chosenFile = path(kTextFileName);
    form->N1->trigger();
    QCOMPARE(fill(), QStringLiteral("Obraz: 312 / 32768"));

    QVERIFY(writeFile(path(QStringLiteral("ina.txt")), "Ina\r\n"));
    dialogs->chosenFile = path(QStringLiteral("ina.txt"));
    form->N1->trigger();
    QCOMPARE(fill(), QStringLiteral("Obraz: 317 / 32768")); // 5 and the saved line back
}

void TestStrip::afterRecoveryYes_data()
{
    QTest::addColumn<int>("restored"); // questions in the recovery copy, all of series 1
    QTest::addColumn<int>("more");     // accepted after the Yes
    QTest::addColumn<QString>("started");
    QTest::addColumn<QString>("ended");

    QTest::newRow("three, then one more")
        << 3 << 1 << QStringLiteral("Seria 1, otazka 4   Neulozene otazky: 3")
        << QStringLiteral("Seria 1, otazka 5   Neulozene otazky: 4");
    QTest::newRow("fourteen, then two more across a series")
        << 14 << 2 << QStringLiteral("Seria 1, otazka 15   Neulozene otazky: 14")
        << QStringLiteral("Seria 2, otazka 2   Neulozene otazky: 16");
}

// The copy's questions are the run's own from the Yes on: the strip counts them as unsaved, and
// the first Save writes them.
void TestStrip::afterRecoveryYes()
{
    QFETCH(int, restored);
    QFETCH(int, more);
    QFETCH(QString, started);
    QFETCH(QString, ended);
    const auto status = [&] { return stripText(*form, "StripStatus"); };
    const auto fill = [&] { return stripText(*form, "StripFill"); };

    UnsavedWork work;
    const RecoveryFile file(dir->path());
    work.folder = file.folder();
    work.questionNumber = restored + 1;
    work.seriesNumber = 1;
    work.written = QDateTime::currentDateTimeUtc();
    for (int n = 1; n <= restored; ++n)
        work.records.append(questionRecord(n));
    QVERIFY(file.write(work).isEmpty());
    dialogs->answer = true;
    offerRecovery(*form);
    QCOMPARE(dialogs->questions.size(), 1);

    QCOMPARE(status(), started);
    // The first Save writes every restored record as one line, CR LF.
    QCOMPARE(fill(), QStringLiteral("Obraz: %1 / 32768").arg(restored * 155 + 2));

    acceptQuestions(*form, more);
    QCOMPARE(status(), ended);
    QCOMPARE(fill(), QStringLiteral("Obraz: %1 / 32768").arg((restored + more) * 155 + 2));

    form->Button9->click();
    QCOMPARE(readFile(path(kTextFileName)), records(1, restored + more) + "\r\n");
    QCOMPARE(status(), ended.left(ended.indexOf(QLatin1String(":"))) + QStringLiteral(": 0"));
    form->recovery()->waitForDisk();
    QVERIFY(!QFileInfo::exists(file.path()));
}

void TestStrip::loadOfTwentyQuestions()
{
    const QByteArray file = records(1, 20) + "\r\n";
    QCOMPARE(file.size(), qsizetype(3102));
    QVERIFY(writeFile(path(QStringLiteral("dvadsat.txt")), file));
    dialogs->chosenFile = path(QStringLiteral("dvadsat.txt"));
    dialogs->answer = false;
    form->N1->trigger();
    QCOMPARE(dialogs->questions.size(), 1);

    // Loading, with No to numbering on, numbers nothing and accepts nothing.
    QCOMPARE(stripText(*form, "StripStatus"), QStringLiteral("Seria 1, otazka 1   Neulozene otazky: 0"));
    QCOMPARE(stripText(*form, "StripFill"), QStringLiteral("Obraz: 3104 / 32768"));
    QCOMPARE(stripText(*form, "StripSet"), QStringLiteral("Sada: 20 otazok"));
    // Each saved question's percentages, 10, 20, 80 and 50, add up to 160: the band says so for
    // each, by its number in the game.
    QStringList expected;
    for (int n = 1; n <= 20; ++n)
        expected << QStringLiteral("Otazka %1/%2: Percenta daju spolu 160, nie 100")
                        .arg(n / 16 + 1)
                        .arg((n - 1) % 15 + 1);
    // Every correct answer is B: after the lifelines, the set's checks of the correct letters.
    expected << QStringLiteral("Otazka 1/4: Spravna B 15-krat za sebou: 1/1 az 1/15")
             << QStringLiteral("Otazka 1/7: Spravna B v 15 otazkach serie 1 (najviac 6 z 15)")
             << QStringLiteral("Otazka 2/4: Spravna B 5-krat za sebou: 2/1 az 2/5");
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("StripDetails"))->toolTip(),
             expected.join(QLatin1Char('\n')));
    QCOMPARE(stripText(*form, "StripDetails").section(QLatin1Char('\n'), 0, 0), expected.first());
}

void TestStrip::loadAsksToNumberOn_data()
{
    QTest::addColumn<int>("loaded");   // questions in the loaded file
    QTest::addColumn<int>("accepted"); // questions accepted in this run before the Load
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("captionAfterAccept");
    QTest::addColumn<QString>("statusAfterAccept");

    const QString of23 = QStringLiteral("Nacitana sada ma 23 otazok. Cislovat dalej od 9. otazky 2. serie?");
    QTest::newRow("23, Yes: the 24th is the 9th of series 2")
        << 23 << 0 << true << of23 << QStringLiteral("Deviata otazka za 60000 SK")
        << QStringLiteral("Seria 2, otazka 9   Neulozene otazky: 0")
        << QStringLiteral("Desiata otazka za 100000 SK")
        << QStringLiteral("Seria 2, otazka 10   Neulozene otazky: 1");
    QTest::newRow("23, No: the numbering stays")
        << 23 << 0 << false << of23 << QStringLiteral("Prva otazka za 500 SK")
        << QStringLiteral("Seria 1, otazka 1   Neulozene otazky: 0")
        << QStringLiteral("Druha otazka za 1000 SK")
        << QStringLiteral("Seria 1, otazka 2   Neulozene otazky: 1");
    QTest::newRow("one question: the second")
        << 1 << 0 << true
        << QStringLiteral("Nacitana sada ma 1 otazku. Cislovat dalej od 2. otazky 1. serie?")
        << QStringLiteral("Druha otazka za 1000 SK")
        << QStringLiteral("Seria 1, otazka 2   Neulozene otazky: 0")
        << QStringLiteral("Tretia otazka za 2000 SK")
        << QStringLiteral("Seria 1, otazka 3   Neulozene otazky: 1");
    QTest::newRow("the full set says so")
        << 210 << 0 << true
        << QStringLiteral("Nacitana sada ma 210 otazok, je plna. Cislovat dalej od 1. otazky 15. serie?")
        << QStringLiteral("Prva otazka za 500 SK")
        << QStringLiteral("Seria 15, otazka 1   Neulozene otazky: 0")
        << QStringLiteral("Druha otazka za 1000 SK")
        << QStringLiteral("Seria 15, otazka 2   Neulozene otazky: 1");
    QTest::newRow("after an accept nothing is asked")
        << 23 << 1 << true << QString() << QStringLiteral("Druha otazka za 1000 SK")
        << QStringLiteral("Seria 1, otazka 2   Neulozene otazky: 1")
        << QStringLiteral("Tretia otazka za 2000 SK")
        << QStringLiteral("Seria 1, otazka 3   Neulozene otazky: 2");
}

void TestStrip::loadAsksToNumberOn()
{
    QFETCH(int, loaded);
    QFETCH(int, accepted);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    QFETCH(QString, captionAfterAccept);
    QFETCH(QString, statusAfterAccept);

    acceptQuestions(*form, accepted);
    QVERIFY(writeFile(path(QStringLiteral("sada.txt")), records(1, loaded) + "\r\n"));
    dialogs->chosenFile = path(QStringLiteral("sada.txt"));
    dialogs->answer = yes;
    form->N1->trigger();

    QCOMPARE(dialogs->questions, question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(form->Label1->text(), caption);
    QCOMPARE(stripText(*form, "StripStatus"), status);
    // The loaded set and, once this run has its own, the question the next Save adds.
    QCOMPARE(stripText(*form, "StripSet"),
             accepted == 0 ? QStringLiteral("Sada: %1 otaz%2")
                                 .arg(loaded)
                                 .arg(loaded == 1 ? QStringLiteral("ka") : QStringLiteral("ok"))
                           : QStringLiteral("Sada: 24 otazok, 1 neulozena"));
    acceptQuestion(*form, 99);
    QCOMPARE(form->Label1->text(), captionAfterAccept);
    QCOMPARE(stripText(*form, "StripStatus"), statusAfterAccept);
}

// Twenty questions of 155 characters in one line; a letter typed into the fifth question moves
// its answers by one, so the prefix "a)" of answer A is no longer at column 4 x 155 + 1 + 64.
void TestStrip::brokenRecordAfterAnInsert()
{
    form->Richedit1->setContent(records(1, 20) + "\r\n");
    QCOMPARE(stripText(*form, "StripSet"), QStringLiteral("Sada: 20 otazok"));

    QTextCursor cursor(form->Richedit1->document());
    cursor.setPosition(4 * 155 + 3);
    cursor.insertText(QStringLiteral("x"));
    const QString broken = QStringLiteral("Riadok 1: otazka 5 je poskodena, stlpec 685");
    QCOMPARE(stripText(*form, "StripDetails").section(QLatin1Char('\n'), 0, 0), broken);
    QCOMPARE(stripText(*form, "StripWarning"), broken);
    QCOMPARE(stripText(*form, "StripSet"), QStringLiteral("Sada: 19 otazok"));

    // One of the question's pad spaces taken out, and the line reads whole again.
    cursor.setPosition(4 * 155 + 40);
    cursor.deleteChar();
    QCOMPARE(stripText(*form, "StripSet"), QStringLiteral("Sada: 20 otazok"));
    QVERIFY(!stripText(*form, "StripDetails").contains(QStringLiteral("poskodena")));
}

// A broken record may be one question or two: the count is in doubt, so nothing is offered, and
// the band says where the record broke.
void TestStrip::loadOfABrokenSetAsksNothing()
{
    QVERIFY(writeFile(path(QStringLiteral("sada.txt")), records(1, 20).insert(4 * 155 + 3, 'x') + "\r\n"));
    dialogs->chosenFile = path(QStringLiteral("sada.txt"));
    form->N1->trigger();
    QCOMPARE(dialogs->questions, QStringList());
    QCOMPARE(form->Label1->text(), QStringLiteral("Prva otazka za 500 SK"));
    QCOMPARE(stripText(*form, "StripWarning"), QStringLiteral("Riadok 1: otazka 5 je poskodena, stlpec 685"));
}

void TestStrip::warningsByHarm_data()
{
    QTest::addColumn<QStringList>("fields"); // Edit1, Edit3, Edit4 as typed
    QTest::addColumn<QString>("kept");       // 50:50 letters
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QStringList>("percent");
    QTest::addColumn<int>("textLines"); // lines of 100 x loaded into the text box
    QTest::addColumn<QStringList>("warnings");

    const QStringList plainFields = {QStringLiteral("Ktore mesto?"), QStringLiteral("b)Vieden"),
                                     QStringLiteral("c)Kosice")};
    const QStringList accented = {QStringLiteral("Ktoré mesto?"), QStringLiteral("b)Viedeň"),
                                  QStringLiteral("c)Košice")};
    const QStringList hundred = {QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("20"),
                                 QStringLiteral("10")};
    const QStringList hundredTen = {QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("20"),
                                    QStringLiteral("20")};
    // "é" repeats the "r" before it; the others are in the lines of the spelled-out tooltip.
    const QString gameLine =
        QStringLiteral("Bez kodu: Otazka, Odpoved B, Odpoved C; hra ukaze \"Ktorr mesto?\"");
    const QString removed = QStringLiteral("Spravna odpoved A po 50:50 nezostane");
    const QString one = QStringLiteral("50:50 necha 1 odpoved, nie 2");
    const QString sum = QStringLiteral("Percenta daju spolu 110, nie 100");
    // 330 lines of 102 and the first Save's empty line: 33,662 characters, 894 past the image.
    const QString overflow = QStringLiteral("Do temxyzbg.hex sa nevojde 894 znakov (asi 6 otazok)");

    QTest::newRow("nothing wrong") << plainFields << QStringLiteral("AB") << QStringLiteral("A") << hundred
                                   << 0 << QStringList();
    QTest::newRow("accented question and answers: one line")
        << accented << QStringLiteral("AB") << QStringLiteral("A") << hundred << 0 << QStringList{gameLine};
    QTest::newRow("50:50 keeps one, not the correct one")
        << plainFields << QStringLiteral("D") << QStringLiteral("A") << hundred << 0
        << QStringList{removed, one};
    QTest::newRow("percentages 110") << plainFields << QStringLiteral("AB") << QStringLiteral("A")
                                     << hundredTen << 0 << QStringList{sum};
    QTest::newRow("lifelines before what the game shows")
        << accented << QStringLiteral("D") << QStringLiteral("A") << hundredTen << 0
        << QStringList{removed, one, sum, gameLine};
    QTest::newRow("an overflow first of all")
        << accented << QStringLiteral("D") << QStringLiteral("A") << hundredTen << 330
        << QStringList{overflow, removed, one, sum, gameLine};
}

void TestStrip::warningsByHarm()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, kept);
    QFETCH(QString, correct);
    QFETCH(QStringList, percent);
    QFETCH(int, textLines);
    QFETCH(QStringList, warnings);

    if (textLines > 0)
        QVERIFY(form->Richedit1->setContent(QByteArray(100, 'x').append("\r\n").repeated(textLines)));
    typeInto(form->Edit1, fields[0]);
    form->Edit3->setText(fields[1]);
    form->Edit4->setText(fields[2]);
    QCheckBox *checks[4] = {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4};
    QRadioButton *radios[4] = {form->RadioButton1, form->RadioButton2, form->RadioButton3,
                               form->RadioButton4};
    QLineEdit *edits[4] = {form->Edit7, form->Edit8, form->Edit9, form->Edit10};
    for (int i = 0; i < 4; ++i) {
        checks[i]->setChecked(kept.contains(QChar(u'A' + i)));
        radios[i]->setChecked(correct.contains(QChar(u'A' + i)));
        edits[i]->setText(percent[i]);
    }

    // The worst below Save.
    QCOMPARE(stripText(*form, "StripWarning").isEmpty(), warnings.isEmpty());
    if (!warnings.isEmpty())
        QCOMPARE(stripText(*form, "StripWarning").left(24), warnings.first().left(24));

    // The band, in every height the client may give it: what fits, the last line counting the rest.
    auto *client = form->findChild<QWidget *>(QStringLiteral("ClientArea"));
    for (int room = 1; room <= 4; ++room) {
        client->setFixedHeight(494 + room * 14);
        QStringList band = warnings;
        if (band.size() > room)
            band = warnings.mid(0, room - 1) << QStringLiteral("+%1 dalsie").arg(warnings.size() - room + 1);
        QCOMPARE(stripText(*form, "StripDetails"), band.join(QLatin1Char('\n')));
    }

    // A click on the band shows them all, the game's line spelled out field by field.
    QStringList all = warnings;
    if (all.removeAll(QStringLiteral("Bez kodu: Otazka, Odpoved B, Odpoved C; hra ukaze \"Ktorr mesto?\"")) >
        0)
        all << QStringLiteral("Otazka: hra ukaze \"Ktorr mesto?\", \"é\" nema kod")
            << QStringLiteral("Odpoved B: hra ukaze \"b)Viedee\", \"ň\" nema kod")
            << QStringLiteral("Odpoved C: hra ukaze \"c)Kooice\", \"š\" nema kod");
    auto *details = form->findChild<QLabel *>(QStringLiteral("StripDetails"));
    QCOMPARE(details->toolTip(), all.join(QLatin1Char('\n')));
    QTest::mouseClick(details, Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(dialogs->messages, all.isEmpty() ? QStringList() : QStringList{all.join(QLatin1Char('\n'))});
}

void TestStrip::setCountIsClickable()
{
    auto *set = form->findChild<QLabel *>(QStringLiteral("StripSet"));
    QVERIFY(set && set->isVisible());
    QCOMPARE(set->text(), QStringLiteral("Sada: 0 otazok"));
    acceptQuestions(*form, 2);
    QCOMPARE(set->text(), QStringLiteral("Sada: 2 otazky, 2 neulozene"));
    StatusStrip *strip = form->findChild<StatusStrip *>();
    QVERIFY(strip);
    QSignalSpy clicked(strip, &StatusStrip::setCountClicked);
    QTest::mouseClick(set, Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(clicked.count(), 1);
}

void TestStrip::overflowAtSave_data()
{
    QTest::addColumn<int>("saved"); // characters the Save writes, its own empty line included
    QTest::addColumn<QStringList>("messages");

    const QString done = QStringLiteral("Uz to je hotove.");
    QTest::newRow("exactly the image") << 32768 << QStringList{done};
    QTest::newRow("one character more")
        << 32769 << QStringList{QStringLiteral("Do temxyzbg.hex sa nevosiel 1 znak (asi 1 otazka)."), done};
    QTest::newRow("three more")
        << 32771 << QStringList{QStringLiteral("Do temxyzbg.hex sa nevosli 3 znaky (asi 1 otazka)."), done};
    // 33 KB: 1,024 past the image, six questions of 155 and part of a seventh.
    QTest::newRow("33 KB") << 33792
                           << QStringList{
                                  QStringLiteral("Do temxyzbg.hex sa neveslo 1024 znakov (asi 7 otazok)."),
                                  done};
    QTest::newRow("716 past the image")
        << 33484
        << QStringList{QStringLiteral("Do temxyzbg.hex sa neveslo 716 znakov (asi 5 otazok)."), done};
}

void TestStrip::overflowAtSave()
{
    QFETCH(int, saved);
    QFETCH(QStringList, messages);

    // Lines of 100 characters and their CR LF; the Save adds its empty line.
    QByteArray content;
    while (content.size() + 102 <= saved - 2)
        content += QByteArray(100, 'q') + "\r\n";
    content += QByteArray(saved - 2 - content.size() - 2, 'z') + "\r\n";
    QVERIFY(form->Richedit1->setContent(content));
    QCOMPARE(content.size() + 2, saved);

    const qsizetype over = saved - 32768;
    QCOMPARE(stripText(*form, "StripFill"),
             QStringLiteral("Obraz: %1 / 32768").arg(saved) +
                 (over > 0 ? QStringLiteral(", nevojde sa %1").arg(over) : QString()));
    QCOMPARE(inWarningColour(*form, "StripFill"), over > 0);

    form->Button9->click();
    QCOMPARE(dialogs->messages, messages);
    // The files as ever: the whole text, and the image of its first 32,768 characters.
    QCOMPARE(readFile(path(kTextFileName)), content + "\r\n");
    QByteArray expected;
    unsigned char carried = ' ';
    for (char c : (content + "\r\n").left(32768)) {
        if (c != '\r' && c != '\n')
            carried = static_cast<unsigned char>(c);
        expected += char(carried);
    }
    QCOMPARE(imageFromHex(readFile(path(kHexFileName))), expected);
}

void TestStrip::stripCoversNoControl()
{
    const auto *client = form->findChild<QWidget *>(QStringLiteral("ClientArea"));
    QVERIFY(client);
    const QStringList strip = {QStringLiteral("StripStatus"),
                               QStringLiteral("StripFill"),
                               QStringLiteral("StripFolder"),
                               QStringLiteral("StripWarning"),
                               QStringLiteral("StripDetails"),
                               QStringLiteral("StripKeys"),
                               QStringLiteral("StripWithoutDiacritics"),
                               QStringLiteral("StripSet")};
    for (const QString &name : strip) {
        const auto *line = client->findChild<QLabel *>(name);
        QVERIFY2(line, qPrintable(name));
        for (const QWidget *control :
             client->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (strip.contains(control->objectName()) || !control->isVisibleTo(form.get()))
                continue;
            QVERIFY2(!line->geometry().intersects(control->geometry()),
                     qPrintable(name + QStringLiteral(" covers ") + control->objectName()));
        }
    }
}

// With no data folder the strip says, beside the folder Save writes to, that there is no recovery
// copy, and its tooltip says why.
void TestStrip::withoutDataFolder()
{
    QLabel *folder = form->findChild<QLabel *>(QStringLiteral("StripFolder"));
    QVERIFY(!folder->text().contains(QStringLiteral("zaloha vypnuta")));
    tearDownWindow();
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", data);
    });
    qunsetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    QVERIFY(setUpWindow());
    folder = form->findChild<QLabel *>(QStringLiteral("StripFolder"));
    QVERIFY2(folder->text().endsWith(QStringLiteral("   zaloha vypnuta")), qPrintable(folder->text()));
    QCOMPARE(
        folder->toolTip(),
        QDir::toNativeSeparators(QDir::currentPath()) +
            QStringLiteral("\nZaloha neulozenych otazok a zaznam o ukladani su vypnute: \"$HOME\" nie je "
                           "nastaveny."));
}

// The box of a refused accept says "Oznac vsetko" as ever; the strip says what is missing, in the
// import's words, until the entry changes.
void TestStrip::refusedAcceptNamesWhatIsMissing()
{
    form->setFieldText(Field::Edit1, "Kto je to?");
    form->setFieldText(Field::Edit2, "a)Ja");
    form->setFieldText(Field::Edit3, "b)");
    form->Button1->click();
    QCOMPARE(dialogs->messages, QStringList{QStringLiteral("Oznac vsetko")});
    QCOMPARE(stripText(*form, "StripWarning"), QStringLiteral("Odpoved B je prazdna"));
    form->setFieldText(Field::Edit3, "b)Ty");
    QVERIFY(!stripText(*form, "StripWarning").contains(QStringLiteral("je prazdn")));
    form->Button1->click();
    QCOMPARE(stripText(*form, "StripWarning"), QStringLiteral("Odpoved C je prazdna"));
}

// The same question saved in the text box and accepted again: the band names both by their numbers
// in the game, before and after the Save; the accept makes no warning disappear.
void TestStrip::setChecksAcrossSavedAndUnsaved()
{
    QVERIFY(form->Richedit1->setContent(records(1, 2) + "\r\n"));
    const QString band = QStringLiteral("StripDetails");
    QVERIFY(!form->findChild<QLabel *>(band)->toolTip().contains(QStringLiteral("rovnaka")));
    acceptQuestion(*form, 1); // "Otazka cislo 1?" again, as 1/3
    const QStringList before = form->findChild<QLabel *>(band)->toolTip().split(QLatin1Char('\n'));
    QVERIFY2(before.contains(QStringLiteral("Otazka 1/1: rovnaka ako 1/3")), qPrintable(before.join(u'|')));
    QVERIFY2(before.contains(QStringLiteral("Neulozena otazka 1/3: rovnaka ako 1/1")),
             qPrintable(before.join(u'|')));
    form->Button9->click();
    const QStringList after = form->findChild<QLabel *>(band)->toolTip().split(QLatin1Char('\n'));
    QVERIFY2(after.contains(QStringLiteral("Otazka 1/1: rovnaka ako 1/3")), qPrintable(after.join(u'|')));
    QVERIFY2(after.contains(QStringLiteral("Otazka 1/3: rovnaka ako 1/1")), qPrintable(after.join(u'|')));
    QCOMPARE(dialogs->savedWarned.size(), 1);
    QVERIFY2(dialogs->savedWarned.constFirst().contains(QStringLiteral("1/1, ")),
             qPrintable(dialogs->savedWarned.constFirst()));
}

// A question whose letters read two ways is named by its number in the game too, with the place of
// its letters: the second line's first question is the text's third.
void TestStrip::ambiguousByGameNumber()
{
    const auto pad = [](const QByteArray &t, int w) { return t + QByteArray(w - t.size(), ' '); };
    const auto record = [&](const QByteArray &question, const QList<QByteArray> &answers,
                            const QByteArray &letters) {
        return pad(question, 64) + pad(answers[0], 16) + pad(answers[1], 16) + pad(answers[2], 16) +
               pad(answers[3], 16) + pad("Myslim ze C", 16) + "10058005" + letters;
    };
    const QList<QByteArray> cities{"a)Bratislava", "b)Kosice", "c)Nitra", "d)Zilina"};
    const QList<QByteArray> bare{"Ano", "Nie", "Neviem", "Mozno"};
    // "Kto?" ends AB C, and "Dnes ..." after it has no prefixes to tell ABC D from AB C.
    QVERIFY(form->Richedit1->setContent(record("Prva?", cities, "ABA") + record("Druha?", cities, "ABB") +
                                        "\r\n" + record("Kto?", cities, "ABC") +
                                        record("Dnes je piatok?", bare, "ABA") + "\r\n"));
    const QStringList band =
        form->findChild<QLabel *>(QStringLiteral("StripDetails"))->toolTip().split(u'\n');
    QVERIFY2(band.contains(QStringLiteral("Otazka 1/3 je nejednoznacna: riadok 2, stlpec 1")),
             qPrintable(band.join(u'|')));
}

QTEST_MAIN(TestStrip)
#include "tst_strip.moc"
