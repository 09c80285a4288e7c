// Save and Load: the two files, and the text box they come from and go back into.

#include "Unit6.h"

#include "AcceptQuestion.h"
#include "Dialogs.h"
#include "GameView.h"
#include "HexImage.h"
#include "RecordList.h"
#include "TextBox.h"

#include <QFile>

using namespace zbornik;

namespace {
const QString kMsgSaved = QStringLiteral("Uz to je hotove.");
} // namespace

void TForm1::Save1Click()
{
    Dialogs::instance().beep();
    setEnabled(false);

    bool savable = false;
    const QByteArray before = Richedit1->content(&savable);
    if (!savable) {
        setEnabled(true);
        showMessage(
            QStringLiteral("Cannot save: the text box holds a character that windows-1250 has no byte for."));
        return;
    }
    const QList<QByteArray> lines = saveRules_.takeLines(before, PendingBlock);
    for (const QByteArray &line : lines)
        Richedit1->appendLine(line);
    const QByteArray content = SaveRules::withLines(before, lines);
    const std::string hex = compileImage(std::string_view(content.constData(), std::size_t(content.size())));
    // Each Save starts the list afresh: one image per file, never a stale one before it.
    RichEdit2->setRecords(QByteArray(hex.data(), qsizetype(hex.size())));

    const QString error = saveRules_.writeFiles(RichEdit2->records(), content);

    setEnabled(true);
    if (!error.isEmpty()) {
        // The recovery copy still holds what the files lack.
        showMessage(error);
        return;
    }
    updateRecovery();
    // Both files are whole, but the image holds only its first 32,768 characters: say so first.
    if (const QString overflow = overflowMessage(content.size()); !overflow.isEmpty())
        showMessage(overflow);
    showMessage(kMsgSaved);
    Dialogs::instance().beep();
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
    saveRules_.loaded();
}
