// SPDX-License-Identifier: MIT
// The letter an accented letter of windows-1250 stands on: the game has no code for any of them,
// and its operators write "Ktore" for "Ktoré" anyway.
#pragma once

#include <cstddef>
#include <string>

namespace zbornik {

// The plain letter under c when c is an accented letter of windows-1250 (capitals to capitals);
// every other byte, the diacritic marks alone, signs and "ß" included, is c itself.
unsigned char plainLetter(unsigned char c);

// Replaces, in place, every accented letter by its plain letter, one byte for one, and returns how
// many bytes it replaced.
std::size_t replaceAccentedLetters(std::string &text);

} // namespace zbornik
