// SPDX-License-Identifier: MIT
#include "CodeTable.h"

namespace zbornik {

// Empty text gives kFillByte, several characters repeat carried, and a single character goes
// through the byte overload.
unsigned char imageByte(std::string_view textAtPosition, unsigned char carried)
{
    if (textAtPosition.empty())
        return kFillByte;
    if (textAtPosition.size() > 1)
        return carried;
    return imageByte(static_cast<unsigned char>(textAtPosition.front()), carried);
}

} // namespace zbornik
