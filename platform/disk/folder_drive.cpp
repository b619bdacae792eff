// The drive of a host folder, sealed at its root: the root is opened once as
// a descriptor, each DOS path is found below it one folder read at a time
// (findOnHost), and every host path found is opened beneath the root
// (sealed_root.h), never through a path string of its own. A lookup takes
// each folder's kept DOS view while one fstat of the folder, opened beneath
// the root, shows it unchanged (folder_views.h); listings always read afresh,
// for their sizes and times change without the folder, except a listing of
// names alone (DEL's match), which is that view. Listings look at each entry
// relative to their opened folder, removal unlinks relative to it.
// A folder held open (openFolder) keeps its descriptor and gives its listing
// away: its files are opened by their host names relative to it, beneath it
// by the kernel, and by their whole paths beneath the root where that cannot
// be (a link leading out of the folder, no openat2).
// A link that leads out of the root, or loops, is no entry of the drive: it
// is not listed, and a name through it is not found; creating over it is
// refused, and DEL of a link removes the link. A link named in another letter
// case than the DOS name is just as absent: a new file of the DOS name goes
// beside it, except for create-new, which refuses a name any host entry of
// the folder has in any letter case. An absolute link stays on the drive when it names the root as
// the kernel resolved it at the start, or a path below that. Hard links and
// mounts inside the root are the host's own business and are not looked
// into. Every other errno goes through the table of platform/host/host_errors.cpp.

#include "platform/disk/folder_drive.h"

#include "platform/disk/descriptor_file.h"
#include "platform/disk/folder_views.h"
#include "platform/disk/host_folders.h"
#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_characters.h"
#include "platform/host/host_calls.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_folder.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

// A serial number that stays the same for one drive root on every run.
std::uint32_t serialNumberOf(std::string_view hostRoot) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : hostRoot) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

FileOpening refused(DosError error) { return {nullptr, error}; }

// The root folder opened, or a root without a descriptor when it is not there.
std::shared_ptr<const SealedRoot> openedRoot(const std::string& hostRoot) {
    auto root = std::make_shared<SealedRoot>();
    openSealedRoot(hostRoot, *root);
    return root;
}

// The folder of a host path relative to the root ("" for the root's own files).
std::string folderOf(const std::string& relative) {
    std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// A path that leads out of the drive or loops names nothing on it. Such a
// path is only met when a link changed after its folder was read.
bool leavesTheDrive(int error) { return error == EXDEV || error == ELOOP; }

DosError lookupRefusal(int error) { return leavesTheDrive(error) ? DosError::fileNotFound : dosErrorFromErrno(error); }

// File systems whose every call may wait on something far away: a network's
// (NFS, SMB, CIFS, Ceph, 9P, AFS, Coda) or a user-space one (FUSE, sshfs).
bool onRemoteFileSystem(int descriptor) {
    struct statfs system {};
    if (hostCalls().fstatfs(descriptor, &system) != 0) return false;
    constexpr unsigned long remote[] = {0x6969,     0x517B,     0xFF534D42, 0xFE534D42, 0x00C36400,
                                        0x01021997, 0x5346414F, 0x73757245, 0x65735546};
    for (unsigned long type : remote) {
        if (static_cast<unsigned long>(system.f_type) == type) return true;
    }
    return false;
}

// A host file opened for reading without waiting, kept when it is a regular
// file: a FIFO or a device that stands at the name now, whatever a listing
// said, is seen by fstat and closed at once; a regular file then reads as any
// other, blocking mode back.
FileOpening regularFileOf(Beneath opened, const DescriptorFacts& facts) {
    // A socket, or a device without its driver, cannot be opened at all.
    if (!opened.descriptor.valid() && opened.error == ENXIO) return refused(DosError::notRegularFile);
    if (!opened.descriptor.valid()) return refused(lookupRefusal(opened.error));
    const int descriptor = opened.descriptor.get();
    struct stat status {};
    if (hostCalls().fstat(descriptor, &status) != 0) return refused(dosErrorFromErrno(errno));
    if (S_ISDIR(status.st_mode)) return refused(DosError::accessDenied);
    if (!S_ISREG(status.st_mode)) return refused(DosError::notRegularFile);
    // The flags it was opened with, less O_NONBLOCK (F_SETFL changes no others).
    if (hostCalls().fcntl(descriptor, F_SETFL, O_RDONLY) != 0) return refused(dosErrorFromErrno(errno));
    return {makeDescriptorFile(std::move(opened.descriptor), facts), DosError::none};
}

// A folder of the drive held open for its files' openings: each file is
// opened by its host name relative to the folder's descriptor, beneath the
// folder, the root's seal kept for a link that leads elsewhere.
class HeldHostFolder : public OpenFolder {
public:
    HeldHostFolder(std::shared_ptr<const SealedRoot> root, std::string relative, HostDescriptor folder,
                   const DescriptorFacts& facts)
        : root_(std::move(root)), relative_(std::move(relative)), folder_(std::move(folder)), facts_(facts) {}

    FileOpening openRegular(const DosDirectoryEntry& entry) override {
        return regularFileOf(openBeneathFolder(*root_, folder_.get(), relative_, entry.hostName, O_RDONLY | O_NONBLOCK),
                             facts_);
    }

private:
    std::shared_ptr<const SealedRoot> root_;
    std::string relative_;
    HostDescriptor folder_;
    DescriptorFacts facts_;  // of every regular file opened in it
};

class FolderDrive : public Drive {
public:
    // The root is resolved once, here or where the drive map opened it (it
    // may itself be a link); a root that is not there yet is tried again at
    // each operation until it opens.
    FolderDrive(std::string hostRoot, std::shared_ptr<const SealedRoot> opened)
        : hostRoot_(std::move(hostRoot)), root_(std::move(opened)) {
        if (root_ == nullptr) root_ = openedRoot(hostRoot_);
    }

    void callBeforeWaiting(BeforeWaiting beforeWaiting) override { beforeWaiting_ = std::move(beforeWaiting); }

    FileOpening open(const DosParts& path, Access access) override {
        HostPath found = find(path);
        if (found.error != DosError::none) return refused(found.error);
        return openFile(found, access == Access::read ? O_RDONLY : O_WRONLY, false);
    }

    FileOpening openRegular(const DosParts& path) override {
        HostPath found = find(path);
        if (found.error != DosError::none) return refused(found.error);
        return regularFileOf(openBeneath(*root_, found.path, O_RDONLY | O_NONBLOCK), regularFileFacts());
    }

    FileOpening create(const DosParts& path) override {
        HostPath found = find(path);
        // A missing last part is where the new file goes; any other refusal stands.
        if (found.error != DosError::none && !(found.error == DosError::fileNotFound && !found.path.empty())) {
            return refused(found.error);
        }
        FileOpening created = openFile(found, O_WRONLY | O_CREAT | O_TRUNC, true);
        if (!found.exists) forgetFolderView(views_, folderOf(found.path));
        return created;
    }

    // The DOS view refuses every letter case and alias of the name; the
    // folder's own host entries then refuse what the view leaves out (a link
    // dangling or leading out, in any letter case of the name), and the
    // exclusive create whatever stands at the host name itself by now.
    FileOpening createNew(const DosParts& path) override {
        HostPath found = find(path);
        if (found.error == DosError::none) return refused(DosError::fileExists);
        if (found.error != DosError::fileNotFound || found.path.empty()) return refused(found.error);
        if (DosError taken = hostEntryNamed(found.path); taken != DosError::none) return refused(taken);
        Beneath opened = openBeneath(*root_, found.path, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (!opened.descriptor.valid()) {
            // Only a folder on the way, swapped for a link since, can lead out here.
            return refused(leavesTheDrive(opened.error) ? DosError::pathNotFound
                                                        : dosErrorFromCreateErrno(opened.error));
        }
        forgetFolderView(views_, folderOf(found.path));
        return {makeDescriptorFile(std::move(opened.descriptor), {.isCharacterDevice = false}), DosError::none};
    }

    DosDirectory list(const DosParts& folder) override {
        HostPath found = find(folder);
        if (found.error != DosError::none) return {{}, found.error};
        Beneath opened = openBeneath(*root_, found.path, O_PATH | O_DIRECTORY);
        if (!opened.descriptor.valid()) return {{}, folderRefusal(opened.error)};
        return readFolder(opened.descriptor.get(), found.path, true).view;
    }

    // The view a lookup takes, kept or read afresh by the same rule: the
    // names alone, so an entry is looked at only where its record does not
    // tell its kind, or it is a link.
    std::shared_ptr<const DosDirectory> listNames(const DosParts& folder) override {
        HostPath found = find(folder);
        if (found.error != DosError::none) return refusedListing(found.error);
        Beneath opened = openBeneath(*root_, found.path, O_PATH | O_DIRECTORY);
        if (!opened.descriptor.valid()) return refusedListing(folderRefusal(opened.error));
        return viewOf(opened.descriptor.get(), found.path);
    }

    // The folder is found, opened and read once; its listing is not kept as
    // a view, for the holder has it.
    FolderOpening openFolder(const DosParts& folder) override {
        HostPath found = find(folder);
        if (found.error != DosError::none) return {nullptr, {{}, found.error}};
        Beneath opened = openBeneath(*root_, found.path, O_PATH | O_DIRECTORY);
        if (!opened.descriptor.valid()) return {nullptr, {{}, folderRefusal(opened.error)}};
        DosDirectory listing = readFolder(opened.descriptor.get(), found.path, true).view;
        if (listing.error != DosError::none) return {nullptr, std::move(listing)};
        return {std::make_unique<HeldHostFolder>(root_, found.path, std::move(opened.descriptor), regularFileFacts()),
                std::move(listing)};
    }

    FileStatus status(const DosParts& path) override {
        HostPath found = find(path);
        if (found.error == DosError::fileNotFound && !found.path.empty()) {
            // A link the DOS view leaves out, standing at the very name a new file would get.
            Beneath there = openBeneath(*root_, found.path, O_PATH);
            return {.error = found.error, .linkLeadsOut = leavesTheDrive(there.error)};
        }
        if (found.error != DosError::none) return {.error = found.error};
        Beneath opened = openBeneath(*root_, found.path, O_PATH);
        struct stat status {};
        if (!opened.descriptor.valid()) return {.error = lookupRefusal(opened.error)};
        if (hostCalls().fstat(opened.descriptor.get(), &status) != 0) return {.error = dosErrorFromErrno(errno)};
        bool isDirectory = S_ISDIR(status.st_mode);
        // A folder is written by making entries in it, which takes leave to pass through it too.
        int leave = isDirectory ? W_OK | X_OK : W_OK;
        const bool writable = hostCalls().faccessat(opened.descriptor.get(), "", leave, AT_EMPTY_PATH | AT_EACCESS) == 0;
        // The kernel tells a disk mounted read-only before any mode.
        const bool writeProtected = !writable && errno == EROFS;
        return {.isDirectory = isDirectory,
                .size = isDirectory ? 0 : static_cast<std::uint64_t>(status.st_size),
                .modified = status.st_mtime,
                .special = specialOfMode(status.st_mode),
                .writable = writable,
                .writeProtected = writeProtected,
                .identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)}};
    }

    std::vector<DosError> remove(const DosParts& folder, std::span<const std::string> dosNames) override {
        HostPath found = find(folder);
        // A folder missing at the end of the path is a path not found too.
        DosError folderError = found.error == DosError::fileNotFound ? DosError::pathNotFound : found.error;
        Beneath opened;
        std::shared_ptr<const DosDirectory> listing;
        if (folderError == DosError::none) {
            opened = openBeneath(*root_, found.path, O_PATH | O_DIRECTORY);
            folderError = opened.descriptor.valid() ? DosError::none : folderRefusal(opened.error);
        }
        if (folderError == DosError::none) {
            // The names are read, and the files removed, in the one folder opened.
            listing = viewOf(opened.descriptor.get(), found.path);
            folderError = listing->error;
        }
        std::vector<DosError> results(dosNames.size(), folderError);
        if (folderError != DosError::none) return results;
        bool removedAny = false;
        for (std::size_t i = 0; i < dosNames.size(); ++i) {
            const DosDirectoryEntry* entry = entryNamed(*listing, dosNames[i]);
            if (entry == nullptr) {
                results[i] = DosError::fileNotFound;
            } else if (entry->isDirectory) {
                results[i] = DosError::accessDenied;
            } else {
                // A link is removed itself, never what it points to.
                results[i] = hostCalls().unlinkat(opened.descriptor.get(), entry->hostName.c_str(), 0) == 0
                                 ? DosError::none
                                 : dosErrorFromErrno(errno);
                removedAny = removedAny || results[i] == DosError::none;
            }
        }
        // The folder's times tell of the change too; this drive need not wait for them.
        if (removedAny) forgetFolderView(views_, found.path);
        return results;
    }

    VolumeInfo volume() override {
        if (DosError error = ready(); error != DosError::none) return {.error = error};
        struct statvfs space {};
        std::uint64_t freeBytes = 0;
        if (hostCalls().fstatvfs(root_->descriptor.get(), &space) == 0) {
            freeBytes = static_cast<std::uint64_t>(space.f_bavail) * static_cast<std::uint64_t>(space.f_frsize);
        }
        return {.serialNumber = serialNumberOf(hostRoot_), .freeBytes = freeBytes};
    }

    ProgramFile openProgram(const DosParts& path) override {
        ProgramFile program;
        HostPath found = find(path);
        if (found.error != DosError::none) {
            program.error = found.error;
            return program;
        }
        // A path descriptor: starting a program needs leave to run it, not to read it.
        Beneath opened = openBeneath(*root_, found.path, O_PATH);
        struct stat status {};
        if (!opened.descriptor.valid()) {
            program.error = lookupRefusal(opened.error);
            return program;
        }
        if (hostCalls().fstat(opened.descriptor.get(), &status) != 0) {
            program.error = dosErrorFromErrno(errno);
            return program;
        }
        if (!S_ISREG(status.st_mode) || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
            program.error = DosError::notExecutable;
            return program;
        }
        program.descriptor = std::move(opened.descriptor);
        program.hostName = found.path.substr(found.path.rfind('/') + 1);
        return program;
    }

    // The root as opened; a root not opened yet is opened now, so that the
    // child sees the folder the run sees from here on.
    std::optional<HandedDrive> handedToChild() override {
        if (!root_->descriptor.valid()) root_ = openedRoot(hostRoot_);
        if (!root_->descriptor.valid()) return std::nullopt;
        return HandedDrive{root_->descriptor.get(), std::nullopt};
    }

private:
    // Opens the root the first time it is there, and tells whether it is a
    // folder the drive can read.
    DosError ready() {
        if (!root_->descriptor.valid()) root_ = openedRoot(hostRoot_);
        if (!root_->descriptor.valid()) return DosError::driveNotReady;
        if (hostCalls().faccessat(root_->descriptor.get(), ".", R_OK | X_OK, 0) != 0) return DosError::driveNotReady;
        return DosError::none;
    }

    HostPath find(const DosParts& parts) {
        if (DosError error = ready(); error != DosError::none) {
            HostPath failed;
            failed.error = error;
            return failed;
        }
        return findOnHost(parts, [this](const std::string& relative) {
            // The root is open already: its own descriptor is the folder.
            if (relative.empty()) return viewOf(root_->descriptor.get(), relative);
            Beneath opened = openBeneath(*root_, relative, O_PATH | O_DIRECTORY);
            if (!opened.descriptor.valid()) return refusedListing(folderRefusal(opened.error));
            return viewOf(opened.descriptor.get(), relative);
        });
    }

    // The names of the folder open on a descriptor beneath the root: its kept
    // view while the folder is unchanged, else read again.
    std::shared_ptr<const DosDirectory> viewOf(int folder, const std::string& relative) {
        return folderView(views_, relative, folder, [&] { return readFolder(folder, relative, false); });
    }

    // A folder's entries, and whether it holds a link; a link is listed as
    // its target when that lies beneath the root, and not at all when it
    // leads out or loops.
    FolderRead readFolder(int folder, const std::string& relative, bool withDetails) {
        FolderRead read;
        LinkTarget beneathRoot = [this, &relative, &read](const std::string& hostName, struct stat& status) {
            read.sawLink = true;
            Beneath target = openBeneath(*root_, beneathChild(relative, hostName), O_PATH);
            return target.descriptor.valid() && hostCalls().fstat(target.descriptor.get(), &status) == 0;
        };
        read.view = readDosFolderAt(folder, withDetails, beneathRoot);
        return read;
    }

    // fileExists when the folder holds a host entry of any kind whose name is
    // the last part of the path in any letter case; a folder that cannot be
    // read to its end refuses too, for nothing is sure of it then.
    DosError hostEntryNamed(const std::string& relative) {
        const std::size_t slash = relative.rfind('/');
        const std::string_view name =
            slash == std::string::npos ? std::string_view(relative) : std::string_view(relative).substr(slash + 1);
        Beneath folder = openBeneath(*root_, folderOf(relative), O_RDONLY | O_DIRECTORY);
        if (!folder.descriptor.valid()) return folderRefusal(folder.error);
        bool taken = false;
        const int readError = readHostFolderEach(folder.descriptor.get(), [&](std::string_view entry, unsigned char) {
            taken = taken || dos::equalIgnoringCase(entry, name);
        });
        if (taken) return DosError::fileExists;
        return readError == 0 ? DosError::none : dosErrorFromErrno(readError);
    }

    static std::shared_ptr<const DosDirectory> refusedListing(DosError error) {
        return std::make_shared<const DosDirectory>(DosDirectory{{}, error});
    }

    static DosError folderRefusal(int error) {
        return leavesTheDrive(error) ? DosError::pathNotFound : dosErrorFromErrno(error);
    }

    FileOpening openFile(const HostPath& found, int flags, bool creating) {
        // A FIFO's opening waits for the other end.
        if (beforeWaiting_ && (found.special != SpecialFile::none || remote())) beforeWaiting_();
        Beneath opened = openBeneath(*root_, found.path, flags, 0666);
        if (!opened.descriptor.valid()) {
            // A link to outside the drive is no file to create over.
            if (creating && leavesTheDrive(opened.error)) return refused(DosError::accessDenied);
            return refused(creating ? dosErrorFromCreateErrno(opened.error) : lookupRefusal(opened.error));
        }
        struct stat status {};
        // A directory of that name is no file to read or write.
        if (hostCalls().fstat(opened.descriptor.get(), &status) != 0 || S_ISDIR(status.st_mode)) {
            return refused(DosError::accessDenied);
        }
        // Where the file lies is only asked when someone waits to be told, or
        // when a regular file is read, which may then be read ahead on a local disk.
        const bool regular = S_ISREG(status.st_mode);
        const bool transfersMayWait = beforeWaiting_ && (!regular || remote());
        const bool mayReadAhead = regular && (flags & O_ACCMODE) == O_RDONLY && !remote();
        return {makeDescriptorFile(std::move(opened.descriptor), {.isCharacterDevice = S_ISCHR(status.st_mode),
                                                                  .transfersMayWait = transfersMayWait,
                                                                  .mayReadAhead = mayReadAhead}),
                DosError::none};
    }

    // What the opening of a regular file for reading knows of it: its reads
    // may wait, for someone waiting to be told, only on a remote file system;
    // elsewhere it may be read ahead.
    DescriptorFacts regularFileFacts() {
        const bool onRemote = remote();
        return {.isCharacterDevice = false, .transfersMayWait = beforeWaiting_ && onRemote, .mayReadAhead = !onRemote};
    }

    // Whether the drive lies on a remote file system, asked once of its open root.
    bool remote() {
        if (!remote_ && root_->descriptor.valid()) remote_ = onRemoteFileSystem(root_->descriptor.get());
        return remote_.value_or(false);
    }

    std::string hostRoot_;
    std::shared_ptr<const SealedRoot> root_;  // never null; without a descriptor until the root opens
    FolderViews views_;                       // the DOS view of each folder looked into, for the run
    BeforeWaiting beforeWaiting_;
    std::optional<bool> remote_;  // asked once the root is open
};

}  // namespace

std::unique_ptr<Drive> makeFolderDrive(const std::string& hostRoot) {
    return std::make_unique<FolderDrive>(hostRoot, nullptr);
}

std::unique_ptr<Drive> makeFolderDrive(const std::string& hostRoot, std::shared_ptr<const SealedRoot> opened) {
    return std::make_unique<FolderDrive>(hostRoot, std::move(opened));
}

}  // namespace platform
