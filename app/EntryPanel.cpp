// SPDX-License-Identifier: MIT
// The entry panel: its labels, fields and marks where the layout puts them, the counters that
// follow the fields, and EntryForm on the real controls.

#include "EntryPanel.h"

#include "Cp1250.h"
#include "LayoutFonts.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace zbornik {

namespace {

const QColor kGreen(0x00, 0x80, 0x00);

struct LabelLayout
{
    const char *name;
    int left, top, width, height; // width 0: as wide as its caption
    Role role;
    const char *caption;
    QLabel *EntryPanel::*member;
};

constexpr const char kRemaining[] = "Pocet zostavajucich znakov:";

const LabelLayout kLabels[] = {
    {"Label1", 8, 8, 188, 20, Role::Prompt, "Prva otazka za 500 SK", &EntryPanel::Label1},
    {"Label3", 272, 8, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label4", 448, 8, 0, 0, Role::Count, "64", &EntryPanel::Label4},
    {"Label2", 8, 72, 0, 0, Role::Prompt, "Odpoved A", nullptr},
    {"Label8", 120, 72, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label9", 296, 72, 0, 0, Role::Count, "14", &EntryPanel::Label9},
    {"Label5", 8, 136, 0, 0, Role::Prompt, "Odpoved B", nullptr},
    {"Label10", 120, 136, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label11", 296, 136, 0, 0, Role::Count, "14", &EntryPanel::Label11},
    {"Label6", 8, 192, 0, 0, Role::Prompt, "Odpoved C", nullptr},
    {"Label12", 120, 192, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label13", 296, 192, 0, 0, Role::Count, "14", &EntryPanel::Label13},
    {"Label7", 8, 248, 0, 0, Role::Prompt, "Odpoved D", nullptr},
    {"Label14", 120, 248, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label15", 296, 248, 0, 0, Role::Count, "14", &EntryPanel::Label15},
    {"Label16", 8, 304, 0, 0, Role::Prompt, "Zolik 50:50", nullptr},
    {"Label23", 120, 304, 0, 0, Role::Small, "Zaskrtni ktore odpovede zostanu", nullptr},
    {"Label19", 16, 336, 0, 0, Role::Window, "A)", nullptr},
    {"Label20", 80, 336, 0, 0, Role::Window, "B)", nullptr},
    {"Label21", 144, 336, 0, 0, Role::Window, "C)", nullptr},
    {"Label22", 208, 336, 0, 0, Role::Window, "D)", nullptr},
    {"Label17", 8, 360, 0, 0, Role::Prompt, "Zolik zavolam znamemu", nullptr},
    {"Label24", 8, 384, 0, 0, Role::Small, kRemaining, nullptr},
    {"Label25", 184, 384, 0, 0, Role::Count, "16", &EntryPanel::Label25},
    {"Label18", 8, 440, 0, 0, Role::Prompt, "Zolik pomoc publika", nullptr},
    {"Label27", 192, 440, 0, 0, Role::Count, "2", &EntryPanel::Label27},
    {"Label26", 224, 440, 0, 0, Role::Count, "2", &EntryPanel::Label26},
    {"Label41", 256, 440, 0, 0, Role::Count, "2", &EntryPanel::Label41},
    {"Label42", 288, 440, 0, 0, Role::Count, "2", &EntryPanel::Label42},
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

struct EditLayout
{
    int left, top, width, height;
    QLineEdit *EntryPanel::*member;
};

// In the order of the fields, Edit1 to Edit10.
const EditLayout kEdits[kFieldCount] = {
    {7, 40, 561, 24, &EntryPanel::Edit1},   {7, 96, 210, 24, &EntryPanel::Edit2},
    {7, 160, 210, 24, &EntryPanel::Edit3},  {7, 216, 210, 24, &EntryPanel::Edit4},
    {7, 272, 210, 24, &EntryPanel::Edit5},  {7, 408, 210, 24, &EntryPanel::Edit6},
    {31, 464, 26, 24, &EntryPanel::Edit7},  {119, 464, 26, 24, &EntryPanel::Edit8},
    {207, 464, 26, 24, &EntryPanel::Edit9}, {295, 464, 26, 24, &EntryPanel::Edit10},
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

// A label grows with its caption, never below the size it was laid out with.
void setCaption(QLabel *label, const QString &caption, const QSize &minimum)
{
    label->setText(caption);
    label->resize(label->sizeHint().expandedTo(minimum));
}

} // namespace

void EntryPanel::createPanel(QWidget *client)
{
    // One font per role for all its controls, and one size for each caption of a role: Qt then
    // resolves each font and lays out "Pocet zostavajucich znakov:" and the other repeated
    // captions once, not for every label that shows them.
    std::array<QFont, kRoleCount> fonts;
    for (std::size_t role = 0; role < kRoleCount; ++role)
        fonts[role] = fontFor(Role(role));
    std::map<std::pair<Role, std::string_view>, QSize> captionSizes;
    for (const LabelLayout &entry : kLabels) {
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
        const EditLayout &entry = kEdits[i];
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
}

void EntryPanel::bindPanel()
{
    // Every change runs its handler, typed or set by the program.
    void (EntryPanel::*const handlers[kFieldCount])() = {
        &EntryPanel::Button2Click,  &EntryPanel::Button3Click,  &EntryPanel::Button4Click,
        &EntryPanel::Button5Click,  &EntryPanel::Button6Click,  &EntryPanel::Button7Click,
        &EntryPanel::Button8Click,  &EntryPanel::Button10Click, &EntryPanel::Button11Click,
        &EntryPanel::Button12Click,
    };
    for (int i = 0; i < kFieldCount; ++i) {
        QLineEdit *field = fields_[std::size_t(i)];
        QObject::connect(field, &QLineEdit::textChanged, field,
                         [this, handler = handlers[i]] { (this->*handler)(); });
    }

    // The four answers are one group: setting one clears the other three.
    for (QRadioButton *radio : correct_) {
        QObject::connect(radio, &QAbstractButton::toggled, radio, [this, radio](bool on) {
            if (!on)
                return;
            for (QRadioButton *other : correct_) {
                if (other != radio)
                    other->setChecked(false);
            }
        });
    }
}

void EntryPanel::updateCounter(Field field)
{
    QLabel *counter = counters_[std::size_t(field)];
    setCaption(counter, zbornik::counterCaption(field, fields_[std::size_t(field)]->text().size()), {});
}

void EntryPanel::Button2Click()
{
    updateCounter(Field::Edit1);
}
void EntryPanel::Button3Click()
{
    updateCounter(Field::Edit2);
}
void EntryPanel::Button4Click()
{
    updateCounter(Field::Edit3);
}
void EntryPanel::Button5Click()
{
    updateCounter(Field::Edit4);
}
void EntryPanel::Button6Click()
{
    updateCounter(Field::Edit5);
}
void EntryPanel::Button7Click()
{
    updateCounter(Field::Edit6);
}
void EntryPanel::Button8Click()
{
    updateCounter(Field::Edit7);
}
void EntryPanel::Button10Click()
{
    updateCounter(Field::Edit8);
}
void EntryPanel::Button11Click()
{
    updateCounter(Field::Edit9);
}
void EntryPanel::Button12Click()
{
    updateCounter(Field::Edit10);
}

QByteArray EntryPanel::fieldText(Field field) const
{
    // The validator lets in nothing that has no byte, so this never falls back.
    return toCp1250(fields_[std::size_t(field)]->text()).value_or(QByteArray());
}

void EntryPanel::setFieldText(Field field, const QByteArray &text)
{
    fields_[std::size_t(field)]->setText(fromCp1250(text));
}

QString EntryPanel::counterCaption(Field field) const
{
    return counters_[std::size_t(field)]->text();
}

QAbstractButton *EntryPanel::markButton(Mark mark) const
{
    const auto i = std::size_t(mark);
    return i < 4 ? static_cast<QAbstractButton *>(fiftyFifty_[i]) : correct_[i - 4];
}

bool EntryPanel::isMarked(Mark mark) const
{
    return markButton(mark)->isChecked();
}

void EntryPanel::clearMark(Mark mark)
{
    markButton(mark)->setChecked(false);
}

void EntryPanel::setMark(Mark mark, bool on)
{
    markButton(mark)->setChecked(on);
}

void EntryPanel::focusField(Field field)
{
    QLineEdit *edit = fields_[std::size_t(field)];
    edit->deselect();
    edit->end(false);
    edit->setFocus(Qt::OtherFocusReason);
}

void EntryPanel::focusMark(Mark mark)
{
    markButton(mark)->setFocus(Qt::OtherFocusReason);
}

void EntryPanel::setPrizeCaption(const QString &caption)
{
    setCaption(Label1, caption, QSize(188, 20));
}

} // namespace zbornik
