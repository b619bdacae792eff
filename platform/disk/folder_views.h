#pragma once
// The DOS view of each folder of a folder drive (names, aliases, DIR order),
// kept for the run so that a lookup in a large folder does not read and sort
// it again. A kept view is used only while one fstat of the folder, on its
// descriptor opened beneath the root, gives the stamp it was read under.
//
// A change to a folder (a create, removal or rename in it, by this process or
// any other) moves its modification and change times; the view is read again
// on the next use. The stamp holds the change time too, which no program can
// set back, so a folder whose modification time is restored after a change
// (as tar and rsync do) is read again as well. The file system stamps those
// times from a clock that moves in ticks, or in whole seconds, so a change in
// the very tick of the read could leave the stamp as it was: a view is kept
// only when its folder's times lie a whole step of their granularity before
// the coarse clock read before the folder was read, and is read afresh at
// every use until then. What is left: a host clock set back past the stamp,
// and file systems that do not move a folder's times when its entries change
// or report them from a stale cache (some network and user space file
// systems), whose readings of the folder itself are as stale. A folder that
// holds links is never kept: where a link leads can change without a change
// to its folder. The views of a drive are kept until the drive ends, one per
// folder looked into.

#include "platform/interfaces/disk.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <sys/stat.h>

namespace platform {

// What one fstat tells of a folder's identity and of the last change to it.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    nlink_t links = 0;
    timespec modified{};
    timespec changed{};
};

FolderStamp stampOf(const struct stat& status);
bool sameStamp(const FolderStamp& a, const FolderStamp& b);

// The time of day in the ticks the file system stamps times from.
timespec coarseClock();

// Whether a change after the coarse clock read `now` is sure to give the
// folder other times than those of its stamp.
bool stampSettled(const FolderStamp& stamp, const timespec& now);

// A folder's view as a fresh read gave it, and whether the read met a link.
struct FolderRead {
    DosDirectory view;
    bool sawLink = false;
};

struct KeptView {
    FolderStamp stamp;
    std::shared_ptr<const DosDirectory> view;
};

// The kept views of one drive, by host path relative to its root.
struct FolderViews {
    std::unordered_map<std::string, KeptView> kept;
};

// The view of the folder at relative, open on folderDescriptor: the kept one
// when the folder's stamp is unchanged, else a fresh one from read, kept when
// it can be trusted until the folder changes.
std::shared_ptr<const DosDirectory> folderView(FolderViews& views, const std::string& relative, int folderDescriptor,
                                               const std::function<FolderRead()>& read);

// Drops the kept view of a folder this drive has just changed.
void forgetFolderView(FolderViews& views, const std::string& relative);

}  // namespace platform
