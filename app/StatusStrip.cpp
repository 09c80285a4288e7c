// SPDX-License-Identifier: MIT
#include "StatusStrip.h"

#include "AcceptQuestion.h"
#include "AppData.h"
#include "CodeTable.h"
#include "HexImage.h"
#include "PlainLetters.h"
#include "SaveRules.h"
#include "TextBox.h"
#include "TextTally.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

namespace zbornik {

namespace {

const QColor kWarning(0xB0, 0x00, 0x00);
constexpr int kLine = 14;
// The tail of the window, under the audience row; a window manager's frame may leave only its
// first line in view, so everything also stands in the lines above.
constexpr int kBandTop = 494;
// How long the text box must rest before the strip reads all of it again (only while what Save
// adds hangs on the content).
constexpr int kSettleMs = 300;

QLabel *makeLine(QWidget *client, const char *name, int left, int top, int width, int height = kLine)
{
    auto *label = new QLabel(client);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void setWarningColour(QLabel *label, bool warning)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, warning ? kWarning : QColor(Qt::black));
    label->setPalette(palette);
}

} // namespace

StatusStrip::StatusStrip(QWidget *client, const EntryForm &form, const SaveRules &rules, TextBox *textBox)
    : QObject(client), form_(form), rules_(rules), textBox_(textBox),
      tally_(new TextTally(textBox->document(), this))
{
    // Below the text box and above "Dalsia otazka"; below "Save"; and the band at the bottom.
    status_ = makeLine(client, "StripStatus", 344, 322, 287);
    fill_ = makeLine(client, "StripFill", 344, 338, 287);
    folder_ = makeLine(client, "StripFolder", 364, 468, 267);
    warning_ = makeLine(client, "StripWarning", 364, 482, 267);
    details_ = makeLine(client, "StripDetails", 8, kBandTop, 623, 4 * kLine);
    setWarningColour(warning_, true);
    setWarningColour(details_, true);
    showWhereKeysGo(client);
    // Between "Dalsia otazka" and "Save", near the first warning: shown while a field holds an
    // accented letter.
    withoutDiacritics_ = makeLine(client, "StripWithoutDiacritics", 408, 405, 177);
    withoutDiacritics_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    withoutDiacritics_->setTextFormat(Qt::RichText);
    withoutDiacritics_->setText(QStringLiteral("<a href=\"bez-diakritiky\">bez diakritiky</a>"));
    withoutDiacritics_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    withoutDiacritics_->setToolTip(QStringLiteral("Ctrl+D"));
    withoutDiacritics_->hide();
    connect(withoutDiacritics_, &QLabel::linkActivated, this, &StatusStrip::withoutDiacriticsAsked);

    textSettled_.setSingleShot(true);
    textSettled_.setInterval(kSettleMs);
    connect(&textSettled_, &QTimer::timeout, this, [this] {
        updateSaveAdds();
        showFill();
    });
    connect(tally_, &TextTally::changed, this, &StatusStrip::textChanged);
    entryHeard_ = entryState().listen([this](EntryChange) { entryChanged(); });
    entryChanged();
}

void StatusStrip::showWhereKeysGo(QWidget *client)
{
    // The text box is third in the Tab order: an operator tabbing on from answer A types into the
    // saved set. Above the text box, clear of the question field and the marks.
    auto *keys = makeLine(client, "StripKeys", 344, 65, 265);
    keys->setText(QStringLiteral("Pises do ulozenej sady"));
    setWarningColour(keys, true);
    keys->setVisible(textBox_->hasFocus());
    connect(qApp, &QApplication::focusChanged, keys,
            [keys, box = textBox_](QWidget *, QWidget *now) { keys->setVisible(now == box); });
}

void StatusStrip::entryChanged()
{
    updateSaveAdds();
    showFolder();
    refresh();
}

void StatusStrip::showFolder()
{
    // Save writes into the current folder, which Load's dialog leaves as it is.
    const QString path = QDir::toNativeSeparators(QDir::currentPath());
    // Without the data folder Save still writes both files, but nothing of the run outlives a kill.
    const QString problem = dataFolder().problem;
    const QString off = problem.isEmpty() ? QString() : QStringLiteral("   zaloha vypnuta");
    const int room = folder_->width() - folder_->fontMetrics().horizontalAdvance(folderText(QString()) + off);
    folder_->setText(folderText(folder_->fontMetrics().elidedText(path, Qt::ElideMiddle, room)) + off);
    folder_->setToolTip(problem.isEmpty() ? path : path + QLatin1Char('\n') + problem);
}

void StatusStrip::refresh()
{
    status_->setText(numberingText(SeriesNumber, QuestionNumber) + QStringLiteral("   ") +
                     unsavedText(entryState().unsavedCount()));

    showFill();
    showWarnings();
    showWithoutDiacriticsLink();
}

void StatusStrip::setCorrecting(const QString &note)
{
    if (!correcting_) {
        // Over the numbering line, which the correction leaves as it is.
        correcting_ = makeLine(status_->parentWidget(), "StripCorrecting", status_->x(), status_->y(),
                               status_->width());
        correcting_->setAutoFillBackground(true);
        setWarningColour(correcting_, true);
    }
    correcting_->setText(note);
    correcting_->setVisible(!note.isEmpty());
    correcting_->raise();
}

void StatusStrip::showWithoutDiacriticsLink()
{
    bool accented = false;
    for (int i = 0; i < kFieldCount && !accented; ++i) {
        for (const char c : form_.fieldText(Field(i)))
            accented =
                accented || plainLetter(static_cast<unsigned char>(c)) != static_cast<unsigned char>(c);
    }
    withoutDiacritics_->setVisible(accented);
}

void StatusStrip::textChanged()
{
    if (rules_.dependsOnText())
        textSettled_.start();
    showFill();
    showWarnings();
}

void StatusStrip::updateSaveAdds()
{
    // Only then is the whole text box read, which a large text makes slow.
    QByteArray content;
    if (rules_.dependsOnText()) {
        bool ok = false;
        content = textBox_->content(&ok);
        if (!ok)
            content.clear();
    }
    saveAdds_ = addedSize(rules_.linesToAdd(content, PendingBlock));
}

void StatusStrip::showFill()
{
    const qsizetype characters = tally_->contentSize() + saveAdds_;
    fill_->setText(fillText(characters));
    setWarningColour(fill_, characters > qsizetype(kImageSize));
}

void StatusStrip::showWarnings()
{
    QStringList warnings;
    const unsigned char carried = PendingBlock.isEmpty()
                                      ? kFillByte
                                      : imageByte(static_cast<unsigned char>(PendingBlock.back()), kFillByte);
    for (const FieldWarning &warning : fieldWarnings(form_, carried))
        warnings << fieldWarningText(warning);
    if (tally_->missingCount() > 0) {
        if (const auto first = tally_->firstMissing())
            warnings << textBoxWarningText(tally_->missingCount(), first->character, first->line,
                                           first->column);
    }
    warnings << lifelineWarnings(form_);

    const QString all = warnings.join(QLatin1Char('\n'));
    const QString first = warnings.isEmpty() ? QString() : warnings.first();
    warning_->setText(warning_->fontMetrics().elidedText(first, Qt::ElideRight, warning_->width()));
    warning_->setToolTip(all);
    details_->setText(all);
    details_->setToolTip(all);
}

} // namespace zbornik
