// SPDX-License-Identifier: MIT
// Correcting and taking out a saved and an unsaved question, on a byte document and the run's
// state, with no window: what the text box, PendingBlock and the numbering hold afterwards.

#include "ByteDocument.h"
#include "EntryState.h"
#include "QuestionCommands.h"

#include <QTest>

using namespace zbornik;

class TestQuestionCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edit_data();
    void edit();
};

// The run accepts "AAA" and "BBB", a Save puts them into the text box (after its line "xyz"),
// then it accepts "CCC" and "DDD": the text box holds the first two, PendingBlock all four.
void TestQuestionCommands::edit_data()
{
    QTest::addColumn<QString>("command");   // "correct" (to "EEEE") or "remove"
    QTest::addColumn<bool>("saved");        // where the question was read
    QTest::addColumn<int>("column");        // saved: its column in line 2
    QTest::addColumn<int>("pendingIndex");  // unsaved: its index in PendingBlock
    QTest::addColumn<QByteArray>("record"); // as it was read
    QTest::addColumn<bool>("done");
    QTest::addColumn<QByteArray>("boxAfter");
    QTest::addColumn<QList<QByteArray>>("recordsAfter"); // PendingBlock's, as its record ends cut it
    QTest::addColumn<int>("questionAfter");              // QuestionNumber: 5 before, the fifth question
    QTest::addColumn<int>("editedAfter");                // saved questions edited this run

    const QByteArray box = "xyz\r\nAAABBB\r\n";
    const QList<QByteArray> pending = {"AAA", "BBB", "CCC", "DDD"};
    QTest::newRow("saved, corrected") << "correct" << true << 4 << -1 << QByteArray("BBB") << true
                                      << QByteArray("xyz\r\nAAAEEEE\r\n") << pending << 5 << 1;
    QTest::newRow("saved, removed") << "remove" << true << 1 << -1 << QByteArray("AAA") << true
                                    << QByteArray("xyz\r\nBBB\r\n") << pending << 5 << 1;
    QTest::newRow("saved, changed in the text box since")
        << "correct" << true << 4 << -1 << QByteArray("BBX") << false << box << pending << 5 << 0;
    QTest::newRow("saved, the line shorter since")
        << "remove" << true << 5 << -1 << QByteArray("BBB") << false << box << pending << 5 << 0;
    QTest::newRow("unsaved, corrected") << "correct" << false << 0 << 2 << QByteArray("CCC") << true << box
                                        << QList<QByteArray>{"AAA", "BBB", "EEEE", "DDD"} << 5 << 0;
    QTest::newRow("unsaved, removed: the numbering back by one")
        << "remove" << false << 0 << 2 << QByteArray("CCC") << true << box
        << QList<QByteArray>{"AAA", "BBB", "DDD"} << 4 << 0;
    QTest::newRow("unsaved, the last removed") << "remove" << false << 0 << 3 << QByteArray("DDD") << true
                                               << box << QList<QByteArray>{"AAA", "BBB", "CCC"} << 4 << 0;
    QTest::newRow("unsaved, changed since")
        << "correct" << false << 0 << 3 << QByteArray("CCC") << false << box << pending << 5 << 0;
    QTest::newRow("in the text box already, not unsaved")
        << "remove" << false << 0 << 1 << QByteArray("BBB") << false << box << pending << 5 << 0;
    QTest::newRow("unsaved, gone since")
        << "remove" << false << 0 << 4 << QByteArray("EEE") << false << box << pending << 5 << 0;
}

void TestQuestionCommands::edit()
{
    QFETCH(QString, command);
    QFETCH(bool, saved);
    QFETCH(int, column);
    QFETCH(int, pendingIndex);
    QFETCH(QByteArray, record);
    QFETCH(bool, done);
    QFETCH(QByteArray, boxAfter);
    QFETCH(QList<QByteArray>, recordsAfter);
    QFETCH(int, questionAfter);
    QFETCH(int, editedAfter);

    EntryState &state = entryState();
    state.reset();
    state.accept("AAA");
    state.accept("BBB");
    ByteDocument document;
    document.bytes = "xyz\r\n";
    for (const QByteArray &line : state.takeLines(document.bytes))
        document.bytes += line + "\r\n";
    QCOMPARE(document.bytes, QByteArray("xyz\r\nAAABBB\r\n"));
    state.accept("CCC");
    state.accept("DDD");
    QCOMPARE(QuestionNumber, 5);

    QuestionAt at;
    at.saved = saved;
    at.line = 2;
    at.column = column;
    at.pendingIndex = pendingIndex;
    at.record = record;
    const bool result = command == QLatin1String("correct") ? correctQuestion(state, document, at, "EEEE")
                                                            : removeQuestion(state, document, at);
    QCOMPARE(result, done);
    QCOMPARE(document.bytes, boxAfter);
    // A saved question's edit is one undo step, an unsaved one's none.
    QCOMPARE(document.edits, done && saved ? 1 : 0);
    QCOMPARE(PendingBlock, recordsAfter.join());
    QList<QByteArray> records;
    qsizetype start = 0;
    for (const qsizetype end : state.recordEnds()) {
        records.append(PendingBlock.mid(start, end - start));
        start = end;
    }
    QCOMPARE(records, recordsAfter);
    QCOMPARE(QuestionNumber, questionAfter);
    QCOMPARE(state.editedSavedCount(), editedAfter);
    QCOMPARE(state.inTextBoxUpTo(), 6);
}

QTEST_GUILESS_MAIN(TestQuestionCommands)
#include "tst_questioncommands.moc"
