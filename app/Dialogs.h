// SPDX-License-Identifier: MIT
// Every modal box the program shows goes through here, so that tests can answer instead of an
// operator and nothing ever blocks them.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QWidget;

namespace zbornik {

// Draws the pages on the device it is given: the preview's printer, or a PDF in the tests.
using PagePainter = std::function<void(QPagedPaintDevice *)>;

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A modal box with the text and one OK button, centred on the screen.
    virtual void showMessage(QWidget *parent, const QString &text);

    // A modal box with the text and the buttons Yes and No, centred on the screen; Yes is the
    // default. True for Yes; closing the box counts as No.
    virtual bool ask(QWidget *parent, const QString &text);

    // A modal box with the text and the buttons Yes and No, centred on the screen, that offers a
    // step: No is the default, so Enter leaves everything as it is. True for Yes; closing the
    // box counts as No.
    virtual bool offer(QWidget *parent, const QString &text);

    // A modal box with the text and the buttons Yes, No and Cancel, centred on the screen; Yes
    // is the default. Closing the box counts as Cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer askYesNoCancel(QWidget *parent, const QString &text);

    // The open-file dialog for a question text: an existing file's path, or empty when cancelled.
    virtual QString chooseTextFile(QWidget *parent);

    // The open-file dialog for spreadsheets (CSV, ODS, XLSX): the chosen existing files' paths,
    // in the order the dialog gives them, or none when cancelled.
    virtual QStringList chooseSheetFiles(QWidget *parent);

    // The save-file dialog for an export: the path with the chosen format's suffix (.csv, .ods,
    // .xlsx), or empty when cancelled. The dialog asks before an existing file is replaced.
    virtual QString chooseExportFile(QWidget *parent);

    // The open-file dialog for earlier sets (texty.txt files of past evenings), any number of
    // them, opened where the first of `chosen` is: the files' paths, or false when cancelled.
    virtual bool chooseEarlierSets(QWidget *parent, const QStringList &chosen, QStringList &paths);

    // A modal window listing `lines` under `title`, to read, select and copy; returns when closed.
    virtual void showLines(QWidget *parent, const QString &title, const QStringList &lines);

    // Qt's print preview, whose pages `paint` draws on the printer it is given; returns when the
    // operator has printed or closed it.
    virtual void previewPrint(QWidget *parent, const PagePainter &paint);

    // The system's default beep.
    virtual void beep();

    // A box that follows work the window waits for (a Load, an import) in `steps` steps, one
    // after the other. It shows itself, window-modal, only once the work has taken more than half
    // a second, so the window never looks hung; its button "Zrusit" stops the work. Until it
    // shows, the window takes no input. It closes when destroyed.
    class Progress
    {
    public:
        virtual ~Progress() = default;
        // `done` of `total` of step `step` (from 0); false once the operator has stopped the work.
        virtual bool show(int step, qint64 done, qint64 total) = 0;
    };
    virtual std::unique_ptr<Progress> progress(QWidget *parent, const QString &text, int steps);

    static Dialogs &instance();
    // Replaces the dialogs until called again; nullptr restores the real ones.
    static void setInstance(Dialogs *dialogs);
};

} // namespace zbornik
