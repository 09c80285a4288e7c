// SPDX-License-Identifier: MIT
// The main window: its controls, where they stand, and which handler each event runs.

#include "Unit6.h"

#include "AcceptQuestion.h"

#include "Cp1250.h"
#include "Dialogs.h"
#include "FitScreen.h"
#include "Import.h"
#include "KeyboardBack.h"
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
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <array>
#include <map>
#include <new>
#include <optional>
#include <string_view>

using namespace zbornik;

namespace {

constexpr QPoint kWindowPosition(150, 11);
constexpr QSize kWindowOuterSize(639, 556);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kMaroon(0x80, 0x00, 0x00);

enum class Role { Window, Prompt, Small, Count, Big, BigBold, Button };
constexpr std::size_t kRoleCount = 7;

// The layout was drawn for MS Sans Serif; where it is missing, a face of the same widths keeps
// every caption clear of its neighbour. The first of them the system has is found once in its list
// of faces: asked for by name, a missing face costs Qt a search of its fallbacks first.
QString layoutFamily()
{
    const QString faces[] = {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                             QStringLiteral("Arimo"), QStringLiteral("Arial"), QStringLiteral("Helvetica")};
    const QStringList installed = QFontDatabase::families();
    for (const QString &face : faces) {
        if (installed.contains(face, Qt::CaseInsensitive))
            return face;
    }
    // None by that name (an alias, a face of several foundries): Qt substitutes as it can.
    QFont::insertSubstitutions(faces[0], QStringList(std::begin(faces) + 1, std::end(faces)));
    return faces[0];
}

QFont fontFor(Role role)
{
    static const QString family = layoutFamily();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    switch (role) {
    case Role::Window: font.setPixelSize(11); break;
    case Role::Prompt:
        font.setPixelSize(16);
        font.setBold(true);
        break;
    case Role::Small: font.setPixelSize(13); break;
    case Role::Count:
        font.setPixelSize(13);
        font.setBold(true);
        break;
    case Role::Big: font.setPixelSize(16); break;
    case Role::BigBold:
        font.setPixelSize(16);
        font.setBold(true);
        break;
    case Role::Button:
        font.setPixelSize(23);
        font.setBold(true);
        break;
    }
    return font;
}

struct LabelSpec
{
    const char *name;
    int left, top, width, height; // width 0: as wide as its caption
    Role role;
    const char *caption;
    QLabel *TForm1::*member;
};

constexpr const char kRemaining[] = "Pocet zostavajucich znakov:";

const LabelSpec kLabels[] = {
    {"Label1", 8, 8, 188, 20, Role::Prompt, "Prva otazka za 500 SK", &TForm1::Label1},
    {"Label3", 272, 8, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label4", 448, 8, 0, 0, Role::Count, "64", &TForm1::Label4},
    {"Label2", 8, 72, 0, 0, Role::Prompt, "Odpoved A", nullptr},
    {"Label8", 120, 72, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label9", 296, 72, 0, 0, Role::Count, "14", &TForm1::Label9},
    {"Label5", 8, 136, 0, 0, Role::Prompt, "Odpoved B", nullptr},
    {"Label10", 120, 136, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label11", 296, 136, 0, 0, Role::Count, "14", &TForm1::Label11},
    {"Label6", 8, 192, 0, 0, Role::Prompt, "Odpoved C", nullptr},
    {"Label12", 120, 192, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label13", 296, 192, 0, 0, Role::Count, "14", &TForm1::Label13},
    {"Label7", 8, 248, 0, 0, Role::Prompt, "Odpoved D", nullptr},
    {"Label14", 120, 248, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label15", 296, 248, 0, 0, Role::Count, "14", &TForm1::Label15},
    {"Label16", 8, 304, 0, 0, Role::Prompt, "Zolik 50:50", nullptr},
    {"Label23", 120, 304, 0, 0, Role::Small, "Zaskrtni ktore odpovede zostanu", nullptr},
    {"Label19", 16, 336, 0, 0, Role::Window, "A)", nullptr},
    {"Label20", 80, 336, 0, 0, Role::Window, "B)", nullptr},
    {"Label21", 144, 336, 0, 0, Role::Window, "C)", nullptr},
    {"Label22", 208, 336, 0, 0, Role::Window, "D)", nullptr},
    {"Label17", 8, 360, 0, 0, Role::Prompt, "Zolik zavolam znamemu", nullptr},
    {"Label24", 8, 384, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label25", 184, 384, 0, 0, Role::Count, "16", &TForm1::Label25},
    {"Label18", 8, 440, 0, 0, Role::Prompt, "Zolik pomoc publika", nullptr},
    {"Label27", 192, 440, 0, 0, Role::Count, "2", &TForm1::Label27},
    {"Label26", 224, 440, 0, 0, Role::Count, "2", &TForm1::Label26},
    {"Label41", 256, 440, 0, 0, Role::Count, "2", &TForm1::Label41},
    {"Label42", 288, 440, 0, 0, Role::Count, "2", &TForm1::Label42},
    {"Label33", 8, 464, 0, 0, Role::Big, "A)", nullptr},
    {"Label34", 96, 464, 0, 0, Role::Big, "B)", nullptr},
    {"Label35", 184, 464, 0, 0, Role::Big, "C)", nullptr},
    {"Label36", 272, 464, 0, 0, Role::Big, "D)", nullptr},
    {"Label37", 72, 464, 0, 0, Role::BigBold, "%", nullptr},
    {"Label38", 160, 464, 0, 0, Role::BigBold, "%", nullptr},
    {"Label39", 248, 464, 0, 0, Role::BigBold, "%", nullptr},
    {"Label40", 336, 464, 0, 0, Role::BigBold, "%", nullptr},
    {"Label28", 352, 80, 0, 0, Role::Prompt, "Spravna odpoved je", nullptr},
    {"Label29", 352, 112, 0, 0, Role::Window, "A)", nullptr},
    {"Label30", 400, 112, 0, 0, Role::Window, "B)", nullptr},
    {"Label31", 440, 112, 0, 0, Role::Window, "C)", nullptr},
    {"Label32", 480, 112, 0, 0, Role::Window, "D)", nullptr},
};

struct EditSpec
{
    int left, top, width, height;
    QLineEdit *TForm1::*member;
};

// In the order of the fields, Edit1 to Edit10.
const EditSpec kEdits[kFieldCount] = {
    {7, 40, 561, 24, &TForm1::Edit1},   {7, 96, 210, 24, &TForm1::Edit2},
    {7, 160, 210, 24, &TForm1::Edit3},  {7, 216, 210, 24, &TForm1::Edit4},
    {7, 272, 210, 24, &TForm1::Edit5},  {7, 408, 210, 24, &TForm1::Edit6},
    {31, 464, 26, 24, &TForm1::Edit7},  {119, 464, 26, 24, &TForm1::Edit8},
    {207, 464, 26, 24, &TForm1::Edit9}, {295, 464, 26, 24, &TForm1::Edit10},
};

constexpr int kCheckBoxLeft[4] = {32, 96, 160, 224};
constexpr int kCheckBoxTop = 336;
constexpr int kRadioLeft[4] = {368, 408, 456, 496};
constexpr int kRadioTop = 112;
constexpr int kMarkSize = 17;

// Refuses, at the keystroke or the paste, every character that has no windows-1250 byte.
class Cp1250Validator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override { return isCp1250(input) ? Acceptable : Invalid; }
};

// The audience's percentages: the digits 0 to 9 and nothing else, as typed or pasted.
class DigitsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        return std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })
                   ? Acceptable
                   : Invalid;
    }
};

// A field entered by Tab, Shift+Tab or a click takes the next keys after what it holds. Qt would
// select the whole text on Tab, and the first key would then replace an answer's prefix.
class EntryEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            deselect();
            end(false);
            break;
        case Qt::MouseFocusReason:
            // The press that brings the focus places the cursor under it; the release decides.
            enteredByClick_ = true;
            break;
        default:
            // Coming back to the window finds the cursor and the selection where they were.
            break;
        }
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        enteredByClick_ = false;
        QLineEdit::focusOutEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        // The click that entered the field leaves the cursor at the end. A drag that selected keeps
        // its selection, and later clicks and double-clicks work as in any field.
        if (enteredByClick_) {
            enteredByClick_ = false;
            if (event->button() == Qt::LeftButton && !hasSelectedText())
                end(false);
        }
    }

private:
    bool enteredByClick_ = false;
};

// One mark of the correct answer. The window keeps at most one of the four set itself, not through
// Qt's auto-exclusion: that makes only the set button a Tab stop, and clearing the marks means
// switching the rule off and on, which leaves the Tab stop on an answer no longer set.
class AnswerMark : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    // A click or Space sets the mark; only another answer or the reset clears it.
    void nextCheckState() override { setChecked(true); }
};

void setTextColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// A label grows with its caption, never below the size it was laid out with.
void setCaption(QLabel *label, const QString &caption, const QSize &minimum)
{
    label->setText(caption);
    label->resize(label->sizeHint().expandedTo(minimum));
}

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
    createStatusStrip(client);
    clientComplete(client, kWindowOuterSize);
    // The recovery copy follows what the files lack: one record more after an accept, fewer after
    // a take-back, none of those a Save has put in place, the numbering it goes on with, and the
    // text box whenever it holds what texty.txt does not.
    entryHeard_ = entryState().listen([this](EntryChange change) {
        if (change == EntryChange::Accepted || change == EntryChange::TakenBack ||
            change == EntryChange::Saved || change == EntryChange::Replaced ||
            change == EntryChange::Removed || change == EntryChange::Loaded ||
            change == EntryChange::Restored || change == EntryChange::Renumbered)
            updateRecovery();
    });
    // Typing in the text box would rewrite a copy of the whole text at every key: at most one
    // copy every 2 s while it changes, and the last change is in one 2 s later.
    textBoxCopy_ = new QTimer(this);
    textBoxCopy_->setSingleShot(true);
    textBoxCopy_->setInterval(2000);
    connect(textBoxCopy_, &QTimer::timeout, this, &TForm1::updateRecovery);
    connect(Richedit1, &QPlainTextEdit::textChanged, this, [this] {
        entryState().textBoxChanged();
        if (recovery_ && !textBoxCopy_->isActive())
            textBoxCopy_->start();
    });
}

void TForm1::createControls(QWidget *client)
{
    // One font per role for all its controls, and one size for each caption of a role: Qt then
    // resolves each font and lays out "Pocet zostavajucich znakov:" and the other repeated
    // captions once, not for every label that shows them.
    std::array<QFont, kRoleCount> fonts;
    for (std::size_t role = 0; role < kRoleCount; ++role)
        fonts[role] = fontFor(Role(role));
    std::map<std::pair<Role, std::string_view>, QSize> captionSizes;
    for (const LabelSpec &entry : kLabels) {
        auto *label = new QLabel(client);
        label->setObjectName(QLatin1String(entry.name));
        label->setFont(fonts[std::size_t(entry.role)]);
        if (entry.role == Role::Prompt)
            setTextColor(label, QPalette::WindowText, kGreen);
        label->move(entry.left, entry.top);
        label->setText(QLatin1String(entry.caption));
        const auto [sized, first] = captionSizes.try_emplace({entry.role, entry.caption});
        if (first)
            sized->second = label->sizeHint();
        label->resize(sized->second.expandedTo(QSize(entry.width, entry.height)));
        if (entry.member)
            this->*entry.member = label;
    }

    for (int i = 0; i < kFieldCount; ++i) {
        const EditSpec &entry = kEdits[i];
        const FieldInfo &field = kFieldInfo[std::size_t(i)];
        auto *edit = new EntryEdit(client);
        edit->setObjectName(QLatin1String(field.field));
        edit->setFont(fonts[std::size_t(Role::Small)]);
        edit->setGeometry(entry.left, entry.top, entry.width, entry.height);
        edit->setMaxLength(field.capacity);
        // The audience's percentages are numbers; every other field takes what windows-1250 holds.
        if (i >= int(Field::Edit7)) {
            edit->setValidator(new DigitsValidator(edit));
        } else {
            edit->setValidator(new Cp1250Validator(edit));
        }
        edit->setText(QLatin1String(field.resetText));
        this->*entry.member = edit;
        fields_[std::size_t(i)] = edit;
        counters_[std::size_t(i)] = client->findChild<QLabel *>(QLatin1String(field.counter));
    }

    QCheckBox **checks[4] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4};
    QRadioButton **radios[4] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4};
    for (int i = 0; i < 4; ++i) {
        auto *check = new QCheckBox(client);
        check->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        check->setGeometry(kCheckBoxLeft[i], kCheckBoxTop, kMarkSize, kMarkSize);
        *checks[i] = fiftyFifty_[std::size_t(i)] = check;

        auto *radio = new AnswerMark(client);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        radio->setGeometry(kRadioLeft[i], kRadioTop, kMarkSize, kMarkSize);
        radio->setAutoExclusive(false);
        // The answer letters stand one pixel short of their buttons: drawing the circle at the
        // right of its box keeps it clear of them.
        radio->setLayoutDirection(Qt::RightToLeft);
        *radios[i] = correct_[std::size_t(i)] = radio;
    }

    Richedit1 = new TextBox(client);
    Richedit1->setObjectName(QStringLiteral("Richedit1"));
    Richedit1->setGeometry(344, 136, 265, 185);

    RichEdit2 = new RecordList(client);
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    RichEdit2->setGeometry(568, 88, 33, 33);
    RichEdit2->setVisible(false);

    const auto makeButton = [&](const char *name, const char *caption, int top) {
        auto *button = new QPushButton(QLatin1String(caption), client);
        button->setObjectName(QLatin1String(name));
        button->setFont(fonts[std::size_t(Role::Button)]);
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

    // Every change runs its handler, typed or set by the program.
    void (TForm1::*const handlers[kFieldCount])() = {
        &TForm1::Button2Click,  &TForm1::Button3Click,  &TForm1::Button4Click, &TForm1::Button5Click,
        &TForm1::Button6Click,  &TForm1::Button7Click,  &TForm1::Button8Click, &TForm1::Button10Click,
        &TForm1::Button11Click, &TForm1::Button12Click,
    };
    for (int i = 0; i < kFieldCount; ++i)
        connect(fields_[std::size_t(i)], &QLineEdit::textChanged, this, handlers[i]);

    // The four answers are one group: setting one clears the other three.
    for (QRadioButton *radio : correct_) {
        connect(radio, &QAbstractButton::toggled, this, [this, radio](bool on) {
            if (!on)
                return;
            for (QRadioButton *other : correct_) {
                if (other != radio)
                    other->setChecked(false);
            }
        });
    }
}

// The strip follows every change of a field or a mark here, and hears every change of the entry
// state from the state itself.
void TForm1::createStatusStrip(QWidget *client)
{
    strip_ = new StatusStrip(client, *this, saveRules_, Richedit1);
    for (QLineEdit *field : fields_)
        connect(field, &QLineEdit::textChanged, strip_, &StatusStrip::refresh);
    for (QCheckBox *mark : fiftyFifty_)
        connect(mark, &QCheckBox::toggled, strip_, &StatusStrip::refresh);
    for (QRadioButton *mark : correct_)
        connect(mark, &QRadioButton::toggled, strip_, &StatusStrip::refresh);
    // The strip's "Sada: N otazok" opens the overview, as Ctrl+L does.
    connect(strip_, &StatusStrip::setCountClicked, this, &TForm1::showSetOverview);
    connect(strip_, &StatusStrip::withoutDiacriticsAsked, this, [this] {
        for (QLineEdit *field : fields_)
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

    addWithoutDiacriticsKey(this, QList<QLineEdit *>(fields_.begin(), fields_.end()), Richedit1);
    // Ctrl+I brings questions in from a spreadsheet (Ctrl+Z right after takes them back), Ctrl+P
    // shows the listing to print.
    new ImportCommand(*this);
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
    // What was typed into the text box since its last copy goes into the copy on the way out, as
    // at a kill 2 s later; the keeper puts it on disk before the program ends.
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
    acceptQuestion(*this);
}

void TForm1::showSetOverview()
{
    if (!overview_) {
        overview_ =
            new SetOverview(this, *this, Richedit1, strip_, [this] { return saveRules_.takenUpTo(); });
        // Beside the main window, as far as the screen has room.
        const QRect room = screen()->availableGeometry();
        const int left =
            std::min(frameGeometry().right() + 8, room.right() - overview_->frameGeometry().width());
        overview_->move(std::max(room.left(), left), frameGeometry().top());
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

void TForm1::updateRecovery()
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
    run.savedOnce = saveRules_.savedOnce();
    if (entryState().textBoxDiffers()) {
        bool whole = false;
        try {
            QByteArray content = Richedit1->content(&whole);
            if (whole) {
                run.textBox = std::move(content);
                run.recordsInTextBox =
                    std::max<qsizetype>(0, saveRules_.savedUpTo() - entryState().writtenUpTo());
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

void TForm1::updateCounter(Field field)
{
    QLabel *counter = counters_[std::size_t(field)];
    setCaption(counter, zbornik::counterCaption(field, fields_[std::size_t(field)]->text().size()), {});
}

void TForm1::Button2Click()
{
    updateCounter(Field::Edit1);
}
void TForm1::Button3Click()
{
    updateCounter(Field::Edit2);
}
void TForm1::Button4Click()
{
    updateCounter(Field::Edit3);
}
void TForm1::Button5Click()
{
    updateCounter(Field::Edit4);
}
void TForm1::Button6Click()
{
    updateCounter(Field::Edit5);
}
void TForm1::Button7Click()
{
    updateCounter(Field::Edit6);
}
void TForm1::Button8Click()
{
    updateCounter(Field::Edit7);
}
void TForm1::Button10Click()
{
    updateCounter(Field::Edit8);
}
void TForm1::Button11Click()
{
    updateCounter(Field::Edit9);
}
void TForm1::Button12Click()
{
    updateCounter(Field::Edit10);
}

QByteArray TForm1::fieldText(Field field) const
{
    // The validator lets in nothing that has no byte, so this never falls back.
    return toCp1250(fields_[std::size_t(field)]->text()).value_or(QByteArray());
}

void TForm1::setFieldText(Field field, const QByteArray &text)
{
    fields_[std::size_t(field)]->setText(fromCp1250(text));
}

QString TForm1::counterCaption(Field field) const
{
    return counters_[std::size_t(field)]->text();
}

QAbstractButton *TForm1::markButton(Mark mark) const
{
    const auto i = std::size_t(mark);
    return i < 4 ? static_cast<QAbstractButton *>(fiftyFifty_[i]) : correct_[i - 4];
}

bool TForm1::isMarked(Mark mark) const
{
    return markButton(mark)->isChecked();
}

void TForm1::clearMark(Mark mark)
{
    markButton(mark)->setChecked(false);
}

void TForm1::setMark(Mark mark, bool on)
{
    markButton(mark)->setChecked(on);
}

void TForm1::focusField(Field field)
{
    QLineEdit *edit = fields_[std::size_t(field)];
    edit->deselect();
    edit->end(false);
    edit->setFocus(Qt::OtherFocusReason);
}

void TForm1::focusMark(Mark mark)
{
    markButton(mark)->setFocus(Qt::OtherFocusReason);
}

void TForm1::setPrizeCaption(const QString &caption)
{
    setCaption(Label1, caption, QSize(188, 20));
}

void TForm1::showMessage(const QString &text)
{
    // Once the box is closed the keyboard is back where the operator left it; a command that
    // sends it elsewhere (a refused question) does so after this.
    const KeyboardBack back(this);
    Dialogs::instance().showMessage(this, text);
}
