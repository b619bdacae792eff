// The bound on libarchive's memory: while it lives, a mapping the process
// would grow by past its allowance is refused, one within it is not, and
// the limit in force before is put back at its end; where the limit cannot
// be read, no bound is set and it says why.

#include "platform/host/host_calls.h"
#include "platform/libarchive/archive_memory.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/mman.h>
#include <sys/resource.h>

namespace platform::libarchive {
namespace {

constexpr std::size_t mebibyte = 1 << 20;

// Whether the process may map that much more private memory, which is what
// malloc does for a large block.
bool mayMap(std::size_t bytes) {
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    munmap(mapped, bytes);
    return true;
}

rlimit dataLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_DATA, &limit);
    return limit;
}

TEST(ArchiveMemoryBound, RefusesGrowthPastItsAllowanceAndPutsTheLimitBack) {
    const rlimit before = dataLimit();
    EXPECT_GT(processDataBytes(), 0u);
    ASSERT_TRUE(mayMap(256 * mebibyte));
    {
        const ArchiveMemoryBound bound(64 * mebibyte);
        ASSERT_TRUE(bound.inForce()) << bound.failure();
        errno = 0;
        EXPECT_FALSE(mayMap(256 * mebibyte));
        EXPECT_EQ(errno, ENOMEM);
        EXPECT_TRUE(mayMap(16 * mebibyte)) << "within the allowance";
    }
    EXPECT_EQ(dataLimit().rlim_cur, before.rlim_cur);
    EXPECT_EQ(dataLimit().rlim_max, before.rlim_max);
    EXPECT_TRUE(mayMap(256 * mebibyte));
}

TEST(ArchiveMemoryBound, SetsNoBoundWhereTheLimitCannotBeRead) {
    HostCalls calls = realHostCalls();
    calls.getLimit = [](int, rlimit*) {
        errno = EPERM;
        return -1;
    };
    const rlimit before = dataLimit();
    {
        const ScopedHostCalls refusing(calls);
        const ArchiveMemoryBound bound(64 * mebibyte);
        EXPECT_FALSE(bound.inForce());
        EXPECT_NE(bound.failure().find("the data limit cannot be read"), std::string::npos) << bound.failure();
        EXPECT_TRUE(mayMap(256 * mebibyte));
    }
    EXPECT_EQ(dataLimit().rlim_cur, before.rlim_cur);
}

}  // namespace
}  // namespace platform::libarchive
