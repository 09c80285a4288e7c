// SPDX-License-Identifier: MIT
#include "LoadCommand.h"

#include "FilePair.h"
#include "KnownText.h"
#include "QuestionSet.h"
#include "SetNumbering.h"
#include "StripTexts.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace zbornik {

namespace {

// The longest folder a question names whole; a longer one keeps its last folders, which tell sets
// apart, where the start of the path seldom does.
constexpr qsizetype kNamedFolder = 60;

LoadOutcome refused(const QString &message)
{
    LoadOutcome outcome;
    outcome.message = message;
    return outcome;
}

// Puts what was read into the document, whole or not at all.
QString fill(SetDocument &document, const QString &path, QByteArrayView bytes, LoadOperator &op)
{
    op.progress(1, 0, 1);
    if (!document.setContent(bytes))
        return QStringLiteral("Cannot load file \"%1\". The text box cannot hold its text unchanged; it "
                              "keeps what it had.")
            .arg(path);
    return {};
}

TextBound loadBound()
{
    TextBound bound;
    bound.line = kMaxLoadLine; // what the text box takes
    return bound;
}

LoadedCounts readCounts(QByteArrayView text)
{
    // The set's model, as the window's strip counts the text box.
    const SetReading set(std::string_view(text.data(), std::size_t(text.size())), {});
    return {qsizetype(set.size()), qsizetype(set.text().broken.size())};
}

} // namespace

bool sameFile(const QString &a, const QString &b)
{
    struct stat first, second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

LoadedCounts LoadOperator::countsOf(QByteArrayView loaded)
{
    return readCounts(loaded);
}

LoadOutcome loadFile(EntryState &state, SetDocument &document, const QString &path, LoadOperator &op)
{
    const TextFileRead file = readTextFile(
        path, [&](qint64 done, qint64 total) { return op.progress(0, done, total); }, loadBound());
    if (file.cancelled)
        return {};
    if (!file.error.isEmpty())
        return refused(file.error);
    if (const QString error = fill(document, path, file.bytes, op); !error.isEmpty())
        return refused(error);
    LoadOutcome outcome;
    outcome.loaded = true;

    // A set is saved where it came from only when the operator says so: the files there are the
    // ones the programmer may burn next.
    const QString folder = QFileInfo(path).absolutePath();
    if (!sameFile(folder, QStringLiteral(".")) && op.ask(workThereQuestion(folder)))
        op.workIn(folder);

    // The working folder's own texty.txt, loaded, is one the run knows from now on.
    state.loaded(sameFile(path, kTextFileName) ? stampOf(path, file.bytes) : TextStamp());

    // Once this run has questions of its own, their numbering stands.
    if (!state.recordEnds().isEmpty())
        return outcome;
    const LoadedCounts counts = op.countsOf(file.bytes);
    const int questions = loadedSetQuestions(counts.questions, counts.broken);
    if (questions < 1 || !op.ask(continueNumberingQuestion(questions)))
        return outcome;
    state.continueAfter(questions);
    outcome.renumbered = true;
    return outcome;
}

LoadOutcome offerFolderSet(EntryState &state, SetDocument &document, LoadOperator &op)
{
    if (!state.recordEnds().isEmpty())
        return {};
    // The file a Save would ask about, read as the Save reads it: what it cannot read or will not
    // follow is left for the Save to say.
    const FolderText text = readFolderText(kTextFileName);
    if (!text.exists || isKnown(state.knownText(), text.stamp))
        return {};
    // Counted before the text box holds it: from the bytes, read once as questions; what a Save
    // would lose is those, or the lines that are not empty when there are none.
    const LoadedCounts counts = readCounts(text.bytes);
    const qsizetype questions = counts.questions > 0 ? counts.questions : questionsIn(text.bytes).count;
    if (questions == 0)
        return {};
    const int setQuestions = loadedSetQuestions(counts.questions, counts.broken);
    if (!op.ask(folderSetQuestion(counts, setQuestions, questions)))
        return {};
    // The very bytes the question counted, held to what Load takes.
    if (const QString error = overlongLineError(kTextFileName, text.bytes, loadBound()); !error.isEmpty())
        return refused(error);
    if (const QString error = fill(document, kTextFileName, text.bytes, op); !error.isEmpty())
        return refused(error);
    state.loaded(text.stamp);
    LoadOutcome outcome;
    outcome.loaded = true;
    if (setQuestions > 0) {
        state.continueAfter(setQuestions);
        outcome.renumbered = true;
    }
    return outcome;
}

QString folderSetQuestion(const LoadedCounts &counts, int setQuestions, qsizetype textLines)
{
    // Slovak counts after "s": "s 1 otazkou", "s 2 otazkami", "s 20 otazkami".
    if (counts.questions == 0)
        return QStringLiteral("V tomto priecinku je texty.txt s %1. Nacitat ho?")
            .arg(counted(textLines, "riadkom", "riadkami", "riadkami"));
    const QString set = QStringLiteral("V tomto priecinku je sada s %1")
                            .arg(counted(counts.questions, "otazkou", "otazkami", "otazkami"));
    if (setQuestions < 1)
        return set + QStringLiteral(". Nacitat ju?");
    const QString full = setQuestions >= kSetSize ? QStringLiteral(", je plna") : QString();
    return set + QStringLiteral("%1. Nacitat ju a cislovat dalej od %2. otazky %3. serie?")
                     .arg(full)
                     .arg(setQuestions % kQuestionsPerSeries + 1)
                     .arg(setQuestions / kQuestionsPerSeries + 1);
}

QString workThereQuestion(const QString &folder)
{
    QString named = folder;
    if (named.size() > kNamedFolder) {
        // From a folder's start, so that no name is cut in two.
        const qsizetype cut = named.indexOf(QLatin1Char('/'), named.size() - kNamedFolder + 1);
        named = QStringLiteral("\u2026") + (cut < 0 ? named.right(kNamedFolder - 1) : named.mid(cut));
    }
    return QStringLiteral("Sada je v priecinku %1. Ukladat tam?").arg(named);
}

} // namespace zbornik
