// SPDX-License-Identifier: MIT
#include "HexReader.h"

#include "CodeTable.h"

#include <cstdio>

namespace zbornik {

namespace {

// -1 marks a non-digit, and callers test for it; lowercase is accepted here and judged only in
// checkLineForm.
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

std::string hex2(unsigned value)
{
    char buffer[8];
    // Masked to one byte, so the result is always exactly two digits.
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
    return buffer;
}

std::string hex4(std::size_t value)
{
    char buffer[24];
    // At least four digits, more when needed: 0x10000 prints in full.
    std::snprintf(buffer, sizeof buffer, "0x%04zX", value);
    return buffer;
}

// The column of a digit, counted from 1 at the ':'.
std::string column(std::size_t digitIndex)
{
    // digitIndex counts from 0 at the first digit after the ':', which stands in column 1, so
    // index 0 is column 2.
    return std::to_string(digitIndex + 2);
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

std::string escapeBytes(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so any \x in a message always starts an escape.
        if (b >= 0x20 && b < 0x7F && b != '\\')
            text += c;
        else
            text += "\\x" + hex2(b);
    }
    return text;
}

// lineOf_ holds one entry per image address, 0 meaning not yet written; addresses never written
// keep kFillByte.
HexReader::HexReader(bool strict) : strict_(strict), lineOf_(kImageSize, 0)
{
    image_.fill(kFillByte);
}

void HexReader::fault(std::string reason)
{
    // Faults stop being kept at kMaxFaults; from then on gaveUp() is true and feed and finish
    // return at once.
    if (faults_.size() < kMaxFaults)
        faults_.push_back({line_, std::move(reason)});
}

// Takes its own line number, since the fault belongs to a line past the last one counted.
void HexReader::stop(std::size_t line, std::string reason)
{
    if (faults_.size() < kMaxFaults)
        faults_.push_back({line, std::move(reason)});
    stopped_ = true;
}

void HexReader::feed(std::string_view bytes)
{
    if (gaveUp())
        return;
    // size_ never exceeds kMaxFileSize, so room cannot wrap; bytes beyond it are dropped and
    // reading stops.
    const std::size_t room = kMaxFileSize - size_;
    if (bytes.size() <= room) {
        size_ += bytes.size();
        feedLines(bytes);
        return;
    }
    size_ = kMaxFileSize;
    feedLines(bytes.substr(0, room));
    if (!gaveUp())
        stop(line_ + 1, "more than " + std::to_string(kMaxFileSize) +
                            " bytes, longer than any 32 KB image; stopped reading");
}

void HexReader::feedLines(std::string_view bytes)
{
    std::size_t start = 0;
    for (;;) {
        // Lines are split at LF only; a CR before it stays in the line for endLine to judge.
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) {
            // A piece with no LF left is kept as the start of a line that the next feed continues.
            hold(bytes.substr(start));
            return;
        }
        const std::string_view part = bytes.substr(start, lf - start);
        // With nothing pending, the line lies wholly in this piece and is handled without being
        // copied; otherwise this piece completes the held start.
        if (pending_.empty() && !skipping_) {
            endLine(part, true);
        } else {
            hold(part);
            endLine(pending_, true);
        }
        start = lf + 1;
        if (gaveUp())
            return;
    }
}

// Keeps a line's start for the next piece, but never more of it than a record can be: the rest
// of a longer line is only counted.
void HexReader::hold(std::string_view part)
{
    if (skipping_) {
        skipped_ += part.size();
    } else if (pending_.size() + part.size() > kMaxLineLength + 1) {
        skipping_ = true;
        skipped_ = pending_.size() + part.size();
        std::string().swap(pending_);
    } else {
        pending_.append(part);
    }
}

// One line, CR included, without its LF; endedAtAll tells whether an LF ended it (the file's
// last line may have none).
void HexReader::endLine(std::string_view line, bool endedAtAll)
{
    // The length reported counts every byte of the line, CR included.
    const bool tooLong = skipping_ || line.size() > kMaxLineLength + 1;
    const std::size_t length = skipping_ ? skipped_ : line.size();
    if (tooLong) {
        // An overlong line still takes a line number; after the end record it counts as data after
        // it.
        if (startLine()) {
            if (ended_)
                lineAfterEnd(false);
            else
                fault("line of " + std::to_string(length) + " bytes, longer than any record");
        }
    } else {
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr)
            line.remove_suffix(1);
        // A last line with no LF is None even when it ends in CR; its CR is stripped all the same.
        addLine(line, !endedAtAll ? LineEnd::None : cr ? LineEnd::CrLf : LineEnd::Lf);
    }
    // Reset for the next line, whichever branch ran.
    pending_.clear();
    skipping_ = false;
    skipped_ = 0;
}

bool HexReader::startLine()
{
    // No single image needs more lines, so reading stops; the fault carries the number the next
    // line would have had.
    if (line_ >= kMaxLines) {
        stop(line_ + 1, "more than " + std::to_string(kMaxLines) +
                            " lines, longer than any 32 KB image; stopped reading");
        return false;
    }
    ++line_;
    return true;
}

// A second image or garbage; only empty lines at the very end are left alone, and only when
// the form need not be exact.
void HexReader::lineAfterEnd(bool empty)
{
    // reportedAfterEnd_ keeps this to one fault, however many lines follow.
    if ((empty && !strict_) || reportedAfterEnd_)
        return;
    fault(empty ? "empty line after the end record" : "data after the end record");
    reportedAfterEnd_ = true;
}

void HexReader::addLine(std::string_view line, LineEnd end)
{
    if (!startLine())
        return;
    // Once the end record has been read, no later line is parsed as a record.
    if (ended_) {
        lineAfterEnd(line.empty());
        return;
    }
    checkLineForm(line, end);
    // Sized for the largest record; the Record's data points into this buffer, so it is used only
    // within this call.
    unsigned char bytes[kMaxRecordBytes];
    const std::optional<Record> record = readRecord(line, bytes);
    // Each step that fails has already recorded its own fault.
    if (!record || !checkDataLength(*record) || !checkRecordForm(*record))
        return;
    cover(*record);
}

// Matters of form only, which leave the record readable: so it is still read.
void HexReader::checkLineForm(std::string_view line, LineEnd end)
{
    if (!strict_)
        return;
    if (end == LineEnd::Lf)
        fault("line ends with LF alone, not CR LF");
    else if (end == LineEnd::None)
        fault("no CR LF at the end of the file");
    // Starts past the first character; only the first lowercase digit is reported, at column(i -
    // 1) because i counts from the ':'.
    for (std::size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        if (hexValue(c) < 0)
            return; // the syntax step names it
        if (c >= 'a' && c <= 'f') {
            fault("lowercase hex digit '" + std::string(1, c) + "' at column " + column(i - 1));
            return;
        }
    }
}

// The syntax: ':', pairs of hex digits, a byte count that matches, a checksum that adds up.
std::optional<HexReader::Record> HexReader::readRecord(std::string_view line, unsigned char *bytes)
{
    if (line.empty()) {
        fault("empty line");
        return std::nullopt;
    }
    if (line.front() != ':') {
        fault("line does not start with ':'");
        return std::nullopt;
    }
    const std::string_view digits = line.substr(1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (hexValue(digits[i]) < 0) {
            fault("'" + escapeBytes(digits.substr(i, 1)) + "' at column " + column(i) +
                  " is not a hex digit");
            return std::nullopt;
        }
    }
    if (digits.size() % 2 != 0) {
        fault("odd number of hex digits");
        return std::nullopt;
    }
    const std::size_t size = digits.size() / 2;
    // For example ":0001" holds two bytes, fewer than the five of a record's frame.
    if (size < kRecordFrame) {
        fault("line too short for a record");
        return std::nullopt;
    }
    // Keeps the writes below within the kMaxRecordBytes buffer.
    if (size > kMaxRecordBytes) {
        fault("line too long for a record");
        return std::nullopt;
    }
    // The sum includes the checksum byte itself, so a sound record adds up to 0 modulo 256.
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(hexValue(digits[2 * i]) * 16 + hexValue(digits[2 * i + 1]));
        sum += bytes[i];
    }
    const std::size_t count = bytes[0];
    // ":10…" says 16 data bytes, so the line must hold 21 bytes in all.
    if (size != count + kRecordFrame) {
        fault("byte count says " + std::to_string(count) + ", the line holds " +
              std::to_string(size - kRecordFrame));
        return std::nullopt;
    }
    if ((sum & 0xFF) != 0) {
        const unsigned found = bytes[size - 1];
        // sum minus found is the other bytes' total, and the checksum they need is its negative:
        // others 0x1A3 with found 0x00 gives expected 0x5D.
        const unsigned expected = (found - sum) & 0xFF;
        fault("checksum is " + hex2(found) + ", expected " + hex2(expected));
        return std::nullopt;
    }
    // The address is big-endian in bytes 1 and 2; data starts at byte 4, and count keeps the
    // checksum out of it.
    return Record{count, std::size_t(bytes[1]) << 8 | bytes[2], bytes[3], bytes + 4};
}

// Every record type but data has a fixed number of data bytes.
bool HexReader::checkDataLength(const Record &record)
{
    // Returns false, so that `count == N || wrong(…)` both decides and reports in one expression.
    const auto wrong = [&](const char *what, std::size_t expected) {
        fault(std::string(what) + " with " + std::to_string(record.count) + " bytes, not " +
              std::to_string(expected));
        return false;
    };
    switch (record.type) {
    case kData: return true;
    case kEnd:
        if (record.count == 0)
            return true;
        // Still where the writer meant the image to end: what follows is after it.
        ended_ = true;
        return wrong("end record", 0);
    case kExtendedSegment:
    case kExtendedLinear: return record.count == 2 || wrong("extended address record", 2);
    case kStartSegment:
    case kStartLinear: return record.count == 4 || wrong("start address record", 4);
    // An unknown type is refused whether or not the reader is strict.
    default: fault("unknown record type " + hex2(record.type)); return false;
    }
}

// What only the exact form refuses: records other than data and end, data records not 16
// bytes or out of order. Returns whether the record still counts.
bool HexReader::checkRecordForm(const Record &record)
{
    // Leniently read, every record that got this far is covered.
    if (!strict_)
        return true;
    switch (record.type) {
    case kExtendedSegment:
    case kExtendedLinear: fault("extended address record (type " + hex2(record.type) + ")"); return false;
    case kStartSegment:
    case kStartLinear: fault("start address record (type " + hex2(record.type) + ")"); return false;
    case kData:
        if (record.count != kRecordSize)
            fault("record holds " + std::to_string(record.count) + " bytes, not 16");
        else if (record.address != nextAddress_)
            fault("record for " + hex4(record.address) + " where " + hex4(nextAddress_) + " was due");
        // Take up the order again from here, so one record out of place is one fault.
        nextAddress_ = record.address + record.count;
        // For example, records at 0x0000 and 0x0020: the second is reported where 0x0010 was due,
        // and 0x0030 becomes due next.
        return true;
    default: return true;
    }
}

// Which addresses the record writes, and where the next ones go.
void HexReader::cover(const Record &record)
{
    switch (record.type) {
    // base_ is non-zero only after an extended address record, which only a lenient read lets
    // through.
    case kData: coverData(base_ + record.address, record.data, record.count); return;
    case kEnd:
        if (record.address != 0)
            fault("end record is not :00000001FF");
        ended_ = true;
        return;
    case kExtendedSegment:
    case kExtendedLinear: {
        // Big-endian from the two data bytes; segment values are multiplied by 16 and linear ones
        // by 65,536, so linear 0x0001 puts later data at 0x10000, outside the image.
        const std::uint32_t value = std::uint32_t(record.data[0]) << 8 | record.data[1];
        base_ = value << (record.type == kExtendedSegment ? 4 : 16);
        return;
    }
    default: return; // a start address says nothing about the image
    }
}

void HexReader::coverData(std::size_t address, const unsigned char *data, std::size_t count)
{
    // A record with any byte outside the image writes nothing.
    if (address + count > kImageSize) {
        fault("data at " + hex4(address) + " lies outside the 32 KB image");
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Checked before anything is written, so an overlapping record writes nothing, and only
        // its first overlapping address is reported.
        if (lineOf_[address + i] != 0) {
            fault("address " + hex4(address + i) + " already written on line " +
                  std::to_string(lineOf_[address + i]));
            return;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        image_[address + i] = data[i];
        // line_ is at least 1 here, so a non-zero entry marks the address as written.
        lineOf_[address + i] = std::uint32_t(line_);
    }
}

void HexReader::finish()
{
    if (gaveUp())
        return;
    if (size_ == 0) {
        faults_.push_back({0, "empty"});
        return;
    }
    // The last line, if no LF ended it.
    if (!pending_.empty() || skipping_)
        endLine(pending_, false);
    if (gaveUp())
        return;
    // Without an end record, missing addresses are not listed.
    if (!ended_) {
        fault("no end record :00000001FF");
        return;
    }
    std::size_t start = 0;
    // Each run of unwritten addresses gives one fault: only 0x7FF0 to 0x7FFF unwritten gives a
    // single "addresses 0x7FF0 to 0x7FFF are missing".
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
