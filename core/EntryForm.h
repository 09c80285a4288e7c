// SPDX-License-Identifier: MIT
// What the accept-question command needs of the window, so that it runs as well against a plain
// record of texts, captions and marks as against the real controls.
#pragma once

#include <array>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zbornik {

enum class Field { Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10 };
inline constexpr int kFieldCount = 10;

enum class Mark {
    CheckBox1,
    CheckBox2,
    CheckBox3,
    CheckBox4,
    RadioButton1,
    RadioButton2,
    RadioButton3,
    RadioButton4
};
inline constexpr int kMarkCount = 8;

inline constexpr std::array<const char *, kMarkCount> kMarkNames = {
    "CheckBox1",    "CheckBox2",    "CheckBox3",    "CheckBox4",
    "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};

struct FieldInfo
{
    const char *field;   // the field's name
    const char *counter; // the label that shows how many characters are left
    int capacity;        // the field's maximum length
    const char *resetText;
};

inline constexpr std::array<FieldInfo, kFieldCount> kFieldInfo = {{
    {"Edit1", "Label4", 64, ""},
    {"Edit2", "Label9", 16, "a)"},
    {"Edit3", "Label11", 16, "b)"},
    {"Edit4", "Label13", 16, "c)"},
    {"Edit5", "Label15", 16, "d)"},
    {"Edit6", "Label25", 16, ""},
    {"Edit7", "Label27", 2, ""},
    {"Edit8", "Label26", 2, ""},
    {"Edit9", "Label41", 2, ""},
    {"Edit10", "Label42", 2, ""},
}};

inline const FieldInfo &info(Field field)
{
    return kFieldInfo[static_cast<std::size_t>(field)];
}

// The counter caption for a field holding `length` characters.
inline QString counterCaption(Field field, qsizetype length)
{
    // Every accept sets all ten fields, an import that for each of its rows: the captions a field
    // can show are made once and shared.
    static const std::array<QString, 65> kCaptions = [] {
        std::array<QString, 65> captions;
        for (std::size_t i = 0; i < captions.size(); ++i)
            captions[i] = QString::number(i);
        return captions;
    }();
    const qsizetype left = info(field).capacity - length;
    return left >= 0 && left < qsizetype(kCaptions.size()) ? kCaptions[std::size_t(left)]
                                                           : QString::number(left);
}

class EntryForm
{
public:
    virtual ~EntryForm() = default;

    // Field texts are windows-1250 bytes, one per character.
    virtual QByteArray fieldText(Field field) const = 0;
    // Setting a text updates the field's counter, as typing does.
    virtual void setFieldText(Field field, const QByteArray &text) = 0;
    virtual QString counterCaption(Field field) const = 0;
    virtual bool isMarked(Mark mark) const = 0;
    virtual void clearMark(Mark mark) = 0;
    // Sets or clears one mark; setting a correct answer clears the other three.
    virtual void setMark(Mark mark, bool on) = 0;
    virtual void setPrizeCaption(const QString &caption) = 0;
    // Shows a modal message and returns when the operator has closed it.
    virtual void showMessage(const QString &text) = 0;
    // After the box of a refused accept: what is missing, in the import's words, for a window
    // to show until the entry changes.
    virtual void refused(const QString &what) { (void)what; }
    // Puts the keyboard where the operator goes on, with the cursor after what a field holds.
    virtual void focusField(Field field) = 0;
    virtual void focusMark(Mark mark) = 0;
};

// The window's entry controls as plain data, starting as the window starts.
class EntryRecord : public EntryForm
{
public:
    EntryRecord();

    QByteArray fieldText(Field field) const override;
    void setFieldText(Field field, const QByteArray &text) override;
    QString counterCaption(Field field) const override;
    bool isMarked(Mark mark) const override;
    void clearMark(Mark mark) override;
    void setPrizeCaption(const QString &caption) override;
    void showMessage(const QString &text) override;
    void refused(const QString &what) override { refusals.append(what); }
    void focusField(Field field) override;
    void focusMark(Mark mark) override;
    void setMark(Mark mark, bool on) override;

    std::array<QByteArray, kFieldCount> fields;
    std::array<QString, kFieldCount> counters;
    std::array<bool, kMarkCount> marks{};
    QString prizeCaption;
    QStringList messages;
    QStringList refusals; // what each refused accept missed
    QString focused;      // the name of the control that last got the keyboard, "Edit1" or "CheckBox1"
};

} // namespace zbornik
