// SPDX-License-Identifier: MIT
// zbornik-hex: the game's memory image without the window, for operators and scripts.

#include "DiffReport.h"
#include "GameText.h"
#include "HexImage.h"
#include "HexReader.h"
#include "ImageSums.h"
#include "Lines.h"
#include "OutputFile.h"
#include "SetDiff.h"
#include "SetReader.h"
#include "SetReport.h"
#include "TextPlaces.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef ZBORNIK_VERSION
// Used when the build defines no version; printVersion pastes it next to other string literals, so
// any definition given from outside must also be a string literal.
#define ZBORNIK_VERSION "unknown"
#endif

namespace {

// The top-level help, printed by run only when --help or -h is the first argument; each command's
// own help is handed to parse and shown when the option follows the command.
constexpr const char *kHelp =
    "Usage: zbornik-hex COMMAND [OPTION]... [FILE]...\n"
    "The quiz game's 32 KB memory image of a question text, without the window.\n"
    "\n"
    "Commands:\n"
    "  build [TEXT] [-o HEX]         write the image of TEXT as Intel HEX\n"
    "  check [TEXT] [--used FILE...] list what of TEXT the game cannot show or hold,\n"
    "                                broken records, lifeline warnings and the set's\n"
    "                                checks (FILE: earlier sets)\n"
    "  list [--tsv|--csv] [TEXT]     the questions of TEXT as a table\n"
    "  verify [--strict] HEX [TEXT]  check that HEX is one whole image (of TEXT)\n"
    "  info HEX                      size, fill, checksums and questions of HEX\n"
    "  diff [--tsv] OLD NEW          what changed from OLD to NEW, each a TEXT or a HEX\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help; 'zbornik-hex COMMAND --help' shows a command's\n"
    "      --version  show the version\n"
    "\n"
    "TEXT is windows-1250 text with CR LF, LF or CR line ends (default \"texty.txt\"),\n"
    "HEX an Intel HEX file (default \"temxyzbg.hex\"); '-' is standard input or output,\n"
    "and '--' ends the options.\n"
    "\n"
    "Exit status:\n"
    "  0  done: built; nothing to report; listed; whole (and the image of TEXT);\n"
    "     no change\n"
    "  1  the image cannot be written; something to report; a record broken or\n"
    "     ambiguous; faulty or different; changed;\n"
    "     or this help or the version cannot be written\n"
    "  2  a usage error, a file that cannot be read, or no memory left\n";

// Help for build, handed to parse; the exit status it lists is the one build returns: 1 only when
// writeOutput or the write to standard output fails, 2 for parse errors and unreadable text.
constexpr const char *kBuildHelp =
    "Usage: zbornik-hex build [OPTION]... [TEXT]\n"
    "Builds the game's 32,768-byte memory image of TEXT and writes it as Intel HEX, byte for\n"
    "byte as the window's Save writes \"temxyzbg.hex\".\n"
    "\n"
    "  TEXT         the question text (default \"texty.txt\"; '-' reads standard input)\n"
    "  -o HEX       where the image goes (default \"temxyzbg.hex\"; '-' standard output)\n"
    "  -h, --help   show this help\n"
    "  --version    show the version\n"
    "  --           end the options\n"
    "\n"
    "Only the first 32,768 characters of the text reach the image (each line break is two);\n"
    "a longer text gets a warning on standard error that says where the image ends.\n"
    "\n"
    "HEX is replaced whole: the image is written and synced beside it, then takes its name,\n"
    "keeping the old file's mode; nothing is left behind when that fails. A device, a FIFO,\n"
    "or the file already open as standard output is written into directly. A HEX that is a\n"
    "link in a world-writable sticky folder such as /tmp, owned neither by you nor by the\n"
    "folder's owner, is refused; other links are followed.\n"
    "\n"
    "Exit status: 0 written, 1 the image cannot be written, 2 a usage error or a TEXT that\n"
    "cannot be read.\n";

// Help for check; the limit of 100 it names is kMaxCharactersShown, applied once to the unshowable
// characters and once again to the findings.
constexpr const char *kCheckHelp =
    "Usage: zbornik-hex check [OPTION]... [TEXT] [--used FILE...]\n"
    "Lists on standard output, as FILE:LINE:COLUMN: reason, every character of TEXT the game\n"
    "has no glyph for (it shows the character before it again: the report names which), and\n"
    "where the image ends when TEXT holds more than its 32,768 characters (each line break is\n"
    "two), with how many are left out. Line breaks themselves are expected and not listed.\n"
    "After 100 characters it only counts the rest. Then the questions: every stretch of a\n"
    "line that reads as no record and why, every question whose letters read more than one\n"
    "way, and every lifeline warning (the correct answer taken away by 50:50, 50:50 leaving\n"
    "other than two answers, percentages that do not add up to 100) and the set's checks:\n"
    "percentages not of two digits each, the same question twice or nearly so, two answers\n"
    "alike, one correct letter more than 6 times in a series or 4 times in a row, and with\n"
    "--used a question asked in an earlier set; again 100 at most. A question is named as the\n"
    "game numbers it, series/question (\"3/10\"). A line that holds no record at all is text\n"
    "and not listed. TEXT is read up to 64 MiB (67,108,864 bytes), as much as Load takes;\n"
    "reading stops there and says so.\n"
    "\n"
    "  TEXT         the question text (default \"texty.txt\"; '-' reads standard input)\n"
    "  --used FILE...  earlier sets (texty.txt files of past evenings): a question of TEXT\n"
    "               found in one is marked \"pouzita v FILE (4/12)\"; the files are the\n"
    "               operands up to the next option or '--'\n"
    "  -h, --help   show this help\n"
    "  --version    show the version\n"
    "  --           end the options\n"
    "\n"
    "Exit status: 0 nothing to report, 1 something reported, 2 a usage error or a TEXT that\n"
    "cannot be read.\n";

// Help for list; the exit status of 1 comes from a set that is not whole or a text cut at the read
// limit, and 2 from a usage error, an unreadable text or a failed write.
constexpr const char *kListHelp =
    "Usage: zbornik-hex list [OPTION]... [TEXT]\n"
    "Lists the questions of TEXT one a row, a header row first, in UTF-8: its line, series and\n"
    "number in the set (15 a series, counted through the text), prize in SK, the question,\n"
    "answers A to D, phone-a-friend text, percentages, 50:50 letters, correct letter and the\n"
    "lifeline warnings. Broken records and ambiguous questions also go to standard error, as\n"
    "check reports them.\n"
    "\n"
    "  --tsv        tab-separated, for scripts: a tab in a field is \\t, a backslash \\\\\n"
    "  --csv        comma-separated (RFC 4180, CR LF), for spreadsheets\n"
    "  -h, --help   show this help\n"
    "  --version    show the version\n"
    "  --           end the options\n"
    "\n"
    "The table puts the percentages as A/B/C/D. TSV and CSV have the columns an import reads\n"
    "first: question, A, B, C, D, phone-a-friend, percentage A to D, 50:50, correct; then\n"
    "line, series, number, prize, warnings. Where the digits split more than one way (other\n"
    "than 8 or 1 of them), the table shows them as they stand and TSV and CSV put them all in\n"
    "percentage A, B to D empty: joined again they give the same record.\n"
    "A CSV cell that starts with = + - @ ' or a tab gets an apostrophe in front, so that a\n"
    "spreadsheet runs no formula; the import takes that one apostrophe away again.\n"
    "\n"
    "Exit status: 0 listed, 1 a record broken or ambiguous, 2 a usage error or a TEXT that\n"
    "cannot be read.\n";

// Help for verify; --strict is passed straight to HexReader, which decides what the strict form
// accepts.
constexpr const char *kVerifyHelp =
    "Usage: zbornik-hex verify [OPTION]... HEX [TEXT]\n"
    "Checks that HEX holds one whole 32 KB image: every line a valid record with the right\n"
    "checksum and data length for its type, each address 0x0000 to 0x7FFF written once, the\n"
    "end record :00000001FF last. Given TEXT, also checks that HEX is the image of TEXT and\n"
    "notes where the image ends when TEXT is longer. Faults go to standard error as\n"
    "FILE:LINE: reason; places in TEXT are counted in the file as it is. A whole HEX gets\n"
    "one line on standard output with what an EPROM programmer shows for it: the checksum\n"
    "(every byte added up, modulo 65,536) and the CRC-32 (as zlib's), \"HEX: checksum 3F2A,\n"
    "CRC-32 1C291CA3\".\n"
    "\n"
    "  --strict     accept only the exact form build writes: 2,048 records of 16 bytes in\n"
    "               order, uppercase, CR LF, nothing after the end record. Otherwise LF line\n"
    "               ends, lowercase digits, other record lengths, extended address records,\n"
    "               start address records and empty lines at the end pass too\n"
    "  -h, --help   show this help\n"
    "  --version    show the version\n"
    "  --           end the options\n"
    "\n"
    "HEX and TEXT may not both be '-' (standard input). A line longer than any record (521\n"
    "characters and its line end) is one fault. No image has more than 65,538 lines or\n"
    "34,276,374 bytes (a one-byte record and an extended address for every byte, each line as\n"
    "long as a record can be): reading stops there and the file is faulty.\n"
    "\n"
    "Exit status: 0 whole (and the image of TEXT), 1 faulty or different, 2 a usage error,\n"
    "a file that cannot be read, or no memory left.\n";

// Help for info; info reads the HEX through readWholeHex, so its faults are printed in the same
// form verify prints them.
constexpr const char *kInfoHelp =
    "Usage: zbornik-hex info [OPTION]... HEX\n"
    "Prints what HEX holds, one line each: the size of the file, the fill (the image's bytes up\n"
    "to the last that is not a space; after it only spaces), the checksum an EPROM programmer\n"
    "shows (every byte added up, modulo 65,536), the CRC-32 (as zlib's) and the number of\n"
    "questions read back from the image. HEX is read as verify reads it; its faults go to\n"
    "standard error.\n"
    "\n"
    "  -h, --help   show this help\n"
    "  --version    show the version\n"
    "  --           end the options\n"
    "\n"
    "Exit status: 0 printed, 1 HEX is faulty, 2 a usage error or a HEX that cannot be read.\n";

// Help for diff; diff accepts --csv only to refuse it with its own message, since parse is called
// with list's form options.
constexpr const char *kDiffHelp =
    "Usage: zbornik-hex diff [OPTION]... OLD NEW\n"
    "Lists what changed from OLD to NEW as the game will show it, each a question text or an\n"
    "Intel HEX image (a file that starts with ':'), so that what was burnt can be compared with\n"
    "what is typed now. One row a change, a header row first: change, old number, new number\n"
    "(series/question, as the game numbers them), field, old text, new text. A question is\n"
    "added, removed, moved (the same question at another number) or changed (one row for each\n"
    "field that differs: question, A to D, phone-a-friend, percentages, 50:50, correct). Then\n"
    "one row \"bytes\" for each run of image bytes that differ: its first and last address,\n"
    "how many, and up to 40 of them on each side as the game shows them.\n"
    "\n"
    "Equal questions are paired first, in order; then questions with the same question text;\n"
    "then the rest at the same number. An image is read back through the characters the game\n"
    "draws, with each line break of its text as two positions that repeat the byte before;\n"
    "a text through the code table, as its image would be. A text is read as Load reads it, up\n"
    "to 64 MiB.\n"
    "\n"
    "  --tsv        tab-separated, for scripts: a tab in a field is \\t, a backslash \\\\\n"
    "  -h, --help   show this help\n"
    "  --version    show the version\n"
    "  --           end the options\n"
    "\n"
    "Exit status: 0 no change, 1 something changed, 2 a usage error, a file that cannot be\n"
    "read, a faulty HEX or a text longer than Load takes.\n";

// How many differing image addresses compareWithText describes one by one; the rest are only
// counted in one closing line.
constexpr std::size_t kMaxDifferencesShown = 20;
// A cap of 100 used twice by check: once for the characters without a glyph and once for the
// findings in the questions, each counted apart.
constexpr std::size_t kMaxCharactersShown = 100;

// Every message is one line on standard error with the tool's name in front; the result of the
// write is not checked.
void message(const std::string &text)
{
    const std::string line = "zbornik-hex: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// A file's name as messages show it: control bytes never reach the terminal raw.
std::string shown(const std::string &path)
{
    // "-" names standard input wherever it is given as a file to read; build never passes "-" here
    // for its output.
    if (path == "-")
        return "standard input";
    std::string text;
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL go through escapeBytes so that a newline or escape sequence in
        // a file name cannot break a message line or drive the terminal; bytes from 0x80 up are
        // copied as they are.
        text += b < 0x20 || b == 0x7F ? zbornik::escapeBytes(std::string_view(&c, 1)) : std::string(1, c);
    }
    return text;
}

// Exit status 2 is the usage error of the help text; every caller returns this value at once.
int usageError(const std::string &reason)
{
    message(reason + "\nTry 'zbornik-hex --help'.");
    return 2;
}

// Help and version go to standard output; a reader who cannot get them must be told.
int printOut(const std::string &text)
{
    // A short write or a failed flush both count; the status 1 is what the help promises when the
    // help or version cannot be written, though verify and info turn a failure here into 2.
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        message("standard output: " + std::string(std::strerror(errno)));
        return 1;
    }
    return 0;
}

int printVersion()
{
    // The version is joined to the other pieces at compile time, so the whole line goes out in one
    // printOut.
    return printOut("zbornik-hex " ZBORNIK_VERSION "\n");
}

// The command line of one command: its options up to '--', its operands, its help and version.
struct Arguments
{
    // Everything not taken as an option, in order; the command decides how many it accepts and
    // what each means.
    std::vector<std::string> operands;
    std::string output; // -o, build only
    // Kept apart from output so that "-o ''" is still told from no -o at all.
    bool haveOutput = false;
    bool strict = false;                               // --strict, verify only
    zbornik::ListForm form = zbornik::ListForm::Table; // --tsv, --csv, list only
    std::vector<std::string> used;                     // --used FILE..., check only
    // Set when parse has already finished the command; the caller returns this status without
    // looking at the rest.
    std::optional<int> done; // help or version shown, or a usage error: the exit status
};

// argv holds only what follows the command name, as run passes it; options a command does not take
// fall through to "unknown option", so "-o" given to verify is a usage error.
Arguments parse(int argc, char **argv, const char *help, bool takesOutput, bool takesStrict,
                bool takesForm = false, bool takesUsed = false)
{
    Arguments args;
    bool optionsEnded = false;
    // The operands after --used, up to the next option or '--', are its files.
    bool inUsed = false;
    // The size of used when the latest --used began, so that each --used must add at least one
    // file of its own.
    std::size_t usedBefore = 0;
    // Ends a --used run: called before every option and once at the end; when the run added no
    // file it sets the usage error and returns false so parse stops.
    const auto usedEnds = [&] {
        const bool none = inUsed && args.used.size() == usedBefore;
        inUsed = false;
        if (none)
            args.done = usageError("--used needs a file name");
        return !none;
    };
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // "-" and the empty string are operands; after "--" every argument is one, so "-x" then
        // names a file.
        const bool operand = optionsEnded || arg == "-" || arg.empty() || arg[0] != '-';
        // While a --used run is open each operand is an earlier set, so the TEXT must come before
        // --used or after "--": in "check --used a.txt -- now.txt" the "--" closes the run and
        // now.txt becomes the text.
        if (operand && inUsed) {
            args.used.push_back(arg);
            continue;
        }
        // A --used with no file before the next option is refused before that option acts: "check
        // --used --help" is a usage error, not help.
        if (!operand && !usedEnds())
            return args;
        if (operand) {
            args.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (takesUsed && arg == "--used") {
            inUsed = true;
            usedBefore = args.used.size();
        } else if (arg == "--help" || arg == "-h") {
            // Help and version end parsing at once; anything after them, even an unknown option,
            // is not looked at.
            args.done = printOut(help);
            return args;
        } else if (arg == "--version") {
            args.done = printVersion();
            return args;
        } else if (takesOutput && arg == "-o") {
            // -o always takes the next argument as its file, even one starting with '-'; given
            // twice, the later wins.
            if (i + 1 >= argc) {
                args.done = usageError("-o needs a file name");
                return args;
            }
            args.output = argv[++i];
            args.haveOutput = true;
        } else if (takesStrict && arg == "--strict") {
            args.strict = true;
        } else if (takesForm && (arg == "--tsv" || arg == "--csv")) {
            // Given both, the later of --tsv and --csv wins.
            args.form = arg == "--tsv" ? zbornik::ListForm::Tsv : zbornik::ListForm::Csv;
        } else {
            args.done = usageError("unknown option '" + shown(arg) + "'");
            return args;
        }
    }
    // A --used as the last argument sets the usage error in done; the returned flag is not needed
    // because done carries it.
    usedEnds();
    return args;
}

// Opens a file ("-": standard input), hands it to read and closes it. Returns the system's
// reason when the file cannot be opened or read, empty when all went well.
template <typename Read> std::string readInput(const std::string &path, Read read)
{
    // The file is opened in binary mode so that line ends reach the reader as they are; standard
    // input is used as it stands and is never closed.
    std::FILE *file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file)
        return std::strerror(errno);
    // errno is cleared so that the reason returned belongs to this read; it is saved before
    // fclose, which may change it.
    errno = 0;
    const bool ok = read(file);
    const int readErrno = errno;
    if (file != stdin)
        std::fclose(file);
    return ok ? std::string() : std::strerror(readErrno);
}

// Reads at most limit bytes.
bool readPrefix(std::FILE *file, std::size_t limit, std::string &out)
{
    // The buffer is grown to the whole limit before reading; for a limit near 64 MiB a failure to
    // allocate reaches main as bad_alloc and exit status 2.
    out.resize(limit);
    std::size_t got = 0;
    // fread may return less than asked before the end, so it is called until it returns nothing or
    // the limit is reached; the limit itself stops a stream that never ends.
    while (got < limit) {
        const std::size_t n = std::fread(out.data() + got, 1, limit - got, file);
        if (n == 0)
            break;
        got += n;
    }
    out.resize(got);
    // Reaching the end early is not an error; only a stream error makes the read fail.
    return !std::ferror(file);
}

// Hands the file to use a block at a time, until it ends or use says to stop.
template <typename Use> bool readBlocks(std::FILE *file, Use use)
{
    // 64 KiB at a time, so a HEX of any size is read in bounded memory.
    std::vector<char> block(1 << 16);
    for (;;) {
        const std::size_t n = std::fread(block.data(), 1, block.size(), file);
        if (n == 0)
            break;
        // Being told to stop is a success, not a read error: the reader has said what it found.
        if (!use(std::string_view(block.data(), n)))
            return true;
    }
    return !std::ferror(file);
}

// The start of a question text: every byte that can reach the image, and one more to tell
// whether the text goes on past it. A content position never comes from a later byte of the
// file (a line break only grows from one byte to two), so that is all the image needs.
struct TextStart
{
    std::string bytes;   // the file's first bytes, as they are
    std::string content; // their content as Load makes it, every line ending CR LF
    // True only when the content passes the image; since n file bytes give at least n content
    // positions, reading kImageSize + 1 bytes is enough to see this.
    bool longerThanImage() const { return content.size() > zbornik::kImageSize; }
};

std::string readTextStart(const std::string &path, TextStart &text)
{
    // One byte past the image is read so longerThanImage can tell an exact fit from a text that
    // goes on.
    const std::string error = readInput(
        path, [&](std::FILE *file) { return readPrefix(file, zbornik::kImageSize + 1, text.bytes); });
    // Normalised even when reading failed, since the caller only looks at the error then.
    text.content = zbornik::normalizeLineEnds(text.bytes, "\r\n");
    return error;
}

// Where in the file a content position lies, as "LINE:COLUMN".
std::string placeOf(std::string_view bytes, std::uint64_t position)
{
    std::string place;
    zbornik::TextWalker walker;
    // Takes the first piece whose span reaches past position; a line break spans two positions, so
    // a position on its second half is still placed at the break. When no piece reaches that far
    // the place stays empty.
    const auto find = [&](const zbornik::TextPiece &piece) {
        if (place.empty() && position < piece.position + piece.size())
            place = std::to_string(piece.line) + ":" + std::to_string(piece.column);
    };
    walker.feed(bytes, find);
    walker.finish(find);
    return place;
}

int build(int argc, char **argv)
{
    // build takes -o but not --strict; at most one operand, the TEXT.
    Arguments args = parse(argc, argv, kBuildHelp, true, false);
    if (args.done)
        return *args.done;
    if (args.operands.size() > 1)
        return usageError("more than one text file given");
    const std::string textPath = args.operands.empty() ? "texty.txt" : args.operands[0];
    const std::string hexPath = args.haveOutput ? args.output : "temxyzbg.hex";

    TextStart text;
    if (const std::string error = readTextStart(textPath, text); !error.empty()) {
        message(shown(textPath) + ": " + error);
        return 2;
    }
    // The image is made from the normalised content, however much longer than the image that
    // content is.
    const std::string hex = zbornik::compileImage(text.content);

    // "-" writes the image straight to standard output; every other path goes through writeOutput,
    // which also names the file that failed.
    if (hexPath == "-") {
        if (std::fwrite(hex.data(), 1, hex.size(), stdout) != hex.size() || std::fflush(stdout) != 0) {
            message("standard output: " + std::string(std::strerror(errno)));
            return 1;
        }
    } else if (zbornik::OutputError error; !zbornik::writeOutput(hexPath, hex, error)) {
        message(shown(error.file) + ": " + error.reason);
        return 1;
    }
    // The warning comes only after the image was written, and build still ends with 0; placeOf
    // shows where in the file the first position outside the image lies.
    if (text.longerThanImage())
        message("warning: " + shown(textPath) + " is longer than the image: from " +
                placeOf(text.bytes, zbornik::kImageSize) + " on it is not in " +
                (hexPath == "-" ? std::string("the image") : shown(hexPath)));
    return 0;
}

// Streams the file through the reader: memory stays small whatever the size, and reading
// stops once the reader has given up.
bool readHex(std::FILE *file, zbornik::HexReader &reader)
{
    // Stops reading once the reader gives up; that is not a read error, so the stream is still
    // finished.
    const bool ok = readBlocks(file, [&](std::string_view block) {
        reader.feed(block);
        return !reader.gaveUp();
    });
    // finish is skipped after a read error, since the caller then reports the system's reason and
    // exits with 2.
    if (ok)
        reader.finish();
    return ok;
}

// What stands at a content position, as a message names it, counted in the file as it is.
std::string describePiece(const zbornik::TextPiece &piece, const std::string &textName)
{
    // Line, column and byte offset are those of the file as it is, not of its normalised content.
    const std::string place = " at " + textName + ":" + std::to_string(piece.line) + ":" +
                              std::to_string(piece.column) + " (byte " + std::to_string(piece.offset) + ")";
    if (!piece.lineBreak)
        return "character " + zbornik::describeByte(piece.byte) + place;
    // An empty break text marks the break that exists only in the content, with no bytes in the
    // file to point to.
    if (*piece.lineBreak == '\0')
        return "the line break Load adds after the last line of " + textName + ", which has none";
    return "the line break (" + std::string(piece.lineBreak) + ")" + place;
}

int compareWithText(const zbornik::HexReader &reader, const std::string &hexName, const std::string &textPath)
{
    TextStart text;
    if (const std::string error = readTextStart(textPath, text); !error.empty()) {
        message(shown(textPath) + ": " + error);
        return 2;
    }
    const std::string textName = shown(textPath);
    // The image TEXT should give, compared address by address with what the HEX holds; every
    // differing address is kept in ascending order.
    const zbornik::Image expected = zbornik::mapImage(text.content);
    const zbornik::Image &found = reader.image();
    std::vector<std::size_t> differ;
    for (std::size_t p = 0; p < zbornik::kImageSize; ++p) {
        if (found[p] != expected[p])
            differ.push_back(p);
    }
    // Each report names the HEX line that wrote the address, as reader.lineOf gives it, the byte
    // found and the byte expected.
    const auto report = [&](std::size_t p, const std::string &source) {
        std::fprintf(stderr, "%s:%zu: address 0x%04zX holds %s, expected %s for %s\n", hexName.c_str(),
                     reader.lineOf(p), p, zbornik::describeByte(found[p]).c_str(),
                     zbornik::describeByte(expected[p]).c_str(), source.c_str());
    };
    const std::size_t shownCount = std::min(differ.size(), kMaxDifferencesShown);
    std::size_t next = 0;
    zbornik::TextWalker walker;
    // Addresses and pieces both rise, so one pass matches them; a line break covers two addresses,
    // and when both differ both are reported with the same break.
    const auto describe = [&](const zbornik::TextPiece &piece) {
        for (; next < shownCount && differ[next] < piece.position + piece.size(); ++next)
            report(differ[next], describePiece(piece, textName));
    };
    walker.feed(text.bytes, describe);
    walker.finish(describe);
    // Addresses beyond the last content position have no piece in the text, so they are named as
    // past its end.
    for (; next < shownCount; ++next)
        report(differ[next], "past the end of " + textName);
    if (differ.size() > kMaxDifferencesShown)
        std::fprintf(stderr, "%s: %zu more bytes differ from %s\n", hexName.c_str(),
                     differ.size() - kMaxDifferencesShown, textName.c_str());
    if (text.longerThanImage())
        std::fprintf(stderr, "%s:%s: note: the image ends here; the rest of the text is not in %s\n",
                     textName.c_str(), placeOf(text.bytes, zbornik::kImageSize).c_str(), hexName.c_str());
    // 0 only when every address matches; a TEXT that cannot be read has already returned 2.
    return differ.empty() ? 0 : 1;
}

// "checksum 3F2A, CRC-32 1C291CA3": what an EPROM programmer shows for the image.
std::string sumsText(const zbornik::Image &image)
{
    // The checksum and CRC-32 of the whole image, as verify prints them after a HEX that reads
    // whole.
    return "checksum " + zbornik::sumText(zbornik::imageSum(image)) + ", CRC-32 " +
           zbornik::crcText(zbornik::imageCrc32(image));
}

int verify(int argc, char **argv)
{
    // verify takes --strict but not -o; one or two operands, the HEX first.
    Arguments args = parse(argc, argv, kVerifyHelp, false, true);
    if (args.done)
        return *args.done;
    const std::vector<std::string> &paths = args.operands;
    if (paths.empty() || paths.size() > 2)
        return usageError(paths.empty() ? "verify needs a HEX file"
                                        : "verify takes a HEX file and at most one text");
    // Two standard inputs cannot be read as two files; one "-" on either side is allowed.
    if (paths.size() == 2 && paths[0] == "-" && paths[1] == "-")
        return usageError("HEX and TEXT cannot both be standard input");
    const std::string &hexPath = paths[0];
    const std::string hexName = shown(hexPath);

    zbornik::HexReader reader(args.strict);
    if (const std::string error = readInput(hexPath, [&](std::FILE *file) { return readHex(file, reader); });
        !error.empty()) {
        message(hexName + ": " + error);
        return 2;
    }
    for (const zbornik::HexFault &f : reader.faults()) {
        const std::string line = f.line == 0
                                     ? hexName + ": " + f.reason + "\n"
                                     : hexName + ":" + std::to_string(f.line) + ": " + f.reason + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (reader.tooManyFaults())
        std::fprintf(stderr, "%s: too many faults, stopped reading\n", hexName.c_str());
    // A HEX that is not whole gets no sums on standard output and is not compared with TEXT.
    if (!reader.whole())
        return 1;
    // The sums are printed before any comparison, so a HEX that differs from TEXT still shows its
    // checksum and CRC.
    if (const int status = printOut(hexName + ": " + sumsText(reader.image()) + "\n"); status != 0)
        return 2;
    if (paths.size() == 1)
        return 0;
    return compareWithText(reader, hexName, paths[1]);
}

// Reads a HEX file for info and diff: its faults as verify prints them; false when it cannot be
// read (the message printed) or is faulty.
bool readWholeHex(const std::string &path, zbornik::HexReader &reader, std::uint64_t *size, int &status)
{
    const std::string name = shown(path);
    std::uint64_t bytes = 0;
    if (const std::string error = readInput(path,
                                            [&](std::FILE *file) {
                                                return readBlocks(file, [&](std::string_view block) {
                                                    bytes += block.size();
                                                    reader.feed(block);
                                                    return !reader.gaveUp();
                                                });
                                            });
        !error.empty()) {
        message(name + ": " + error);
        status = 2;
        return false;
    }
    // finish runs only after a read without error; a reader that gave up is still finished so that
    // its faults are complete.
    reader.finish();
    if (size)
        *size = bytes;
    for (const zbornik::HexFault &f : reader.faults()) {
        const std::string line = f.line == 0 ? name + ": " + f.reason + "\n"
                                             : name + ":" + std::to_string(f.line) + ": " + f.reason + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (reader.tooManyFaults())
        std::fprintf(stderr, "%s: too many faults, stopped reading\n", name.c_str());
    // status 1 for a HEX that is not whole, 0 otherwise; a read error has already set 2.
    status = reader.whole() ? 0 : 1;
    return reader.whole();
}

// What a HEX holds, for the operator at the programmer.
int info(int argc, char **argv)
{
    // info takes neither -o nor --strict, and exactly one HEX.
    Arguments args = parse(argc, argv, kInfoHelp, false, false);
    if (args.done)
        return *args.done;
    if (args.operands.size() != 1)
        return usageError(args.operands.empty() ? "info needs a HEX file" : "info takes one HEX file");
    // Always the lenient reading, as verify reads without --strict.
    zbornik::HexReader reader(false);
    std::uint64_t size = 0;
    int status = 0;
    if (!readWholeHex(args.operands[0], reader, &size, status))
        return status;
    const zbornik::Image &image = reader.image();
    // Walks back over trailing fill bytes: an image of nothing but fill bytes gives 0, one whose
    // last byte is not fill gives the full size.
    std::size_t fill = zbornik::kImageSize;
    while (fill > 0 && image[fill - 1] == zbornik::kFillByte)
        --fill;
    // The number of questions read back from the image through the characters the game draws.
    const std::size_t questions = zbornik::shownSetOfImage(image).questions.size();
    const std::string text =
        "size       " + std::to_string(size) + " bytes, an image of " + std::to_string(zbornik::kImageSize) +
        " bytes\n" + "fill       " + std::to_string(fill) + " of " + std::to_string(zbornik::kImageSize) +
        " bytes, then spaces\n" + "checksum   " + zbornik::sumText(zbornik::imageSum(image)) + "\n" +
        "CRC-32     " + zbornik::crcText(zbornik::imageCrc32(image)) + "\n" + "questions  " +
        std::to_string(questions) + "\n";
    // Any failure to write the report ends with 2.
    return printOut(text) == 0 ? 0 : 2;
}

// One side of a diff: a HEX when it starts as one does, else a question text.
bool readSet(const std::string &path, zbornik::ShownSet &set, int &status)
{
    std::string start;
    std::FILE *file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) {
        message(shown(path) + ": " + std::strerror(errno));
        status = 2;
        return false;
    }
    errno = 0;
    // One byte past the text limit is read so that a text longer than Load takes can be told from
    // one that fits.
    const bool read = readPrefix(file, std::size_t(zbornik::kMaxTextBytes) + 1, start);
    const int readErrno = errno;
    if (file != stdin)
        std::fclose(file);
    if (!read) {
        message(shown(path) + ": " + std::strerror(readErrno));
        status = 2;
        return false;
    }
    // Only a file that does not start with ':' is refused for its length; start[0] is looked at
    // only when more than the limit was read, so an empty file is passed on.
    if (start.size() > zbornik::kMaxTextBytes && start[0] != ':') {
        message(shown(path) + ": more than " + std::to_string(zbornik::kMaxTextBytes) +
                " bytes, more than Load takes");
        status = 2;
        return false;
    }
    // shownSetOfFile decides on its own whether the bytes are a HEX or a text; any fault it
    // returns makes this side unusable and the exit status 2.
    const std::vector<zbornik::HexFault> faults = zbornik::shownSetOfFile(start, set);
    for (const zbornik::HexFault &f : faults) {
        const std::string line = f.line == 0
                                     ? shown(path) + ": " + f.reason + "\n"
                                     : shown(path) + ":" + std::to_string(f.line) + ": " + f.reason + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (!faults.empty()) {
        status = 2;
        return false;
    }
    return true;
}

// What changed from the set that was burnt to the set of now.
int diff(int argc, char **argv)
{
    // diff reuses list's form options, so --csv passes parse and is refused here.
    Arguments args = parse(argc, argv, kDiffHelp, false, false, true);
    if (args.done)
        return *args.done;
    if (args.form == zbornik::ListForm::Csv)
        return usageError("diff takes --tsv, not --csv");
    if (args.operands.size() != 2)
        return usageError("diff takes two files, OLD and NEW");
    if (args.operands[0] == "-" && args.operands[1] == "-")
        return usageError("OLD and NEW cannot both be standard input");
    zbornik::ShownSet before, after;
    int status = 0;
    // OLD is read first; when it fails, NEW is not read, and status keeps OLD's value.
    if (!readSet(args.operands[0], before, status) || !readSet(args.operands[1], after, status))
        return status;
    const zbornik::SetChanges changes = zbornik::compareSets(before, after);
    const std::string report =
        zbornik::diffReport(before, after, changes, args.form == zbornik::ListForm::Tsv);
    // A failed write of the report is status 2, not 1, since 1 already means that something
    // changed.
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() || std::fflush(stdout) != 0) {
        message("standard output: " + std::string(std::strerror(errno)));
        return 2;
    }
    // 0 only when compareSets found no change at all.
    return changes.none() ? 0 : 1;
}

// A question text, whole, but never more of it than Load takes: /dev/zero ends too.
struct WholeText
{
    std::string bytes;
    // Set when one byte more than kMaxTextBytes could be read; the bytes are then cut back to
    // exactly that limit.
    bool cut = false; // longer than kMaxTextBytes: only that much was read
};

std::string readWholeText(const std::string &path, WholeText &text)
{
    // Reading stops one byte past the limit, so an endless stream such as /dev/zero ends after
    // kMaxTextBytes + 1 bytes.
    const std::string error = readInput(path, [&](std::FILE *file) {
        return readPrefix(file, std::size_t(zbornik::kMaxTextBytes) + 1, text.bytes);
    });
    if (text.bytes.size() > zbornik::kMaxTextBytes) {
        text.bytes.resize(std::size_t(zbornik::kMaxTextBytes));
        text.cut = true;
    }
    return error;
}

std::string cutNote(const std::string &textName)
{
    // One note for both commands: check writes it on standard output, list on standard error.
    return textName + ": more than " + std::to_string(zbornik::kMaxTextBytes) +
           " bytes, more than Load takes; stopped reading\n";
}

std::string findingLine(const std::string &textName, const zbornik::Finding &f)
{
    // The NAME:LINE:COLUMN: REASON line that editors and scripts can jump to.
    return textName + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.reason + "\n";
}

// Every character without a glyph in the game, what of the text does not fit, and what of its
// questions the operator should look at.
int check(int argc, char **argv)
{
    // check takes only --used; the earlier files go into args.used, never into the operands.
    Arguments args = parse(argc, argv, kCheckHelp, false, false, false, true);
    if (args.done)
        return *args.done;
    if (args.operands.size() > 1)
        return usageError("check takes one text file");
    const std::string textPath = args.operands.empty() ? "texty.txt" : args.operands[0];
    const std::string textName = shown(textPath);

    WholeText text;
    if (const std::string error = readWholeText(textPath, text); !error.empty()) {
        message(textName + ": " + error);
        return 2;
    }
    // The earlier sets, each read as the text is: one that cannot be read is an error, not
    // a set with no questions.
    zbornik::UsedQuestions used;
    // Earlier sets are all read before the text is checked; one longer than the limit is used as
    // far as it was read, without a note.
    for (const std::string &path : args.used) {
        WholeText earlier;
        if (const std::string error = readWholeText(path, earlier); !error.empty()) {
            message(shown(path) + ": " + error);
            return 2;
        }
        used.add(shown(path), earlier.bytes);
    }
    // A text Load refuses is no set to look into: say so at once rather than walk 64 MiB of it.
    if (text.cut) {
        std::fputs(cutNote(textName).c_str(), stdout);
        return std::fflush(stdout) != 0 || std::ferror(stdout) ? 2 : 1;
    }

    const zbornik::SetReading set(text.bytes, {});
    // The byte the game shows again for a character without a glyph; it starts as the fill byte,
    // so an unshowable first character is reported as showing the fill byte's character.
    unsigned char carried = zbornik::kFillByte;
    std::uint64_t unshowable = 0;
    std::optional<zbornik::TextPiece> imageEnd;
    // Called for each piece in file order; it notes the image end, keeps carried up to date and
    // prints at most kMaxCharactersShown unshowable characters.
    const auto look = [&](const zbornik::TextPiece &piece) {
        // The first piece whose span passes the image: a break at the last position counts, since
        // its second position is already outside.
        if (!imageEnd && piece.position + piece.size() > zbornik::kImageSize)
            imageEnd = piece;
        if (piece.lineBreak)
            return; // a break carries, as expected
        const bool inImage = piece.position < zbornik::kImageSize;
        if (zbornik::gameCanShow(piece.byte)) {
            // Only showable characters move carried on; line breaks and unshowable characters
            // leave the previous character standing, as the game repeats it.
            carried = zbornik::imageByte(piece.byte, carried);
            return;
        }
        // Counted past the cap too, so that the closing line can say how many more there were.
        if (++unshowable > kMaxCharactersShown)
            return;
        const std::string instead =
            inImage ? ": the game shows '" + std::string(1, zbornik::shownCharacter(carried)) + "' instead"
                    : " (past the end of the image)";
        std::printf("%s:%llu:%llu: %s cannot be shown%s\n", textName.c_str(),
                    static_cast<unsigned long long>(piece.line),
                    static_cast<unsigned long long>(piece.column), zbornik::describeByte(piece.byte).c_str(),
                    instead.c_str());
    };
    zbornik::TextWalker walker;
    walker.feed(text.bytes, look);
    walker.finish(look);

    if (unshowable > kMaxCharactersShown)
        std::printf("%s: %llu more characters the game cannot show\n", textName.c_str(),
                    static_cast<unsigned long long>(unshowable - kMaxCharactersShown));
    // The number of characters left out comes from the set's own warnings rather than from this
    // walk.
    if (imageEnd)
        std::printf("%s:%llu:%llu: the image ends here: %llu characters from here on are not in it\n",
                    textName.c_str(), static_cast<unsigned long long>(imageEnd->line),
                    static_cast<unsigned long long>(imageEnd->column),
                    static_cast<unsigned long long>(set.setWarnings().overflow()));

    // With no --used, checkSet gets no earlier sets, so the used-question check adds nothing.
    const zbornik::SetCheckReport checks = zbornik::checkSet(set, args.used.empty() ? nullptr : &used);
    const std::vector<zbornik::Finding> found = zbornik::findings(set, true, &checks);
    // The findings have their own cap of kMaxCharactersShown, apart from the unshowable characters
    // above.
    for (std::size_t i = 0; i < found.size() && i < kMaxCharactersShown; ++i) {
        const std::string line = findingLine(textName, found[i]);
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    if (found.size() > kMaxCharactersShown)
        std::printf("%s: %zu more places in the questions to look at\n", textName.c_str(),
                    found.size() - kMaxCharactersShown);
    // All of the report went to standard output; a failed flush or an error on the stream is
    // status 2, whatever was found.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        message("standard output: " + std::string(std::strerror(errno)));
        return 2;
    }
    // 1 when anything at all was reported: an unshowable character, an image end or a finding.
    return unshowable > 0 || imageEnd || !found.empty() ? 1 : 0;
}

// The questions as a table; the broken places and ambiguous questions on standard error.
int list(int argc, char **argv)
{
    // list takes --tsv and --csv; at most one text.
    Arguments args = parse(argc, argv, kListHelp, false, false, true);
    if (args.done)
        return *args.done;
    if (args.operands.size() > 1)
        return usageError("list takes one text file");
    const std::string textPath = args.operands.empty() ? "texty.txt" : args.operands[0];
    const std::string textName = shown(textPath);

    WholeText text;
    if (const std::string error = readWholeText(textPath, text); !error.empty()) {
        message(textName + ": " + error);
        return 2;
    }
    // A cut text is still listed as far as it was read; the note follows on standard error and the
    // status is 1.
    const zbornik::SetReading set(text.bytes, {});
    // Written as it is made: the table of a crafted 64 MiB text is 170 MB. After a failed
    // write nothing more is, so that errno stays the failure's.
    int writeError = 0;
    zbornik::writeList(set, args.form, [&](std::string_view piece) {
        if (writeError == 0 && std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size())
            writeError = errno != 0 ? errno : EIO;
    });
    if (writeError == 0 && std::fflush(stdout) != 0)
        writeError = errno;
    if (writeError != 0) {
        message("standard output: " + std::string(std::strerror(writeError)));
        return 2;
    }
    // Without lifelines: only broken places and ambiguous questions, on standard error, after the
    // table has been written whole.
    zbornik::writeFindingLines(textName, set, false, [](std::string_view piece) {
        std::fwrite(piece.data(), 1, piece.size(), stderr);
    });
    if (text.cut) {
        const std::string note = cutNote(textName);
        std::fwrite(note.data(), 1, note.size(), stderr);
    }
    // 0 only for a set read whole from a text within the limit.
    return set.whole() && !text.cut ? 0 : 1;
}

int run(int argc, char **argv)
{
    // argv[0] is the program and argv[1] the command; a command is needed before anything else.
    if (argc < 2)
        return usageError("no command given");
    const std::string_view command = argv[1];
    // Help and version are taken here only as the first word; after a command, parse handles them
    // with that command's help.
    if (command == "--help" || command == "-h")
        return printOut(kHelp);
    if (command == "--version")
        return printVersion();
    // Each command gets only the words after its name, so its parse starts at its own first
    // option.
    if (command == "build")
        return build(argc - 2, argv + 2);
    if (command == "check")
        return check(argc - 2, argv + 2);
    if (command == "list")
        return list(argc - 2, argv + 2);
    if (command == "verify")
        return verify(argc - 2, argv + 2);
    if (command == "info")
        return info(argc - 2, argv + 2);
    if (command == "diff")
        return diff(argc - 2, argv + 2);
    return usageError("unknown command '" + shown(std::string(command)) + "'");
}

} // namespace

int main(int argc, char **argv)
{
    // Only running out of memory is caught, as the help's exit status 2; the message is a literal
    // written with fputs so that nothing is allocated after the failure.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        // Nothing more may be allocated here: a second failure would abort.
        std::fputs("zbornik-hex: out of memory\n", stderr);
        return 2;
    }
}
