// SPDX-License-Identifier: MIT
// Reads an Intel HEX file back into the 32 KB image, checking every line on the way.
#pragma once

#include "HexImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zbornik {

struct HexFault
{
    std::size_t line; // 1-based; 0 for the file as a whole
    std::string reason;
};

// Feed it the file in pieces of any size, then call finish(). It keeps only the image, a line
// number per address and at most one record's length of an unfinished line, whatever the size
// of the file.
class HexReader
{
public:
    // strict: only exactly what this program writes is whole (2,048 records of 16 bytes in
    // address order, uppercase, CR LF, nothing after the end record). Otherwise what other tools
    // write after a read-back is accepted too: LF line ends, lowercase digits, other record
    // lengths, extended address records of 0, start address records, empty lines at the end.
    explicit HexReader(bool strict);

    void feed(std::string_view bytes);
    void finish();

    const std::vector<HexFault> &faults() const { return faults_; }
    bool whole() const { return faults_.empty(); }
    // Set once it is not worth reading on: too many faults, or more than any image can take.
    bool gaveUp() const { return stopped_ || tooManyFaults(); }
    bool tooManyFaults() const { return faults_.size() >= kMaxFaults; }

    const Image &image() const { return image_; }
    // The HEX line that holds the byte at an address.
    std::size_t lineOf(std::size_t address) const { return lineOf_[address]; }

    static constexpr std::size_t kMaxFaults = 100;
    // A record: byte count, two address bytes, type, up to 255 data bytes, checksum.
    static constexpr std::size_t kRecordFrame = 5;
    static constexpr std::size_t kMaxDataBytes = 255;
    static constexpr std::size_t kMaxRecordBytes = kRecordFrame + kMaxDataBytes;
    // ':' and two digits a byte, without the line end.
    static constexpr std::size_t kMaxLineLength = 1 + 2 * kMaxRecordBytes;
    // The loosest file that is still one image: a one-byte data record and an extended address
    // record for every byte, a start address and the end record, each line as long as a record
    // can be and ended CR LF. No image is longer, so reading stops there.
    static constexpr std::size_t kMaxLines = 2 * kImageSize + 2;
    static constexpr std::size_t kMaxFileSize = kMaxLines * (kMaxLineLength + 2);

private:
    enum RecordType : unsigned {
        kData = 0x00,
        kEnd = 0x01,
        kExtendedSegment = 0x02,
        kStartSegment = 0x03,
        kExtendedLinear = 0x04,
        kStartLinear = 0x05,
    };
    enum class LineEnd { CrLf, Lf, None };
    struct Record
    {
        std::size_t count;
        std::size_t address;
        unsigned type;
        const unsigned char *data;
    };

    void feedLines(std::string_view bytes);
    void hold(std::string_view part);
    void endLine(std::string_view line, bool endedAtAll);
    bool startLine();
    void lineAfterEnd(bool empty);

    // The steps every line goes through, in this order; each one that fails ends the line.
    void addLine(std::string_view line, LineEnd end);
    void checkLineForm(std::string_view line, LineEnd end);
    std::optional<Record> readRecord(std::string_view line, unsigned char *bytes);
    bool checkDataLength(const Record &record);
    bool checkRecordForm(const Record &record);
    void cover(const Record &record);
    void coverData(std::size_t address, const unsigned char *data, std::size_t count);

    void fault(std::string reason);
    void stop(std::size_t line, std::string reason);

    bool strict_;
    std::string pending_;     // the start of a line whose end has not come yet
    bool skipping_ = false;   // the pending line is longer than any record: only counted
    std::size_t skipped_ = 0; // its length so far
    std::size_t size_ = 0;    // bytes fed
    bool stopped_ = false;
    std::size_t line_ = 0;
    bool ended_ = false; // the end record has been read
    bool reportedAfterEnd_ = false;
    std::size_t nextAddress_ = 0; // where the next record is due, in strict order
    std::uint32_t base_ = 0;      // from extended address records
    Image image_{};
    std::vector<std::uint32_t> lineOf_; // 0: not yet covered
    std::vector<HexFault> faults_;
};

// "0x41 'A'", "0x0D (CR)": a byte as a message shows it.
std::string describeByte(unsigned char byte);

// Bytes of a file as a message may echo them to a terminal: printable ASCII as it is, every
// other byte (control bytes, NUL, bytes above 0x7E) and the backslash as \xHH.
std::string escapeBytes(std::string_view bytes);

} // namespace zbornik
