// SPDX-License-Identifier: MIT
// A text file walked as Load reads it, keeping for every piece of the content where it stands
// in the file as it is: messages point into the file, not into its normalised content.
#pragma once

#include <cstdint>
#include <string_view>

namespace zbornik {

// A character of the content, or a line break, which the content holds as CR LF (two
// positions) whatever the file has there.
struct TextPiece
{
    std::uint64_t position; // the first content position it takes
    std::uint64_t offset;   // its first byte in the file, from 0
    std::uint64_t line;     // in the file, from 1
    std::uint64_t column;   // in the file, from 1
    unsigned char byte;     // a character's byte
    // nullptr for a character; for a break the file's bytes, "CR LF", "LF" or "CR", or ""
    // for the break Load adds after a last line that has none.
    const char *lineBreak;

    std::uint64_t size() const { return lineBreak ? 2 : 1; }
};

// Feed the file in pieces of any size, then finish; each piece of content is handed to emit
// in order. Only a CR waiting for a possible LF is kept between pieces.
class TextWalker
{
public:
    template <typename Emit> void feed(std::string_view bytes, Emit &&emit)
    {
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b == '\n') {
                if (cr_) {
                    emit(lineBreak(crOffset_, "CR LF"));
                    cr_ = false;
                } else {
                    emit(lineBreak(offset_, "LF"));
                }
            } else {
                if (cr_) {
                    emit(lineBreak(crOffset_, "CR"));
                    cr_ = false;
                }
                if (b == '\r') {
                    cr_ = true;
                    crOffset_ = offset_;
                } else {
                    emit(TextPiece{position_, offset_, line_, column_, b, nullptr});
                    ++position_;
                    ++column_;
                }
            }
            ++offset_;
        }
    }

    template <typename Emit> void finish(Emit &&emit)
    {
        if (cr_) {
            emit(lineBreak(crOffset_, "CR"));
            cr_ = false;
        } else if (column_ > 1) {
            emit(lineBreak(offset_, ""));
        }
    }

    // Content positions so far, line breaks two each.
    std::uint64_t contentSize() const { return position_; }

private:
    TextPiece lineBreak(std::uint64_t offset, const char *bytes)
    {
        const TextPiece piece{position_, offset, line_, column_, '\r', bytes};
        position_ += 2;
        ++line_;
        column_ = 1;
        return piece;
    }

    std::uint64_t position_ = 0;
    std::uint64_t offset_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t column_ = 1;
    bool cr_ = false;
    std::uint64_t crOffset_ = 0;
};

} // namespace zbornik
