// zbornik-hex: the game's memory image without the window, for operators and scripts.

#include "HexImage.h"
#include "HexReader.h"
#include "Lines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef ZBORNIK_VERSION
#define ZBORNIK_VERSION "unknown"
#endif

namespace {

constexpr const char *kUsage =
    "Usage: zbornik-hex build [TEXT] [-o HEX]\n"
    "       zbornik-hex verify [--strict] HEX [TEXT]\n"
    "\n"
    "build   Builds the game's 32,768-byte memory image of a question text and writes it as\n"
    "        Intel HEX.\n"
    "          TEXT      the question text, windows-1250 (default \"texty.txt\"; - reads standard input)\n"
    "          -o HEX    where the image goes (default \"temxyzbg.hex\"; - writes standard output)\n"
    "\n"
    "verify  Checks that an Intel HEX file holds one whole 32 KB image and, given TEXT, that it is\n"
    "        the image of TEXT. Faults go to standard error as FILE:LINE: reason.\n"
    "          --strict  accept only the exact form build writes (16-byte records in order,\n"
    "                    uppercase, CR LF); otherwise LF line ends, lowercase digits, other\n"
    "                    record lengths and extended or start address records of 0 pass too\n"
    "        Exit status: 0 whole (and equal), 1 faulty or different, 2 usage or read error.\n"
    "\n"
    "  --help    shows this text\n"
    "  --version shows the version\n";

int fail(const std::string &what, const std::string &reason)
{
    std::fprintf(stderr, "zbornik-hex: %s: %s\n", what.c_str(), reason.c_str());
    return 1;
}

int usageError(const std::string &reason)
{
    std::fprintf(stderr, "zbornik-hex: %s\nTry 'zbornik-hex --help'.\n", reason.c_str());
    return 2;
}

// Reads at most limit bytes: a content position never comes from a later byte of the file, so
// the image never needs more of a text than its first kImageSize bytes.
bool readPrefix(std::FILE *file, std::size_t limit, std::string &out)
{
    out.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const std::size_t n = std::fread(out.data() + got, 1, limit - got, file);
        if (n == 0)
            break;
        got += n;
    }
    out.resize(got);
    return !std::ferror(file);
}

// Writes next to the target and renames over it, so a failed write leaves the old file whole.
bool writeFileAtomically(const std::string &path, std::string_view bytes, std::string &error)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file 0600; an image is an ordinary file like any other the user writes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::close(fd) != 0) {
        error = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Opens a file ("-": standard input), hands it to read and closes it. Returns the system's
// reason when the file cannot be opened or read, empty when all went well.
template <typename Read> std::string readInput(const std::string &path, Read read)
{
    std::FILE *file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file)
        return std::strerror(errno);
    const bool ok = read(file);
    const int readErrno = errno;
    if (file != stdin)
        std::fclose(file);
    return ok ? std::string() : std::strerror(readErrno);
}

// The content of a question text as the window would hold it after a Load: its first
// kImageSize bytes, every line ending CR LF. That is all of it the image can hold.
std::string readContent(const std::string &path, std::string &content)
{
    std::string text;
    const std::string error =
        readInput(path, [&](std::FILE *file) { return readPrefix(file, zbornik::kImageSize, text); });
    content = zbornik::normalizeLineEnds(text, "\r\n");
    return error;
}

int build(int argc, char **argv)
{
    std::string textPath = "texty.txt";
    std::string hexPath = "temxyzbg.hex";
    bool haveText = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-o") {
            if (i + 1 >= argc)
                return usageError("-o needs a file name");
            hexPath = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option '" + std::string(arg) + "'");
        } else if (!haveText) {
            textPath = std::string(arg);
            haveText = true;
        } else {
            return usageError("more than one text file given");
        }
    }

    std::string content;
    if (const std::string error = readContent(textPath, content); !error.empty())
        return fail(textPath == "-" ? "standard input" : textPath, error);

    const std::string hex = zbornik::compileImage(content);

    if (hexPath == "-") {
        if (std::fwrite(hex.data(), 1, hex.size(), stdout) != hex.size() || std::fflush(stdout) != 0)
            return fail("standard output", std::strerror(errno));
        return 0;
    }
    std::string error;
    if (!writeFileAtomically(hexPath, hex, error))
        return fail(hexPath, error);
    return 0;
}

// Streams the file through the reader, a block at a time: memory stays small whatever the size,
// and reading stops once the reader has given up.
bool readHex(std::FILE *file, zbornik::HexReader &reader)
{
    char block[1 << 16];
    while (!reader.gaveUp()) {
        const std::size_t n = std::fread(block, 1, sizeof block, file);
        if (n == 0)
            break;
        reader.feed(std::string_view(block, n));
    }
    if (std::ferror(file))
        return false;
    reader.finish();
    return true;
}

constexpr std::size_t kMaxDifferencesShown = 20;

int verify(int argc, char **argv)
{
    bool strict = false;
    std::vector<std::string> paths;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--strict")
            strict = true;
        else if (arg.size() > 1 && arg[0] == '-')
            return usageError("unknown option '" + std::string(arg) + "'");
        else
            paths.emplace_back(arg);
    }
    if (paths.empty() || paths.size() > 2)
        return usageError(paths.empty() ? "verify needs a HEX file"
                                        : "verify takes a HEX file and at most one text");
    const std::string &hexPath = paths[0];

    zbornik::HexReader reader(strict);
    if (const std::string error = readInput(hexPath, [&](std::FILE *file) { return readHex(file, reader); });
        !error.empty()) {
        fail(hexPath, error);
        return 2;
    }
    for (const zbornik::HexFault &f : reader.faults())
        std::fprintf(stderr, "%s:%zu: %s\n", hexPath.c_str(), f.line, f.reason.c_str());
    if (reader.gaveUp())
        std::fprintf(stderr, "%s: too many faults, stopped reading\n", hexPath.c_str());
    if (!reader.whole())
        return 1;
    if (paths.size() == 1)
        return 0;

    const std::string &textPath = paths[1];
    std::string content;
    if (const std::string error = readContent(textPath, content); !error.empty()) {
        fail(textPath, error);
        return 2;
    }
    const zbornik::Image expected = zbornik::mapImage(content);
    const zbornik::Image &found = reader.image();
    std::size_t differences = 0;
    for (std::size_t p = 0; p < zbornik::kImageSize; ++p) {
        if (found[p] == expected[p])
            continue;
        if (++differences > kMaxDifferencesShown)
            continue;
        const std::string source = p < content.size()
                                       ? "character " +
                                             zbornik::describeByte(static_cast<unsigned char>(content[p])) +
                                             " at position " + std::to_string(p) + " of " + textPath
                                       : "past the end of " + textPath;
        std::fprintf(stderr, "%s:%zu: address 0x%04zX holds %s, expected %s for %s\n", hexPath.c_str(),
                     reader.lineOf(p), p, zbornik::describeByte(found[p]).c_str(),
                     zbornik::describeByte(expected[p]).c_str(), source.c_str());
    }
    if (differences > kMaxDifferencesShown)
        std::fprintf(stderr, "%s: %zu more bytes differ from %s\n", hexPath.c_str(),
                     differences - kMaxDifferencesShown, textPath.c_str());
    return differences == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usageError("no command given");
    const std::string_view command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("zbornik-hex %s\n", ZBORNIK_VERSION);
        return 0;
    }
    if (command == "build")
        return build(argc - 2, argv + 2);
    if (command == "verify")
        return verify(argc - 2, argv + 2);
    return usageError("unknown command '" + std::string(command) + "'");
}
