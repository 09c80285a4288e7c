// SPDX-License-Identifier: MIT
// The printable listing as the operator gets it: `zbornik --listing` with no display, the PDF
// read back with poppler's pdftotext, page by page.

#include "OutputNode.h"
#include "SetFixture.h"
#include "SmallDisk.h"
#include "TestFiles.h"
#include "ToolRun.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace toolrun;

namespace {

using outputnode::entries;
using outputnode::fileType;

QString program()
{
    return QStringLiteral(ZBORNIK_PATH);
}

// One page's text, as pdftotext lays it out; page 0: all of them.
QString pageText(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    QStringList arguments{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        arguments << QStringLiteral("-f") << number << QStringLiteral("-l") << number;
    arguments << pdf << QStringLiteral("-");
    const Run run = runProgram(QStringLiteral("pdftotext"), arguments, QString());
    return run.exitCode == 0 ? QString::fromUtf8(run.out) : QString();
}

int pageCount(const QString &pdf)
{
    const Run run = runProgram(QStringLiteral("pdfinfo"), {pdf}, QString());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(run.out));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString utf8(const QByteArray &cp1250)
{
    static const QByteArray from = "\x8A\x8E\x9A\xE1\xE9\xFD";
    static const char *const to[] = {"\xC5\xA0", "\xC5\xBD", "\xC5\xA1", "\xC3\xA1", "\xC3\xA9", "\xC3\xBD"};
    QByteArray out;
    for (const char c : cp1250) {
        const qsizetype k = from.indexOf(c);
        out += k >= 0 ? QByteArray(to[k]) : QByteArray(1, c);
    }
    return QString::fromUtf8(out);
}

// What the game shows of a field by the code table's rule (TestFiles.h): a character with no
// code repeats the one before it.
QString gameShows(const QByteArray &field)
{
    QByteArray shown;
    char carried = ' ';
    for (const char c : field) {
        if (testfiles::hasCode(static_cast<unsigned char>(c)))
            carried = c;
        shown += carried;
    }
    return QString::fromLatin1(shown);
}

// Whether `bytes` are a whole listing of the fixture's set: a PDF that ends as one does, whose
// first page shows the first question.
bool isListing(const QByteArray &bytes, const QString &scratch)
{
    const QString pdf = QDir(scratch).filePath(QStringLiteral("read-back.pdf"));
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF") &&
           testfiles::writeFile(pdf, bytes) &&
           pageText(pdf, 1).contains(QStringLiteral("Upozornenia sady")) &&
           pageText(pdf, 0).contains(QStringLiteral("Seria 1, otazka 1, 500 SK")) && QFile::remove(pdf);
}

} // namespace

class TestListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeSet();
    void warningsInRed_data();
    void warningsInRed();
    void sinceMarks_data();
    void sinceMarks();
    void refusals_data();
    void refusals();
    void plantedLink_data();
    void plantedLink();
    void outputOntoNode_data();
    void outputOntoNode();
    void standardOutput();
    void bound_data();
    void bound();
    void fullDisk_data();
    void fullDisk();
};

void TestListing::wholeSet()
{
    QTemporaryDir dir;
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), setfixture::text()));
    const Run run = runProgram(program(), args({"--listing", "texty.txt", "-o", "zoznam.pdf"}), dir.path());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QString pdf = dir.filePath(QStringLiteral("zoznam.pdf"));
    const int pages = pageCount(pdf);
    QVERIFY2(pages >= 14, qPrintable(QString::number(pages)));

    const QList<setfixture::Row> rows = setfixture::rows();
    const QRegularExpression title(QStringLiteral("Seria (\\d+), otazka (\\d+), (\\d+) SK"));
    int next = 0; // the question the listing must show next, from 0
    QList<int> seriesStarts;
    QString setPages; // before the questions
    QString keyPages; // after them
    for (int page = 1; page <= pages; ++page) {
        const QString text = pageText(pdf, page);
        QVERIFY2(text.contains(QStringLiteral("Strana %1 z %2").arg(page).arg(pages)),
                 qPrintable(text.left(300)));
        QVERIFY(text.contains(QStringLiteral("texty.txt")));
        // What the programmer will show for the image Save makes of this text.
        QVERIFY2(text.contains(
                     QStringLiteral("Kontrolny sucet ") +
                     QString::fromLatin1(testfiles::byteSumText(testfiles::imageOf(setfixture::text())))),
                 qPrintable(text.left(300)));
        // Blocks of the page, each from its title to the next.
        QList<QRegularExpressionMatch> titles;
        for (auto it = title.globalMatch(text); it.hasNext();)
            titles << it.next();
        // The set's pages come first, the key last; no page between holds no question.
        if (titles.isEmpty() && next == 0) {
            setPages += text.simplified() + u' ';
            continue;
        }
        if (titles.isEmpty() && next == 210) {
            keyPages += text.simplified() + u' ';
            continue;
        }
        QVERIFY2(!titles.isEmpty(), qPrintable(QStringLiteral("page %1").arg(page)));
        const int pageSeries = titles.first().captured(1).toInt();
        for (qsizetype t = 0; t < titles.size(); ++t) {
            const QRegularExpressionMatch &m = titles[t];
            // Typed out: question i (from 0) is number i % 15 + 1 of series i / 15 + 1.
            QCOMPARE(m.captured(1).toInt(), next / 15 + 1);
            QCOMPARE(m.captured(2).toInt(), next % 15 + 1);
            QCOMPARE(m.captured(1).toInt(), pageSeries); // a series never shares a page with another
            if (m.captured(2).toInt() == 1)
                seriesStarts << page;
            const qsizetype end = t + 1 < titles.size() ? titles[t + 1].capturedStart() : text.size();
            const QString block = text.mid(m.capturedEnd(), end - m.capturedEnd());
            const setfixture::Row &s = rows[next];
            const QString where = QStringLiteral("question %1: ").arg(next + 1) + block;
            QVERIFY2(block.contains(utf8(s.question)), qPrintable(where));
            const QByteArray answers[4] = {s.a, s.b, s.c, s.d};
            for (int a = 0; a < 4; ++a) {
                const bool correct = s.correct == 'A' + a;
                const QString marked = QStringLiteral("\u2713 ") + utf8(answers[a]);
                QVERIFY2(block.contains(utf8(answers[a])), qPrintable(where));
                QVERIFY2(block.contains(marked) == correct, qPrintable(where));
            }
            QCOMPARE(block.count(QStringLiteral("spravna odpoved")), 1);
            QVERIFY2(block.contains(utf8(s.friendText)), qPrintable(where));
            // The game's view, only where it differs from the text.
            const QString shown = QStringLiteral("Otazka: hra ukaze \"") + gameShows(s.question) + u'"';
            // pdftotext gives a run of spaces as one.
            QVERIFY2(block.simplified().contains(shown.simplified()) ==
                         (gameShows(s.question) != QString::fromLatin1(s.question)),
                     qPrintable(where));
            // The lifeline warnings, by their rules.
            const int correctBit = s.correct - 'A';
            const bool removed = !s.fiftyFifty.contains(char('A' + correctBit));
            QVERIFY2(block.contains(QStringLiteral("Spravna odpoved %1 po 50:50 nezostane")
                                        .arg(QLatin1Char(s.correct))) == removed,
                     qPrintable(where));
            QVERIFY2(block.contains(QStringLiteral("50:50 necha ")) == (s.kept != 2), qPrintable(where));
            QVERIFY2(block.contains(QStringLiteral("Percenta daju spolu %1, nie 100").arg(s.sum)) ==
                         (s.sum >= 0 && s.sum != 100),
                     qPrintable(where));
            ++next;
        }
    }
    QCOMPARE(next, 210);
    QCOMPARE(seriesStarts.size(), 14);
    // Each series starts a page, though the series before it ends part of the way down one: it
    // is the first title there.
    for (const int page : seriesStarts)
        QVERIFY(title.match(pageText(pdf, page)).captured(2) == QStringLiteral("1"));

    // The set's first page: the warnings by question, here those of the percentages the game
    // cannot split (two digits each), and the correct letters of each series.
    QVERIFY(setPages.startsWith(QStringLiteral("texty.txt")));
    QVERIFY(setPages.contains(QStringLiteral("Upozornenia sady")));
    for (int i = 0; i < 210; ++i) {
        const QString number = QStringLiteral("%1/%2: ").arg(i / 15 + 1).arg(i % 15 + 1);
        const qsizetype at = setPages.indexOf(u' ' + number);
        const QByteArray &digits = rows[i].digits;
        if (digits.size() == 8)
            continue;
        QVERIFY2(at >= 0, qPrintable(number));
        const QString line = setPages.mid(at + 1, 300);
        const QString expected =
            digits.size() == 1
                ? QStringLiteral("Publikum A ma jednu cislicu: zadaj 0%1").arg(QLatin1String(digits))
                : QStringLiteral("Percenta maju %1 %2, nie 8")
                      .arg(digits.size())
                      .arg(digits.size() <= 4 ? QStringLiteral("cislice") : QStringLiteral("cislic"));
        QVERIFY2(line.contains(expected), qPrintable(line));
    }
    for (int series = 0; series < 14; ++series) {
        int count[4] = {};
        QString letters;
        for (int k = 0; k < 15; ++k) {
            const char correct = rows[series * 15 + k].correct;
            ++count[correct - 'A'];
            letters += QLatin1Char(correct);
        }
        const QString row = QStringLiteral("Seria %1: A %2 B %3 C %4 D %5 %6")
                                .arg(series + 1)
                                .arg(count[0])
                                .arg(count[1])
                                .arg(count[2])
                                .arg(count[3])
                                .arg(letters);
        QVERIFY2(setPages.contains(row), qPrintable(row));
    }
    // The key at the end: a line a question, its number, prize, correct letter and answer.
    QVERIFY(keyPages.contains(QStringLiteral("Kluc odpovedi")));
    static const int kPrizes[15] = {500,   1000,   2000,   3000,   5000,    10000,   20000,  35000,
                                    60000, 100000, 200000, 400000, 1000000, 2000000, 5000000};
    qsizetype from = 0;
    for (int i = 0; i < 210; ++i) {
        const setfixture::Row &s = rows[i];
        const QByteArray answers[4] = {s.a, s.b, s.c, s.d};
        const QString line = QStringLiteral("%1/%2 %3 SK %4 %5")
                                 .arg(i / 15 + 1)
                                 .arg(i % 15 + 1)
                                 .arg(kPrizes[i % 15])
                                 .arg(QLatin1Char(s.correct))
                                 .arg(utf8(answers[s.correct - 'A']).simplified());
        const qsizetype at = keyPages.indexOf(line, from);
        QVERIFY2(at >= 0, qPrintable(line));
        from = at + line.size();
    }
}

void TestListing::warningsInRed_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<bool>("red");
    QTest::newRow("every letter has a code, lifelines sound") << QByteArray("Kto je to?") << false;
    QTest::newRow("an accented letter") << QByteArray("Kto je to \x9Aof\xE9r?") << true;
}

// The page drawn by poppler without smoothing: red (the warning colour) only where a warning is.
void TestListing::warningsInRed()
{
    QFETCH(QByteArray, question);
    QFETCH(bool, red);
    setfixture::Row s = setfixture::rows().constFirst(); // 50:50 A C, A correct, 10 20 50 20
    s.question = question;
    s.b = "b)Kosice";
    QTemporaryDir dir;
    QVERIFY(
        testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), setfixture::recordOf(s) + "\r\n"));
    QCOMPARE(runProgram(program(), args({"--listing", "texty.txt", "-o", "z.pdf"}), dir.path()).exitCode, 0);
    // The question's page, after the set's page, which lists the same warnings.
    for (const char *page : {"1", "2"}) {
        const Run ppm = runProgram(
            QStringLiteral("pdftoppm"),
            args({"-r", "100", "-aa", "no", "-aaVector", "no", "-f", page, "-l", page, "z.pdf"}), dir.path());
        QCOMPARE(ppm.exitCode, 0);
        // P6, width, height, 255, then three bytes a pixel.
        const QList<QByteArray> header = ppm.out.left(32).split('\n');
        QVERIFY(header.size() > 3 && header[0] == "P6");
        const qsizetype start = header[0].size() + header[1].size() + header[2].size() + 3;
        int redPixels = 0;
        for (qsizetype p = start; p + 2 < ppm.out.size(); p += 3) {
            const auto r = static_cast<unsigned char>(ppm.out[p]);
            const auto g = static_cast<unsigned char>(ppm.out[p + 1]);
            const auto b = static_cast<unsigned char>(ppm.out[p + 2]);
            redPixels += r > 140 && g < 60 && b < 60 ? 1 : 0;
        }
        QCOMPARE(redPixels > 0, red);
    }
}

// --since OLD: each question of the text that differs from OLD, as the game shows them, gets a
// red line under its title saying how; OLD a text, or the image burnt from it.
void TestListing::sinceMarks_data()
{
    QTest::addColumn<bool>("oldAsHex");
    QTest::newRow("since a text") << false;
    QTest::newRow("since its HEX") << true;
}

void TestListing::sinceMarks()
{
    QFETCH(bool, oldAsHex);
    const QList<setfixture::Row> all = setfixture::rows();
    // Old: questions 1, 2, 3 on one line. New: 1; 3 now second; 2 third with its B changed; a
    // new fourth.
    const QByteArray old =
        setfixture::recordOf(all[0]) + setfixture::recordOf(all[1]) + setfixture::recordOf(all[2]) + "\r\n";
    setfixture::Row changed = all[1];
    changed.b = "b)Martin";
    const QByteArray now = setfixture::recordOf(all[0]) + setfixture::recordOf(all[2]) + "\r\n" +
                           setfixture::recordOf(changed) + setfixture::recordOf(all[3]) + "\r\n";
    QTemporaryDir dir;
    const QString oldName = oldAsHex ? QStringLiteral("stary.hex") : QStringLiteral("stary.txt");
    QVERIFY(testfiles::writeFile(dir.filePath(oldName), oldAsHex ? testfiles::hexOf(old) : old));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), now));
    const Run run = runProgram(program(),
                               QStringList{QStringLiteral("--listing"), QStringLiteral("texty.txt"),
                                           QStringLiteral("--since"), oldName, QStringLiteral("-o"),
                                           QStringLiteral("z.pdf")},
                               dir.path());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    // The questions' first page, after the set's.
    const QString text = pageText(dir.filePath(QStringLiteral("z.pdf")), 2);
    const QRegularExpression title(QStringLiteral("Seria 1, otazka (\\d+), \\d+ SK[^\n]*\n"));
    QStringList marks; // the line under each title, when it is a mark
    QList<QRegularExpressionMatch> titles;
    for (auto it = title.globalMatch(text); it.hasNext();)
        titles << it.next();
    QCOMPARE(titles.size(), 4);
    for (const QRegularExpressionMatch &m : titles) {
        const QString next = text.mid(m.capturedEnd()).section(QLatin1Char('\n'), 0, 0).trimmed();
        marks << (next.startsWith(QLatin1String("Od ")) ? next : QString());
    }
    const QString since = QStringLiteral("Od ") + oldName + QStringLiteral(": ");
    QCOMPARE(marks, (QStringList{QString(), since + QStringLiteral("predtym 1/3"),
                                 since + QStringLiteral("zmenene Odpoved B, predtym 1/2"),
                                 since + QStringLiteral("nova otazka")}));
}

void TestListing::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("no such text") << args({"--listing", "nie.txt", "-o", "z.pdf"})
                                  << QByteArray("zbornik: Cannot open file");
    QTest::newRow("the PDF's folder is missing") << args({"--listing", "texty.txt", "-o", "nie/z.pdf"})
                                                 << QByteArray("zbornik: Cannot write \"nie/z.pdf\"");
    QTest::newRow("no -o") << args({"--listing", "texty.txt"}) << QByteArray("go together");
    QTest::newRow("-o alone") << args({"-o", "z.pdf"}) << QByteArray("go together");
    QTest::newRow("--since without --listing")
        << args({"--since", "texty.txt"}) << QByteArray("zbornik: --since OLD goes with --listing TEXT.");
    QTest::newRow("--since a missing file")
        << args({"--listing", "texty.txt", "--since", "nie.hex", "-o", "z.pdf"})
        << QByteArray("zbornik: Cannot open file");
    QTest::newRow("--since a faulty HEX")
        << args({"--listing", "texty.txt", "--since", "bad.hex", "-o", "z.pdf"})
        << QByteArray("zbornik: Cannot read \"bad.hex\" as an image: line 1:");
}

void TestListing::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), setfixture::text()));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("bad.hex")), ":10000000\r\n:00000001FF\r\n"));
    const Run run = runProgram(program(), arguments, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(err), run.err.constData());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("z.pdf"))));
}

// In a folder anyone may write to, such as /tmp, a link someone else planted must not make the
// listing overwrite, or create, a file of their choosing; the user's own links lead where they
// point. The rule and the message are those of zbornik-hex build -o.
// Where fs.protected_symlinks is 1 the kernel refuses to follow such a link itself, and the old
// fault (the link followed) shows only with it at 0; the rows still check the refusal and its
// message, and that the user's own links are followed.
void TestListing::plantedLink_data()
{
    QTest::addColumn<uint>("owner");    // of the link
    QTest::addColumn<bool>("dangling"); // the link points at a file that is not there yet
    QTest::addColumn<bool>("followed");

    const uint other = 12345;
    const uint self = uint(::geteuid());
    QTest::newRow("another user's link to the user's file") << other << false << false;
    QTest::newRow("another user's dangling link") << other << true << false;
    QTest::newRow("the user's own link") << self << false << true;
    QTest::newRow("the user's own dangling link") << self << true << true;
}

void TestListing::plantedLink()
{
    QFETCH(uint, owner);
    QFETCH(bool, dangling);
    QFETCH(bool, followed);
    if (::geteuid() != 0 && owner != uint(::geteuid()))
        QSKIP("planting a link of another user needs root");
    QTemporaryDir dir;
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), setfixture::text()));
    const QString victim = dir.filePath(QStringLiteral("vlastny.txt"));
    if (!dangling)
        QVERIFY(testfiles::writeFile(victim, "the user's own file"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString link = dir.filePath(QStringLiteral("shared/zoznam.pdf"));
    QVERIFY(QFile::link(victim, link));
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), uid_t(owner), gid_t(owner)), 0);

    const Run run =
        runProgram(program(), args({"--listing", "texty.txt", "-o", "shared/zoznam.pdf"}), dir.path());
    QCOMPARE(fileType(link), mode_t(S_IFLNK));
    QCOMPARE(entries(shared), QStringList{QStringLiteral("zoznam.pdf")});
    if (followed) {
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(isListing(testfiles::readFile(victim), dir.path()));
    } else {
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err,
                 QByteArray("zbornik: Cannot write \"shared/zoznam.pdf\": a link in a shared folder, "
                            "owned by neither you nor the folder's owner: not followed\n"));
        QCOMPARE(QFile::exists(victim), !dangling);
        if (!dangling)
            QCOMPARE(testfiles::readFile(victim), QByteArray("the user's own file"));
    }
}

// A device or a FIFO given as the output is where the listing goes, as for zbornik-hex build -o:
// the same node is there after the PDF went into it. Only nodes in the test's own folder.
void TestListing::outputOntoNode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO with a reader") << QStringLiteral("fifo");
    QTest::newRow("a character device (a null device of the test's own)") << QStringLiteral("device");
    QTest::newRow("a link to that device") << QStringLiteral("link");
}

void TestListing::outputOntoNode()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), setfixture::text()));
    const QString node = dir.filePath(QStringLiteral("node"));
    QProcess reader;
    QTemporaryDir readInto;
    const QString read = readInto.filePath(QStringLiteral("read.pdf"));
    const outputnode::Made made = outputnode::make(kind, node, reader, read);
    if (!made.skip.isEmpty())
        QSKIP(qPrintable(made.skip));
    QVERIFY2(made.failure.isEmpty(), qPrintable(made.failure));
    const QString output = made.output;
    const mode_t outputType = fileType(output);
    const mode_t nodeType = fileType(node);
    QVERIFY(nodeType == S_IFCHR || nodeType == S_IFIFO);
    const QStringList before = entries(dir.path());

    Options options;
    options.timeoutMs = 20000;
    const Run run = runProgram(
        program(),
        QStringList{QStringLiteral("--listing"), QStringLiteral("texty.txt"), QStringLiteral("-o"), output},
        dir.path(), options);
    // Whatever happened, the reader is not left waiting on a FIFO nobody opens.
    if (kind == QLatin1String("fifo") && !reader.waitForFinished(run.exitCode == 0 ? 10000 : 0)) {
        reader.kill();
        reader.waitForFinished();
    }
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(fileType(output), outputType);
    QCOMPARE(fileType(node), nodeType);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QVERIFY(isListing(testfiles::readFile(read), readInto.path()));
    }
    QCOMPARE(entries(dir.path()), before);
}

// "-o -" is standard output, as for zbornik-hex build -o -: a pipe, or a file the shell opened.
void TestListing::standardOutput()
{
    QTemporaryDir dir;
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), setfixture::text()));
    const Run piped = runProgram(program(), args({"--listing", "texty.txt", "-o", "-"}), dir.path());
    QVERIFY2(piped.exitCode == 0, piped.err.constData());
    QCOMPARE(piped.err, QByteArray());
    QVERIFY(isListing(piped.out, dir.path()));

    const QString scratch = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    Options intoFile;
    intoFile.outputFile = QDir(scratch).filePath(QStringLiteral("out.pdf"));
    const Run redirected =
        runProgram(program(), args({"--listing", "texty.txt", "-o", "-"}), dir.path(), intoFile);
    QVERIFY2(redirected.exitCode == 0, redirected.err.constData());
    QVERIFY(isListing(testfiles::readFile(intoFile.outputFile), scratch));

    // Standard output is no file: a failed write to it is not told as if it were one.
    Options full;
    full.outputFile = QStringLiteral("/dev/full");
    const Run failed = runProgram(program(), args({"--listing", "texty.txt", "-o", "-"}), dir.path(), full);
    QCOMPARE(failed.exitCode, 2);
    QCOMPARE(failed.err, QByteArray("zbornik: Cannot write to standard output: No space left on device\n"));
    // No file named "-", nor any other, in the folder the listing ran in.
    QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("elsewhere"), QStringLiteral("texty.txt")}));
}

// The listing takes a text of at most 1 MiB (1,048,576 bytes), and says so: its cost is in the
// questions, and a larger text would take minutes (64 MiB took 171 s and a 195 MB PDF). Load's
// line limit holds as well, a text of 1 MiB has no line longer than it.
void TestListing::bound_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("taken");
    const qint64 bound = 1024 * 1024;
    QTest::newRow("empty lines, exactly the bound") << QByteArray("\r\n").repeated(bound / 2) << true;
    QTest::newRow("a byte over the bound") << QByteArray("\r\n").repeated(bound / 2) + "x" << false;
    // 33 sets of 210 questions: 6,930 questions, some 1,400 pages.
    QTest::newRow("the set 33 times over") << setfixture::text().repeated(33) << false;
}

void TestListing::bound()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), text));
    const Run run = runProgram(program(), args({"--listing", "texty.txt", "-o", "z.pdf"}), dir.path());
    if (taken) {
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(pageText(dir.filePath(QStringLiteral("z.pdf")), 0)
                    .contains(QStringLiteral("V texte nie je ziadna otazka.")));
        return;
    }
    QCOMPARE(run.exitCode, 2);
    const QLocale locale; // the program's numbers are in the locale it runs in, as this test's
    QCOMPARE(
        QString::fromLocal8Bit(run.err),
        QStringLiteral("zbornik: Cannot open file \"texty.txt\". It has %1 bytes; the listing takes at most "
                       "%2 bytes.\n")
            .arg(locale.toString(qint64(text.size())), locale.toString(qint64(1048576))));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("texty.txt")});
}

void TestListing::fullDisk_data()
{
    QTest::addColumn<QByteArray>("old"); // the PDF there before; empty: none
    QTest::newRow("an old PDF there") << QByteArray("the old listing");
    QTest::newRow("no PDF before") << QByteArray();
}

// A PDF that does not fit on the disk is no PDF at all: the run fails with the system's reason,
// the old PDF stays as it was, and nothing is left beside it. A PDF this small went out in one
// buffered piece, whose failure at the last flush was lost: an empty PDF took the old one's place
// and the run ended well.
void TestListing::fullDisk()
{
    QFETCH(QByteArray, old);
    QTemporaryDir dir;
    // No question: a PDF of some 9 KB, under the 16 KiB a file's buffer holds.
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), "bez otazok\r\n"));
    const QString diskPath = dir.filePath(QStringLiteral("disk"));
    const SmallDisk disk(diskPath, 64);
    if (!disk.isMounted())
        QSKIP("this test may not mount a file system");
    const QString pdf = QDir(diskPath).filePath(QStringLiteral("zoznam.pdf"));
    if (!old.isEmpty())
        QVERIFY(testfiles::writeFile(pdf, old));
    QVERIFY(disk.fill());

    const Run run =
        runProgram(program(), args({"--listing", "texty.txt", "-o", "disk/zoznam.pdf"}), dir.path());

    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QByteArray("zbornik: Cannot write \"disk/zoznam.pdf\": No space left on device\n"));
    QCOMPARE(testfiles::readFile(pdf), old.isEmpty() ? QByteArray("<missing>") : old);
    QCOMPARE(entries(diskPath), old.isEmpty()
                                    ? QStringList{QStringLiteral("filler")}
                                    : (QStringList{QStringLiteral("filler"), QStringLiteral("zoznam.pdf")}));
}

QTEST_GUILESS_MAIN(TestListing)
#include "tst_listing.moc"
