// The looks at a folder's entries on a few threads. The names are gathered in
// runs of a fixed size, each run a block of its own with its names copied in
// and room for their statuses; the reading thread hands a full run to a
// queue, a helper thread takes it from there and fills its statuses, and at
// the end the reading thread takes runs from the queue too until none is
// left, then waits for the helpers. A run is written by the reading thread
// before it is queued and by one looking thread after, and read back only
// once every helper has ended. The helpers start with every signal blocked,
// so that a signal meant for the process is still taken by the reading
// thread; a helper the host refuses leaves the work to those that started.
// While a test has put a look of its own in the host-call table (to fail the
// Nth one), every look is made on the reading thread, in the order read, so
// that the Nth look is the same entry on every run.

#include "platform/disk/entry_status.h"

#include "platform/host/host_calls.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

namespace platform {
namespace {

constexpr unsigned mostStatThreads = 4;
// Entries in one run: enough that the threads seldom meet at the queue, few
// enough that none is left with a long run at the end.
constexpr std::size_t runLength = 256;

struct Run {
    std::vector<char> names;  // each name followed by a zero byte
    std::array<std::uint32_t, runLength> nameAt{};
    std::size_t count = 0;
    std::array<EntryStatus, runLength> statuses{};
};

EntryStatus statusOf(int folderDescriptor, const char* name) {
    struct stat status {};
    if (hostCalls().fstatat(folderDescriptor, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return {.found = true,
            .mode = status.st_mode,
            .size = static_cast<std::uint64_t>(status.st_size),
            .modified = status.st_mtime};
}

void look(int folderDescriptor, Run& run) {
    for (std::size_t i = 0; i < run.count; ++i) {
        run.statuses[i] = statusOf(folderDescriptor, run.names.data() + run.nameAt[i]);
    }
}

// Every signal blocked while the object lives, on this thread.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        hostCalls().signalMask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsBlocked() { hostCalls().signalMask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t previous_{};
};

}  // namespace

struct EntryLooks::Shared {
    int folderDescriptor = -1;
    StatSpread spread;
    std::vector<std::unique_ptr<Run>> runs;  // in the order of the names; the reading thread's
    std::size_t added = 0;
    std::size_t queuedRuns = 0;  // runs[0..queuedRuns) have been queued
    std::vector<std::thread> helpers;

    std::mutex guard;
    std::condition_variable changed;
    std::deque<Run*> queue;  // guarded
    bool closed = false;     // guarded: no run will be queued any more

    // The next queued run, waiting for one while the queue is open; nullptr at its end.
    Run* take(bool wait) {
        std::unique_lock<std::mutex> lock(guard);
        if (wait) changed.wait(lock, [this] { return !queue.empty() || closed; });
        if (queue.empty()) return nullptr;
        Run* run = queue.front();
        queue.pop_front();
        return run;
    }

    void queueUpTo(std::size_t end) {
        {
            std::lock_guard<std::mutex> lock(guard);
            for (; queuedRuns < end; ++queuedRuns) queue.push_back(runs[queuedRuns].get());
        }
        changed.notify_all();
    }

    void close() {
        {
            std::lock_guard<std::mutex> lock(guard);
            closed = true;
        }
        changed.notify_all();
    }

    void startHelpers() {
        unsigned threads = spread.threads == 0 ? defaultStatThreads() : spread.threads;
        SignalsBlocked blocked;
        for (unsigned i = 1; i < threads; ++i) {
            try {
                helpers.emplace_back([this] {
                    while (Run* run = take(true)) look(folderDescriptor, *run);
                });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    void joinHelpers() {
        close();
        for (std::thread& helper : helpers) helper.join();
        helpers.clear();
    }
};

unsigned defaultStatThreads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (hostCalls().cpuAffinity(0, sizeof allowed, &allowed) != 0) return 1;
    return std::clamp(static_cast<unsigned>(CPU_COUNT(&allowed)), 1u, mostStatThreads);
}

EntryLooks::EntryLooks(int folderDescriptor, const StatSpread& spread) : shared_(std::make_unique<Shared>()) {
    shared_->folderDescriptor = folderDescriptor;
    shared_->spread = spread;
}

EntryLooks::~EntryLooks() { shared_->joinHelpers(); }

void EntryLooks::add(std::string_view name) {
    Shared& shared = *shared_;
    if (shared.runs.empty() || shared.runs.back()->count == runLength) {
        // The run before is full: the helpers may take it now.
        if (!shared.helpers.empty()) shared.queueUpTo(shared.runs.size());
        shared.runs.push_back(std::make_unique<Run>());
    }
    Run& run = *shared.runs.back();
    run.nameAt[run.count++] = static_cast<std::uint32_t>(run.names.size());
    run.names.insert(run.names.end(), name.begin(), name.end());
    run.names.push_back('\0');
    if (++shared.added == std::max<std::size_t>(shared.spread.from, 1) && shared.spread.threads != 1 &&
        hostCalls().fstatat == realHostCalls().fstatat) {
        shared.startHelpers();
        if (!shared.helpers.empty()) shared.queueUpTo(shared.runs.size() - 1);
    }
}

std::vector<EntryStatus> EntryLooks::finish() {
    Shared& shared = *shared_;
    if (shared.helpers.empty()) {
        for (const std::unique_ptr<Run>& run : shared.runs) look(shared.folderDescriptor, *run);
    } else {
        shared.queueUpTo(shared.runs.size());
        while (Run* run = shared.take(false)) look(shared.folderDescriptor, *run);
        shared.joinHelpers();
    }
    std::vector<EntryStatus> statuses;
    statuses.reserve(shared.added);
    for (const std::unique_ptr<Run>& run : shared.runs) {
        statuses.insert(statuses.end(), run->statuses.begin(), run->statuses.begin() + run->count);
    }
    return statuses;
}

}  // namespace platform
