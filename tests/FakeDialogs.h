// SPDX-License-Identifier: MIT
// Answers the program's modal boxes in tests: records every message and picks the file the
// test chose, so nothing ever waits for an operator.
#pragma once

#include "Dialogs.h"

#include <functional>
#include <memory>
#include <QStringList>

class FakeDialogs : public zbornik::Dialogs
{
public:
    FakeDialogs() { zbornik::Dialogs::setInstance(this); }
    ~FakeDialogs() override { zbornik::Dialogs::setInstance(nullptr); }
    FakeDialogs(const FakeDialogs &) = delete;
    FakeDialogs &operator=(const FakeDialogs &) = delete;

    // A Save's closing box starts with a line naming the folder and the image's checksums, which
    // differ with every scratch folder and image, and may go on with one naming the questions with
    // warnings: those lines are kept in `savedWhere` and `savedWarned`, for the tests of them, and
    // the rest of the box recorded as it reads after them.
    void showMessage(QWidget *, const QString &text) override
    {
        QString rest = text;
        if (rest.startsWith(QLatin1String("Ulozene do ")) && rest.contains(QLatin1Char('\n'))) {
            savedWhere.append(rest.section(QLatin1Char('\n'), 0, 0));
            rest = rest.section(QLatin1Char('\n'), 1);
        }
        if (rest.startsWith(QLatin1String("Pozor: ")) && rest.contains(QLatin1Char('\n'))) {
            savedWarned.append(rest.section(QLatin1Char('\n'), 0, 0));
            rest = rest.section(QLatin1Char('\n'), 1);
        }
        messages.append(rest);
        events.append(QStringLiteral("message ") + rest);
        if (onMessage)
            onMessage(text);
    }
    void beep() override { events.append(QStringLiteral("beep")); }
    bool ask(QWidget *, const QString &text) override
    {
        questions.append(text);
        return answer;
    }
    bool offer(QWidget *, const QString &text) override
    {
        offers.append(text);
        events.append(QStringLiteral("offer ") + text);
        return takeOffer;
    }
    Answer askYesNoCancel(QWidget *, const QString &text) override
    {
        threeWayQuestions.append(text);
        return threeWayAnswer;
    }
    QString chooseTextFile(QWidget *) override
    {
        ++fileDialogs;
        return chosenFile;
    }

    QStringList chooseSheetFiles(QWidget *) override
    {
        ++csvDialogs;
        if (!chosenSheets.isEmpty())
            return chosenSheets;
        return chosenCsv.isEmpty() ? QStringList() : QStringList{chosenCsv};
    }
    QString chooseExportFile(QWidget *) override
    {
        ++exportDialogs;
        return chosenExport;
    }
    bool chooseEarlierSets(QWidget *, const QStringList &, QStringList &paths) override
    {
        ++earlierDialogs;
        paths = chosenEarlier;
        return !earlierCancelled;
    }
    void showLines(QWidget *, const QString &title, const QStringList &lines) override
    {
        events.append(QStringLiteral("lines ") + title);
        shownLines.append(lines);
    }
    // The real box, which never waits for anyone, unless a test answers in its place.
    std::unique_ptr<Progress> progress(QWidget *parent, const QString &text, int steps) override
    {
        progressBoxes.append(text);
        if (!progressShown)
            return Dialogs::progress(parent, text, steps);
        struct Answering : Progress
        {
            explicit Answering(FakeDialogs &dialogs) : dialogs(dialogs) {}
            bool show(int step, qint64 done, qint64 total) override
            {
                return dialogs.progressShown(step, done, total);
            }
            FakeDialogs &dialogs;
        };
        return std::make_unique<Answering>(*this);
    }
    void previewPrint(QWidget *, const zbornik::PagePainter &paint) override
    {
        ++previews;
        if (printPreview)
            printPreview(paint);
    }

    QStringList messages;
    QStringList savedWhere;        // the first line of each Save's closing box
    QStringList savedWarned;       // the line of a Save's closing box naming the questions with warnings
    QStringList events;            // beeps and messages, in the order they came
    QStringList questions;         // every yes/no question asked
    bool answer = true;            // what the operator answers to each
    QStringList offers;            // every step offered (No the default)
    bool takeOffer = false;        // Yes to each: the operator takes the step
    QStringList threeWayQuestions; // every Yes/No/Cancel question asked
    // What the operator answers to each. No replaces a texty.txt the run does not know, as every
    // Save did before it asked, and sets the old files aside where no test of the folder sees them.
    Answer threeWayAnswer = Answer::No;
    QString chosenFile; // empty: the operator cancels
    int fileDialogs = 0;
    QString chosenCsv;        // one file chosen in the import's dialog; empty: the operator cancels
    QStringList chosenSheets; // several, when set (in place of chosenCsv)
    int csvDialogs = 0;
    QString chosenExport; // the export's file; empty: the operator cancels
    int exportDialogs = 0;
    QStringList chosenEarlier;     // the earlier sets the operator picks
    bool earlierCancelled = false; // or the dialog is cancelled
    int earlierDialogs = 0;
    QList<QStringList> shownLines; // every list window, its lines
    int previews = 0;
    std::function<void(const zbornik::PagePainter &)> printPreview; // draws the pages, when set
    QStringList progressBoxes;                                      // every progress box made, its text
    // Told what a progress box is told, in its place, when set: false stops the work.
    std::function<bool(int step, qint64 done, qint64 total)> progressShown;
    // Called with each message once it is recorded, while its box would stand, when set.
    std::function<void(const QString &)> onMessage;
};
