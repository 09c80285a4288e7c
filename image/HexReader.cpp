/*
 * Turns Intel HEX text, fed in pieces of any size, into the fixed image one line at a time. feed
 * splits at LF, keeps an unfinished line in pending_ until its end arrives, and passes each line
 * to addLine, which checks form, count and checksum before acting on the record type. Data records
 * go to dataRecord, which places the bytes and notes in lineOf_ the line each address came from,
 * refusing overlaps. finish must come last: it reads a line left without a break, requires the end
 * record and reports every uncovered address range.
 */
#include "HexReader.h"

#include "CodeTable.h"

#include <cstdio>

namespace zbornik {

namespace {

// Gives 0 to 15, or -1 for anything else; addLine rejects a line on the -1 before any byte is
// decoded.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Masks to the low byte, so 0x1A3 prints "A3": always two uppercase digits.
std::string hex2(unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
    return buffer;
}

// At least four digits after 0x, more when needed: 0x12345 prints "0x12345".
std::string hex4(std::size_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04zX", value);
    return buffer;
}

} // namespace

std::string describeByte(unsigned char byte)
{
    std::string text = "0x" + hex2(byte);
    switch (byte) {
    case '\r': return text + " (CR)";
    case '\n': return text + " (LF)";
    case '\t': return text + " (tab)";
    default: break;
    }
    if (byte >= 0x20 && byte < 0x7F)
        return text + " '" + std::string(1, char(byte)) + "'";
    return text;
}

// lineOf_ has one entry per image byte, 0 meaning not yet written; image_ starts as kFillByte so
// uncovered bytes still have a value.
HexReader::HexReader(bool strict) : strict_(strict), lineOf_(kImageSize, 0)
{
    image_.fill(kFillByte);
}

// Past kMaxFaults nothing is stored, and gaveUp() turns true at exactly that count, so feed and
// finish stop.
void HexReader::fault(std::string reason)
{
    if (faults_.size() < kMaxFaults)
        faults_.push_back({line_, std::move(reason)});
}

void HexReader::feed(std::string_view bytes)
{
    if (gaveUp())
        return;
    std::size_t start = 0;
    // A line is joined to the piece carried over from earlier feeds before it is read; a CR just
    // before the LF is stripped and remembered for the strict check.
    for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n', start)) {
        std::string_view line = bytes.substr(start, lf - start);
        if (!pending_.empty()) {
            pending_.append(line);
            line = pending_;
        }
        const bool crlf = !line.empty() && line.back() == '\r';
        if (crlf)
            line.remove_suffix(1);
        addLine(line, crlf, true);
        pending_.clear();
        start = lf + 1;
        if (gaveUp())
            return;
    }
    // Whatever follows the last LF waits in pending_ for the next feed or for finish.
    pending_.append(bytes.substr(start));
}

void HexReader::addLine(std::string_view line, bool endedWithCrLf, bool endedAtAll)
{
    // Counted before any check, so every fault, including those after the end record, names its
    // own line.
    ++line_;
    if (ended_) {
        // Anything but a final empty line after the end record is a second image or garbage.
        if (!line.empty() && !reportedAfterEnd_) {
            fault("data after the end record");
            reportedAfterEnd_ = true;
        }
        return;
    }
    if (strict_ && !endedWithCrLf)
        fault(endedAtAll ? "line ends with LF alone, not CR LF" : "no CR LF at the end of the file");
    if (line.empty()) {
        fault("empty line");
        return;
    }
    if (line.front() != ':') {
        fault("line does not start with ':'");
        return;
    }

    const std::string_view digits = line.substr(1);
    bool lowercaseSeen = false;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        if (hexValue(c) < 0) {
            fault("'" + std::string(1, c) + "' at column " + std::to_string(i + 2) + " is not a hex digit");
            return;
        }
        // A matter of form only: the record still reads, so read it.
        if (strict_ && !lowercaseSeen && c >= 'a' && c <= 'f') {
            fault("lowercase hex digit '" + std::string(1, c) + "' at column " + std::to_string(i + 2));
            lowercaseSeen = true;
        }
    }
    if (digits.size() % 2 != 0) {
        fault("odd number of hex digits");
        return;
    }
    // A record is count, two address bytes, type, data and checksum: at least 5 bytes, at most
    // 260.
    const std::size_t size = digits.size() / 2;
    if (size < 5) {
        fault("line too short for a record");
        return;
    }
    unsigned char bytes[5 + 255];
    if (size > sizeof bytes) {
        fault("line too long for a record");
        return;
    }
    // The checksum byte is in sum too, so a correct record sums to 0 modulo 256.
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(hexValue(digits[2 * i]) * 16 + hexValue(digits[2 * i + 1]));
        sum += bytes[i];
    }
    const std::size_t count = bytes[0];
    if (size != count + 5) {
        fault("byte count says " + std::to_string(count) + ", the line holds " + std::to_string(size - 5));
        return;
    }
    if ((sum & 0xFF) != 0) {
        const unsigned found = bytes[size - 1];
        // The checksum that would bring the sum to 0: bytes summing to 0x1F5 with 0x10 found
        // expect (0x10 - 0x1F5) & 0xFF = 0x1B.
        const unsigned expected = (found - sum) & 0xFF;
        fault("checksum is " + hex2(found) + ", expected " + hex2(expected));
        return;
    }

    // Big-endian, offset by base_ from the last extended address record.
    const std::size_t address = std::size_t(bytes[1]) << 8 | bytes[2];
    const unsigned type = bytes[3];
    const unsigned char *data = bytes + 4;
    switch (type) {
    case 0x00: dataRecord(base_ + address, data, count); return;
    case 0x01:
        if (count != 0 || address != 0)
            fault("end record is not :00000001FF");
        // Set even for a malformed end record, so any later non-empty line is data after the end.
        ended_ = true;
        return;
    case 0x02:
    case 0x04:
        if (strict_) {
            fault("extended address record (type " + hex2(type) + ")");
            return;
        }
        if (count != 2) {
            fault("extended address record with " + std::to_string(count) + " bytes, not 2");
            return;
        }
        // Type 02 shifts by 4, type 04 by 16: type 04 with 0001 makes base_ 0x10000, so its data
        // lies outside the image.
        base_ = (std::uint32_t(data[0]) << 8 | data[1]) << (type == 0x02 ? 4 : 16);
        return;
    case 0x03:
    case 0x05:
        if (strict_)
            fault("start address record (type " + hex2(type) + ")");
        return;
    default: fault("unknown record type " + hex2(type)); return;
    }
}

void HexReader::dataRecord(std::size_t address, const unsigned char *data, std::size_t count)
{
    // Strict mode expects 16-byte records at consecutive addresses from 0.
    if (strict_) {
        if (count != kRecordSize)
            fault("record holds " + std::to_string(count) + " bytes, not 16");
        else if (address != nextAddress_)
            fault("record for " + hex4(address) + " where " + hex4(nextAddress_) + " was due");
        // Take up the order again from here, so one record out of place is one fault.
        nextAddress_ = address + count;
    }
    // Bounds and overlap are both checked before the copy, so a rejected record leaves image_ and
    // lineOf_ untouched.
    if (address + count > kImageSize) {
        fault("data at " + hex4(address) + " lies outside the 32 KB image");
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (lineOf_[address + i] != 0) {
            fault("address " + hex4(address + i) + " already written on line " +
                  std::to_string(lineOf_[address + i]));
            return;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        image_[address + i] = data[i];
        // line_ is at least 1 here, so a written address never reads as uncovered.
        lineOf_[address + i] = std::uint32_t(line_);
    }
}

void HexReader::finish()
{
    if (gaveUp())
        return;
    // A last line with no break at all is read here; strict mode reports its missing CR LF.
    if (!pending_.empty()) {
        addLine(pending_, false, false);
        pending_.clear();
    }
    if (!ended_) {
        fault("no end record :00000001FF");
        return;
    }
    // Each run of uncovered addresses is one fault: 0x0010 to 0x001F missing gives "addresses
    // 0x0010 to 0x001F are missing".
    std::size_t start = 0;
    while (start < kImageSize) {
        if (lineOf_[start] != 0) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < kImageSize && lineOf_[end] == 0)
            ++end;
        fault(end - start == 1 ? "address " + hex4(start) + " is missing"
                               : "addresses " + hex4(start) + " to " + hex4(end - 1) + " are missing");
        start = end;
    }
}

} // namespace zbornik
