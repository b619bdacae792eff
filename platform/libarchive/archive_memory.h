#pragma once
// A bound on what libarchive may allocate. Its readers ask malloc for what
// an archive's own headers claim (a 7z coder's dictionary, a header's size,
// a count of entries) and take no allocator from their caller; a claim that
// is large but can be granted is then filled as the archive unpacks, so a
// small archive can take gigabytes. The bound is therefore the process's:
// while an ArchiveMemoryBound lives, the process's data (its heap and its
// private writable mappings, RLIMIT_DATA) may grow by at most the allowance
// beyond what it held when the bound was set. An allocation past it is
// refused (malloc gives null), and the reader fails with ENOMEM instead of
// taking the memory; the limit in force before is put back at the end. What
// the process holds already (the drive's listing, the libraries loaded) is
// never refused, and the allowance is shared by everything that grows while
// the bound lives, so the owner keeps its own growth small meanwhile and
// starts no thread.

#include <cstdint>
#include <string>

namespace platform::libarchive {

class ArchiveMemoryBound {
public:
    explicit ArchiveMemoryBound(std::uint64_t allowance);
    ~ArchiveMemoryBound();
    ArchiveMemoryBound(const ArchiveMemoryBound&) = delete;
    ArchiveMemoryBound& operator=(const ArchiveMemoryBound&) = delete;

    bool inForce() const { return failure_.empty(); }
    // Why no bound could be set: the process's size unknown, the limit refused.
    const std::string& failure() const { return failure_; }

private:
    std::string failure_;
    std::uint64_t previousSoft_ = 0;
};

// The size of the process's data as the limit counts it (a little above:
// the stack's pages are in it too), in bytes; 0 when the host does not say.
std::uint64_t processDataBytes();

}  // namespace platform::libarchive
