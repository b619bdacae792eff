#pragma once
// Host faults injected at the host-call table (platform/host/host_calls.h), as
// SQLite's tests fail its system calls: the Nth call of a kind fails with an
// errno, once, for a run of calls or from then on; or a call that moves bytes
// moves fewer than asked. A fault can be held to the calls on one name, which
// keeps the count to the calls of one file wherever the platform makes other
// calls in between, or in parallel, so that what fails is the same on every
// run.

#include "platform/host/host_calls.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform::testing {

// The calls a fault can hit: each an entry of the host-call table.
enum class HostCall : std::uint8_t {
    open,
    openat,
    openat2,
    read,
    pread,
    write,
    close,
    lseek,
    ftruncate,
    fcntl,
    stat,
    fstat,
    fstatat,
    fstatvfs,
    faccessat,
    unlinkat,
    readlinkat,
    getdents64,
    pipe2,
    poll,
    spawn,
    waitpid,
    tcgetattr,
    tcsetattr,
    windowSize,
};
constexpr std::size_t hostCallKinds = static_cast<std::size_t>(HostCall::windowSize) + 1;

struct HostFault {
    HostCall call;
    int error = 0;  // the errno the call fails with; 0 for a short transfer (read, pread, write, getdents64)
    int nth = 1;    // the first matching call it hits, counted from 1
    int times = 1;  // how many matching calls it hits from there; 0: every one from the Nth on
    // A short transfer moves at most this many bytes (for getdents64: the
    // room for its records, which must hold the longest one).
    std::size_t shortTo = 1;
    // Only calls on this host name ("file.txt", "games/chess.zip": the path
    // or its last parts): the name a call is given (open, openat, fstatat,
    // unlinkat, ...; "." or "" stands for the folder it is relative to), or
    // the file a descriptor is open on (read, write, close, fstat, ...).
    // Empty: every call of the kind.
    std::string name;
};

// The faults in force while the object lives: the host-call table replaced
// by one that passes every call to the host's own, except those a fault
// hits. One at a time.
class HostFaults {
public:
    explicit HostFaults(std::vector<HostFault> faults);
    ~HostFaults();
    HostFaults(const HostFaults&) = delete;
    HostFaults& operator=(const HostFaults&) = delete;

    // How many calls the faults have hit so far.
    int hits() const;
    // How many calls of the kind were made (on the fault's name or not).
    int calls(HostCall call) const;

    // What the table's entries ask before a call: the errno to fail with (0
    // for none), and the most bytes it may move.
    struct Decision {
        int error = 0;
        std::size_t limit = SIZE_MAX;
    };
    Decision decide(HostCall call, const std::string& name);
    // Whether any fault is held to a name, so that a descriptor's name is
    // worth asking for.
    bool namesMatter() const { return namesMatter_; }

private:
    struct Armed {
        HostFault fault;
        int matched = 0;
    };
    std::vector<Armed> faults_;
    bool namesMatter_ = false;
    std::array<int, hostCallKinds> calls_{};
    int hits_ = 0;
    mutable std::mutex mutex_;
    ScopedHostCalls table_;
};

}  // namespace platform::testing
