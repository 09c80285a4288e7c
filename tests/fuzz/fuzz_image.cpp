// SPDX-License-Identifier: MIT
// Any text, as Load would take it, must give a whole image that reads back as what it maps to,
// and the places messages give must walk the same content, piece for piece; the text and its
// image read as sets and compared, as diff does, end.

#include "HexImage.h"
#include "HexReader.h"
#include "Lines.h"
#include "SetDiff.h"
#include "TextPlaces.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char *>(data), size);
    const std::string content = zbornik::normalizeLineEnds(file, "\r\n");
    const std::string hex = zbornik::compileImage(content);
    if (hex.size() != zbornik::kHexFileSize)
        std::abort();
    zbornik::HexReader reader(/*strict=*/true);
    reader.feed(hex);
    reader.finish();
    if (!reader.whole() || reader.image() != zbornik::mapImage(content))
        std::abort();

    std::string walked;
    zbornik::TextWalker walker;
    const auto rebuild = [&](const zbornik::TextPiece &piece) {
        if (piece.position != walked.size() || piece.offset > size)
            std::abort();
        if (piece.lineBreak)
            walked += "\r\n";
        else if (static_cast<unsigned char>(file[piece.offset]) == piece.byte)
            walked += char(piece.byte);
        else
            std::abort();
    };
    walker.feed(file, rebuild);
    walker.finish(rebuild);
    if (walked != content || walker.contentSize() != content.size())
        std::abort();

    const zbornik::ShownSet text = zbornik::shownSetOfText(file);
    const zbornik::ShownSet image = zbornik::shownSetOfImage(reader.image());
    if (text.image != image.image || !zbornik::compareSets(text, image).bytes.empty())
        std::abort();
    return 0;
}
