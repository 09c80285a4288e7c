// SPDX-License-Identifier: MIT
// The main window: the menu, the text box, the buttons and the entry panel where they stand, the
// shortcuts, the strip's place, the recovery copy's schedule, and which handler each event runs.

#include "Unit6.h"

#include "AcceptQuestion.h"
#include "Dialogs.h"
#include "EarlierSets.h"
#include "FitScreen.h"
#include "Export.h"
#include "Import.h"
#include "KeyboardBack.h"
#include "LayoutFonts.h"
#include "Listing.h"
#include "RecordList.h"
#include "SetOverview.h"
#include "StatusStrip.h"
#include "TextBox.h"
#include "WithoutDiacritics.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <new>

using namespace zbornik;

namespace {

constexpr QPoint kWindowPosition(150, 11);
constexpr QSize kWindowOuterSize(639, 556);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kMaroon(0x80, 0x00, 0x00);

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zbornik"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kSilver);
    setPalette(palette);
    setFont(fontFor(Role::Window));
    move(kWindowPosition);
    resize(kWindowOuterSize);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    // A screen smaller than the window scrolls the controls rather than cutting them off.
    setCentralWidget(scrollingClient(client));
    createControls(client);
    createMenu();
    bindEvents();
    setFocusOrder();
    createShortcuts();
    FormCreate();
    // The earlier sets this folder was checked against before.
    earlier_ =
        std::make_unique<zbornik::UsedQuestions>(zbornik::readEarlierSets(zbornik::earlierSets(), nullptr));
    createStatusStrip(client);
    strip_->setEarlierQuestions(earlier_.get());
    clientComplete(client, kWindowOuterSize);
    // The recovery copy follows what the files lack: one record more after an accept, fewer after
    // a take-back, the records in their new order after a move, none of those a Save has put in
    // place, the numbering it goes on with, and the text box whenever it holds what texty.txt
    // does not.
    entryHeard_ = entryState().listen([this](EntryChange change) {
        if (change == EntryChange::Accepted || change == EntryChange::TakenBack ||
            change == EntryChange::Saved || change == EntryChange::Replaced ||
            change == EntryChange::Removed || change == EntryChange::Moved || change == EntryChange::Loaded ||
            change == EntryChange::Restored || change == EntryChange::Renumbered)
            updateRecovery(change == EntryChange::Accepted && accepting_);
    });
    // Typing in the text box would rewrite a copy of the whole text at every key: at most one
    // copy every 1.5 s while it changes, so that every change is on disk 2 s later at the latest,
    // the write and a busy machine included. A question begun in the entry fields goes into the
    // copy the same way.
    textBoxCopy_ = new QTimer(this);
    textBoxCopy_->setObjectName(QStringLiteral("RecoveryCopyTimer"));
    textBoxCopy_->setSingleShot(true);
    textBoxCopy_->setInterval(1500);
    connect(textBoxCopy_, &QTimer::timeout, this, [this] { updateRecovery(); });
    const auto copySoon = [this] {
        if (recovery_ && !textBoxCopy_->isActive())
            textBoxCopy_->start();
    };
    connect(Richedit1, &QPlainTextEdit::textChanged, this, [this, copySoon] {
        entryState().textBoxChanged();
        textBoxBytes_.reset();
        copySoon();
    });
    for (QLineEdit *field : fields())
        connect(field, &QLineEdit::textChanged, this, copySoon);
    for (QCheckBox *mark : fiftyFiftyMarks())
        connect(mark, &QCheckBox::toggled, this, copySoon);
    for (QRadioButton *mark : correctMarks())
        connect(mark, &QRadioButton::toggled, this, copySoon);
}

void TForm1::createControls(QWidget *client)
{
    createPanel(client);

    Richedit1 = new TextBox(client);
    Richedit1->setObjectName(QStringLiteral("Richedit1"));
    Richedit1->setGeometry(344, 136, 265, 185);

    RichEdit2 = new RecordList(client);
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    RichEdit2->setGeometry(568, 88, 33, 33);
    RichEdit2->setVisible(false);

    const QFont buttonFont = fontFor(Role::Button);
    const auto makeButton = [&](const char *name, const char *caption, int top) {
        auto *button = new QPushButton(QLatin1String(caption), client);
        button->setObjectName(QLatin1String(name));
        button->setFont(buttonFont);
        setTextColor(button, QPalette::ButtonText, kMaroon);
        button->setGeometry(408, top, 177, 33);
        button->setAutoDefault(false);
        return button;
    };
    Button1 = makeButton("Button1", "Dalsia otazka", 360);
    Button9 = makeButton("Button9", "Save", 432);
}

void TForm1::createMenu()
{
    QMenuBar *menu = menuBar();
    menu->setObjectName(QStringLiteral("MainMenu1"));
    // Three commands straight on the bar, no submenus: each acts as soon as it is chosen.
    Save1 = menu->addAction(QStringLiteral("Save"));
    Save1->setObjectName(QStringLiteral("Save1"));
    N1 = menu->addAction(QStringLiteral("Load"));
    N1->setObjectName(QStringLiteral("N1"));
    Exit1 = menu->addAction(QStringLiteral("Exit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
}

void TForm1::bindEvents()
{
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button9, &QPushButton::clicked, this, &TForm1::Save1Click);
    connect(Save1, &QAction::triggered, this, &TForm1::Save1Click);
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);

    bindPanel();
}

// The strip follows every change of a field or a mark here, and hears every change of the entry
// state from the state itself.
void TForm1::createStatusStrip(QWidget *client)
{
    strip_ = new StatusStrip(client, *this, Richedit1);
    for (QLineEdit *field : fields())
        connect(field, &QLineEdit::textChanged, strip_, &StatusStrip::refresh);
    for (QCheckBox *mark : fiftyFiftyMarks())
        connect(mark, &QCheckBox::toggled, strip_, &StatusStrip::refresh);
    for (QRadioButton *mark : correctMarks())
        connect(mark, &QRadioButton::toggled, strip_, &StatusStrip::refresh);
    // The strip's "Sada: N otazok" opens the overview, as Ctrl+L does.
    connect(strip_, &StatusStrip::setCountClicked, this, &TForm1::showSetOverview);
    connect(strip_, &StatusStrip::withoutDiacriticsAsked, this, [this] {
        for (QLineEdit *field : fields())
            replaceInField(field);
    });
}

void TForm1::setFocusOrder()
{
    const QList<QWidget *> order = {
        Edit1,        Edit2,        Richedit1,    Button1,   Edit3,     Edit4,     Edit5,
        Edit6,        Edit7,        CheckBox1,    CheckBox2, CheckBox3, CheckBox4, RadioButton1,
        RadioButton2, RadioButton3, RadioButton4, Edit8,     Edit9,     Edit10,    Button9};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    Edit1->setFocus();
}

void TForm1::createShortcuts()
{
    // On the commands themselves, so that a key does exactly what the menu item does. The menu bar
    // shows its items' texts alone, so it reads as before.
    Save1->setShortcut(QKeySequence::Save);
    N1->setShortcut(QKeySequence::Open);
    // Some platforms leave the quit key to the window manager; there it is Ctrl+Q as elsewhere.
    QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quit.isEmpty())
        quit = {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    Exit1->setShortcuts(quit);
    // Holding the key down saves once, not once per repeat.
    Save1->setAutoRepeat(false);

    // A button takes one key only; the window's action takes both Enter keys and clicks it.
    auto *next = new QAction(this);
    next->setObjectName(QStringLiteral("NextQuestionKey"));
    next->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    next->setShortcutContext(Qt::WindowShortcut);
    next->setAutoRepeat(false);
    addAction(next);
    connect(next, &QAction::triggered, Button1, &QAbstractButton::click);

    auto *earlier = new QAction(this);
    earlier->setObjectName(QStringLiteral("EarlierSetsKey"));
    earlier->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    earlier->setShortcutContext(Qt::WindowShortcut);
    addAction(earlier);
    connect(earlier, &QAction::triggered, this, &TForm1::chooseEarlierSets);

    auto *overview = new QAction(this);
    overview->setObjectName(QStringLiteral("SetOverviewKey"));
    overview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    overview->setShortcutContext(Qt::WindowShortcut);
    addAction(overview);
    connect(overview, &QAction::triggered, this, &TForm1::showSetOverview);
    // Esc gives up a correction of a question of the set and brings back what was being typed.
    auto *cancel = new QAction(this);
    cancel->setObjectName(QStringLiteral("CancelCorrectionKey"));
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    cancel->setShortcutContext(Qt::WindowShortcut);
    addAction(cancel);
    connect(cancel, &QAction::triggered, this, [this] {
        if (overview_)
            overview_->cancelCorrection();
    });

    addWithoutDiacriticsKey(this, QList<QLineEdit *>(fields().begin(), fields().end()), Richedit1);
    // Ctrl+I brings questions in from a spreadsheet (Ctrl+Z right after takes them back), Ctrl+E
    // writes the set out as one, Ctrl+P shows the listing to print.
    new ImportCommand(*this);
    new ExportCommand(*this);
    new ListingCommand(*this);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    // The outer size includes the frame, which the window manager only adds once the window is
    // mapped: correct the inner size then, to what the screen has room for.
    QTimer::singleShot(0, this, [this] { placeOnScreen(this, QRect(kWindowPosition, kWindowOuterSize)); });
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // What was typed into the text box or the entry fields since their last copy goes into the
    // copy on the way out, as at a kill 2 s later; the keeper puts it on disk before the program
    // ends.
    if (textBoxCopy_->isActive()) {
        textBoxCopy_->stop();
        updateRecovery();
    }
    QMainWindow::closeEvent(event);
}

void TForm1::FormCreate()
{
    entryState().reset();
}

void TForm1::Button1Click()
{
    // During a correction the same checks put the record back in its place instead.
    if (overview_ && overview_->correcting()) {
        overview_->commitCorrection();
        return;
    }
    accepting_ = true;
    acceptQuestion(*this);
    accepting_ = false;
}

void TForm1::showSetOverview()
{
    if (!overview_) {
        overview_ = new SetOverview(this, *this, Richedit1, strip_);
        overview_->setEarlierQuestions(earlier_.get());
        // Beside the main window and within the screen, narrower where the screen is (1366x768).
        const QSize frame = overview_->frameGeometry().size() - overview_->size();
        const QRect beside =
            besideFrame(frameGeometry(), overview_->frameGeometry().size(), screen()->availableGeometry());
        overview_->resize(beside.size() - frame);
        overview_->move(beside.topLeft());
    }
    overview_->showOverview();
}

void TForm1::keepRecovery(std::unique_ptr<RecoveryKeeper> keeper)
{
    recovery_ = std::move(keeper);
    if (!recovery_)
        return;
    // The copy is written on the keeper's thread: a copy that fails is told the moment it does,
    // not at the next accept, which may never come before a kill.
    recovery_->listen([this](const QString &problem) {
        QMetaObject::invokeMethod(
            this,
            [this, problem] {
                strip_->setBackupProblem(problem);
                if (!problem.isEmpty())
                    showMessage(problem);
            },
            Qt::QueuedConnection);
    });
}

std::optional<EntryStash> TForm1::entryBegun() const
{
    // What is being corrected is a question of the set already; the operator's own question is
    // the one kept aside meanwhile.
    const EntryStash *aside = overview_ ? overview_->typingAside() : nullptr;
    EntryStash entry = aside ? *aside : EntryStash::take(*this);
    if (entry.untouched())
        return std::nullopt;
    return entry;
}

void TForm1::updateRecovery(bool entryTaken)
{
    if (!recovery_)
        return;
    // An import reaches the copy whole, once, when it ends: the text box's copy waits for then.
    if (entryState().batching()) {
        textBoxCopy_->start();
        return;
    }
    // Written before the operator types on, so that a kill from now on costs nothing accepted.
    UnsavedWork run;
    run.knownText = entryState().knownText().sha256;
    run.savedOnce = entryState().savedOnce();
    // The fields of an accepted question are reset right after it: kept, they would bring it back twice.
    if (!entryTaken)
        run.entry = entryBegun();
    if (entryState().textBoxDiffers()) {
        try {
            // A text box unchanged since the last copy is not read again: a key in a field
            // brings a copy too.
            if (!textBoxBytes_) {
                bool whole = false;
                QByteArray content = Richedit1->content(&whole);
                if (whole)
                    textBoxBytes_ = std::move(content);
            }
            if (textBoxBytes_) {
                run.textBox = textBoxBytes_;
                run.recordsInTextBox =
                    std::max<qsizetype>(0, entryState().inTextBoxUpTo() - entryState().writtenUpTo());
            }
        } catch (const std::bad_alloc &) {
            // The records are kept still; the text box's own copy waits for the next change.
        }
    }
    const QString error = recovery_->update(entryState().unsavedRecords(), QuestionNumber, SeriesNumber, run);
    if (!error.isEmpty())
        showMessage(error);
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::refused(const QString &what)
{
    strip_->setRefusal(what);
}

void TForm1::showMessage(const QString &text)
{
    // Once the box is closed the keyboard is back where the operator left it; a command that
    // sends it elsewhere (a refused question) does so after this.
    const KeyboardBack back(this);
    Dialogs::instance().showMessage(this, text);
}
