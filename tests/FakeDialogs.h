// SPDX-License-Identifier: MIT
// Answers the program's modal boxes in tests: records every message and picks the file the
// test chose, so nothing ever waits for an operator.
#pragma once

#include "Dialogs.h"

#include <functional>
#include <QStringList>

class FakeDialogs : public zbornik::Dialogs
{
public:
    FakeDialogs() { zbornik::Dialogs::setInstance(this); }
    ~FakeDialogs() override { zbornik::Dialogs::setInstance(nullptr); }
    FakeDialogs(const FakeDialogs &) = delete;
    FakeDialogs &operator=(const FakeDialogs &) = delete;

    void showMessage(QWidget *, const QString &text) override
    {
        messages.append(text);
        events.append(QStringLiteral("message ") + text);
    }
    void beep() override { events.append(QStringLiteral("beep")); }
    bool ask(QWidget *, const QString &text) override
    {
        questions.append(text);
        return answer;
    }
    QString chooseTextFile(QWidget *) override
    {
        ++fileDialogs;
        return chosenFile;
    }

    QStringList messages;
    QStringList events;    // beeps and messages, in the order they came
    QStringList questions; // every yes/no question asked
    bool answer = true;    // what the operator answers to each
    QString chosenFile;    // empty: the operator cancels
    int fileDialogs = 0;
};
