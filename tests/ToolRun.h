// SPDX-License-Identifier: MIT
// Runs a program as a process the way scripts run it: its exit status and both streams. Every test
// that starts a program reads what it did through this one Run.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace toolrun {

// A command line written as plain words: args({"build", "-o", "-"}).
inline QStringList args(std::initializer_list<const char *> words)
{
    QStringList list;
    for (const char *word : words)
        list << QString::fromUtf8(word);
    return list;
}

struct Run
{
    int exitCode = -1; // -1: killed by a signal or did not end in time
    QByteArray out;
    QByteArray err;

    // The lines of standard output that start with `prefix`, without it, in order.
    QStringList linesStarting(const QString &prefix) const
    {
        QStringList found;
        for (const QString &line : QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(prefix))
                found.append(line.mid(prefix.size()));
        }
        return found;
    }
};

// What a process that has ended left.
inline Run finished(QProcess &process)
{
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

struct Options
{
    QByteArray input;   // written to standard input, which is then closed
    QString outputFile; // standard output into this file instead of a pipe
    int timeoutMs = 30000;
    QProcessEnvironment environment; // empty: this process's own
};

inline Run runProgram(const QString &program, const QStringList &args, const QString &cwd,
                      const Options &options = {})
{
    QProcess process;
    process.setWorkingDirectory(cwd);
    if (!options.environment.isEmpty())
        process.setProcessEnvironment(options.environment);
    if (!options.outputFile.isEmpty())
        process.setStandardOutputFile(options.outputFile);
    process.start(program, args);
    process.write(options.input);
    process.closeWriteChannel();
    if (!process.waitForFinished(options.timeoutMs))
        process.kill();
    process.waitForFinished(1000);
    return finished(process);
}

#ifdef ZBORNIK_HEX_PATH
inline QString toolPath()
{
    return QStringLiteral(ZBORNIK_HEX_PATH);
}

inline Run runTool(const QStringList &args, const QString &cwd, const Options &options = {})
{
    return runProgram(toolPath(), args, cwd, options);
}

// The tool under limits set with the shell's ulimit (for example "-f 4" or "-v 16000"); a
// signal the limit would send is ignored, so that the tool sees the failing call itself.
inline Run runToolLimited(const QString &limit, const QStringList &args, const QString &cwd)
{
    const QString script = QStringLiteral("trap '' XFSZ; ulimit %1 && exec \"$0\" \"$@\"").arg(limit);
    return runProgram(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script, toolPath()} + args,
                      cwd);
}
#endif

} // namespace toolrun
