// SPDX-License-Identifier: MIT
// Correcting, taking out and moving a saved and an unsaved question, on a byte document and the
// run's state, with no window: what the text box, PendingBlock and the numbering hold afterwards.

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
    void move_data();
    void move();
};

namespace {

// The records as PendingBlock's record ends cut it.
QList<QByteArray> recordsOfPendingBlock()
{
    QList<QByteArray> records;
    qsizetype start = 0;
    for (const qsizetype end : entryState().recordEnds()) {
        records.append(PendingBlock.mid(start, end - start));
        start = end;
    }
    return records;
}

} // namespace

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

// A question read where it stood: a saved one at its line and column, an unsaved one at its index.
struct Read
{
    bool saved;
    int line;
    int column;
    int pendingIndex;
    QByteArray record;
};
Q_DECLARE_METATYPE(Read)

// Two Saves put "AAA" "BBBB" into line 2 and "CC" "DDDDD" into line 3 of the text box (after its
// line "xyz"); "EEEE", "F" and "GGGGGG" are accepted after them. Records of different lengths,
// so that a question put in at a wrong place shows.
void TestQuestionCommands::move_data()
{
    QTest::addColumn<Read>("at");
    QTest::addColumn<Read>("to");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QByteArray>("boxAfter");
    QTest::addColumn<QList<QByteArray>>("recordsAfter");
    QTest::addColumn<QString>("heard"); // what the run's listeners were told

    const Read a{true, 2, 1, -1, "AAA"}, b{true, 2, 4, -1, "BBBB"}, c{true, 3, 1, -1, "CC"},
        d{true, 3, 3, -1, "DDDDD"};
    const Read e{false, 0, 0, 4, "EEEE"}, f{false, 0, 0, 5, "F"}, g{false, 0, 0, 6, "GGGGGG"};
    const QByteArray box = "xyz\r\nAAABBBB\r\nCCDDDDD\r\n";
    const QList<QByteArray> pending = {"AAA", "BBBB", "CC", "DDDDD", "EEEE", "F", "GGGGGG"};
    const auto unsaved = [](std::initializer_list<const char *> last) {
        QList<QByteArray> records{"AAA", "BBBB", "CC", "DDDDD"};
        for (const char *r : last)
            records.append(r);
        return records;
    };
    const QString edited = QStringLiteral("saved edited");

    QTest::newRow("saved, up within its line")
        << b << a << true << QByteArray("xyz\r\nBBBBAAA\r\nCCDDDDD\r\n") << pending << edited;
    QTest::newRow("saved, down within its line")
        << a << b << true << QByteArray("xyz\r\nBBBBAAA\r\nCCDDDDD\r\n") << pending << edited;
    QTest::newRow("saved, down into the next line")
        << b << c << true << QByteArray("xyz\r\nAAA\r\nCCBBBBDDDDD\r\n") << pending << edited;
    QTest::newRow("saved, up into the line before")
        << c << b << true << QByteArray("xyz\r\nAAACCBBBB\r\nDDDDD\r\n") << pending << edited;
    QTest::newRow("saved, the last to the first")
        << d << a << true << QByteArray("xyz\r\nDDDDDAAABBBB\r\nCC\r\n") << pending << edited;
    QTest::newRow("saved, the first to the last at the end of its line")
        << a << d << true << QByteArray("xyz\r\nBBBB\r\nCCDDDDDAAA\r\n") << pending << edited;
    QTest::newRow("saved, to its own place") << a << a << true << box << pending << QString();
    QTest::newRow("saved, changed in the text box since")
        << Read{true, 2, 1, -1, "AAX"} << c << false << box << pending << QString();
    QTest::newRow("saved, the place it goes to changed since")
        << a << Read{true, 3, 1, -1, "CX"} << false << box << pending << QString();
    QTest::newRow("saved, the line shorter since")
        << Read{true, 3, 4, -1, "DDDDD"} << a << false << box << pending << QString();
    QTest::newRow("saved, onto an unsaved one: it stays in the text box")
        << d << e << false << box << pending << QString();
    QTest::newRow("unsaved, onto a saved one: it stays for the next Save")
        << e << d << false << box << pending << QString();
    QTest::newRow("unsaved, up") << f << e << true << box << unsaved({"F", "EEEE", "GGGGGG"})
                                 << QStringLiteral("moved");
    QTest::newRow("unsaved, down") << e << f << true << box << unsaved({"F", "EEEE", "GGGGGG"})
                                   << QStringLiteral("moved");
    QTest::newRow("unsaved, the last to the first")
        << g << e << true << box << unsaved({"GGGGGG", "EEEE", "F"}) << QStringLiteral("moved");
    QTest::newRow("unsaved, the first to the last")
        << e << g << true << box << unsaved({"F", "GGGGGG", "EEEE"}) << QStringLiteral("moved");
    QTest::newRow("unsaved, to its own place") << f << f << true << box << pending << QString();
    QTest::newRow("unsaved, changed since")
        << Read{false, 0, 0, 4, "EEEX"} << g << false << box << pending << QString();
    QTest::newRow("unsaved, in the text box already")
        << Read{false, 0, 0, 3, "DDDDD"} << e << false << box << pending << QString();
    QTest::newRow("unsaved, gone since")
        << e << Read{false, 0, 0, 7, "HH"} << false << box << pending << QString();
}

void TestQuestionCommands::move()
{
    QFETCH(Read, at);
    QFETCH(Read, to);
    QFETCH(bool, done);
    QFETCH(QByteArray, boxAfter);
    QFETCH(QList<QByteArray>, recordsAfter);
    QFETCH(QString, heard);

    EntryState &state = entryState();
    state.reset();
    ByteDocument document;
    document.bytes = "xyz\r\n";
    for (const QList<QByteArray> &accepted :
         {QList<QByteArray>{"AAA", "BBBB"}, QList<QByteArray>{"CC", "DDDDD"}}) {
        for (const QByteArray &record : accepted)
            state.accept(record);
        for (const QByteArray &line : state.takeLines(document.bytes))
            document.bytes += line + "\r\n";
        state.saved(true);
    }
    QCOMPARE(document.bytes, QByteArray("xyz\r\nAAABBBB\r\nCCDDDDD\r\n"));
    for (const char *record : {"EEEE", "F", "GGGGGG"})
        state.accept(record);
    QCOMPARE(QuestionNumber, 8);

    QStringList told;
    const auto subscription = state.listen([&](EntryChange change) {
        told << (change == EntryChange::Moved         ? QStringLiteral("moved")
                 : change == EntryChange::SavedEdited ? QStringLiteral("saved edited")
                                                      : QStringLiteral("other"));
    });
    const auto place = [](const Read &read) {
        QuestionAt place;
        place.saved = read.saved;
        place.line = read.line;
        place.column = read.column;
        place.pendingIndex = read.pendingIndex;
        place.record = read.record;
        return place;
    };
    QCOMPARE(moveQuestion(state, document, place(at), place(to)), done);
    QCOMPARE(document.bytes, boxAfter);
    // A saved question's move is one undo step; an unsaved one's, and one that changes nothing, none.
    QCOMPARE(document.edits, boxAfter != "xyz\r\nAAABBBB\r\nCCDDDDD\r\n" ? 1 : 0);
    QCOMPARE(recordsOfPendingBlock(), recordsAfter);
    QCOMPARE(PendingBlock, recordsAfter.join());
    // The numbering, and what the text box and the files hold of PendingBlock, stay.
    QCOMPARE(QuestionNumber, 8);
    QCOMPARE(state.inTextBoxUpTo(), 14);
    QCOMPARE(state.writtenUpTo(), 14);
    QCOMPARE(state.unsavedCount(), 3);
    QCOMPARE(state.editedSavedCount(), heard == QLatin1String("saved edited") ? 1 : 0);
    QCOMPARE(told.join(QLatin1Char(' ')), heard);
}

QTEST_GUILESS_MAIN(TestQuestionCommands)
#include "tst_questioncommands.moc"
