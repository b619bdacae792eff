#pragma once
// The description file at the top of an archive on a drive: FILE_ID.DIZ, or
// DESC.SDI when the archive holds no FILE_ID.DIZ, found by libarchive in
// whatever it reads (ZIP, LHA/LZH, RAR, 7z, CAB; no ARJ) through the disk's
// handles, so that nothing outside the drive is ever read. Hostile archives
// cost bounded work: at most maxEntries headers read, at most maxDizBytes of
// the description taken, members passed over by seeking rather than
// reading, and at most readBudget bytes read through the whole archive.
// Nothing is unpacked anywhere; the paths inside are only compared. The
// file's first bytes choose the readers libarchive is given, so a file that
// begins like no archive costs one read and no libarchive at all. What
// libarchive allocates on an archive's own claims (a 7z dictionary, a header
// size) is bounded too: while the reader lives, the process may grow by at
// most memoryAllowance (platform/libarchive/archive_memory.h), and an
// archive that would need more gets no description, never the memory.

#include "platform/interfaces/disk.h"
#include "platform/libarchive/archive_memory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::libarchive {
class ArchiveLibrary;
}

namespace raken::drafter {

struct ArchiveLimits {
    std::size_t maxEntries = 1000;
    std::size_t maxDizBytes = 64 * 1024;
    std::uint64_t readBudget = 32 * 1024 * 1024;
    // Above the largest dictionary 7-Zip's own presets choose (64 MiB) with
    // room for the rest of the reader; far below the gigabytes a damaged or
    // hostile header may claim.
    std::uint64_t memoryAllowance = 256 * 1024 * 1024;
};

enum class ArchiveOutcome : std::uint8_t {
    found,       // text holds the description file's bytes (at most maxDizBytes)
    none,        // an archive without a description file
    notArchive,  // no archive libarchive reads
    damaged,     // an archive that ended in an error before one was found
    unreadable,  // the drive refused the file
    needsMoreMemory,  // libarchive asked for more than the allowance gives
};

struct ArchiveDiz {
    ArchiveOutcome outcome = ArchiveOutcome::notArchive;
    std::string member{};  // "FILE_ID.DIZ" or "DESC.SDI", as the archive names it
    std::string text{};    // the raw bytes of that member
    std::string why{};     // for damaged, none (entry limit), unreadable and needsMoreMemory: in words
};

// Looks into archives one after another, with one block of memory for all.
class ArchiveReader {
public:
    ArchiveReader(const platform::libarchive::ArchiveLibrary& library, platform::Disk& disk,
                  const ArchiveLimits& limits = {});
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // The file of an opening, whose size the listing gave; the reader
    // closes it. The opening takes regular files alone (Disk::openRegular,
    // openRegularIn), so that a FIFO put at a listed name since is refused
    // there and never waited on.
    ArchiveDiz read(platform::HandleResult opened, std::uint64_t size);

    // Why libarchive's memory is not bounded on this host; empty while it is.
    const std::string& memoryBoundFailure() const { return bound_.failure(); }

private:
    const platform::libarchive::ArchiveLibrary& library_;
    platform::Disk& disk_;
    ArchiveLimits limits_;
    std::unique_ptr<std::uint8_t[]> block_;
    platform::libarchive::ArchiveMemoryBound bound_;  // set last, when the reader's own memory is taken
};

}  // namespace raken::drafter
