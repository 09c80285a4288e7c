// SPDX-License-Identifier: MIT
#include "StatusStrip.h"

#include "AcceptQuestion.h"
#include "AppData.h"
#include "CodeTable.h"
#include "Dialogs.h"
#include "HexImage.h"
#include "KeyboardBack.h"
#include "PlainLetters.h"
#include "TextBox.h"
#include "TextTally.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace zbornik {

namespace {

const QColor kWarning(0xB0, 0x00, 0x00);
constexpr int kLine = 14;
// The tail of the window, under the audience row; a window manager's frame may leave only its
// first line in view, so everything also stands in the lines above.
constexpr int kBandTop = 494;
constexpr int kBandLines = 4;
// The warned lines of the text box read again for their places; past them the band counts.
constexpr std::size_t kPlacedLines = 20;
// Nor more lines than hold this many warnings: a crafted line holds hundreds.
constexpr qsizetype kPlacedWarnings = 100;
// Up to this much text (some 400 questions, a fraction of a millisecond) the set's checks run at
// every change; past it once the typing pauses.
constexpr qsizetype kChecksAtOnceBytes = qsizetype(64) * 1024;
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

StatusStrip::StatusStrip(QWidget *client, const EntryForm &form, TextBox *textBox)
    : QObject(client), form_(form), textBox_(textBox), tally_(new TextTally(textBox->document(), this))
{
    // Below the text box and above "Dalsia otazka"; below "Save"; and the band at the bottom.
    status_ = makeLine(client, "StripStatus", 344, 322, 287);
    fill_ = makeLine(client, "StripFill", 344, 338, 287);
    folder_ = makeLine(client, "StripFolder", 364, 468, 267);
    warning_ = makeLine(client, "StripWarning", 364, 482, 267);
    details_ = makeLine(client, "StripDetails", 8, kBandTop, 623, kBandLines * kLine);
    // Right of the question's counter, where the numbering starts.
    set_ = makeLine(client, "StripSet", 472, 10, 159);
    set_->setCursor(Qt::PointingHandCursor);
    set_->installEventFilter(this);
    details_->installEventFilter(this);
    warning_->installEventFilter(this);
    // The band shows as many lines as the client has room for.
    client_ = client;
    client->installEventFilter(this);
    setWarningColour(warning_, true);
    setWarningColour(details_, true);
    showWhereKeysGo(client);
    // Between "Dalsia otazka" and "Save", near the first warning: shown while a field holds an
    // accented letter.
    // Its link is put in when it is first shown: a rich text and its document cost the start
    // 0.2 ms for a line most starts never show.
    withoutDiacritics_ = makeLine(client, "StripWithoutDiacritics", 408, 405, 177);
    withoutDiacritics_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    withoutDiacritics_->setToolTip(QStringLiteral("Ctrl+D"));
    withoutDiacritics_->hide();
    connect(withoutDiacritics_, &QLabel::linkActivated, this, &StatusStrip::withoutDiacriticsAsked);

    textSettled_.setSingleShot(true);
    textSettled_.setInterval(kSettleMs);
    connect(&textSettled_, &QTimer::timeout, this, [this] {
        updateSaveAdds();
        showSet();
        showFill();
        settling_ = true;
        showWarnings();
        settling_ = false;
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

void StatusStrip::setBackupProblem(const QString &problem)
{
    backupProblem_ = problem;
    showFolder();
    showWarnings();
}

void StatusStrip::showSaved(const QString &where, std::uint16_t sum)
{
    saved_ = where;
    savedSum_ = sum;
    savedIn_ = QDir::toNativeSeparators(QDir::currentPath());
    showFolder();
}

void StatusStrip::showFolder()
{
    // Save writes into the current folder, which Load's dialog leaves as it is.
    const QString path = QDir::toNativeSeparators(QDir::currentPath());
    // Without the data folder Save still writes both files, but nothing of the run outlives a kill;
    // nor does it while the copy cannot be written.
    QString problem = dataFolder().problem;
    if (problem.isEmpty())
        problem = backupProblem_;
    // Beside where Save writes, what the programmer should show for what it last wrote there; a
    // run moved to another folder has saved nothing there yet.
    const QString saved = savedIn_ == path ? saved_ : QString();
    const QString sum = saved.isEmpty() ? QString() : QStringLiteral("   ") + savedSumText(savedSum_);
    // Laid out again only when it has changed: every accept and Save passes here.
    if (shownFolder_ && shownFolder_->path == path && shownFolder_->problem == problem &&
        shownFolder_->saved == saved && shownFolder_->width == folder_->width())
        return;
    shownFolder_ = ShownFolder{path, problem, saved, folder_->width()};
    const QString off = sum + (problem.isEmpty() ? QString() : QStringLiteral("   zaloha vypnuta"));
    const int room = folder_->width() - folder_->fontMetrics().horizontalAdvance(folderText(QString()) + off);
    folder_->setText(folderText(folder_->fontMetrics().elidedText(path, Qt::ElideMiddle, room)) + off);
    QString tip = problem.isEmpty() ? path : path + QLatin1Char('\n') + problem;
    if (!saved.isEmpty())
        tip += QLatin1Char('\n') + saved;
    folder_->setToolTip(tip);
}

bool StatusStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client_) {
        if (event->type() == QEvent::Resize)
            showWarnings();
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == set_)
            Q_EMIT setCountClicked();
        else if (!warnings_.isEmpty())
            showAllWarnings();
    }
    return false;
}

void StatusStrip::showAllWarnings()
{
    QWidget *window = client_->window();
    const KeyboardBack back(window);
    Dialogs::instance().showMessage(window, warnings_.join(QLatin1Char('\n')));
}

void StatusStrip::refresh()
{
    status_->setText(numberingText(SeriesNumber, QuestionNumber) + QStringLiteral("   ") +
                     unsavedText(entryState().unsavedCount() + entryState().editedSavedCount()));

    showSet();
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
    if (accented && withoutDiacritics_->text().isEmpty()) {
        withoutDiacritics_->setTextFormat(Qt::RichText);
        withoutDiacritics_->setText(QStringLiteral("<a href=\"bez-diakritiky\">bez diakritiky</a>"));
        withoutDiacritics_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    }
    withoutDiacritics_->setVisible(accented);
}

void StatusStrip::textChanged()
{
    if (entryState().saveDependsOnText() || tally_->contentSize() > kChecksAtOnceBytes)
        textSettled_.start();
    showSet();
    showFill();
    showWarnings();
}

void StatusStrip::showSet()
{
    const qsizetype questions = qsizetype(tally_->model().counts().questions);
    const QString text = setText(questions, entryState().unsavedCount());
    set_->setText(set_->fontMetrics().elidedText(text, Qt::ElideRight, set_->width()));
    set_->setToolTip(text);
}

void StatusStrip::updateSaveAdds()
{
    // Only then is the whole text box read, which a large text makes slow.
    QByteArray content;
    if (entryState().saveDependsOnText()) {
        bool ok = false;
        content = textBox_->content(&ok);
        if (!ok)
            content.clear();
    }
    QList<QByteArray> lines = entryState().linesToAdd(content);
    saveAdds_ = addedSize(lines);
    // The last line is this run's records the text box lacks, when the Save adds one: the model
    // reads those one by one, as the entry state can change each, and the lines brought back whole.
    const qsizetype fresh = entryState().inTextBoxUpTo();
    if (!lines.isEmpty() && (!entryState().savedOnce() || fresh < PendingBlock.size()))
        lines.removeLast();
    UnsavedPart unsaved;
    for (const QByteArray &line : std::as_const(lines))
        unsaved.lines.push_back(line.toStdString());
    qsizetype start = 0;
    const QList<qsizetype> &ends = entryState().recordEnds();
    for (qsizetype i = 0; i < ends.size(); ++i) {
        if (start >= fresh) {
            if (unsaved.records.empty())
                unsaved.firstTag = i;
            unsaved.records.push_back(PendingBlock.mid(start, ends[i] - start).toStdString());
        }
        start = ends[i];
    }
    tally_->setUnsaved(std::move(unsaved));
    ++unsavedTold_;
}

void StatusStrip::showFill()
{
    const qsizetype characters =
        qsizetype(tally_->model().setWarnings(std::uint64_t(tally_->contentSize() + saveAdds_)).contentSize);
    fill_->setText(fillText(characters));
    setWarningColour(fill_, characters > qsizetype(kImageSize));
}

void StatusStrip::textBoxSetWarnings(QStringList &breaksOut, QStringList &lifelinesOut) const
{
    if (textBoxWarnings_.changes != tally_->changes()) {
        textBoxWarnings_.breaks.clear();
        textBoxWarnings_.lifelines.clear();
        readTextBoxWarnings(textBoxWarnings_.breaks, textBoxWarnings_.lifelines);
        textBoxWarnings_.changes = tally_->changes();
    }
    breaksOut << textBoxWarnings_.breaks;
    lifelinesOut << textBoxWarnings_.lifelines;
}

void StatusStrip::readTextBoxWarnings(QStringList &breaks, QStringList &lifelines) const
{
    const TextTally::SetCounts counts = tally_->setCounts();
    if (counts.broken + counts.ambiguous + counts.lifelines == 0)
        return;
    qsizetype brokenPlaced = 0, ambiguousPlaced = 0, lifelinesPlaced = 0;
    QStringList ambiguous;
    for (const TextTally::WarnedLine &line : tally_->warnedLines(kPlacedLines, kPlacedWarnings)) {
        const TextReading &reading = line.reading;
        // A record's place in its line counts the broken stretches before it too.
        const auto inLine = [&reading](std::uint64_t offset) {
            std::size_t before = 1;
            for (const Question &q : reading.questions)
                before += q.offset < offset ? 1 : 0;
            for (const Broken &b : reading.broken)
                before += b.offset < offset ? 1 : 0;
            return int(before);
        };
        for (const Broken &broken : reading.broken)
            breaks << brokenText(line.line, inLine(broken.offset), int(broken.at));
        brokenPlaced += qsizetype(reading.broken.size());
        // Named as the game numbers them: the text box's questions before the line, then its own.
        const std::uint64_t before = tally_->model().questionsBefore(std::size_t(line.line - 1));
        for (const Ambiguity &ambiguity : reading.ambiguities) {
            const Question &q = reading.questions[ambiguity.question];
            const SetNumber n = setNumber(std::size_t(before) + ambiguity.question);
            ambiguous << ambiguousText(n.series, n.question, line.line, int(q.column));
        }
        ambiguousPlaced += qsizetype(reading.ambiguities.size());
        for (std::size_t k = 0; k < reading.questions.size(); ++k) {
            const Question &q = reading.questions[k];
            const QStringList texts = ownWarningTexts(questionWarnings(line.bytes, q));
            const SetNumber n = setNumber(std::size_t(before) + k);
            for (const QString &text : texts)
                lifelines << savedQuestionText(n.series, n.question, text);
            lifelinesPlaced += texts.isEmpty() ? 0 : 1;
        }
    }
    if (counts.broken > brokenPlaced)
        breaks << moreInTextText(counts.broken - brokenPlaced, "poskodene otazky");
    breaks << ambiguous;
    if (counts.ambiguous > ambiguousPlaced)
        breaks << moreInTextText(counts.ambiguous - ambiguousPlaced, "nejednoznacne otazky");
    if (counts.lifelines > lifelinesPlaced)
        lifelines << moreInTextText(counts.lifelines - lifelinesPlaced, "otazky s varovanim zolika");
}

void StatusStrip::unsavedWarnings(QStringList &ownOut, QStringList &unshowableOut) const
{
    const std::pair<std::uint64_t, std::uint64_t> now{tally_->changes(), unsavedTold_};
    if (unsavedWarnings_.at != now) {
        unsavedWarnings_.own.clear();
        unsavedWarnings_.unshowable.clear();
        readUnsavedWarnings(unsavedWarnings_.own, unsavedWarnings_.unshowable);
        unsavedWarnings_.at = now;
    }
    ownOut << unsavedWarnings_.own;
    unshowableOut << unsavedWarnings_.unshowable;
}

void StatusStrip::readUnsavedWarnings(QStringList &own, QStringList &unshowable) const
{
    const QuestionSet &model = tally_->model();
    const SetReading &unsaved = model.unsaved();
    std::size_t placed = 0, more = 0;
    for (std::size_t i = 0; i < unsaved.size(); ++i) {
        const QuestionWarnings warnings = unsaved.warnings(i);
        if (!warnings.ownWarnings() && warnings.unshowable == 0)
            continue;
        // An import may bring hundreds: past these the band counts.
        if (placed == kPlacedLines) {
            ++more;
            continue;
        }
        ++placed;
        const SetNumber n = model.unsavedNumber(i);
        for (const QString &text : ownWarningTexts(warnings))
            own << unsavedQuestionText(n.series, n.question, text);
        if (warnings.unshowable != 0)
            unshowable << unsavedQuestionText(n.series, n.question, unshowableText(warnings.unshowable));
    }
    if (more > 0)
        own << moreUnsavedText(qsizetype(more));
}

void StatusStrip::setEarlierQuestions(const UsedQuestions *used)
{
    earlier_ = used;
    ++earlierTold_;
    showWarnings();
}

void StatusStrip::setCheckWarnings(QStringList &out)
{
    const std::array<std::uint64_t, 3> now{tally_->changes(), unsavedTold_, earlierTold_};
    // The whole set read again costs with its size: a large text box has its checks once the
    // typing pauses, every key then costing what it did.
    const bool atOnce = tally_->contentSize() <= kChecksAtOnceBytes || settling_;
    if (setChecks_.at != now && atOnce) {
        setChecks_.lines.clear();
        readSetChecks(setChecks_.lines);
        setChecks_.at = now;
    } else if (setChecks_.at != now && !textSettled_.isActive()) {
        textSettled_.start();
    }
    out << setChecks_.lines;
}

void StatusStrip::readSetChecks(QStringList &lines) const
{
    bool ok = false;
    const QByteArray text = textBox_->content(&ok);
    const SetReading set = tally_->model().read(
        ok ? std::string_view(text.constData(), std::size_t(text.size())) : std::string_view());
    const SetCheckReport checks = checkSet(set, earlier_);
    std::size_t placed = 0, more = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (checks.firstOf[i] == checks.firstOf[i + 1])
            continue;
        if (placed == kPlacedLines) {
            ++more;
            continue;
        }
        ++placed;
        const SetNumber n = set.number(i);
        for (std::size_t k = checks.firstOf[i]; k < checks.firstOf[i + 1]; ++k) {
            const QString text = QString::fromStdString(checks.text(checks.warnings[k]));
            lines << (set.unsaved(i) ? unsavedQuestionText(n.series, n.question, text)
                                     : savedQuestionText(n.series, n.question, text));
        }
    }
    if (more > 0)
        lines << moreCheckedText(qsizetype(more));
}

namespace {

// The entry's fields and marks, to tell whether it has changed since a refusal.
QByteArray entryOf(const EntryForm &form)
{
    QByteArray entry;
    for (int f = 0; f < kFieldCount; ++f)
        entry += form.fieldText(Field(f)) + '\0';
    for (int m = 0; m < kMarkCount; ++m)
        entry += form.isMarked(Mark(m)) ? '1' : '0';
    return entry;
}

} // namespace

void StatusStrip::setRefusal(const QString &what)
{
    refusal_ = what;
    refusedEntry_ = entryOf(form_);
    showWarnings();
}

void StatusStrip::showWarnings()
{
    // Worst first: what a refused accept missed, what a kill would lose, what Save would lose or
    // break, then the lifelines, then what the game shows.
    QStringList warnings;
    if (!refusal_.isEmpty() && entryOf(form_) != refusedEntry_)
        refusal_.clear();
    if (!refusal_.isEmpty())
        warnings << refusal_;
    if (!backupProblem_.isEmpty())
        warnings << backupProblem_;
    const SetWarnings set = tally_->model().setWarnings(std::uint64_t(tally_->contentSize() + saveAdds_));
    if (set.overflow() > 0)
        warnings << overflowWarningText(qsizetype(set.contentSize));
    QStringList savedLifelines, unsavedOwn, unsavedUnshowable;
    textBoxSetWarnings(warnings, savedLifelines);
    unsavedWarnings(unsavedOwn, unsavedUnshowable);
    warnings << lifelineWarnings(form_) << savedLifelines << unsavedOwn;
    setCheckWarnings(warnings);

    const unsigned char carried = PendingBlock.isEmpty()
                                      ? kFillByte
                                      : imageByte(static_cast<unsigned char>(PendingBlock.back()), kFillByte);
    const QList<FieldWarning> fields = fieldWarnings(form_, carried);
    // The band names the fields in one line; a click spells each out.
    QStringList all = warnings;
    if (!fields.isEmpty())
        warnings << fieldWarningsLine(fields);
    for (const FieldWarning &warning : fields)
        all << fieldWarningText(warning);
    warnings << unsavedUnshowable;
    all << unsavedUnshowable;
    if (tally_->missingCount() > 0) {
        if (const auto first = tally_->firstMissing()) {
            const QString text =
                textBoxWarningText(tally_->missingCount(), first->character, first->line, first->column);
            warnings << text;
            all << text;
        }
    }
    warnings_ = all;

    // The lines the client has room for, the last of them counting the rest when not all fit.
    const int room = std::clamp((client_->height() - kBandTop) / kLine, 1, kBandLines);
    // Laid out again only when they have changed: most keys and every Save leave them as they are.
    ShownWarnings shown{warnings, all, room, details_->width(), warning_->width()};
    if (shownWarnings_ == shown)
        return;
    shownWarnings_ = std::move(shown);
    QStringList band = warnings;
    if (band.size() > room) {
        band = warnings.mid(0, room - 1);
        band << moreText(warnings.size() - (room - 1));
    }
    for (QString &line : band)
        line = details_->fontMetrics().elidedText(line, Qt::ElideRight, details_->width());
    const QString first = warnings.isEmpty() ? QString() : warnings.first();
    const QString tip = all.join(QLatin1Char('\n'));
    warning_->setText(warning_->fontMetrics().elidedText(first, Qt::ElideRight, warning_->width()));
    warning_->setToolTip(tip);
    details_->setText(band.join(QLatin1Char('\n')));
    details_->setToolTip(tip);
}

} // namespace zbornik
