// The kept DOS views of a folder drive's folders, each checked by one fstat of
// its folder before it is used again (folder_views.h has the rule and what it
// leaves open).

#include "platform/disk/folder_views.h"
#include "platform/host/host_calls.h"

#include <limits>

namespace platform {
namespace {

constexpr long nanosecondsPerSecond = 1'000'000'000;

// The step in which a file system counts a time, as far as the time shows it:
// whole seconds when it has no nanoseconds (two of them, for those that count
// in pairs), else the largest power of ten that divides its nanoseconds, so
// that one counting in micro- or milliseconds is not taken for one counting
// in nanoseconds. A guess too large only costs a read more.
long long stepOf(const timespec& time) {
    if (time.tv_nsec == 0) return 2LL * nanosecondsPerSecond;
    long long step = 1;
    while (step < nanosecondsPerSecond / 10 && time.tv_nsec % (step * 10) == 0) step *= 10;
    return step;
}

// Whether time plus its step lies at or before now.
bool stepBefore(const timespec& time, const timespec& now) {
    if (time.tv_sec > std::numeric_limits<time_t>::max() - 3) return false;
    long long step = stepOf(time);
    timespec next{time.tv_sec + static_cast<time_t>(step / nanosecondsPerSecond),
                  time.tv_nsec + static_cast<long>(step % nanosecondsPerSecond)};
    if (next.tv_nsec >= nanosecondsPerSecond) {
        next.tv_sec += 1;
        next.tv_nsec -= nanosecondsPerSecond;
    }
    return next.tv_sec < now.tv_sec || (next.tv_sec == now.tv_sec && next.tv_nsec <= now.tv_nsec);
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

// Where the host has no coarse clock, a second is taken off the fine one.
timespec coarseClock() {
    timespec now{};
#if defined(CLOCK_REALTIME_COARSE)
    hostCalls().clockTime(CLOCK_REALTIME_COARSE, &now);
#else
    hostCalls().clockTime(CLOCK_REALTIME, &now);
    now.tv_sec -= 1;
#endif
    return now;
}

FolderStamp stampOf(const struct stat& status) {
    return {.device = status.st_dev,
            .inode = status.st_ino,
            .size = status.st_size,
            .links = status.st_nlink,
            .modified = status.st_mtim,
            .changed = status.st_ctim};
}

bool sameStamp(const FolderStamp& a, const FolderStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.links == b.links &&
           sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed);
}

bool stampSettled(const FolderStamp& stamp, const timespec& now) {
    return stepBefore(stamp.modified, now) && stepBefore(stamp.changed, now);
}

std::shared_ptr<const DosDirectory> folderView(FolderViews& views, const std::string& relative, int folderDescriptor,
                                               const std::function<FolderRead()>& read) {
    struct stat status {};
    bool stamped = hostCalls().fstat(folderDescriptor, &status) == 0;
    FolderStamp stamp = stamped ? stampOf(status) : FolderStamp{};
    auto kept = views.kept.find(relative);
    if (stamped && kept != views.kept.end() && sameStamp(kept->second.stamp, stamp)) return kept->second.view;
    // The clock is read after the stamp and before the folder: a change after
    // it shows in the folder's times once they have settled.
    timespec now = coarseClock();
    FolderRead fresh = read();
    auto view = std::make_shared<const DosDirectory>(std::move(fresh.view));
    if (stamped && !fresh.sawLink && view->error == DosError::none && stampSettled(stamp, now)) {
        views.kept.insert_or_assign(relative, KeptView{stamp, view});
    } else if (kept != views.kept.end()) {
        views.kept.erase(kept);
    }
    return view;
}

void forgetFolderView(FolderViews& views, const std::string& relative) { views.kept.erase(relative); }

}  // namespace platform
