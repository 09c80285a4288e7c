// SPDX-License-Identifier: MIT
// The printable listing as the operator gets it: `zbornik --listing` with no display, the PDF
// read back with poppler's pdftotext, page by page.

#include "SetFixture.h"
#include "TestFiles.h"
#include "ToolRun.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace toolrun;

namespace {

QString program()
{
    return QStringLiteral(ZBORNIK_PATH);
}

// One page's text, as pdftotext lays it out.
QString pageText(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    const Run run =
        runProgram(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                    QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-")},
                   QString());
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

} // namespace

class TestListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeSet();
    void warningsInRed_data();
    void warningsInRed();
    void refusals_data();
    void refusals();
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
    for (int page = 1; page <= pages; ++page) {
        const QString text = pageText(pdf, page);
        QVERIFY2(text.contains(QStringLiteral("Strana %1 z %2").arg(page).arg(pages)),
                 qPrintable(text.left(300)));
        QVERIFY(text.contains(QStringLiteral("texty.txt")));
        // Blocks of the page, each from its title to the next.
        QList<QRegularExpressionMatch> titles;
        for (auto it = title.globalMatch(text); it.hasNext();)
            titles << it.next();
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
    // Each series starts a page: it is the first title there.
    for (const int page : seriesStarts)
        QVERIFY(title.match(pageText(pdf, page)).captured(2) == QStringLiteral("1"));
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
    const Run ppm = runProgram(
        QStringLiteral("pdftoppm"),
        args({"-r", "100", "-aa", "no", "-aaVector", "no", "-f", "1", "-l", "1", "z.pdf"}), dir.path());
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
}

void TestListing::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), setfixture::text()));
    const Run run = runProgram(program(), arguments, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(err), run.err.constData());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("z.pdf"))));
}

QTEST_GUILESS_MAIN(TestListing)
#include "tst_listing.moc"
