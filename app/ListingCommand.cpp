// SPDX-License-Identifier: MIT
// Ctrl+P in the window: the listing of what the next Save writes, in Qt's print preview.

#include "Listing.h"

#include "Dialogs.h"
#include "EntryState.h"
#include "FilePair.h"
#include "SaveRules.h"
#include "TextBox.h"
#include "Unit6.h"

#include <QAction>
#include <QDir>

namespace zbornik {

ListingCommand::ListingCommand(TForm1 &form) : QObject(&form), form_(form)
{
    auto *key = new QAction(&form);
    key->setObjectName(QStringLiteral("ListingKey"));
    key->setShortcut(QKeySequence::Print);
    key->setShortcutContext(Qt::WindowShortcut);
    key->setAutoRepeat(false);
    form.addAction(key);
    connect(key, &QAction::triggered, this, &ListingCommand::run);
}

void ListingCommand::run()
{
    bool savable = false;
    const QByteArray before = form_.Richedit1->content(&savable);
    if (!savable) {
        form_.showMessage(
            QStringLiteral("Zoznam sa neda urobit: text obsahuje znak, ktory windows-1250 nema."));
        return;
    }
    // What the next Save writes: the text box and the lines that Save adds to it.
    const QByteArray text = SaveRules::withLines(before, entryState().linesToAdd(before));
    QString name = QDir::toNativeSeparators(QDir::current().absoluteFilePath(kTextFileName));
    if (entryState().unsavedCount() > 0)
        name += QStringLiteral(" po dalsom Save");
    const QDateTime now = QDateTime::currentDateTime();
    Dialogs::instance().previewPrint(&form_, [this, text, name, now](QPagedPaintDevice *device) {
        paintListing(*device, text, name, now, {}, &form_.earlierQuestions());
    });
}

} // namespace zbornik
