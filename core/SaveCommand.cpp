// SPDX-License-Identifier: MIT
#include "SaveCommand.h"

#include "AppData.h"
#include "FilePair.h"
#include "KnownText.h"
#include "StripTexts.h"

#include <QDateTime>
#include <QDir>

namespace zbornik {

namespace {

// This is appended to a refusal when a step failed before any file was written.
const QString kNothingSaved = QStringLiteral("\nNic nie je ulozene.");

// It leaves go false, so the window shows `message` and stops.
SaveStart refused(const QString &message)
{
    SaveStart start;
    start.message = message;
    return start;
}

SaveStart goes(const QString &keptAside = {})
{
    SaveStart start;
    start.go = true;
    start.keptAside = keptAside;
    return start;
}

// No: the Save replaces the folder's files, which are kept aside first.
SaveStart keepFilesAside(const FolderText &text)
{
    // Without a folder for kept copies, nothing can be kept aside, so the Save is refused.
    const QString data = appDataFolder();
    if (data.isEmpty())
        return refused(
            QStringLiteral("texty.txt sa neda odlozit: chyba priecinok pre zalohy. Nic nie je ulozene."));
    // Both kept files share a name prefix made from the working folder's key and the same time.
    const QString key = folderKey(QDir::currentPath()) + QLatin1Char('.');
    const QDateTime now = QDateTime::currentDateTime();
    QString error;
    const QString textAside = keepAside(data, key + kTextFileName, text.bytes, now, &error);
    QString hexAside;
    if (!textAside.isEmpty()) {
        const FolderText hex = readFolderText(kHexFileName);
        // The hex file is read only once texty.txt is aside. Its read error replaces the previous
        // one, so an unreadable hex file still refuses the Save.
        error = hex.error;
        if (hex.exists)
            hexAside = keepAside(data, key + kHexFileName, hex.bytes, now, &error);
    }
    if (!error.isEmpty())
        return refused(error + kNothingSaved);
    // The message names both files only when the hex file existed and was kept aside.
    return goes(
        hexAside.isEmpty()
            ? QStringLiteral("Povodny texty.txt je odlozeny ako \"%1\".").arg(textAside)
            : QStringLiteral("Povodne subory su odlozene ako \"%1\" a \"%2\".").arg(textAside, hexAside));
}

// Yes puts the folder's texty.txt in the text box: what the box held (a hand edit, a
// correction, another file loaded) must not go with it.
SaveStart keepTextBoxAside(const FolderText &text, const SetDocument &document)
{
    bool ok = false;
    // ok turns false when the box holds a character with no windows-1250 byte.
    const QByteArray box = document.content(&ok);
    // An empty box, or one already equal to the file, loses nothing when replaced.
    if (box.isEmpty() || box == text.bytes)
        return goes();
    const QString data = appDataFolder();
    QString error = data.isEmpty()
                        ? QStringLiteral("Text z okna sa neda odlozit: chyba priecinok pre zalohy.")
                        : QString();
    QString aside;
    // The checks run in order: first the missing folder, then the encoding.
    if (error.isEmpty() && !ok)
        error = QStringLiteral("Text z okna sa neda odlozit: ma znak, ktory windows-1250 nema.");
    if (error.isEmpty())
        aside = keepAside(data, folderKey(QDir::currentPath()) + QStringLiteral(".okno.txt"), box,
                          QDateTime::currentDateTime(), &error);
    // An empty path means an earlier check failed or keepAside set `error`.
    if (aside.isEmpty())
        return refused(error + kNothingSaved);
    return goes(QStringLiteral("Text, ktory bol v okne, je odlozeny ako \"%1\".").arg(aside));
}

} // namespace

// For example, 1 question gives "ma 1 otazku, ktora v okne nie je. Pridat nove otazky za nu?", and
// 5 non-question lines give "5 riadkov, ktore v okne nie su" and "za ne".
QString unknownTextQuestion(const TextHolds &holds)
{
    const qsizetype n = holds.count;
    const bool one = n == 1;
    const QString what = holds.questions ? counted(n, "otazku", "otazky", "otazok")
                                         : counted(n, "riadok", "riadky", "riadkov");
    const QString which = !one              ? QStringLiteral("ktore v okne nie su")
                          : holds.questions ? QStringLiteral("ktora v okne nie je")
                                            : QStringLiteral("ktory v okne nie je");
    const QString after = !one              ? QStringLiteral("za ne")
                          : holds.questions ? QStringLiteral("za nu")
                                            : QStringLiteral("za neho");
    return QStringLiteral("texty.txt v tomto priecinku ma ") + what + QStringLiteral(", ") + which +
           QStringLiteral(". Pridat nove otazky ") + after + QLatin1Char('?');
}

SaveStart startSave(EntryState &state, SetDocument &document, const SaveQuestion &ask)
{
    // A file that exists but cannot be read could not be replaced safely, so the Save stops before
    // asking anything.
    const FolderText text = readFolderText(kTextFileName);
    if (!text.error.isEmpty()) {
        return refused(text.error + QStringLiteral("\nNic nie je ulozene: texty.txt sa neda precitat, a tak "
                                                   "ani nahradit."));
    }
    // A file the run loaded or wrote holds only what the text box holds or dropped on purpose.
    if (!text.exists || isKnown(state.knownText(), text.stamp))
        return goes();
    // A file with nothing counted in it is replaced without a question.
    const TextHolds holds = questionsIn(text.bytes);
    if (holds.count == 0)
        return goes();
    const QString question = unknownTextQuestion(holds);
    switch (ask(question)) {
    case SaveAnswer::Yes: {
        SaveStart start = keepTextBoxAside(text, document);
        if (!start.go)
            return start;
        // When loading fails, the box's old text has already been kept aside, but the box keeps it
        // too.
        if (!document.setContent(text.bytes)) {
            return refused(QStringLiteral("Cannot load file \"%1\". The text box cannot hold its text "
                                          "unchanged; it keeps what it had.")
                               .arg(kTextFileName));
        }
        // Recording the file's stamp makes the next Save treat this texty.txt as known and not ask
        // again.
        state.loaded(text.stamp);
        return start;
    }
    case SaveAnswer::No: return keepFilesAside(text);
    case SaveAnswer::Cancel: break;
    }
    // Cancel returns go false with an empty message, so no box is shown.
    return {};
}

SaveLines takeSaveLines(EntryState &state, const SetDocument &document)
{
    SaveLines next;
    bool savable = false;
    next.before = document.content(&savable);
    if (!savable) {
        next.error =
            QStringLiteral("Cannot save: the text box holds a character that windows-1250 has no byte for.");
        // The content is cleared so that nothing built from unsavable text reaches the window.
        next.before.clear();
        return next;
    }
    // Lines are taken from the state only once the content is known to be savable, so a refused
    // Save takes nothing.
    next.lines = state.takeLines(next.before);
    return next;
}

} // namespace zbornik
