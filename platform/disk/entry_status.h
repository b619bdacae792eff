#pragma once
// The status of the entries of one folder, each looked at relative to the
// folder's descriptor without following a link, as the folder is read: once
// the folder turns out large, a few threads look at the entries already read
// while the reading goes on, each taking the next run of a few hundred, and
// each status is put in its entry's own place, so the result is the same
// whichever thread looked at an entry and whichever finished first. A small
// folder is looked at on the caller's thread alone, after its reading, where
// threads would cost more than they save.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

// What one look at an entry told.
struct EntryStatus {
    // false when the look failed: the entry has gone since the folder was
    // read, or cannot be looked at; the listing passes over it.
    bool found = false;
    mode_t mode = 0;
    std::uint64_t size = 0;
    std::time_t modified = 0;
};

struct StatSpread {
    // At most this many threads look, the caller's own included; 0 for the
    // default of this host (defaultStatThreads).
    unsigned threads = 0;
    // A folder of fewer entries to look at than this is looked at on the
    // caller's thread alone.
    std::size_t from = 1024;
};

// Four threads, or as many as the processors this process may run on where
// that is fewer. Beyond four the listing of a large folder gains less and
// less on the hosts measured (bench/README.md), and the machine may be
// shared.
unsigned defaultStatThreads();

// The looks at one folder's entries, handed their names one by one as the
// folder is read (by one thread, the caller's); the helper threads, once
// started, end with the object at the latest.
class EntryLooks {
public:
    EntryLooks(int folderDescriptor, const StatSpread& spread);
    ~EntryLooks();
    EntryLooks(const EntryLooks&) = delete;
    EntryLooks& operator=(const EntryLooks&) = delete;

    // An entry to look at, named as the folder holds it.
    void add(std::string_view name);
    // Every look done: the statuses in the order the names were added.
    std::vector<EntryStatus> finish();

    struct Shared;

private:
    std::unique_ptr<Shared> shared_;
};

}  // namespace platform
