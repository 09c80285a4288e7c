// SPDX-License-Identifier: MIT
// The steps the program takes between creating its application and showing its window.
#pragma once

#include "FolderLock.h"

#include <QString>

#include <memory>

class TForm1;

namespace zbornik {

class RecoveryFile;

// A run in the current folder: the folder held, and the window, which goes before the lock does.
struct Run
{
    std::unique_ptr<FolderLock> lock;
    std::unique_ptr<TForm1> window;

    Run();
    Run(Run &&) noexcept;
    ~Run();
};

// The program's start once its application is made, for the program and for the tests that start
// it as an operator would: takes the folder, builds the window, finishes or takes back a Save cut
// short, offers back what an earlier run left unsaved, and shows the window. No window when
// another Zbornik already runs in the folder: the operator has been told.
// `place`: a folder to work in, or a file whose folder to work in and which to load (the
// folder's own texty.txt is offered as at any start); empty for the current folder.
Run startUp(const QString &place = {});

// Takes the working folder for this run. False when another Zbornik already runs in it: the
// operator has been told, and nothing has been touched. A lock that cannot be taken for any other
// reason is told too, and the run goes on.
bool takeWorkingFolder(FolderLock &lock);
// The same for a lock just taken or moved: whether the run may work in its folder, the operator
// told when not or when nothing keeps a second run out.
bool lockTaken(FolderLock::Result result, const FolderLock &lock);

// Finishes, or takes back, a Save that a kill cut short between putting its two files in place,
// and tells the operator which. A finished Save holds every question the recovery copy kept, so
// the copy is set aside rather than offered: bringing it back would add them twice.
void finishInterruptedSave(TForm1 &form);

// Offers back what an earlier run in this folder left unsaved, or sets aside a copy that cannot
// be trusted, and has the window keep its recovery copy from then on. Without a usable data
// folder it says so, and there is no copy. True when a copy was offered: that answer decides how
// the run goes on.
bool offerRecovery(TForm1 &form);

// Puts the copy where nothing overwrites it, saying why (`why` after "Subor s neulozenymi
// otazkami"; nothing said when empty). False when it stays in the way: then this run must not
// write over it.
bool setAsideCopy(TForm1 &form, const RecoveryFile &file, const QString &why);

} // namespace zbornik
