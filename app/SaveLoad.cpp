// Save and Load: the two files, and the text box they come from and go back into.

#include "Unit6.h"

#include "Dialogs.h"
#include "HexImage.h"
#include "RecordList.h"
#include "TextBox.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>

using namespace zbornik;

namespace {

const QString kHexFile = QStringLiteral("temxyzbg.hex");
const QString kTextFile = QStringLiteral("texty.txt");
const QString kMsgSaved = QStringLiteral("Uz to je hotove.");

// The message for the operator when a file cannot be written.
QString cannotWrite(const QSaveFile &file)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(file.fileName(), file.errorString());
}

// Writes the new file beside the old one; nothing replaces the old one until commit.
bool writeAside(QSaveFile &file, QByteArrayView bytes)
{
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size() &&
           file.flush();
}

// Replaces both files, or neither where it can: both are written in full beside the old ones
// before either takes its place, so a full disk or a folder in the way leaves the old pair.
// Returns the message for the operator, empty on success.
QString writeBoth(QByteArrayView hex, QByteArrayView text)
{
    QSaveFile hexFile(kHexFile);
    // The image first: when it cannot be written, the text is left alone too.
    if (!writeAside(hexFile, hex))
        return cannotWrite(hexFile);
    QSaveFile textFile(kTextFile);
    if (!writeAside(textFile, text))
        return cannotWrite(textFile);
    if (!hexFile.commit())
        return cannotWrite(hexFile);
    if (!textFile.commit())
        return cannotWrite(textFile);
    return {};
}

// Whether the content holds `line` as one of its lines.
bool holdsLine(const QByteArray &content, const QByteArray &line)
{
    const QByteArray needle = line + "\r\n";
    for (qsizetype at = content.indexOf(needle); at >= 0; at = content.indexOf(needle, at + 1)) {
        if (at == 0 || content.at(at - 1) == '\n')
            return true;
    }
    return false;
}

} // namespace

// Puts into the text box what this Save adds, and returns the content as it then stands.
QByteArray TForm1::addRunLines(const QByteArray &contentBefore)
{
    QByteArray content = contentBefore;
    const auto add = [&](const QByteArray &line) {
        Richedit1->appendLine(line);
        content += line;
        content += "\r\n";
    };

    if (runLines_.loadedSinceAdded) {
        // A Load replaced the text box: bring back what this run added and the file lacks.
        for (const QByteArray &line : std::as_const(runLines_.added)) {
            if (!line.isEmpty() && !holdsLine(contentBefore, line))
                add(line);
        }
        runLines_.loadedSinceAdded = false;
    }

    const QByteArray fresh = PendingBlock.mid(runLines_.savedUpTo);
    if (!runLines_.saved || !fresh.isEmpty()) {
        add(fresh);
        runLines_.added.append(fresh);
        runLines_.saved = true;
        runLines_.savedUpTo = PendingBlock.size();
    }
    return content;
}

void TForm1::Save1Click()
{
    QApplication::beep();
    setEnabled(false);

    bool savable = false;
    const QByteArray before = Richedit1->content(&savable);
    if (!savable) {
        setEnabled(true);
        showMessage(
            QStringLiteral("Cannot save: the text box holds a character that windows-1250 has no byte for."));
        return;
    }
    const QByteArray content = addRunLines(before);
    const std::string hex = compileImage(std::string_view(content.constData(), std::size_t(content.size())));
    // Each Save starts the list afresh: one image per file, never a stale one before it.
    RichEdit2->setRecords(QByteArray(hex.data(), qsizetype(hex.size())));

    const QString error = writeBoth(RichEdit2->records(), content);

    setEnabled(true);
    if (!error.isEmpty()) {
        showMessage(error);
        return;
    }
    showMessage(kMsgSaved);
    QApplication::beep();
}

void TForm1::N1Click()
{
    const QString path = Dialogs::instance().chooseTextFile(this);
    if (path.isEmpty())
        return;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showMessage(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
        return;
    }
    if (!Richedit1->setContent(bytes)) {
        showMessage(QStringLiteral("Cannot load file \"%1\". The text box cannot hold its text unchanged.")
                        .arg(path));
        return;
    }
    if (!runLines_.added.isEmpty())
        runLines_.loadedSinceAdded = true;
}
