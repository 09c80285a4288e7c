// Reads an Intel HEX file back into the 32 KB image, checking every line on the way.
#pragma once

#include "HexImage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zbornik {

struct HexFault
{
    std::size_t line; // 1-based
    std::string reason;
};

// Feed it the file in pieces of any size, then call finish(). It keeps only the image, a line
// number per address and one unfinished line, whatever the size of the file.
class HexReader
{
public:
    // strict: only exactly what this program writes is whole (2,048 records of 16 bytes in
    // address order, uppercase, CR LF). Otherwise what other tools write after a read-back is
    // accepted too: LF line ends, lowercase digits, other record lengths, extended address
    // records of 0 and start address records.
    explicit HexReader(bool strict);

    void feed(std::string_view bytes);
    void finish();

    const std::vector<HexFault> &faults() const { return faults_; }
    bool whole() const { return faults_.empty(); }
    // Set once it is not worth reading on: the file is not an image at all.
    bool gaveUp() const { return faults_.size() >= kMaxFaults; }

    const Image &image() const { return image_; }
    // The HEX line that holds the byte at an address.
    std::size_t lineOf(std::size_t address) const { return lineOf_[address]; }

    static constexpr std::size_t kMaxFaults = 100;

private:
    // One line without its line end; endedWithCrLf tells whether CR LF ended it, endedAtAll
    // whether any line end did (the file's last line may have none).
    void addLine(std::string_view line, bool endedWithCrLf, bool endedAtAll);
    void fault(std::string reason);
    void dataRecord(std::size_t address, const unsigned char *data, std::size_t count);

    bool strict_;
    std::string pending_; // the start of a line whose end has not come yet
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

} // namespace zbornik
