// SPDX-License-Identifier: MIT
#include "SetOverview.h"

#include "AcceptQuestion.h"
#include "Dialogs.h"
#include "StatusStrip.h"
#include "TextBox.h"
#include "TextTally.h"

#include <utility>

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zbornik {

namespace {

// A hand edit in the text box is read again once the typing rests, so a long text is not read
// at every key.
constexpr int kSettleMs = 250;

// One width in pixels for each Column, in the enum's order; a column added to the enum without a
// width here gets 0, since the array is sized by ColumnCount.
constexpr int kColumnWidths[SetModel::ColumnCount] = {44, 220, 80, 260, 90, 90, 90, 90, 60, 44, 90, 84};

} // namespace

// Qt::Window makes the overview a top-level window of its own, still owned by the main window; the
// model and the widgets are children of this one.
SetOverview::SetOverview(QWidget *mainWindow, EntryForm &form, TextBox *textBox, StatusStrip *strip)
    : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow), form_(form), textBox_(textBox), strip_(strip),
      model_(new SetModel(this)), table_(new QTableView(this)), search_(new QLineEdit(this)),
      moveTo_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("SetOverview"));
    setWindowTitle(QStringLiteral("Prehlad sady"));
    resize(1180, 480);

    search_->setObjectName(QStringLiteral("SetSearch"));
    search_->setPlaceholderText(QStringLiteral("Hladat (Ctrl+F)"));
    search_->setClearButtonEnabled(true);
    // The search field's keys pass through eventFilter first, where Enter and Down hand the
    // keyboard to the table.
    search_->installEventFilter(this);

    table_->setObjectName(QStringLiteral("SetTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place: every change to a question goes through correctCurrent,
    // removeCurrent or a move.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setAlternatingRowColors(true);
    // Fixed heights and widths: the view never measures the rows, however many the set has.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The font's line height plus a small margin, fixed for every row, so the view needs no row's
    // text to lay itself out.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->verticalHeader()->hide();
    for (int c = 0; c < SetModel::ColumnCount; ++c)
        table_->setColumnWidth(c, kColumnWidths[c]);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Alt+Up/Down, Enter, Delete and typed letters reach eventFilter before the table's own
    // handling.
    table_->installEventFilter(this);

    auto *hint = new QLabel(
        QStringLiteral("Enter: opravit   Delete: odstranit   Esc: zrusit opravu   Ctrl+F: hladat"), this);
    moveTo_->setObjectName(QStringLiteral("MoveTo"));
    moveTo_->setPlaceholderText(QStringLiteral("2/9"));
    // Wide enough for twice a two-part number such as "14/15".
    moveTo_->setMaximumWidth(moveTo_->fontMetrics().horizontalAdvance(QStringLiteral("14/15")) * 2);
    auto *moveLabel = new QLabel(QStringLiteral("Alt+Hore/Dole: posunut   &Presunut na cislo:"), this);
    // The label's &P mnemonic puts the keyboard in the move-to field.
    moveLabel->setBuddy(moveTo_);
    auto *keys = new QHBoxLayout;
    keys->addWidget(hint);
    keys->addStretch();
    keys->addWidget(moveLabel);
    keys->addWidget(moveTo_);
    // Only the questions with warnings, the set's checks among them.
    auto *warnedOnly = new QCheckBox(QStringLiteral("len s upozorneniami"), this);
    warnedOnly->setObjectName(QStringLiteral("SetWarnedOnly"));
    // Toggling refilters the model at once; no reread of the text is needed.
    connect(warnedOnly, &QCheckBox::toggled, this, [this](bool only) { model_->setWarnedOnly(only); });
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(warnedOnly);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(table_);
    layout->addLayout(keys);
    connect(moveTo_, &QLineEdit::returnPressed, this, &SetOverview::moveToTyped);

    // Ctrl+Z takes a move back; in the search field the field's own undo comes first.
    auto *undo = new QAction(this);
    undo->setObjectName(QStringLiteral("TakeBackMoveKey"));
    undo->setShortcut(QKeySequence::Undo);
    // WindowShortcut makes Ctrl+Z and Ctrl+F work from any widget of this window, not only from
    // the table.
    undo->setShortcutContext(Qt::WindowShortcut);
    addAction(undo);
    connect(undo, &QAction::triggered, this, &SetOverview::takeBackMove);

    auto *find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });

    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The current row is remembered by kind and set index, not by its shown row, because
        // filtering renumbers the shown rows.
        const QModelIndex current = table_->currentIndex();
        std::optional<std::pair<SetModel::Kind, int>> was;
        if (current.isValid())
            was = std::pair{model_->row(current.row()).kind, model_->place(current.row()).setIndex};
        // While refreshing_ is set, the currentRowChanged handler does not treat the model's reset
        // as the operator choosing another row.
        refreshing_ = true;
        model_->setFilter(text);
        refreshing_ = false;
        // A narrower search is no choice of another row: a correction under way goes on.
        refreshing_ = true;
        if (was)
            selectPlace(was->first, was->second);
        // When the remembered place is filtered out, the first row found becomes current, so Enter
        // and Delete still have a row.
        if (!table_->currentIndex().isValid() && model_->rowCount() > 0)
            table_->setCurrentIndex(model_->index(0, 0));
        refreshing_ = false;
    });
    connect(table_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &) { correctCurrent(); });
    // The handler compares places, not shown rows, so a refilter that keeps the corrected question
    // under another row number leaves the correction alone.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                // Choosing another row gives up the correction.
                if (refreshing_ || !correction_ || !current.isValid())
                    return;
                const SetModel::Place place = model_->place(current.row());
                if (place.kind != correction_->place.kind || place.setIndex != correction_->place.setIndex)
                    cancelCorrection();
            });

    // Each change restarts the single-shot timer, so a burst of typing ends in one refresh,
    // kSettleMs after its last key.
    textSettled_.setSingleShot(true);
    textSettled_.setInterval(kSettleMs);
    connect(&textSettled_, &QTimer::timeout, this, &SetOverview::refresh);
    // Whatever changes the set but a move leaves Ctrl+Z nothing of the move to take back.
    connect(textBox_->document(), &QTextDocument::contentsChanged, this, [this] {
        // A move sets moving_ around its own edits, so only other changes drop the move Ctrl+Z
        // would take back.
        if (!moving_)
            lastMove_.reset();
        // A hidden overview reads nothing; showOverview rereads the set when it opens.
        if (isVisible())
            textSettled_.start();
    });
    // Entry-state changes refresh at once, without the timer's wait.
    entryHeard_ = entryState().listen([this](EntryChange) {
        if (!moving_)
            lastMove_.reset();
        if (isVisible())
            refresh();
    });
}

// The model only reads the earlier questions at its next setSet, so a visible window is refreshed
// for the new checks to show.
void SetOverview::setEarlierQuestions(const UsedQuestions *used)
{
    model_->setEarlierQuestions(used);
    if (isVisible())
        refresh();
}

void SetOverview::showOverview()
{
    // The model is read before the window appears, so its first paint shows the current set.
    refresh();
    show();
    raise();
    activateWindow();
    table_->setFocus(Qt::OtherFocusReason);
    if (!table_->currentIndex().isValid() && model_->rowCount() > 0)
        table_->setCurrentIndex(model_->index(0, 0));
}

void SetOverview::refresh()
{
    // A pending timer is stopped: this read already covers the edit that started it.
    textSettled_.stop();
    const QModelIndex current = table_->currentIndex();
    std::optional<std::pair<SetModel::Kind, int>> was;
    // The bound check guards a current index left over from rows the model no longer has.
    if (current.isValid() && current.row() < model_->rowCount())
        was = std::pair{model_->row(current.row()).kind, model_->place(current.row()).setIndex};
    bool ok = false;
    // When the text box cannot give its content, the model gets an empty text and shows no saved
    // question.
    QByteArray text = textBox_->content(&ok);
    refreshing_ = true;
    // The strip may hear of the entry state's change after the overview: it tells the model first.
    strip_->updateSaveAdds();
    // The set's model comes from the strip's tally, updated just before by updateSaveAdds.
    model_->setSet(ok ? std::move(text) : QByteArray(), strip_->tally().model());
    refreshing_ = false;
    if (was)
        selectPlace(was->first, was->second);
    if (!table_->currentIndex().isValid() && model_->rowCount() > 0) {
        refreshing_ = true;
        table_->setCurrentIndex(model_->index(0, 0));
        refreshing_ = false;
    }
}

void SetOverview::selectPlace(SetModel::Kind kind, int setIndex)
{
    // A place filtered out or gone leaves the current row as it is.
    const int row = model_->shownRowOf(kind, setIndex);
    if (row < 0)
        return;
    // std::exchange restores the caller's refreshing_ instead of clearing it, so a call from
    // inside a refresh keeps the flag set.
    const bool wasRefreshing = std::exchange(refreshing_, true);
    table_->setCurrentIndex(model_->index(row, 0));
    refreshing_ = wasRefreshing;
    table_->scrollTo(model_->index(row, 0));
}

QString SetOverview::nameOf(const SetModel::Place &place) const
{
    return SetModel::nameOf(place.setIndex);
}

std::optional<SetModel::Place> SetOverview::questionAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return std::nullopt;
    // Each shown row has a place; only Broken rows are refused here.
    const SetModel::Place place = model_->place(index.row());
    // A broken place is no question to correct or take out.
    if (place.kind == SetModel::Kind::Broken) {
        Dialogs::instance().beep();
        return std::nullopt;
    }
    return place;
}

void SetOverview::correctCurrent()
{
    const QModelIndex current = table_->currentIndex();
    const std::optional<SetModel::Place> chosen = questionAt(current);
    if (!chosen)
        return;
    const SetModel::Place place = *chosen;
    // The record is parsed before anything changes: a record that gives no entry leaves the fields
    // and any correction as they are.
    const std::optional<EntryStash> entry = entryOfRecord(place.record);
    if (!entry)
        return;
    // A correction under way is cancelled first, so its stash puts the operator's own typing back
    // before the new stash takes it; otherwise the new stash would keep the old correction's
    // fields.
    if (correction_)
        cancelCorrection();
    // The fields' present content is stashed, then replaced by the chosen record's.
    correction_ = Correction{place, EntryStash::take(form_)};
    entry->putBack(form_);
    // The prize caption follows the corrected question's number in its series, not the next new
    // question's.
    form_.setPrizeCaption(prizeCaption(SetModel::questionInSeries(place.setIndex)));
    strip_->setCorrecting(QStringLiteral("Oprava otazky %1 (Esc zrusi)").arg(nameOf(place)));
    mainWindow_->raise();
    mainWindow_->activateWindow();
    form_.focusField(Field::Edit1);
}

QuestionAt SetOverview::questionOf(const SetModel::Place &place)
{
    QuestionAt at;
    // Only Saved places have a line and column in the text box; Unsaved ones are found by
    // pendingIndex, and both carry the record as read.
    at.saved = place.kind == SetModel::Kind::Saved;
    at.line = qsizetype(place.line);
    at.column = qsizetype(place.column);
    at.pendingIndex = place.pendingIndex;
    at.record = place.record;
    return at;
}

void SetOverview::commitCorrection()
{
    if (!correction_)
        return;
    // A refused entry keeps the correction under way, with the fields as typed.
    if (const std::optional<Refusal> refusal = checkEntry(form_)) {
        refuse(form_, *refusal);
        return;
    }
    const QByteArray record = composeRecord(form_);
    const SetModel::Place place = correction_->place;
    // The operator keeps a correction that could not be written in the fields, and can type it
    // again elsewhere.
    if (!correctQuestion(entryState(), *textBox_, questionOf(place), record)) {
        if (place.kind == SetModel::Kind::Saved)
            form_.showMessage(
                QStringLiteral("Otazka %1 sa v textovom poli medzitym zmenila, oprava nebola zapisana")
                    .arg(nameOf(place)));
        else
            form_.showMessage(
                QStringLiteral("Otazka %1 sa medzitym zmenila, oprava nebola zapisana").arg(nameOf(place)));
        return;
    }
    // finishCorrection gives the fields back the stashed typing; the refresh then shows the
    // written record, and its row is made current again.
    finishCorrection();
    refresh();
    selectPlace(place.kind, place.setIndex);
}

void SetOverview::cancelCorrection()
{
    // With no correction under way, Esc and the commands that call this change nothing.
    if (!correction_)
        return;
    finishCorrection();
}

void SetOverview::finishCorrection()
{
    // The stash is copied before reset destroys the correction that holds it.
    const EntryStash typing = correction_->typing;
    correction_.reset();
    typing.putBack(form_);
    form_.setPrizeCaption(prizeCaption(QuestionNumber));
    strip_->setCorrecting(QString());
    form_.focusField(Field::Edit1);
}

void SetOverview::removeCurrent()
{
    const QModelIndex current = table_->currentIndex();
    const std::optional<SetModel::Place> chosen = questionAt(current);
    if (!chosen)
        return;
    const SetModel::Place place = *chosen;
    // The question's text shown in the confirmation is taken from the model's QuestionText cell of
    // the same row.
    const QString question = model_->data(model_->index(current.row(), SetModel::QuestionText)).toString();
    if (!Dialogs::instance().ask(this,
                                 QStringLiteral("Odstranit otazku %1 \"%2\"?").arg(nameOf(place), question)))
        return;
    // A correction under way is dropped before the set changes beneath it.
    cancelCorrection();
    if (!removeQuestion(entryState(), *textBox_, questionOf(place))) {
        if (place.kind == SetModel::Kind::Saved)
            Dialogs::instance().showMessage(
                this, QStringLiteral("Otazka %1 sa v textovom poli medzitym zmenila, nebola odstranena")
                          .arg(nameOf(place)));
        // A failed removal still rereads the set, so the table shows the text box as it now
        // stands.
        refresh();
        return;
    }
    if (place.kind != SetModel::Kind::Saved)
        form_.setPrizeCaption(prizeCaption(QuestionNumber));
    // The shown row, not the place, is kept: after removing row 4 of 5, the refresh leaves 4 rows
    // and row 3 becomes current.
    const int row = current.row();
    refresh();
    if (model_->rowCount() > 0)
        table_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
    table_->setFocus(Qt::OtherFocusReason);
}

namespace {

// A question of a line a Save brings back is in neither the text box nor PendingBlock: it does
// not move, and nothing moves onto its place.
bool movable(const SetModel::Place &place)
{
    return place.kind != SetModel::Kind::Unsaved || place.pendingIndex >= 0;
}

} // namespace

void SetOverview::moveCurrent(int by)
{
    const std::optional<SetModel::Place> chosen = questionAt(table_->currentIndex());
    if (!chosen)
        return;
    // Past either end of the set, or across what the text box holds: nothing moves.
    const std::optional<SetModel::Place> to = model_->questionPlace(chosen->setIndex + by);
    // A saved question cannot move among the unsaved ones or back, so both places must have the
    // same kind.
    if (!to || to->kind != chosen->kind || !movable(*chosen) || !movable(*to)) {
        Dialogs::instance().beep();
        return;
    }
    moveQuestionTo(*chosen, *to);
}

void SetOverview::moveCurrentTo(int setIndex)
{
    const std::optional<SetModel::Place> chosen = questionAt(table_->currentIndex());
    if (!chosen)
        return;
    if (!movable(*chosen)) {
        Dialogs::instance().beep();
        return;
    }
    const std::optional<SetModel::Place> to = model_->questionPlace(setIndex);
    if (!to || to->kind != chosen->kind || !movable(*to)) {
        const bool saved = chosen->kind == SetModel::Kind::Saved;
        int first = saved ? 0 : model_->savedCount();
        // The loop ends at the latest at the chosen question's own place, which is unsaved and
        // movable.
        while (!saved && !movable(*model_->questionPlace(first)))
            ++first;
        // For saved questions the range ends at the last saved one; for unsaved, at the set's last
        // question.
        const int last = saved ? model_->savedCount() - 1 : model_->questionCount() - 1;
        Dialogs::instance().showMessage(
            this, QStringLiteral("Otazku %1 mozno presunut len na cislo %2 az %3")
                      .arg(nameOf(*chosen), SetModel::nameOf(first), SetModel::nameOf(last)));
        return;
    }
    // A move onto the question's own place changes nothing and leaves no move for Ctrl+Z.
    if (to->setIndex != chosen->setIndex)
        moveQuestionTo(*chosen, *to);
}

void SetOverview::moveToTyped()
{
    // "2/9" as the table numbers it, or the question's place in the whole set, "24".
    const QString typed = moveTo_->text().trimmed();
    if (typed.isEmpty())
        return;
    const qsizetype slash = typed.indexOf(QLatin1Char('/'));
    bool seriesOk = true;
    bool questionOk = false;
    // Without a slash the whole text is the question's number in series 1: "24" gives set index
    // 23, with no bound of kQuestionsPerSeries.
    const int series = slash < 0 ? 1 : typed.left(slash).trimmed().toInt(&seriesOk);
    const int question = typed.mid(slash + 1).trimmed().toInt(&questionOk);
    int setIndex = -1;
    // "2/9" gives series 2, question 9, so set index kQuestionsPerSeries + 8; anything else leaves
    // setIndex at -1.
    if (seriesOk && questionOk && series >= 1 && question >= 1 &&
        (slash < 0 || question <= kQuestionsPerSeries))
        setIndex = (series - 1) * kQuestionsPerSeries + question - 1;
    // The keyboard goes back to the table before the move, so the moved row is the current one
    // there.
    table_->setFocus(Qt::OtherFocusReason);
    moveCurrentTo(setIndex);
    moveTo_->clear();
}

void SetOverview::moveQuestionTo(const SetModel::Place &place, const SetModel::Place &to)
{
    cancelCorrection();
    // moving_ keeps the text box's and entry state's change signals from clearing lastMove_ during
    // the move's own edits.
    moving_ = true;
    const bool moved = moveQuestion(entryState(), *textBox_, questionOf(place), questionOf(to));
    moving_ = false;
    if (!moved) {
        Dialogs::instance().showMessage(
            this, (place.kind == SetModel::Kind::Saved
                       ? QStringLiteral("Otazka %1 sa v textovom poli medzitym zmenila, nebola presunuta")
                       : QStringLiteral("Otazka %1 sa medzitym zmenila, nebola presunuta"))
                      .arg(nameOf(place)));
        refresh();
        return;
    }
    refresh();
    // The text box's undo count right after the move lets takeBackMove tell whether anything has
    // been done or undone there since.
    lastMove_ = Move{place.kind, place.setIndex, to.setIndex, place.record,
                     textBox_->document()->availableUndoSteps()};
    selectPlace(place.kind, to.setIndex);
    table_->setFocus(Qt::OtherFocusReason);
}

void SetOverview::takeBackMove()
{
    // The move is taken out of lastMove_ at once, so Ctrl+Z takes back one move at most, even when
    // the take-back fails.
    const std::optional<Move> last = std::exchange(lastMove_, std::nullopt);
    const std::optional<SetModel::Place> now = last ? model_->questionPlace(last->to) : std::nullopt;
    const std::optional<SetModel::Place> before = last ? model_->questionPlace(last->from) : std::nullopt;
    // The question now at the move's target must be the moved record, as it stood after the move;
    // otherwise the set has changed and nothing is taken back.
    if (!now || !before || now->kind != last->kind || now->record != last->record) {
        Dialogs::instance().beep();
        return;
    }
    cancelCorrection();
    bool back = false;
    moving_ = true;
    if (last->kind == SetModel::Kind::Saved) {
        // The text box's own undo, so that its redo brings the move again.
        if (textBox_->document()->availableUndoSteps() == last->undoSteps) {
            textBox_->undo();
            entryState().savedEditTakenBack();
            back = true;
        }
    } else {
        // An unsaved question moves back by the same command, from its new place to its old one.
        back = moveQuestion(entryState(), *textBox_, questionOf(*now), questionOf(*before));
    }
    moving_ = false;
    if (!back) {
        Dialogs::instance().beep();
        return;
    }
    refresh();
    selectPlace(last->kind, last->from);
    table_->setFocus(Qt::OtherFocusReason);
}

bool SetOverview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier counts as plain, so the keypad's Enter and Delete act like the main
    // keys.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    // Alt with or without the keypad modifier moves; other modifiers do not.
    if (watched == table_ && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        moveCurrent(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (watched == table_ && plain) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: correctCurrent(); return true;
        case Qt::Key_Delete: removeCurrent(); return true;
        default: break;
        }
    }
    // Typing in the table searches: the letters go to the search field.
    if (watched == table_ &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !key->text().isEmpty() && key->text().front().isPrint() && !key->text().front().isSpace()) {
        search_->setFocus(Qt::OtherFocusReason);
        search_->insert(key->text());
        return true;
    }
    // Enter and Down in the search field hand the keyboard to the table; Enter also makes the
    // first row found current.
    if (watched == search_ && plain) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter goes to the first question found, as a search field's Enter does elsewhere.
            if (model_->rowCount() > 0) {
                table_->setCurrentIndex(model_->index(0, 0));
                table_->scrollTo(model_->index(0, 0));
            }
            table_->setFocus(Qt::OtherFocusReason);
            return true;
        case Qt::Key_Down: table_->setFocus(Qt::OtherFocusReason); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SetOverview::keyPressEvent(QKeyEvent *event)
{
    // Esc first gives up a correction; only with none under way does it hide the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (correction_)
            cancelCorrection();
        else
            hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zbornik
