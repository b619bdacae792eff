// ArchiveReader on a file of any bytes on drive C, read through libarchive
// (seeded with small ZIP, 7z and LZH archives): it ends in one of its
// outcomes, a found description is FILE_ID.DIZ or DESC.SDI in any letter
// case and no longer than the limit, a failure says why, and the bytes read
// through the disk stay within the budget. Small limits, so that the fuzzer
// reaches them.

#include "catalog_drafter/archive_diz.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_run.h"
#include "platform/libarchive/archive_library.h"

#include <string>

namespace raken::fuzz {
namespace {

// The disk with every byte read through it counted.
class CountingDisk : public platform::testing::FaultyDisk {
public:
    using FaultyDisk::FaultyDisk;
    platform::TransferResult read(int handle, std::span<std::uint8_t> into) override {
        platform::TransferResult got = FaultyDisk::read(handle, into);
        bytesRead += got.count;
        return got;
    }
    std::uint64_t bytesRead = 0;
};

bool isMember(const std::string& name) {
    std::string upper;
    for (char c : name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return upper == "FILE_ID.DIZ" || upper == "DESC.SDI";
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    using namespace raken::drafter;
    static const platform::libarchive::ArchiveLibrary library;
    require(library.loaded(), "libarchive loads");
    platform::testing::MemoryFiles driveC;
    platform::testing::putMemoryFile(driveC, "A.ZIP", std::string(asText(data, size)));
    FuzzRun fuzzRun(driveC);
    CountingDisk disk(fuzzRun.run.host.disk);
    const ArchiveLimits limits{.maxEntries = 16, .maxDizBytes = 512, .readBudget = 256 * 1024};

    ArchiveReader reader(library, disk, limits);
    const ArchiveDiz found = reader.read(disk.openRegular("C:\\A.ZIP"), size);
    require(disk.bytesRead <= limits.readBudget, "no more read than the budget");
    switch (found.outcome) {
    case ArchiveOutcome::found:
        require(isMember(found.member), "the member is FILE_ID.DIZ or DESC.SDI");
        require(found.text.size() <= limits.maxDizBytes, "no more of the DIZ than the limit");
        break;
    case ArchiveOutcome::none: require(found.text.empty(), "nothing found, nothing kept"); break;
    case ArchiveOutcome::notArchive:
    case ArchiveOutcome::damaged:
    case ArchiveOutcome::unreadable:
    case ArchiveOutcome::needsMoreMemory: require(!found.why.empty(), "a failure says why"); break;
    }
    return 0;
}
