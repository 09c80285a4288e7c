// SPDX-License-Identifier: MIT
#include "Export.h"

#include "Dialogs.h"
#include "EntryState.h"
#include "FilePair.h"
#include "FileSystem.h"
#include "SheetExport.h"
#include "TextBox.h"
#include "Unit6.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

namespace zbornik {

ExportCommand::ExportCommand(TForm1 &form) : QObject(&form), form_(form)
{
    auto *key = new QAction(&form);
    key->setObjectName(QStringLiteral("ExportKey"));
    key->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    key->setShortcutContext(Qt::WindowShortcut);
    key->setAutoRepeat(false);
    form.addAction(key);
    connect(key, &QAction::triggered, this, &ExportCommand::run);
    qApp->installEventFilter(this);
}

bool ExportCommand::eventFilter(QObject *watched, QEvent *event)
{
    // Under X11 a field and the text box claim Ctrl+E for the end of the line before any window
    // key sees it; in this window the key is the export's.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (widget && widget->window() == &form_ && key->key() == Qt::Key_E &&
            key->modifiers() == Qt::ControlModifier)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void ExportCommand::run()
{
    const QString path = Dialogs::instance().chooseExportFile(&form_);
    if (path.isEmpty())
        return;
    const QString shownPath = QDir::toNativeSeparators(path);
    // Any name but .ods and .xlsx is written as CSV: over a set's own file it would replace a
    // set's text or image with a table, and Qt's "replace?" box does not say that.
    const QString fileName = QFileInfo(path).fileName();
    if (fileName == kTextFileName || fileName == kHexFileName) {
        form_.showMessage(
            QStringLiteral("Subor \"%1\" nie je zapisany: %2 zapisuje len Save.").arg(shownPath, fileName));
        return;
    }
    bool encodable = true;
    const QByteArray text = wholeSet(entryState(), *form_.Richedit1, &encodable);
    if (!encodable) {
        form_.showMessage(
            QStringLiteral("Subor \"%1\" nie je zapisany: text ma znak, ktory nie je vo windows-1250.")
                .arg(shownPath));
        return;
    }
    const SetExport set = exportRows(text);
    QString error;
    const QByteArray bytes = exportBytes(set.rows, formatOfName(path), &error);
    const std::string name = QFile::encodeName(path).toStdString();
    const int failed = error.isEmpty()
                           ? replaceWhole(name, name + ".zbornik-new",
                                          std::string_view(bytes.data(), std::size_t(bytes.size())), 0644)
                           : 0;
    if (!error.isEmpty() || failed != 0) {
        form_.showMessage(
            QStringLiteral("Subor \"%1\" sa neda zapisat: %2.")
                .arg(shownPath, error.isEmpty() ? QString::fromStdString(errnoText(failed)) : error));
        return;
    }
    QString message = QStringLiteral("Do \"%1\" zapisanych otazok: %2.")
                          .arg(QFileInfo(path).fileName())
                          .arg(set.rows.size());
    // A place that reads as no question cannot be a row: the operator hears of it, as nothing
    // the operator wrote may go missing unsaid.
    if (set.broken > 0)
        message += QStringLiteral("\nPoskodene miesta textu, ktore v subore nie su: %1.").arg(set.broken);
    form_.showMessage(message);
}

} // namespace zbornik
