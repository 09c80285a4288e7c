// SPDX-License-Identifier: MIT
#include "Dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zbornik {

namespace {

Dialogs *g_override = nullptr;

// Sizes the box before centring it, because the frame geometry of an unsized box would put it off
// centre. It centres on the parent's screen, or on the primary screen when there is no parent.
// With no screen at all, the box stays where Qt places it. Returns the code of the button that
// exec() ends with.
int runCentred(QMessageBox &box, QWidget *parent)
{
    // A file name may look like markup; the box would otherwise guess rich text and show it as such.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.adjustSize();
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
    return box.exec();
}

// Steps of a progress box, each of the work's steps as many.
constexpr int kProgressSteps = 1000;

// Maps a piece of work of several steps onto one bar. Each step gets kProgressSteps units, so 3
// steps make a range of 0 to 3000.
class ProgressBox : public Dialogs::Progress
{
public:
    ProgressBox(QWidget *parent, const QString &text, int steps)
        : box_(text, QStringLiteral("Zrusit"), 0, steps * kProgressSteps, parent)
    {
        box_.setWindowModality(Qt::WindowModal);
        // Auto-close and auto-reset are off, so reaching the maximum at the end of a step neither
        // hides the box nor clears its cancel state. The box closes only when this object is
        // destroyed.
        box_.setMinimumDuration(500);
        box_.setAutoClose(false);
        box_.setAutoReset(false);
        box_.setValue(0);
    }

    bool show(int step, qint64 done, qint64 total) override
    {
        // Example: step 1 with 250 of 1000 done gives 1000 + 250000 / 1000 = 1250. The product is
        // formed in qint64 before the division. A total of 0 counts the step as complete.
        const int value =
            step * kProgressSteps + int(total > 0 ? done * kProgressSteps / total : kProgressSteps);
        // Only a changed value reaches the box.
        if (value != box_.value())
            box_.setValue(value);
        // Until the box shows, and blocks the window, the window takes no input.
        QApplication::processEvents(box_.isVisible() ? QEventLoop::AllEvents
                                                     : QEventLoop::ExcludeUserInputEvents);
        // Once cancelled, this stays false for the rest of the work, since the box is never reset.
        return !box_.wasCanceled();
    }

private:
    QProgressDialog box_;
};

} // namespace

// The box has no icon and takes the application's display name as its title.
void Dialogs::showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    parent);
    runCentred(box, parent);
}

bool Dialogs::ask(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Enter answers Yes and Escape answers No; offer() differs only in making No the default.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return runCentred(box, parent) == QMessageBox::Yes;
}

bool Dialogs::offer(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return runCentred(box, parent) == QMessageBox::Yes;
}

Dialogs::Answer Dialogs::askYesNoCancel(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    // Any code other than Yes or No, including closing the window, counts as Cancel.
    switch (runCentred(box, parent)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

// On cancel, `paths` is left as it was and false is returned.
bool Dialogs::chooseEarlierSets(QWidget *parent, const QStringList &chosen, QStringList &paths)
{
    QFileDialog dialog(parent, QStringLiteral("Stare sady"),
                       chosen.isEmpty() ? QDir::currentPath()
                                        : QFileInfo(chosen.constFirst()).absolutePath());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("TXT subory (*.txt)"));
    // As in chooseTextFile, both cases of the suffix match.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    paths = dialog.selectedFiles();
    return true;
}

QString Dialogs::chooseTextFile(QWidget *parent)
{
    QFileDialog dialog(parent, QString(), QDir::currentPath());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("TXT subory (*.txt)"));
    // Operators' files come from Windows as TEXTY.TXT as often as texty.txt: match either.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // An accepted dialog with no selection also gives the empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList Dialogs::chooseSheetFiles(QWidget *parent)
{
    QFileDialog dialog(parent, QString(), QDir::currentPath());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("Tabulky (*.csv *.ods *.xlsx)"));
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString Dialogs::chooseExportFile(QWidget *parent)
{
    // The suffixes are in the same order as the filters, so a filter's index picks its suffix.
    static const struct
    {
        const char *filter;
        const char *suffix;
    } kFormats[] = {{"CSV (*.csv)", "csv"}, {"ODS (*.ods)", "ods"}, {"XLSX (*.xlsx)", "xlsx"}};
    QFileDialog dialog(parent, QString(), QDir::currentPath());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const auto &format : kFormats)
        filters << QLatin1String(format.filter);
    dialog.setNameFilters(filters);
    // The first filter is shown at the start, so csv is the first suffix.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // When the operator switches filters, the default suffix follows. Example: "ODS (*.ods)" is
    // index 1, which gives ods. An unknown filter (index -1) is clamped to 0, which gives csv.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters](const QString &filter) {
                         dialog.setDefaultSuffix(
                             QLatin1String(kFormats[std::max(qsizetype(0), filters.indexOf(filter))].suffix));
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void Dialogs::showLines(QWidget *parent, const QString &title, const QStringList &lines)
{
    // The dialog lives on the stack; the text, the buttons and the layout are its children and go
    // with it.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("LinesWindow"));
    dialog.setWindowTitle(title);
    auto *text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("Lines"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setPlainText(lines.join(QLatin1Char('\n')));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QPushButton *copy = buttons->addButton(QStringLiteral("Kopirovat"), QDialogButtonBox::ActionRole);
    // Copy puts the whole of `lines` on the clipboard, whatever is selected. Capturing `lines` by
    // reference holds because exec() returns before this function does.
    QObject::connect(copy, &QPushButton::clicked, &dialog,
                     [&lines] { QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n'))); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(560, 320);
    dialog.exec();
}

void Dialogs::previewPrint(QWidget *parent, const PagePainter &paint)
{
    // The page is A4 portrait. The preview emits paintRequested each time it needs the pages,
    // printing included, and `paint` is called each time. The reference capture stays valid for
    // the duration of exec().
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ListingPreview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *device) { paint(device); });
    dialog.exec();
}

void Dialogs::beep()
{
    QApplication::beep();
}

// The progress dialog is a member of ProgressBox, so releasing the returned pointer closes the
// box.
std::unique_ptr<Dialogs::Progress> Dialogs::progress(QWidget *parent, const QString &text, int steps)
{
    return std::make_unique<ProgressBox>(parent, text, steps);
}

Dialogs &Dialogs::instance()
{
    // The real instance is built on first use. While an override is set it is returned instead,
    // and the real one is kept for when the override is cleared.
    static Dialogs real;
    return g_override ? *g_override : real;
}

void Dialogs::setInstance(Dialogs *dialogs)
{
    g_override = dialogs;
}

} // namespace zbornik
