#pragma once
// Lines of a list file on a drive, read in blocks through the disk with a
// bound on each line, so that a file of binary garbage or of one endless
// line costs time but never more memory than the bound. A line ends at CR,
// LF or CR LF (lists are made on many systems), a byte 26 ends the data as
// in every DOS text file, and a byte 0 is dropped.

#include "platform/interfaces/disk.h"

#include <array>
#include <cstdint>
#include <string>

namespace raken::drafter {

inline constexpr std::size_t listLineBound = 4096;

class BoundedLines {
public:
    // Reads from a handle open for reading; the caller closes it.
    BoundedLines(platform::Disk& disk, int handle) : disk_(disk), handle_(handle) {}

    // The next line into line (its first listLineBound bytes); false at the
    // end of the data or at a refused read (error() then tells which).
    bool next(std::string& line);

    // Whether the line last given was longer than the bound.
    bool lastWasCut() const { return cut_; }
    platform::DosError error() const { return error_; }

private:
    // The next byte, or -1 at the end.
    int fetch();

    platform::Disk& disk_;
    int handle_;
    std::array<std::uint8_t, 16 * 1024> block_{};
    std::size_t filled_ = 0;
    std::size_t position_ = 0;
    bool ended_ = false;
    bool cut_ = false;
    int pending_ = -1;  // a byte read ahead after a CR
    platform::DosError error_ = platform::DosError::none;
};

}  // namespace raken::drafter
