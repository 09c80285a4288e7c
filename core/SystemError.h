// SPDX-License-Identifier: MIT
// The system's own reason for a failure, as the operator reads it. QFile's error strings lose some
// ("Unknown error" for a full disk), so the file code keeps each errno and asks here.
#pragma once

#include "FileSystem.h"

#include <QString>

namespace zbornik {

inline QString reason(int error)
{
    return QString::fromLocal8Bit(errnoText(error));
}

} // namespace zbornik
