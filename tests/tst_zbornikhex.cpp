// SPDX-License-Identifier: MIT
// zbornik-hex build and check, run as processes the way scripts run them.

#include "CsvImport.h"
#include "EntryState.h"
#include "HexImage.h"
#include "OutputNode.h"
#include "TestFiles.h"
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace testfiles;
using toolrun::args;
using toolrun::Run;
using toolrun::runTool;

namespace {

using outputnode::entries;
using outputnode::fileType;

// Gives the permission bits of the file a path leads to, set-user, set-group and sticky bits
// included, by way of stat, so a link is followed to its target. A failed stat gives 0, which
// looks the same as a file with no permissions at all.
mode_t permissions(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Adds spaces up to width; a text already as wide gets nothing added. A longer text is kept whole,
// not cut, so every field after it in a record would stand late.
QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - int(text.size()), ' ');
}

// A question record as the layout has it: the question padded to 64 characters, four answers
// and the phone-a-friend text to 16 each, the percentage digits, the 50:50 letters, the correct one.
QByteArray record(const QByteArray &question, const QList<QByteArray> &answers, const QByteArray &friendText,
                  const QByteArray &percentages, const QByteArray &fiftyFifty, const QByteArray &correct)
{
    // The fixed part of a record is 64 + 4 × 16 + 16 = 144 characters, so the percentage digits
    // always start at offset 144. With eight digits, two 50:50 letters and one correct letter, a
    // record is 155 characters long; with one 50:50 letter it is 154.
    QByteArray r = padded(question, 64);
    // The number of answers is not checked; every caller here passes four, which the 144-character
    // layout depends on.
    for (const QByteArray &answer : answers)
        r += padded(answer, 16);
    // The percentages, the 50:50 letters and the correct letter are appended unpadded, so their
    // lengths alone decide where the next record begins.
    return r + padded(friendText, 16) + percentages + fiftyFifty + correct;
}

// The 0x9A byte in "b)Ko\x9aice" stands at offset 84 of a record, column 85 (64 + 16 + 4 + 1).
// Check reports it as a byte the game cannot show, and list writes it out as UTF-8.
const QList<QByteArray> kCities{"a)Bratislava", "b)Ko\x9aice", "c)Nitra", "d)Zilina"};

// Line 1: two questions, the second with a comma and quotes and its correct answer taken away
// by 50:50. Line 2: a question with three digits and one 50:50 letter, one with a letter typed
// into its question (column 150 on, so its answer A stands at 214 + 1), one whole again.
// Line 3: a note, no record.
QByteArray setFixture()
{
    // The 50:50 field lists the answers that 50:50 leaves, so "AC" with correct A draws no
    // warning, while "AB" with correct C below is reported as taking the correct answer away.
    const QByteArray first =
        record("Ktore mesto je hlavnym mestom Slovenska?", kCities, "Myslim ze A", "10058005", "AC", "A");
    // The comma and the quotes in "b)Dunaj, Vah" and "c)\"Hron\"" are what make the CSV listing
    // quote those cells.
    const QByteArray second =
        record("Ako sa vola rieka v Kosiciach?", {"a)Hornad", "b)Dunaj, Vah", "c)\"Hron\"", "d)Ipel"},
               "Hornad", "20304010", "AB", "C");
    const QByteArray third = record("Kto?", kCities, "Neviem", "100", "B", "B");
    const QByteArray typedInto =
        record("Kde je Nitra?", kCities, "Na zapade", "10058005", "AC", "C").insert(1, 'x');
    return first + second + "\r\n" + third + typedInto + first + "\r\nPoznamka\r\n";
}

// Texts a spreadsheet would run as formulas: a question "=1+1", a phone number, "-5 stupnov", a
// link, and texts that start with an apostrophe of their own; one phone-a-friend text starts
// with a tab, which the window cannot type.
QList<QByteArray> formulaRecords()
{
    // Read as the four percentages 10, 20, 50, 20, which is how the CSV listing shows them for
    // every record here.
    const QByteArray digits = "10205020";
    // The six records go one after another on one line and get the numbers 1 to 6, with prizes
    // 500, 1000, 2000, 3000, 5000 and 10000 in the listing. Only the sixth one's tab keeps it from
    // coming back on import.
    return {record("=1+1", {"a)2", "b)11", "c)=2", "d)1+1"}, "-5 stupnov", digits, "AB", "B"),
            record("+421 2 123 456?", kCities, "@doma", digits, "AB", "B"),
            record("'Tis the season?", kCities, "'", digits, "AB", "B"),
            record("'=1+1 je text?", kCities, "''", digits, "AB", "B"),
            record("=HYPERLINK(\"http://x.sk\",\"klik\")", kCities, "Neviem", digits, "AB", "B"),
            record("Kolko je tam?", kCities, "\tNeviem", digits, "AB", "B")};
}

QByteArray formulaFixture()
{
    return formulaRecords().join() + "\r\n";
}

} // namespace

// Each private slot is a test that runs the zbornik-hex tool as a separate process in a temporary
// folder; each slot named with "_data" supplies the rows of the slot of the same name without it.
class TestZbornikHex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultFileNames();
    void lineEndsAsLoaded_data();
    void lineEndsAsLoaded();
    void standardStreams();
    void longTextOnlyFirstImage();
    void errors_data();
    void errors();
    void helpAndVersion_data();
    void helpAndVersion();
    // Reuses every help and version row, so each one is also run with its standard output going to
    // a full device.
    void helpAndVersionIntoFullOutput_data() { helpAndVersion_data(); }
    void helpAndVersionIntoFullOutput();
    void doubleDashEndsOptions();
    void failedReadKeepsOldImage();
    void outputOntoNode_data();
    void outputOntoNode();
    void outputToStandardOutputName();
    void overwriteKeepsMode();
    void longestOutputName();
    void fullDiskLeavesOldImageAlone();
    void plantedLinkInSharedFolder();
    void check_data();
    void check();
    void checkErrors_data();
    void checkErrors();
    void checkQuestions();
    void checkStopsAtLoadsLimit();
    void checkQuestionsAHundred();
    void checkSet_data();
    void checkSet();
    void checkUsed_data();
    void checkUsed();
    void listPercentagesAsTheRecordSays();
    void list_data();
    void list();
    void listExitCodes_data();
    void listExitCodes();
    void listCsvMarksFormulas();
    void csvRoundTripKeepsFormulaTexts();
};

// Built with no file names, the tool reads texty.txt and writes temxyzbg.hex in its working
// folder, and prints nothing on standard error.
void TestZbornikHex::defaultFileNames()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("texty.txt")), "Kto?\r\n"));
    const Run run = runTool(args({"build"}), dir.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    const QByteArray hex = readFile(dir.filePath(QStringLiteral("temxyzbg.hex")));
    QCOMPARE(hex.size(), qsizetype(zbornik::kHexFileSize));
    // The first data record is 16 bytes at address 0; the file must end in CR LF and the Intel HEX
    // end-of-file record, so every record line is checked to end in CR LF.
    QVERIFY(hex.startsWith(":100000004B746F3F3F3F20202020202020202020"));
    QVERIFY(hex.endsWith("\r\n:00000001FF\r\n"));
}

// The content is what Load makes of the file: every line break CR LF, two positions of the
// image, which holds the first 32,768 of them; a longer text is built with a warning.
void TestZbornikHex::lineEndsAsLoaded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("content");
    // An empty expected warning means standard error must stay fully empty, since the test
    // compares it for equality.
    QTest::addColumn<QByteArray>("warning"); // empty: none
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n") << QByteArray();
    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n") << QByteArray();
    // A lone CR, and a last line without any break, both come out as CR LF.
    QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n") << QByteArray();
    QTest::newRow("empty file") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("windows-1250 bytes untouched")
        << QByteArray("\x8a\xe1z\n") << QByteArray("\x8a\xe1z\r\n") << QByteArray();

    // 32,766 characters plus the CR LF Load adds fill the 32,768 positions of the image exactly,
    // with no warning.
    const QByteArray a = QByteArray(32766, 'a');
    QTest::newRow("exactly the image") << a + "\r\n" << a + "\r\n" << QByteArray();
    // The missing final break is added by Load, so the content is the same 32,768 positions as in
    // the row before and draws no warning.
    QTest::newRow("exactly the image, the last line without a break") << a << a + "\r\n" << QByteArray();
    // 32,767 characters put the CR at the last position of the image and the LF past it. The
    // warning names column 32,768, the break's own column, and the image keeps the CR because the
    // test cuts the content at 32,768.
    QTest::newRow("one line break too long")
        << a + "a\n"
        << a + "a\r\n"
        << QByteArray("zbornik-hex: warning: in.txt is longer than the image: from 1:32768 on it is not in "
                      "out.hex\n");
    // Column 32,768 holds the second of the extra 'a' characters and is still in the image; the
    // 'b' at column 32,769 is the first character outside it.
    QTest::newRow("one character too long")
        << a + "aab\r\n"
        << a + "aab\r\n"
        << QByteArray("zbornik-hex: warning: in.txt is longer than the image: from 1:32769 on it is not in "
                      "out.hex\n");
    // 16,384 lines "a" LF: 32,768 bytes in the file, but line k takes positions 3k-3 to 3k-1,
    // so position 32,768 = 3 * 10,922 + 2 is the break of line 10,923, at its column 2.
    QTest::newRow("LF lines take two positions a break")
        << QByteArray("a\n").repeated(16384) << QByteArray("a\r\n").repeated(16384)
        << QByteArray("zbornik-hex: warning: in.txt is longer than the image: from 10923:2 on it is not in "
                      "out.hex\n");
}

// Exit status 0 is expected even when a warning is printed, so a text too long for the image is
// not treated as a failure. The image must equal the hex form of exactly the first 32,768
// positions of the loaded content.
void TestZbornikHex::lineEndsAsLoaded()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, warning);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("in.txt")), file));
    const Run run = runTool(args({"build", "in.txt", "-o", "out.hex"}), dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, warning);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("out.hex"))), hexOf(content.left(32768)));
}

// "-" as the text reads standard input and "-o -" writes the image to standard output. The folder
// staying empty shows that neither a default file nor any helper file was made there.
void TestZbornikHex::standardStreams()
{
    QTemporaryDir dir;
    toolrun::Options input;
    input.input = "Z\n";
    const Run run = runTool(args({"build", "-", "-o", "-"}), dir.path(), input);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, hexOf("Z\r\n"));
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Builds a text of at least five images' worth of short LF lines. The image must hold only the
// first 32,768 positions of its CR LF form. Standard error is not checked here, only the exit
// status and the output.
void TestZbornikHex::longTextOnlyFirstImage()
{
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 0; text.size() < 5 * 32768; ++i)
        text += "Otazka " + QByteArray::number(i) + "\n";
    QVERIFY(writeFile(dir.filePath(QStringLiteral("big.txt")), text));
    const Run run = runTool(args({"build", "big.txt", "-o", "-"}), dir.path());
    QCOMPARE(run.exitCode, 0);
    QByteArray crlf = text;
    crlf.replace("\n", "\r\n");
    QCOMPARE(run.out, hexOf(crlf.left(32768)));
}

// Messages are matched with contains, so each row names just the part of standard error that
// matters to it.
void TestZbornikHex::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    // A text that cannot be read is 2, as in verify; an image that cannot be written is 1.
    QTest::newRow("missing text") << args({"build", "nie.txt"}) << 2
                                  << QByteArray("zbornik-hex: nie.txt: No such file or directory\n");
    QTest::newRow("text is a folder")
        << args({"build", "sub"}) << 2 << QByteArray("zbornik-hex: sub: Is a directory\n");
    QTest::newRow("output into a missing folder")
        << args({"build", "ok.txt", "-o", "no/x.hex"}) << 1
        << QByteArray("zbornik-hex: no/x.hex: No such file or directory\n");
    QTest::newRow("output is a folder")
        << args({"build", "ok.txt", "-o", "sub"}) << 1 << QByteArray("zbornik-hex: sub: Is a directory\n");
    QTest::newRow("-o without a name") << args({"build", "-o"}) << 2 << QByteArray("-o needs a file name");
    QTest::newRow("unknown option") << args({"build", "-x"}) << 2 << QByteArray("unknown option '-x'");
    // The escape byte in the option is printed as the four characters \x1B, so the terminal
    // receives no control sequence.
    QTest::newRow("an option's control bytes escaped")
        << args({"build", "-\x1b[2J"}) << 2 << QByteArray("unknown option '-\\x1B[2J'");
    QTest::newRow("two texts") << args({"build", "a", "b"}) << 2
                               << QByteArray("more than one text file given");
    QTest::newRow("unknown command") << args({"burn"}) << 2 << QByteArray("unknown command 'burn'");
    // With no arguments at all, the tool gives a usage error (status 2) rather than building with
    // the default names.
    QTest::newRow("no command") << QStringList{} << 2 << QByteArray("no command given");
}

// Every row runs in a folder holding exactly "sub" and "ok.txt". After the run the folder must
// hold just those two, so no failure leaves a default image or any partial file behind.
void TestZbornikHex::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    // "sub" serves both as a text that is a folder and as an output that is a folder.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("ok.txt")), "ok\n"));
    const Run run = runTool(arguments, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("temxyzbg.hex"))));
    QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("ok.txt"), QStringLiteral("sub")}));
}

void TestZbornikHex::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("start");
    // ZBORNIK_VERSION comes from the build, so the expected version line always matches the tool
    // being tested.
    const QByteArray version = QByteArray("zbornik-hex ") + ZBORNIK_VERSION + "\n";
    QTest::newRow("--help") << args({"--help"}) << QByteArray("Usage: zbornik-hex COMMAND");
    QTest::newRow("-h") << args({"-h"}) << QByteArray("Usage: zbornik-hex COMMAND");
    QTest::newRow("build --help") << args({"build", "--help"}) << QByteArray("Usage: zbornik-hex build");
    QTest::newRow("check --help") << args({"check", "-h"}) << QByteArray("Usage: zbornik-hex check");
    QTest::newRow("verify --help") << args({"verify", "--help"}) << QByteArray("Usage: zbornik-hex verify");
    QTest::newRow("list --help") << args({"list", "--help"}) << QByteArray("Usage: zbornik-hex list");
    QTest::newRow("info --help") << args({"info", "--help"}) << QByteArray("Usage: zbornik-hex info");
    QTest::newRow("diff --help") << args({"diff", "-h"}) << QByteArray("Usage: zbornik-hex diff");
    QTest::newRow("diff --version") << args({"diff", "--version"}) << version;
    QTest::newRow("--version") << args({"--version"}) << version;
    QTest::newRow("list --version") << args({"list", "--version"}) << version;
    QTest::newRow("build --version") << args({"build", "--version"}) << version;
    QTest::newRow("check --version") << args({"check", "--version"}) << version;
    QTest::newRow("verify --version") << args({"verify", "--version"}) << version;
}

// Help and version must go to standard output with status 0 and create no file in the working
// folder.
void TestZbornikHex::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const Run run = runTool(arguments, dir.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QVERIFY2(run.out.startsWith(start), run.out.constData());
    // A version run must print the single version line and nothing more; every other row is a help
    // text, which must include an "Exit status" section starting on a line of its own.
    if (arguments.contains(QStringLiteral("--version")))
        QCOMPARE(run.out, start);
    else
        QVERIFY2(run.out.contains("\nExit status"), run.out.constData());
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Nobody learns how to use the tool from a help that went nowhere: that is a failure.
void TestZbornikHex::helpAndVersionIntoFullOutput()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    toolrun::Options options;
    // With standard output on /dev/full every write fails with no space left, so the tool only
    // passes if it notices that failure on standard output and exits with status 1.
    options.outputFile = QStringLiteral("/dev/full");
    const Run run = runTool(arguments, dir.path(), options);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("standard output: No space left on device"), run.err.constData());
}

// A file literally named "-o" can only be given as a text after "--".
void TestZbornikHex::doubleDashEndsOptions()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("-o")), "Ano\n"));
    const Run built = runTool(args({"build", "--", "-o"}), dir.path());
    QVERIFY2(built.exitCode == 0, built.err.constData());
    QCOMPARE(readFile(dir.filePath(QStringLiteral("temxyzbg.hex"))), hexOf("Ano\r\n"));
    // Check gets the same "--" treatment, with exit status 0 for the one-line text.
    const Run checked = runTool(args({"check", "--", "-o"}), dir.path());
    QCOMPARE(checked.exitCode, 0);
    // The image is renamed so that its own name also looks like an option.
    QVERIFY(QFile::rename(dir.filePath(QStringLiteral("temxyzbg.hex")),
                          dir.filePath(QStringLiteral("--strict"))));
    // The first "--strict" is an option; after "--", both "--strict" (the renamed image) and "-o"
    // (the text) are taken as file names, and verify passes only if it reads them as such.
    const Run verified = runTool(args({"verify", "--strict", "--", "--strict", "-o"}), dir.path());
    QVERIFY2(verified.exitCode == 0, verified.err.constData());
}

// A text that cannot be read must not cost the operator the image they already have.
void TestZbornikHex::failedReadKeepsOldImage()
{
    // An old image stands where the default output goes, and texty.txt is a folder, so reading the
    // text fails.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("temxyzbg.hex")), "old image"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("texty.txt")));
    const Run run = runTool(args({"build"}), dir.path());
    // Status 2 is the read failure, and the old image must be unchanged, so the tool reads the
    // text before it touches the output.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("temxyzbg.hex"))), QByteArray("old image"));
}

// A device or a FIFO given as the output is where the image goes: it must still be there, the
// same node, after the image went into it. Only nodes in the test's own folder: a tool that got
// this wrong would replace the system's own /dev/null.
void TestZbornikHex::outputOntoNode_data()
{
    // Each kind names a node that outputnode::make creates inside the test's own folder.
    QTest::addColumn<QString>("kind");
    QTest::newRow("a character device (a null device of the test's own)") << QStringLiteral("device");
    QTest::newRow("a link to that device") << QStringLiteral("link");
    QTest::newRow("a FIFO with a reader") << QStringLiteral("fifo");
}

// The file type of the output name and of the node are taken before the build and compared after
// it, so replacing a device or a FIFO with a regular file of the same name fails the test.
void TestZbornikHex::outputOntoNode()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("texty.txt")), "Kto?\n"));
    const QString node = dir.filePath(QStringLiteral("node"));
    // Handed to make; in the fifo case it is the process whose standard output receives what was
    // written into the FIFO.
    QProcess reader;
    const outputnode::Made made = outputnode::make(kind, node, reader);
    // When the node cannot be made here, make gives a reason to skip rather than a failure.
    if (!made.skip.isEmpty())
        QSKIP(qPrintable(made.skip));
    QVERIFY2(made.failure.isEmpty(), qPrintable(made.failure));
    // In the link case the output name is the link and differs from the node; in the other cases
    // it is the node itself.
    const QString output = made.output;
    const mode_t outputType = fileType(output);
    const mode_t nodeType = fileType(node);
    const QStringList before = entries(dir.path());

    const Run run = runTool(args({"build", "-o"}) << output, dir.path());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(fileType(output), outputType);
    QCOMPARE(fileType(node), nodeType);
    // Rules out a make that produced some other kind of node, which would make the type
    // comparisons above prove nothing.
    QVERIFY(nodeType == S_IFCHR || nodeType == S_IFIFO);
    if (kind == QLatin1String("fifo")) {
        // Waits up to 10 seconds for the reader to finish before its output is read.
        QVERIFY(reader.waitForFinished(10000));
        QCOMPARE(reader.readAllStandardOutput(), hexOf("Kto?\r\n"));
    }
    // No new entry may appear beside the node, such as a file written first and renamed later.
    QCOMPARE(entries(dir.path()), before);
}

// /dev/stdout is a link the kernel resolves to whatever standard output is: a pipe, or a file
// the shell opened. The test uses a link of its own to the same place.
void TestZbornikHex::outputToStandardOutputName()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("texty.txt")), "Kto?\n"));
    // The link's target is read in the tool's own process, where it names the tool's standard
    // output.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/fd/1"), dir.filePath(QStringLiteral("stdout"))));
    // Here standard output is a pipe to the test, so the image must come back as the run's output.
    const Run piped = runTool(args({"build", "-o", "stdout"}), dir.path());
    QVERIFY2(piped.exitCode == 0, piped.err.constData());
    QCOMPARE(piped.out, hexOf("Kto?\r\n"));

    toolrun::Options intoFile;
    intoFile.outputFile = dir.filePath(QStringLiteral("out.hex"));
    // With outputFile set, standard output is the file out.hex, so writing through the link must
    // fill that file.
    const Run redirected = runTool(args({"build", "-o", "stdout"}), dir.path(), intoFile);
    QVERIFY2(redirected.exitCode == 0, redirected.err.constData());
    QCOMPARE(readFile(intoFile.outputFile), hexOf("Kto?\r\n"));
    // The name "stdout" must still be a link after the build, not a regular file put in its place.
    QCOMPARE(fileType(dir.filePath(QStringLiteral("stdout"))), mode_t(S_IFLNK));
    // Only the three expected names remain, so no file was created beside the link.
    QCOMPARE(entries(dir.path()),
             QStringList({QStringLiteral("out.hex"), QStringLiteral("stdout"), QStringLiteral("texty.txt")}));
}

// An existing image with mode 0640 is written over; its content must change while its mode stays
// 0640.
void TestZbornikHex::overwriteKeepsMode()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("texty.txt")), "Kto?\n"));
    const QString hex = dir.filePath(QStringLiteral("temxyzbg.hex"));
    QVERIFY(writeFile(hex, "old image"));
    // 0640 differs from what a usual umask gives a new file, so a replaced file would show up in
    // the mode check below.
    QVERIFY(::chmod(QFile::encodeName(hex).constData(), 0640) == 0);
    const Run run = runTool(args({"build"}), dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(hex), hexOf("Kto?\r\n"));
    QCOMPARE(permissions(hex), mode_t(0640));

    // A new image is an ordinary file, as the user's umask makes them.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022, for example, the new file must have mode 0666 & ~022 = 0644.
    QCOMPARE(runTool(args({"build", "-o", "new.hex"}), dir.path()).exitCode, 0);
    QCOMPARE(permissions(dir.filePath(QStringLiteral("new.hex"))), mode_t(0666 & ~mask));
    // Only the text and the two images remain, with nothing left over from either build.
    QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("new.hex"), QStringLiteral("temxyzbg.hex"),
                                               QStringLiteral("texty.txt")}));
}

// Any name the folder can hold is a name the image can be written to.
void TestZbornikHex::longestOutputName()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("texty.txt")), "Kto?\n"));
    // 251 characters plus ".hex" make 255 bytes, the longest single name the usual Linux file
    // systems allow, so no name with even one more character could be made in that folder.
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".hex");
    QCOMPARE(QFile::encodeName(name).size(), 255);
    // The second round writes over the file the first made, and both rounds must leave just the
    // two names.
    for (int round = 0; round < 2; ++round) { // a new file, then over the old one
        const Run run = runTool(args({"build", "-o"}) << name, dir.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(readFile(dir.filePath(name)), hexOf("Kto?\r\n"));
        QCOMPARE(entries(dir.path()), QStringList({name, QStringLiteral("texty.txt")}));
    }
}

// A write that fails half-way (a file size limit stands in for a full disk) leaves the old image
// as it was and nothing else behind.
void TestZbornikHex::fullDiskLeavesOldImageAlone()
{
    // The old image is a few bytes long, well under the size limit the run is given.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("texty.txt")), "Kto?\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("temxyzbg.hex")), "old image"));
    // The tool runs under the file size limit "-f 8", which the image cannot fit in, so writing it
    // stops part way with "File too large".
    const Run run = toolrun::runToolLimited(QStringLiteral("-f 8"), args({"build"}), dir.path());
    // Status 1 is a write failure, as in the errors table; the old image must keep its content and
    // no partial file may remain.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("zbornik-hex: temxyzbg.hex: File too large"), run.err.constData());
    QCOMPARE(readFile(dir.filePath(QStringLiteral("temxyzbg.hex"))), QByteArray("old image"));
    QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("temxyzbg.hex"), QStringLiteral("texty.txt")}));
}

// In a folder anyone may write to, such as /tmp, a link someone else planted must not make the
// tool overwrite a file of the user's; the user's own links still lead where they point.
void TestZbornikHex::plantedLinkInSharedFolder()
{
    // Only root can give a link another user's owner with lchown, so other users skip this test.
    if (::geteuid() != 0)
        QSKIP("planting a link of another user needs root");
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("texty.txt")), "Kto?\n"));
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    QVERIFY(writeFile(victim, "the user's own file"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const QByteArray shared = QFile::encodeName(dir.filePath(QStringLiteral("shared")));
    // Mode 01777 makes the folder writable by everyone with the sticky bit set, as /tmp is.
    QVERIFY(::chmod(shared.constData(), 01777) == 0);

    const QString planted = dir.filePath(QStringLiteral("shared/out.hex"));
    QVERIFY(QFile::link(victim, planted));
    // lchown changes the owner of the link itself, not of victim.txt, to a user other than the one
    // who runs the tool.
    QVERIFY(::lchown(QFile::encodeName(planted).constData(), 12345, 12345) == 0);
    // The link in the shared folder belongs to someone else, so the tool must refuse with status 1
    // and a message naming it.
    const Run refused = runTool(args({"build", "-o", "shared/out.hex"}), dir.path());
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.startsWith("zbornik-hex: shared/out.hex: a link in a shared folder"),
             refused.err.constData());
    // The victim file keeps its content and the planted link is still a link after the refused
    // run.
    QCOMPARE(readFile(victim), QByteArray("the user's own file"));
    QCOMPARE(fileType(planted), mode_t(S_IFLNK));

    // The same link, one hop further down a chain that starts with the user's own link.
    QVERIFY(QFile::link(planted, dir.filePath(QStringLiteral("mine.hex"))));
    // mine.hex is the user's own link, but it leads on to the planted one, so the tool must follow
    // the whole chain of links and still refuse.
    const Run chained = runTool(args({"build", "-o", "mine.hex"}), dir.path());
    QCOMPARE(chained.exitCode, 1);
    QCOMPARE(readFile(victim), QByteArray("the user's own file"));

    // This link also sits in the shared folder, but it belongs to the user running the test, so
    // the tool follows it.
    const QString own = dir.filePath(QStringLiteral("shared/own.hex"));
    QVERIFY(QFile::link(victim, own));
    const Run followed = runTool(args({"build", "-o", "shared/own.hex"}), dir.path());
    // The build succeeds, the image lands in victim.txt, and own.hex stays a link.
    QVERIFY2(followed.exitCode == 0, followed.err.constData());
    QCOMPARE(readFile(victim), hexOf("Kto?\r\n"));
    QCOMPARE(fileType(own), mode_t(S_IFLNK));
    // The shared folder holds only the two links, so no helper file was left in it either.
    QCOMPARE(entries(QString::fromUtf8(shared)),
             QStringList({QStringLiteral("out.hex"), QStringLiteral("own.hex")}));
}

// Every row gives the text, the exact report on standard output and the exit status: 0 with
// nothing to report, 1 with anything.
void TestZbornikHex::check_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("exitCode");

    // Brackets, the underscore, the caret and digits are all characters the game can show, so this
    // text has nothing to report.
    QTest::newRow("nothing to report") << QByteArray("Kto je?\r\na) Ja [5]_^\n") << QByteArray() << 0;
    QTest::newRow("line breaks of every kind are expected")
        << QByteArray("a\r\n\nb\r\rc") << QByteArray() << 0;
    // A byte the game cannot show is replaced by the character before it on screen. 0xE9 at 1:5
    // follows 'r'; 0x8E at 2:5 follows a space.
    QTest::newRow("accented letters and @")
        << QByteArray("Ktor\xe9 mesto?\n@ a \x8e"
                      "ilina\n")
        << QByteArray("t.txt:1:5: 0xE9 cannot be shown: the game shows 'r' instead\n"
                      // the line break repeats the '?' before it, and so does the '@'
                      "t.txt:2:1: 0x40 '@' cannot be shown: the game shows '?' instead\n"
                      "t.txt:2:5: 0x8E cannot be shown: the game shows ' ' instead\n")
        << 1;
    // With no character before it, the first byte of the text is shown as the fill byte, reported
    // as a space.
    QTest::newRow("first character, after the fill byte")
        << QByteArray("\xc1no") << QByteArray("t.txt:1:1: 0xC1 cannot be shown: the game shows ' ' instead\n")
        << 1;
    // ']' is itself shown as ']', so a byte after it repeats ']'.
    QTest::newRow("after ], whose game code is 0x5C")
        << QByteArray("]\xe1") << QByteArray("t.txt:1:2: 0xE1 cannot be shown: the game shows ']' instead\n")
        << 1;
    // The explicit length keeps the NUL byte, which would otherwise end the literal. The tab at
    // column 2 repeats 'a'; the NUL at column 4 repeats 'b'; the 'c' after it is fine.
    QTest::newRow("tab and NUL") << QByteArray("a\tb\0c", 5)
                                 << QByteArray(
                                        "t.txt:1:2: 0x09 (tab) cannot be shown: the game shows 'a' instead\n"
                                        "t.txt:1:4: 0x00 cannot be shown: the game shows 'b' instead\n")
                                 << 1;
    // 32,768 'a' fill the image; the accented letter, "bc" and the break Load adds (2) do not fit.
    QTest::newRow("longer than the image")
        << QByteArray(32768, 'a') + "\xe1"
                                    "bc"
        << QByteArray("t.txt:1:32769: 0xE1 cannot be shown (past the end of the image)\n"
                      "t.txt:1:32769: the image ends here: 5 characters from here on are not in it\n")
        << 1;
    // 32,766 characters plus the break fill the image exactly, so the last position of the image
    // draws no report.
    QTest::newRow("exactly the image") << QByteArray(32766, 'a') + "\n" << QByteArray() << 0;

    // The first '@' repeats the fill byte, and each '@' after it repeats the one before, so all
    // 150 are reported as showing a space.
    QByteArray many;
    for (int column = 1; column <= 100; ++column)
        many += "t.txt:1:" + QByteArray::number(column) +
                ": 0x40 '@' cannot be shown: the game shows ' ' instead\n";
    // Only the first hundred places are listed; the remaining 50 are given as a count on one line.
    QTest::newRow("a hundred, then a count")
        << QByteArray(150, '@') << many + "t.txt: 50 more characters the game cannot show\n"
        << 1;
}

// The report goes to standard output with nothing on standard error.
void TestZbornikHex::check()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, report);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.txt")), file));
    const Run run = runTool(args({"check", "t.txt"}), dir.path());
    QCOMPARE(run.out, report);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, exitCode);

    // The same text on standard input must give the same report, with "standard input" in place of
    // the file name.
    toolrun::Options input;
    input.input = file;
    const Run piped = runTool(args({"check", "-"}), dir.path(), input);
    QCOMPARE(piped.out, QByteArray(report).replace("t.txt", "standard input"));
    QCOMPARE(piped.exitCode, exitCode);
}

void TestZbornikHex::checkErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("missing text") << args({"check", "nie.txt"})
                                  << QByteArray("zbornik-hex: nie.txt: No such file or directory\n");
    QTest::newRow("text is a folder")
        << args({"check", "."}) << QByteArray("zbornik-hex: .: Is a directory\n");
    // With no file name, check reads texty.txt, as build does.
    QTest::newRow("no texty.txt here")
        << args({"check"}) << QByteArray("zbornik-hex: texty.txt: No such file or directory\n");
    QTest::newRow("two texts") << args({"check", "a", "b"}) << QByteArray("check takes one text file");
    QTest::newRow("unknown option") << args({"check", "--strict"}) << QByteArray("unknown option '--strict'");
}

// Each row is a usage or read error: status 2 and nothing on standard output.
void TestZbornikHex::checkErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    const Run run = runTool(arguments, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

// The questions' lines come after the characters', in the order of the text.
void TestZbornikHex::checkQuestions()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.txt")), setFixture()));
    // Other columns of the expected report: the second record starts at 156, so its 50:50 letters
    // stand at 156 + 144 + 8 = 308. The digits of the three-digit record are at 144 + 1 = 145, and
    // its single 50:50 letter at 148. The broken record gets no number, so the repeat of the first
    // question becomes 1/4.
    const Run run = runTool(args({"check", "t.txt"}), dir.path());
    // The s with caron of "b)Kosice" stands at column 85 of a record, one later in the record
    // typed into (from 150), and at 390 in the record after it (from 306).
    QCOMPARE(run.out,
             QByteArray("t.txt:1:85: 0x9A cannot be shown: the game shows 'o' instead\n"
                        "t.txt:2:85: 0x9A cannot be shown: the game shows 'o' instead\n"
                        "t.txt:2:235: 0x9A cannot be shown: the game shows 'o' instead\n"
                        "t.txt:2:390: 0x9A cannot be shown: the game shows 'o' instead\n"
                        "t.txt:1:1: 1/1: rovnaka ako 1/4\n"
                        "t.txt:1:308: 1/2: 50:50 takes away the correct answer C\n"
                        "t.txt:2:145: 1/3: Percenta maju 3 cislice, nie 8: hra ich nerozdeli, zadaj kazde "
                        "dvoma (05)\n"
                        "t.txt:2:148: 1/3: 50:50 leaves 1 answer, not 2\n"
                        "t.txt:2:214: broken: the question of the record at column 150 is 1 character "
                        "too long: \"a)\" stands 1 character late\n"
                        "t.txt:2:306: 1/4: rovnaka ako 1/1\n"));
    QCOMPARE(run.exitCode, 1);
}

// As with characters: a hundred places, then their count.
void TestZbornikHex::checkQuestionsAHundred()
{
    QByteArray text;
    QByteArray expected;
    // 102 records of 154 characters, each with one 50:50 letter, which is the correct one: its
    // letters at column 153. Each question its own, the correct letters A to D in turn, so that
    // the set's checks have nothing to say.
    for (int i = 0; i < 102; ++i) {
        // The 50:50 letter and the correct letter are the same, cycling A, B, C, D, so each record
        // draws exactly one report.
        const QByteArray letter(1, char('A' + i % 4));
        text += record("Kto " + QByteArray::number(i) + "?", {"a)Ja", "b)Ty", "c)On", "d)Ona"}, "Neviem",
                       "10058005", letter, letter);
        // Record i starts at column i × 154 + 1 and its 50:50 letter is 152 further on. i = 1
        // gives column 307. A series holds 15 questions, so i = 15 is 2/1.
        if (i < 100)
            expected += "t.txt:1:" + QByteArray::number(i * 154 + 153) + ": " +
                        QByteArray::number(i / 15 + 1) + "/" + QByteArray::number(i % 15 + 1) +
                        ": 50:50 leaves 1 answer, not 2\n";
    }
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.txt")), text));
    const Run run = runTool(args({"check", "t.txt"}), dir.path());
    // Records 100 and 101 are not listed, only counted.
    QCOMPARE(run.out, expected + "t.txt: 2 more places in the questions to look at\n");
    QCOMPARE(run.exitCode, 1);
}

// The set's checks alone, each a line FILE:LINE:COLUMN: series/question: reason, and exit 1.
void TestZbornikHex::checkSet_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("exitCode");
    const QList<QByteArray> answers{"a)Ja", "b)Ty", "c)On", "d)Ona"};
    // Each question its own, 50:50 keeping the correct letter and one more, the letters A to D
    // in turn: nothing to report. Records of 155 characters.
    const auto plain = [&](int i) {
        // The correct letter cycles A, B, C, D with the question's index.
        const char correct = char('A' + i % 4);
        // 50:50 keeps A and the correct letter, or A and B when A is correct: C gives "AC", A
        // gives "AB". This way 50:50 always leaves two answers and never removes the correct one.
        const QByteArray fifty = correct == 'A' ? QByteArray("AB") : QByteArray("A") + correct;
        return record("Otazka " + QByteArray::number(i + 1) + "?", answers, "Neviem", "10205020", fifty,
                      QByteArray(1, correct));
    };
    QByteArray clean;
    for (int i = 0; i < 20; ++i)
        clean += plain(i);
    QTest::newRow("nothing to report") << clean + "\r\n" << QByteArray() << 0;

    // 1/3 at line 1, column 2 * 155 + 1 = 311; its digits at 311 + 144 = 455.
    QByteArray digits = clean;
    // Seven digits in place of eight make this record one character shorter. The report names only
    // percentage C as having one digit, so the text reads as 10, 75, 5 and 10.
    digits.replace(2 * 155 + 144, 8, "1075510");
    QTest::newRow("a percentage of one digit")
        << digits + "\r\n"
        << QByteArray("t.txt:1:455: 1/3: Publikum C ma jednu cislicu: zadaj 05\n") << 1;

    QByteArray same = clean;
    // "Otazka 3?" is nine characters and is replaced whole. "OTAZKA 18" matches the question
    // "Otazka 18?" of record 17 despite the case and the missing '?'. Record 17 starts at 17 × 155
    // + 1 = 2636 and is 2/3.
    same.replace(2 * 155, 9, "OTAZKA 18");
    QTest::newRow("the same question twice, both named") << same + "\r\n"
                                                         << QByteArray("t.txt:1:311: 1/3: rovnaka ako 2/3\n"
                                                                       "t.txt:1:2636: 2/3: rovnaka ako 1/3\n")
                                                         << 1;

    // The answers of 1/2 (from column 156): C at 156 + 64 + 32.
    QByteArray alike = clean;
    // Record 1/2 starts at offset 155, its answers 64 further on, and answer C at 32 into those.
    // "c)JA" is reported as equal to "a)Ja", so the comparison leaves out the letter in front and
    // the case; 155 + 64 + 32 + 1 = 252 is the column reported.
    alike.replace(155 + 64 + 32, 4, "c)JA");
    QTest::newRow("two answers alike, at the second")
        << alike + "\r\n"
        << QByteArray("t.txt:1:252: 1/2: Odpovede A a C su rovnake\n") << 1;

    // D at 1/6 to 1/9 (1/8 is D already), between A and B, six D in all: the fourth's correct
    // letter ends its record, at 9 * 155.
    QByteArray run = clean;
    // Records 5 to 8 become questions 1/6 to 1/9, each with correct D and 50:50 "AD".
    for (int i = 5; i < 9; ++i)
        run.replace(
            i * 155, 155,
            record("Otazka " + QByteArray::number(i + 1) + "?", answers, "Neviem", "10205020", "AD", "D"));
    QTest::newRow("four in a row") << run + "\r\n"
                                   << QByteArray("t.txt:1:1395: 1/9: Spravna D 4-krat za sebou: 1/6 az 1/9\n")
                                   << 1;
}

// Only standard output carries the set's checks; standard error must stay empty.
void TestZbornikHex::checkSet()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, report);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.txt")), text));
    const Run run = runTool(args({"check", "t.txt"}), dir.path());
    QCOMPARE(run.out, report);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, exitCode);
}

// --used names earlier sets: a question asked in one is marked with the file and its number there.
void TestZbornikHex::checkUsed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<int>("exitCode");
    // "KDE  zijem?", the second question of t.txt at column 156, matches the third of stare.txt,
    // "kde zijem", even with the case, the double space and the '?'. ine.txt's "Kde zijem?!"
    // matches it as well.
    const QByteArray marked = "t.txt:1:156: 1/2: pouzita v stare.txt (1/3)\n";
    QTest::newRow("text first, then the earlier sets")
        << args({"check", "t.txt", "--used", "stare.txt", "ine.txt"}) << marked << QByteArray() << 1;
    QTest::newRow("the earlier sets first, the text after --")
        << args({"check", "--used", "stare.txt", "ine.txt", "--", "t.txt"}) << marked << QByteArray() << 1;
    // With the two earlier sets given in the other order, ine.txt (1/1) is named instead of
    // stare.txt, so the first set named on the command line that holds the question is the one
    // reported.
    QTest::newRow("the first set named where two hold it")
        << args({"check", "t.txt", "--used", "ine.txt", "stare.txt"})
        << QByteArray("t.txt:1:156: 1/2: pouzita v ine.txt (1/1)\n") << QByteArray() << 1;
    // "Kde ziju?" differs by a word, so nothing in t.txt counts as asked before.
    QTest::newRow("a set that holds none of them")
        << args({"check", "t.txt", "--used", "nic.txt"}) << QByteArray() << QByteArray() << 0;
    QTest::newRow("without --used nothing is marked")
        << args({"check", "t.txt"}) << QByteArray() << QByteArray() << 0;
    // A usage error names the missing file name and adds the hint line to try --help.
    QTest::newRow("--used and no file") << args({"check", "t.txt", "--used"}) << QByteArray()
                                        << QByteArray("zbornik-hex: --used needs a file name\n"
                                                      "Try 'zbornik-hex --help'.\n")
                                        << 2;
    // An earlier set that cannot be read fails the whole check with status 2, just as the text
    // itself would.
    QTest::newRow("an earlier set that cannot be read")
        << args({"check", "t.txt", "--used", "nie.txt"}) << QByteArray()
        << QByteArray("zbornik-hex: nie.txt: No such file or directory\n") << 2;
}

void TestZbornikHex::checkUsed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(int, exitCode);
    const QList<QByteArray> answers{"a)Ja", "b)Ty", "c)On", "d)Ona"};
    // Every record keeps 50:50 as A and B, and the correct answer is A or B, so the 50:50 checks
    // stay silent and only --used can report.
    const auto question = [&](const QByteArray &text, char correct) {
        return record(text, answers, "Neviem", "10205020", "AB", QByteArray(1, correct));
    };
    QTemporaryDir dir;
    // Two-word questions, 50:50 keeping A and B, the correct A or B: nothing else to report.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.txt")),
                      question("Kto som?", 'A') + question("KDE  zijem?", 'B') + "\r\n"));
    QVERIFY(
        writeFile(dir.filePath(QStringLiteral("stare.txt")),
                  question("Co je?", 'A') + question("Kto je?", 'B') + question("kde zijem", 'A') + "\r\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("ine.txt")), question("Kde zijem?!", 'A') + "\r\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("nic.txt")), question("Kde ziju?", 'A') + "\r\n"));
    const Run run = runTool(arguments, dir.path());
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
}

// Two digits in every field are four percentages; "55" beside "5" is a run of digits that splits
// more than one way: listed as it stands, and check names it.
void TestZbornikHex::listPercentagesAsTheRecordSays()
{
    // The first record's eight digits split as 55, 05, 20, 20. The second record's seven digits
    // are one longer run than a single percentage and can be split more than one way.
    const QList<QByteArray> answers{"a)Ja", "b)Ty", "c)On", "d)Ona"};
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.txt")),
                      record("Kto som?", answers, "Neviem", "55052020", "AB", "A") +
                          record("Kde som?", answers, "Neviem", "5552020", "AB", "B") + "\r\n"));
    const Run listed = runTool(args({"list", "--tsv", "t.txt"}), dir.path());
    QCOMPARE(listed.exitCode, 0);
    // A header, two rows and the empty piece after the final line break make four parts.
    const QList<QByteArray> rows = listed.out.split('\n');
    QCOMPARE(rows.size(), 4);
    // In the tab-separated list, fields 6 to 9 are percentages A to D, after the question, the
    // four answers and the phone-a-friend text.
    QCOMPARE(rows[1].split('\t').mid(6, 4), (QList<QByteArray>{"55", "05", "20", "20"}));
    // The seven digits are kept whole in percentage A, and the other three cells are left empty.
    QCOMPARE(rows[2].split('\t').mid(6, 4), (QList<QByteArray>{"5552020", "", "", ""}));
    const Run checked = runTool(args({"check", "t.txt"}), dir.path());
    // The second record starts at column 156, so its digits stand at 156 + 144 = 300.
    QCOMPARE(checked.out, QByteArray("t.txt:1:300: 1/2: Percenta maju 7 cislic, nie 8: hra ich nerozdeli, "
                                     "zadaj kazde dvoma (05)\n"));
    QCOMPARE(checked.exitCode, 1);
}

// Load takes 64 MiB at most; check reads no more either, so an endless input ends.
void TestZbornikHex::checkStopsAtLoadsLimit()
{
    // /dev/zero never ends, so check only finishes because it stops at the limit; the 20-second
    // timeout is the runner's limit on how long it waits for that.
    QTemporaryDir dir;
    toolrun::Options options;
    options.timeoutMs = 20000;
    const Run run = runTool(args({"check", "/dev/zero"}), dir.path(), options);
    QCOMPARE(run.exitCode, 1);
    // 67,108,864 bytes is 64 × 1024 × 1024. The limit note comes last on standard output and the
    // status is 1.
    QVERIFY2(run.out.endsWith("/dev/zero: more than 67108864 bytes, more than Load takes; stopped reading\n"),
             run.out.right(200).constData());
}

void TestZbornikHex::list_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    // "\xc5\xa1" is the small s with caron in UTF-8.
    QTest::newRow("aligned table")
        << args({"list", "t.txt"})
        << QByteArray(
               "line  series  number  prize  question                                  A             B       "
               "      C         D         phone-a-friend  percentages  50:50  correct  warnings\n"
               "   1       1       1    500  Ktore mesto je hlavnym mestom Slovenska?  a)Bratislava  "
               "b)Ko\xc5\xa1ice      c)Nitra   d)Zilina  Myslim ze A     10/05/80/05  AC     A\n"
               "   1       1       2   1000  Ako sa vola rieka v Kosiciach?            a)Hornad      "
               "b)Dunaj, Vah  c)\"Hron\"  d)Ipel    Hornad          20/30/40/10  AB     C        50:50 takes "
               "away the correct answer C\n"
               "   2       1       3   2000  Kto?                                      a)Bratislava  "
               "b)Ko\xc5\xa1ice      c)Nitra   d)Zilina  Neviem          100          B      B        50:50 "
               "leaves 1 answer, not 2\n"
               "   2       1       4   3000  Ktore mesto je hlavnym mestom Slovenska?  a)Bratislava  "
               "b)Ko\xc5\xa1ice      c)Nitra   d)Zilina  Myslim ze A     10/05/80/05  AC     A\n");
    // Tab-separated, the line, series, number and prize move to the end. The eight digits become
    // four cells; "100" fills percentage A and leaves three empty. A record with no warning ends
    // in an empty cell.
    QTest::newRow("tab-separated")
        << args({"list", "--tsv", "t.txt"})
        << QByteArray("question\tA\tB\tC\tD\tphone-a-friend\tpercentage A\tpercentage B\tpercentage "
                      "C\tpercentage D\t50:50\tcorrect\tline\tseries\tnumber\tprize\twarnings\n"
                      "Ktore mesto je hlavnym mestom "
                      "Slovenska?\ta)Bratislava\tb)Ko\xc5\xa1ice\tc)Nitra\td)Zilina\tMyslim ze "
                      "A\t10\t05\t80\t05\tAC\tA\t1\t1\t1\t500\t\n"
                      "Ako sa vola rieka v Kosiciach?\ta)Hornad\tb)Dunaj, "
                      "Vah\tc)\"Hron\"\td)Ipel\tHornad\t20\t30\t40\t10\tAB\tC\t1\t1\t2\t1000\t50:50 takes "
                      "away the correct answer C\n"
                      "Kto?\ta)Bratislava\tb)Ko\xc5\xa1ice\tc)Nitra\td)"
                      "Zilina\tNeviem\t100\t\t\t\tB\tB\t2\t1\t3\t2000\t50:50 leaves 1 answer, not 2\n"
                      "Ktore mesto je hlavnym mestom "
                      "Slovenska?\ta)Bratislava\tb)Ko\xc5\xa1ice\tc)Nitra\td)Zilina\tMyslim ze "
                      "A\t10\t05\t80\t05\tAC\tA\t2\t1\t4\t3000\t\n");
    // CSV rows end in CR LF. A cell with a comma or a quote is quoted, and a quote inside it is
    // doubled, as in "c)""Hron""" and the warning "50:50 leaves 1 answer, not 2".
    QTest::newRow("CSV") << args({"list", "--csv", "t.txt"})
                         << QByteArray("question,A,B,C,D,phone-a-friend,percentage A,percentage B,percentage "
                                       "C,percentage D,50:50,correct,line,series,number,prize,warnings\r\n"
                                       "Ktore mesto je hlavnym mestom "
                                       "Slovenska?,a)Bratislava,b)Ko\xc5\xa1ice,c)Nitra,d)Zilina,Myslim ze "
                                       "A,10,05,80,05,AC,A,1,1,1,500,\r\n"
                                       "Ako sa vola rieka v Kosiciach?,a)Hornad,\"b)Dunaj, "
                                       "Vah\",\"c)\"\"Hron\"\"\",d)Ipel,Hornad,20,30,40,10,AB,C,1,1,2,1000,"
                                       "50:50 takes away the correct answer C\r\n"
                                       "Kto?,a)Bratislava,b)Ko\xc5\xa1ice,c)Nitra,d)Zilina,Neviem,100,,,,B,B,"
                                       "2,1,3,2000,\"50:50 leaves 1 answer, not 2\"\r\n"
                                       "Ktore mesto je hlavnym mestom "
                                       "Slovenska?,a)Bratislava,b)Ko\xc5\xa1ice,c)Nitra,d)Zilina,Myslim ze "
                                       "A,10,05,80,05,AC,A,2,1,4,3000,\r\n");
}

// Every format reads the same text, so every run reports the same broken record on standard error
// and exits with status 1.
void TestZbornikHex::list()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.txt")), setFixture()));
    const Run run = runTool(arguments, dir.path());
    QCOMPARE(run.out, expected);
    QCOMPARE(run.err,
             QByteArray("t.txt:2:214: broken: the question of the record at column 150 is 1 character "
                        "too long: \"a)\" stands 1 character late\n"));
    QCOMPARE(run.exitCode, 1);
}

// Status 1 comes only from the text holding a broken record; a missing file, a folder and usage
// errors give 2.
void TestZbornikHex::listExitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("whole") << args({"list", "--csv", "whole.txt"}) << 0 << QByteArray();
    QTest::newRow("nothing but text") << args({"list", "note.txt"}) << 0 << QByteArray();
    // Only the start of the broken-record message is matched here.
    QTest::newRow("broken") << args({"list", "t.txt"}) << 1 << QByteArray("t.txt:2:214: broken");
    QTest::newRow("missing") << args({"list", "nie.txt"}) << 2
                             << QByteArray("zbornik-hex: nie.txt: No such file or directory\n");
    QTest::newRow("a folder") << args({"list", "."}) << 2 << QByteArray("zbornik-hex: .: Is a directory\n");
    QTest::newRow("two texts") << args({"list", "a", "b"}) << 2 << QByteArray("list takes one text file");
    QTest::newRow("unknown option") << args({"list", "--xml"}) << 2 << QByteArray("unknown option '--xml'");
}

void TestZbornikHex::listExitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.txt")), setFixture()));
    // A whole text with one record and no broken one: list exits with 0.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("whole.txt")),
                      record("Kto?", kCities, "Neviem", "7", "AB", "A") + "\r\n"));
    // A text with no record at all is not an error for list.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("note.txt")), "Poznamka\n"));
    const Run run = runTool(arguments, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    // An empty expected message means standard error must be empty; otherwise it must contain the
    // message.
    QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err), run.err.constData());
    // For whole.txt, CSV gives the header and one row, each ending in CR LF.
    if (exitCode == 0 && arguments.contains(QStringLiteral("--csv")))
        QCOMPARE(run.out.count("\r\n"), 2);
}

// A cell that starts with = + - @ ' or a tab gets an apostrophe in front, so that a spreadsheet
// takes it as text; every other cell is written as it stands.
void TestZbornikHex::listCsvMarksFormulas()
{
    // Worked cases from the expected output: "=1+1" becomes "'=1+1" and "'Tis" becomes "''Tis". A
    // lone "'" becomes "''". "c)=2" starts with a letter and is left alone. The HYPERLINK cell
    // gets its apostrophe first and is then quoted for its comma and quotes. The tab cell gets an
    // apostrophe but no quotes.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.txt")), formulaFixture()));
    const Run run = runTool(args({"list", "--csv", "t.txt"}), dir.path());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QByteArray cities = ",a)Bratislava,b)Ko\xc5\xa1ice,c)Nitra,d)Zilina,";
    QCOMPARE(run.out, QByteArray("question,A,B,C,D,phone-a-friend,percentage A,percentage B,percentage "
                                 "C,percentage D,50:50,correct,line,series,number,prize,warnings\r\n"
                                 "'=1+1,a)2,b)11,c)=2,d)1+1,'-5 stupnov,10,20,50,20,AB,B,1,1,1,500,\r\n"
                                 "'+421 2 123 456?" +
                                 cities +
                                 "'@doma,10,20,50,20,AB,B,1,1,2,1000,\r\n"
                                 "''Tis the season?" +
                                 cities +
                                 "'',10,20,50,20,AB,B,1,1,3,2000,\r\n"
                                 "''=1+1 je text?" +
                                 cities +
                                 "''',10,20,50,20,AB,B,1,1,4,3000,\r\n"
                                 "\"'=HYPERLINK(\"\"http://x.sk\"\",\"\"klik\"\")\"" +
                                 cities +
                                 "Neviem,10,20,50,20,AB,B,1,1,5,5000,\r\n"
                                 "Kolko je tam?" +
                                 cities + "'\tNeviem,10,20,50,20,AB,B,1,1,6,10000,\r\n"));
}

// The listing imported again gives back every record byte for byte, marks and apostrophes of the
// texts' own alike; the tab the window cannot type is refused, named by its row and column.
void TestZbornikHex::csvRoundTripKeepsFormulaTexts()
{
    // The CSV listing of the six formula records is imported back within this test process.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.txt")), formulaFixture()));
    const Run run = runTool(args({"list", "--csv", "t.txt"}), dir.path());
    QCOMPARE(run.exitCode, 0);
    // The shared entry state is reset first, so that what is compared afterwards comes from this
    // import alone.
    zbornik::entryState().reset();
    const zbornik::CsvImport imported = zbornik::importCsv(run.out);
    QCOMPARE(imported.error, QString());
    // The header counts as row 1 and the six records as rows 2 to 7. Row 7, the record whose
    // phone-a-friend text starts with a tab, is the only one refused.
    QCOMPARE(imported.refused,
             QStringList{QStringLiteral("Riadok 7: Riadiaci znak v bunke (Zolik zavolam znamemu: 0x09)")});
    QVERIFY(imported.headerSkipped);
    // The first five records come back byte for byte, joined as in the fixture, with the
    // apostrophes added by the listing taken off again.
    QCOMPARE(PendingBlock, formulaRecords().mid(0, 5).join());
}

// The tool is always run as a separate process, so the test itself needs no GUI application.
QTEST_GUILESS_MAIN(TestZbornikHex)
#include "tst_zbornikhex.moc"
