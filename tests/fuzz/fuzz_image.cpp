// Any text, as Load would take it, must give a whole image that reads back as what it maps to.

#include "HexImage.h"
#include "HexReader.h"
#include "Lines.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string content =
        zbornik::normalizeLineEnds(std::string_view(reinterpret_cast<const char *>(data), size), "\r\n");
    const std::string hex = zbornik::compileImage(content);
    if (hex.size() != zbornik::kHexFileSize)
        std::abort();
    zbornik::HexReader reader(/*strict=*/true);
    reader.feed(hex);
    reader.finish();
    if (!reader.whole() || reader.image() != zbornik::mapImage(content))
        std::abort();
    return 0;
}
