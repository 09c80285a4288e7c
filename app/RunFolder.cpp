// SPDX-License-Identifier: MIT
// The run moved to a set's folder after a Load from it: the folder's lock, the recovery copy and
// Save follow, and the strip shows it.

#include "Unit6.h"

#include "AppData.h"
#include "Recovery.h"
#include "RecoveryKeeper.h"
#include "StartUp.h"
#include "SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

using namespace zbornik;

bool TForm1::workIn(const QString &folder)
{
    const QByteArray before = currentFolder();
    FolderLock *lock = folderLock_ ? folderLock_ : ownLock_.get();
    if (!lock) {
        ownLock_ = std::make_unique<FolderLock>(before);
        lock = ownLock_.get();
    }
    // Refused as a start there would be: the other run's files and copy are its own. The folder
    // left stays held while its copy is the only one of the run's work, or another run started
    // there would offer that work again and write its own copy over it.
    auto left = std::make_unique<FolderLock>(before);
    if (!lockTaken(lock->moveTo(QFile::encodeName(folder), left.get()), *lock))
        return false;
    if (::chdir(QFile::encodeName(folder).constData()) != 0) {
        const int error = errno;
        left.reset();
        lock->moveTo(before);
        showMessage(QStringLiteral("Cannot open folder \"%1\". %2").arg(folder, reason(error)));
        return false;
    }
    // A Save a kill cut short there is finished or taken back first, as at a start there.
    finishInterruptedSave(*this);
    if (!recovery_)
        return true;

    // The run's work goes into the new folder's copy before the old folder's copy goes.
    std::unique_ptr<RecoveryKeeper> old = std::move(recovery_);
    old->waitForDisk();
    const RecoveryFile file(currentFolder());
    // What an earlier run left unsaved there is not this run's to write over.
    if (file.read(nullptr, nullptr) != RecoveryFile::Found::Nothing &&
        !setAsideCopy(*this, file,
                      QStringLiteral("z priecinka %1 sa neobnovuje").arg(QDir::toNativeSeparators(folder)))) {
        // The old copy stays the run's until a Save, and its folder with it.
        recovery_ = std::move(old);
        if (!leftLock_)
            leftLock_ = std::move(left);
        return true;
    }
    keepRecovery(std::make_unique<RecoveryKeeper>(file));
    updateRecovery();
    recovery_->waitForDisk();
    // A question begun in the fields is work too: its only copy may be the old one.
    const bool nothingUnsaved =
        entryState().unsavedCount() == 0 && !entryState().textBoxDiffers() && !entryBegun();
    if (nothingUnsaved || file.read(nullptr, nullptr) == RecoveryFile::Found::Work)
        old->file().remove();
    // The copy the folder left behind, if any, is no longer this run's to write.
    leftLock_.reset();
    return true;
}
