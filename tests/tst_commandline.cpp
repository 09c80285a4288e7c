// SPDX-License-Identifier: MIT
// Both programs' command lines, run as processes the way a shell runs them, with no display:
// asking for help or the version, or a wrong argument, must never need one.

#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An X display nobody serves: a program that tried to open a window would fail on it.
const QString kDeadDisplay = QStringLiteral(":97");

QProcessEnvironment environmentWithDisplay(const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

toolrun::Run run(const QString &program, const QStringList &args, const QString &display)
{
    QTemporaryDir dir;
    toolrun::Options options;
    options.timeoutMs = 10000;
    options.environment = environmentWithDisplay(display);
    return toolrun::runProgram(program, args, dir.path(), options);
}

QString programPath(const QString &name)
{
    return name == QLatin1String("zbornik") ? QStringLiteral(ZBORNIK_PATH) : QStringLiteral(ZBORNIK_HEX_PATH);
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exitStatus_data();
    void exitStatus();
    void qtOptionsStillStartTheWindow_data();
    void qtOptionsStillStartTheWindow();
    void aloneInAFolder_data();
    void aloneInAFolder();
};

void TestCommandLine::exitStatus_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // What standard output is, or starts with ("..." at its end), and the first line of standard error.
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("errFirstLine");

    const QByteArray version = "zbornik " ZBORNIK_VERSION "\n";
    const QByteArray usage = "Usage: " ZBORNIK_PATH " [options] [FOLDER|FILE]\n...";
    struct Row
    {
        const char *name;
        const char *program;
        QStringList args;
        int exitCode;
        QByteArray out;
        QByteArray errFirstLine;
    };
    const Row rows[] = {
        {"help", "zbornik", {QStringLiteral("--help")}, 0, usage, {}},
        {"help, short", "zbornik", {QStringLiteral("-h")}, 0, usage, {}},
        {"version", "zbornik", {QStringLiteral("--version")}, 0, version, {}},
        {"version, short", "zbornik", {QStringLiteral("-v")}, 0, version, {}},
        {"unknown option", "zbornik", {QStringLiteral("--bogus")}, 2, {}, "zbornik: Unknown option 'bogus'."},
        {"unknown option after help",
         "zbornik",
         {QStringLiteral("--help"), QStringLiteral("--bogus")},
         2,
         {},
         "zbornik: Unknown option 'bogus'."},
        {"a file that is not there",
         "zbornik",
         {QStringLiteral("nikde/texty.txt")},
         2,
         {},
         "zbornik: No such file or folder 'nikde/texty.txt'."},
        {"a device",
         "zbornik",
         {QStringLiteral("/dev/null")},
         2,
         {},
         "zbornik: '/dev/null' is neither a folder nor a file."},
        {"two places",
         "zbornik",
         {QStringLiteral("."), QStringLiteral("..")},
         2,
         {},
         "zbornik: Unexpected argument '..'."},
        {"a place with the listing",
         "zbornik",
         {QStringLiteral("--listing"), QStringLiteral("a.txt"), QStringLiteral("-o"), QStringLiteral("a.pdf"),
          QStringLiteral(".")},
         2,
         {},
         "zbornik: Unexpected argument '.'."},
        {"Qt's option with help",
         "zbornik",
         {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--help")},
         0,
         usage,
         {}},
        {"Qt's options with version",
         "zbornik",
         {QStringLiteral("-style=Fusion"), QStringLiteral("-reverse"), QStringLiteral("--version")},
         0,
         version,
         {}},
        {"Qt's option with an unknown one",
         "zbornik",
         {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-bogus")},
         2,
         {},
         "zbornik: Unknown option 'bogus'."},
        {"Qt's option without its value",
         "zbornik",
         {QStringLiteral("-platform")},
         2,
         {},
         "zbornik: Missing value after '-platform'."},
        {"tool help", "zbornik-hex", {QStringLiteral("--help")}, 0, "Usage: zbornik-hex COMMAND...", {}},
        {"tool version",
         "zbornik-hex",
         {QStringLiteral("--version")},
         0,
         "zbornik-hex " ZBORNIK_VERSION "\n",
         {}},
        {"tool unknown option",
         "zbornik-hex",
         {QStringLiteral("--bogus")},
         2,
         {},
         "zbornik-hex: unknown command '--bogus'"},
    };
    for (const QString &display : {QString(), kDeadDisplay}) {
        for (const Row &row : rows) {
            const QByteArray where = display.isEmpty() ? "no display" : "display nobody serves";
            QTest::newRow((QByteArray(row.name) + ", " + where).constData())
                << QString::fromLatin1(row.program) << display << row.args << row.exitCode << row.out
                << row.errFirstLine;
        }
    }
}

void TestCommandLine::exitStatus()
{
    QFETCH(QString, program);
    QFETCH(QString, display);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, errFirstLine);

    const toolrun::Run result = run(programPath(program), args, display);
    QCOMPARE(result.exitCode, exitCode);
    if (out.endsWith("..."))
        QVERIFY2(result.out.startsWith(out.chopped(3)), result.out.constData());
    else
        QCOMPARE(result.out, out);
    if (errFirstLine.isEmpty()) {
        QCOMPARE(result.err, QByteArray());
    } else {
        QCOMPARE(result.err.left(result.err.indexOf('\n')), errFirstLine);
        // The one line is followed by the usage, so the operator sees what is accepted.
        if (program == QLatin1String("zbornik"))
            QVERIFY2(result.err.contains("\nUsage: ") && result.err.contains("--version"),
                     result.err.constData());
    }
}

void TestCommandLine::qtOptionsStillStartTheWindow_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("-platform offscreen")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    QTest::newRow("--platform offscreen -style Fusion -reverse")
        << QStringList{QStringLiteral("--platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
                       QStringLiteral("Fusion"), QStringLiteral("-reverse")};
}

// Qt's options are Qt's: the program accepts them, and Qt takes them, here the platform that
// lets the window open with no display at all.
void TestCommandLine::qtOptionsStillStartTheWindow()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProcessEnvironment(environmentWithDisplay({}));
    process.start(QStringLiteral(ZBORNIK_PATH), args);
    QVERIFY(process.waitForStarted());
    // Running after a second and a half: the window is up and waiting for the operator.
    QVERIFY2(!process.waitForFinished(1500), process.readAllStandardError().constData());
    process.kill();
    process.waitForFinished();
}

void TestCommandLine::aloneInAFolder_data()
{
    QTest::addColumn<QStringList>("args");
    // What standard output starts with.
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("version") << QStringList{QStringLiteral("--version")}
                             << QByteArray("zbornik " ZBORNIK_VERSION "\n");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << QByteArray("Usage: ");
}

// A copy of the program alone in a folder, as a user may make one, is the whole program: it needs
// no file of its own beside it.
void TestCommandLine::aloneInAFolder()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);

    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("zbornik"));
    QVERIFY(QFile::copy(QStringLiteral(ZBORNIK_PATH), program));
    const toolrun::Run result = run(program, args, kDeadDisplay);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.startsWith(out), result.out.constData());
    QCOMPARE(result.err, QByteArray());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
