// The steps the program takes between creating its application and showing its window.
#pragma once

class TForm1;

namespace zbornik {

class FolderLock;

// Takes the working folder for this run. False when another Zbornik already runs in it: the
// operator has been told, and nothing has been touched.
bool takeWorkingFolder(FolderLock &lock);

// Offers back what an earlier run in this folder left unsaved, or sets aside a copy that cannot
// be trusted, and has the window keep its recovery copy from then on.
void offerRecovery(TForm1 &form);

} // namespace zbornik
