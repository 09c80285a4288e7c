// zbornik-hex: the game's memory image without the window, for operators and scripts.

#include "heximage.h"
#include "lines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZBORNIK_VERSION
// Only --version prints this; a build that defines ZBORNIK_VERSION replaces the fallback.
#define ZBORNIK_VERSION "unknown"
#endif

namespace {

constexpr const char *kUsage =
    "Usage: zbornik-hex build [TEXT] [-o HEX]\n"
    "\n"
    "Builds the game's 32,768-byte memory image of a question text and writes it as Intel HEX.\n"
    "\n"
    "  TEXT      the question text, windows-1250 (default \"texty.txt\"; - reads standard input)\n"
    "  -o HEX    where the image goes (default \"temxyzbg.hex\"; - writes standard output)\n"
    "  --help    shows this text\n"
    "  --version shows the version\n";

// Exit status 1 marks a failed read or write, as opposed to the 2 that usageError returns for a
// bad command line, so scripts can tell the two apart.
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
    // The string is sized to the limit first so fread fills its buffer directly, then trimmed to
    // the bytes actually read.
    out.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const std::size_t n = std::fread(out.data() + got, 1, limit - got, file);
        // fread returns 0 both at end of file and on error, so the loop stops on either and ferror
        // afterwards decides; a text shorter than the limit is not an error.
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
    // mkstemp rewrites the six X's in place, so temp must be a writable buffer. Placing it beside
    // the target keeps the later rename within one directory.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may store fewer bytes than asked, so the loop resumes from done; an interrupted
        // call is simply retried.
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
    // The umask can only be read by setting it, hence the set-and-restore above; with a umask of
    // 022 the image ends up 0644.
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::close(fd) != 0) {
        error = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // On POSIX, rename replaces an existing target in one step, so readers see either the old file
    // or the new one.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

int build(int argc, char **argv)
{
    std::string textPath = "texty.txt";
    std::string hexPath = "temxyzbg.hex";
    bool haveText = false;
    // Here argv already starts after "build". A lone "-" fails the size check below, so it is
    // taken as a file name meaning standard input.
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

    std::string text;
    if (textPath == "-") {
        if (!readPrefix(stdin, zbornik::kImageSize, text))
            return fail("standard input", std::strerror(errno));
    } else {
        std::FILE *file = std::fopen(textPath.c_str(), "rb");
        if (!file)
            return fail(textPath, std::strerror(errno));
        const bool ok = readPrefix(file, zbornik::kImageSize, text);
        // errno is saved before fclose, which may change it.
        const int readErrno = errno;
        std::fclose(file);
        if (!ok)
            return fail(textPath, std::strerror(readErrno));
    }

    // compileImage only ever sees the text's first kImageSize bytes, as read above.
    const std::string hex = zbornik::compileImage(zbornik::normalizeLineEnds(text, "\r\n"));

    if (hexPath == "-") {
        // The flush is checked too, since a buffered write error may surface only there.
        if (std::fwrite(hex.data(), 1, hex.size(), stdout) != hex.size() || std::fflush(stdout) != 0)
            return fail("standard output", std::strerror(errno));
        return 0;
    }
    std::string error;
    if (!writeFileAtomically(hexPath, hex, error))
        return fail(hexPath, error);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // argv[1] holds the command; build gets the arguments after it.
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
    return usageError("unknown command '" + std::string(command) + "'");
}
