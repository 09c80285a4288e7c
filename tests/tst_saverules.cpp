// SPDX-License-Identifier: MIT
// What each Save adds to the text box, through every sequence of accepts, Saves and Loads that
// matters, without a window or a file: the text box is a byte array here, as "texty.txt" holds it,
// and the files are what the last Save that could write them left.

#include "EntryState.h"
#include "SaveRules.h"

#include <QTest>

using namespace zbornik;

using Lines = QList<QByteArray>;

class TestSaveRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sequences_data();
    void sequences();
    void askingChangesNothing();
};

// Steps, separated by spaces: "q" accepts a question (records are Q1, Q2...), "save" saves,
// "load:TEXT" loads a file holding TEXT ("|" is a line break), "load:texty.txt" loads the file
// the last Save wrote, "block" makes every Save's files fail to be written until "unblock".
void TestSaveRules::sequences_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<Lines>>("added"); // the lines each Save added, in order
    QTest::addColumn<QByteArray>("file");    // texty.txt at the end
    QTest::addColumn<int>("written");        // how much of PendingBlock the files hold, by the entry state

    QTest::newRow("first Save, nothing accepted: one empty line")
        << "save" << QList<Lines>{{""}} << QByteArray("\r\n") << 0;
    QTest::newRow("first Save: every question as one line")
        << "q q save" << QList<Lines>{{"Q1Q2"}} << QByteArray("Q1Q2\r\n") << 4;
    QTest::newRow("Save with nothing new adds nothing")
        << "q save save" << QList<Lines>{{"Q1"}, {}} << QByteArray("Q1\r\n") << 2;
    QTest::newRow("Save after new questions adds only those")
        << "q save q q save" << QList<Lines>{{"Q1"}, {"Q2Q3"}} << QByteArray("Q1\r\nQ2Q3\r\n") << 6;
    QTest::newRow("Load of the file just saved adds nothing twice")
        << "q save load:texty.txt q save" << QList<Lines>{{"Q1"}, {"Q2"}} << QByteArray("Q1\r\nQ2\r\n") << 4;
    QTest::newRow("Load of another file keeps this run's lines")
        << "q save load:Ina|sada| q save" << QList<Lines>{{"Q1"}, {"Q1", "Q2"}}
        << QByteArray("Ina\r\nsada\r\nQ1\r\nQ2\r\n") << 4;
    QTest::newRow("Load of an empty file brings the saved line back")
        << "q save load: save" << QList<Lines>{{"Q1"}, {"Q1"}} << QByteArray("Q1\r\n") << 2;
    QTest::newRow("Load before the first Save: the new line follows the file")
        << "load:Stara| q save" << QList<Lines>{{"Q1"}} << QByteArray("Stara\r\nQ1\r\n") << 2;
    QTest::newRow("a line held only inside another line is brought back")
        << "q save load:xQ1| save" << QList<Lines>{{"Q1"}, {"Q1"}} << QByteArray("xQ1\r\nQ1\r\n") << 2;
    QTest::newRow("failed Save, then a retry writes it without adding it again")
        << "q block save unblock save" << QList<Lines>{{"Q1"}, {}} << QByteArray("Q1\r\n") << 2;
    QTest::newRow("failed Save, a Load, then a Save brings the line back")
        << "q block save unblock load:X| save" << QList<Lines>{{"Q1"}, {"Q1"}} << QByteArray("X\r\nQ1\r\n")
        << 2;
    QTest::newRow("two Loads in a row: the second file and this run's lines")
        << "q save load:A| load:B| q save" << QList<Lines>{{"Q1"}, {"Q1", "Q2"}}
        << QByteArray("B\r\nQ1\r\nQ2\r\n") << 4;
    QTest::newRow("a failed Save leaves the files' share where it was")
        << "q save q block save" << QList<Lines>{{"Q1"}, {"Q2"}} << QByteArray("Q1\r\n") << 2;
}

void TestSaveRules::sequences()
{
    QFETCH(QString, steps);
    QFETCH(QList<Lines>, added);
    QFETCH(QByteArray, file);
    QFETCH(int, written);

    entryState().reset();
    QByteArray content;
    QByteArray textFile; // "texty.txt" as the last Save that could write its files left it
    bool blocked = false;
    int questions = 0;
    QList<Lines> seen;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("q")) {
            entryState().accept("Q" + QByteArray::number(++questions));
        } else if (step == QLatin1String("save")) {
            const Lines lines = entryState().takeLines(content);
            seen.append(lines);
            content = SaveRules::withLines(content, lines);
            if (!blocked)
                textFile = content;
            entryState().saved(!blocked);
        } else if (step == QLatin1String("load:texty.txt")) {
            content = textFile;
            entryState().loaded();
        } else if (step.startsWith(QLatin1String("load:"))) {
            content = step.mid(5).toLatin1().replace('|', "\r\n");
            entryState().loaded();
        } else if (step == QLatin1String("block")) {
            blocked = true;
        } else if (step == QLatin1String("unblock")) {
            blocked = false;
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
    QCOMPARE(seen, added);
    QCOMPARE(textFile, file);
    QCOMPARE(entryState().writtenUpTo(), qsizetype(written));
}

// The window asks what the next Save would add to show it before anything is saved: asking
// twice gives the same answer and leaves the Save itself as it would have been.
void TestSaveRules::askingChangesNothing()
{
    EntryState &rules = entryState();
    rules.reset();
    rules.accept("Q1");
    rules.accept("Q2");
    QCOMPARE(rules.linesToAdd({}), Lines{"Q1Q2"});
    QCOMPARE(rules.linesToAdd({}), Lines{"Q1Q2"});
    QCOMPARE(rules.takeLines({}), Lines{"Q1Q2"});
    QCOMPARE(rules.linesToAdd("Q1Q2\r\n"), Lines{});
    rules.loaded();
    QCOMPARE(rules.linesToAdd("Ina\r\n"), Lines{"Q1Q2"});
    QCOMPARE(rules.linesToAdd("Ina\r\n"), Lines{"Q1Q2"});
}

QTEST_GUILESS_MAIN(TestSaveRules)
#include "tst_saverules.moc"
