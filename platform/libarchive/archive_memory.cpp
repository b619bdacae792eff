// The process's data size is read from /proc/self/statm (its sixth field, in
// pages: the private writable mappings and the stack), and the soft limit of
// RLIMIT_DATA set above it by the allowance, never above the hard limit.

#include "platform/libarchive/archive_memory.h"

#include "platform/host/host_calls.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform::libarchive {

namespace {

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::uint64_t processDataBytes() {
    const int statm = hostCalls().open("/proc/self/statm", O_RDONLY | O_CLOEXEC, 0);
    if (statm < 0) return 0;
    char text[256];
    const ssize_t got = hostCalls().read(statm, text, sizeof text - 1);
    hostCalls().close(statm);
    if (got <= 0) return 0;
    std::string_view fields(text, static_cast<std::size_t>(got));
    // size resident shared text lib data dt: the sixth.
    for (int skip = 0; skip < 5; ++skip) {
        const std::size_t blank = fields.find(' ');
        if (blank == std::string_view::npos) return 0;
        fields.remove_prefix(blank + 1);
    }
    std::uint64_t pages = 0;
    for (char c : fields) {
        if (c < '0' || c > '9') break;
        pages = pages * 10 + static_cast<std::uint64_t>(c - '0');
    }
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages * static_cast<std::uint64_t>(pageSize > 0 ? pageSize : 4096);
}

ArchiveMemoryBound::ArchiveMemoryBound(std::uint64_t allowance) {
    rlimit limit{};
    if (hostCalls().getLimit(RLIMIT_DATA, &limit) != 0) {
        failure_ = errnoText("the data limit cannot be read");
        return;
    }
    const std::uint64_t held = processDataBytes();
    if (held == 0) {
        failure_ = "the process's size cannot be read from /proc/self/statm";
        return;
    }
    previousSoft_ = limit.rlim_cur;
    rlimit bound = limit;
    bound.rlim_cur = held + allowance;
    if (limit.rlim_max != RLIM_INFINITY && bound.rlim_cur > limit.rlim_max) bound.rlim_cur = limit.rlim_max;
    if (limit.rlim_cur != RLIM_INFINITY && bound.rlim_cur > limit.rlim_cur) bound.rlim_cur = limit.rlim_cur;
    if (hostCalls().setLimit(RLIMIT_DATA, &bound) != 0) failure_ = errnoText("the data limit cannot be set");
}

ArchiveMemoryBound::~ArchiveMemoryBound() {
    if (!inForce()) return;
    rlimit limit{};
    if (hostCalls().getLimit(RLIMIT_DATA, &limit) != 0) return;
    limit.rlim_cur = previousSoft_;
    hostCalls().setLimit(RLIMIT_DATA, &limit);
}

}  // namespace platform::libarchive
