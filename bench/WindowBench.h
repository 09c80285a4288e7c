// SPDX-License-Identifier: MIT
// What the window benchmarks share with the tests: the fake dialogs that answer at once, the
// scratch working folder and the question the tests' fixture accepts, pressing "Dalsia otazka"
// as the operator does, so that the benchmarks time what the tests check.
#pragma once

#include "FakeDialogs.h"
#include "QuestionFixture.h"
#include "TestFiles.h"
#include "Unit6.h"

namespace bench {

using SilentDialogs = FakeDialogs;

// A fresh current folder and the fake dialogs, for as long as it lives. Make it after the
// QApplication.
struct Scratch
{
    testfiles::ScratchCurrentDir dir;
    FakeDialogs dialogs;
};

// Fills in question n, 155 characters, and presses "Dalsia otazka".
inline void acceptQuestion(TForm1 &form, int n)
{
    questions::plain::acceptQuestion(form, n);
}

} // namespace bench
