// The drive of a host folder: each DOS path found below the folder through
// findOnHost, then opened, listed, read or removed on the host path found.
// Every errno goes through the table of host_errors.cpp.

#include "platform/dos_characters.h"
#include "platform/dos_folders.h"
#include "platform/drive.h"
#include "platform/host_errors.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

// A serial number that stays the same for one drive root on every run.
std::uint32_t serialNumberOf(std::string_view hostRoot) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : hostRoot) {
        // The cast keeps a byte above 127 from being sign-extended, which would disturb the upper
        // bits of the hash and make the number depend on whether char is signed.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned arithmetic wraps modulo 2^32, which the hash relies on.
        hash *= 16777619u;
    }
    return hash;
}

// Splits at the first point: "README.TXT" compares as "README" and "TXT", while "README" has an
// empty extension and so matches only an entry without one.
bool namesEntry(std::string_view dosName, const DosDirectoryEntry& entry) {
    std::size_t point = dosName.find('.');
    std::string_view base = dosName.substr(0, point);
    std::string_view extension = point == std::string_view::npos ? std::string_view() : dosName.substr(point + 1);
    return dos::equalIgnoringCase(base, entry.base) && dos::equalIgnoringCase(extension, entry.extension);
}

FileOpening refused(DosError error) { return {nullptr, error}; }

// Keeps only the root between calls. Each operation resolves its DOS parts again through
// findOnHost and then works on the host path found, so a change on the host is seen by the next
// call.
class FolderDrive : public Drive {
public:
    explicit FolderDrive(std::string hostRoot) : root_(std::move(hostRoot)) {}

    FileOpening open(const DosParts& path, Access access) override {
        HostPath found = findOnHost(root_, path);
        if (found.error != DosError::none) return refused(found.error);
        // Neither O_CREAT nor O_TRUNC is given, so opening to write keeps the old contents, and a
        // file that vanished after the lookup is an error instead of a new empty file.
        return openAt(found.path, access == Access::read ? O_RDONLY : O_WRONLY, false);
    }

    FileOpening create(const DosParts& path) override {
        HostPath found = findOnHost(root_, path);
        // A missing last part is where the new file goes; any other refusal stands.
        if (found.error != DosError::none && !(found.error == DosError::fileNotFound && !found.path.empty())) {
            return refused(found.error);
        }
        // For an existing file the path holds its host name, so creating LONGFI~1.ZIP empties the
        // long-named file behind that alias and makes no second file.
        return openAt(found.path, O_WRONLY | O_CREAT | O_TRUNC, true);
    }

    DosDirectory list(const DosParts& folder) override {
        HostPath found = findOnHost(root_, folder);
        if (found.error != DosError::none) return {{}, found.error};
        return readDosDirectory(found.path);
    }

    FileStatus status(const DosParts& path) override {
        HostPath found = findOnHost(root_, path);
        if (found.error != DosError::none) return {.error = found.error};
        struct stat status {};
        // stat follows symbolic links, so a link to a folder is reported as a directory.
        if (stat(found.path.c_str(), &status) != 0) return {.error = dosErrorFromErrno(errno)};
        bool isDirectory = S_ISDIR(status.st_mode);
        return {.isDirectory = isDirectory,
                .size = isDirectory ? 0 : static_cast<std::uint64_t>(status.st_size),
                .modified = status.st_mtime};
    }

    // Gives one result per name, in the order of dosNames. The listing is read once for all of
    // them and not refreshed, so a name given twice is unlinked twice and the second result comes
    // from the errno of that failed call.
    std::vector<DosError> remove(const DosParts& folder, std::span<const std::string> dosNames) override {
        HostPath found = findOnHost(root_, folder);
        // A folder missing at the end of the path is a path not found too.
        DosError folderError = found.error == DosError::fileNotFound ? DosError::pathNotFound : found.error;
        DosDirectory listing;
        if (folderError == DosError::none) {
            listing = readDosNames(found.path);
            folderError = listing.error;
        }
        // A folder error becomes the answer for every name; otherwise the loop overwrites each
        // slot.
        std::vector<DosError> results(dosNames.size(), folderError);
        if (folderError != DosError::none) return results;
        for (std::size_t i = 0; i < dosNames.size(); ++i) {
            results[i] = DosError::fileNotFound;
            for (const DosDirectoryEntry& entry : listing.entries) {
                if (!namesEntry(dosNames[i], entry)) continue;
                if (entry.isDirectory) {
                    results[i] = DosError::accessDenied;
                } else {
                    // A root such as "/" already ends in a slash. The entry's host name is needed
                    // here, as an alias does not exist on the host.
                    std::string path = found.path + (found.path.back() == '/' ? "" : "/") + entry.hostName;
                    results[i] = ::unlink(path.c_str()) == 0 ? DosError::none : dosErrorFromErrno(errno);
                }
                // Stops at the first match, so one DOS name removes at most one file.
                break;
            }
        }
        return results;
    }

    VolumeInfo volume() override {
        // With no parts the lookup checks the root itself, so a missing root is reported before
        // any numbers are gathered.
        HostPath found = findOnHost(root_, {});
        if (found.error != DosError::none) return {.error = found.error};
        struct statvfs space {};
        std::uint64_t freeBytes = 0;
        // A failure here is no error for the volume: it is reported with 0 bytes free.
        if (statvfs(root_.c_str(), &space) == 0) {
            // Widened before multiplying: 2,000,000 blocks of 4096 bytes are 8,192,000,000 bytes,
            // more than 32 bits hold.
            freeBytes = static_cast<std::uint64_t>(space.f_bavail) * static_cast<std::uint64_t>(space.f_frsize);
        }
        return {.serialNumber = serialNumberOf(root_), .freeBytes = freeBytes};
    }

    ProgramFile openProgram(const DosParts& path) override {
        ProgramFile program;
        HostPath found = findOnHost(root_, path);
        if (found.error != DosError::none) {
            program.error = found.error;
            return program;
        }
        // A path descriptor: starting a program needs leave to run it, not to read it.
        program.descriptor = HostDescriptor(::open(found.path.c_str(), O_PATH | O_CLOEXEC));
        struct stat status {};
        // When the open failed, fstat is skipped and errno still tells why the open failed. Asking
        // the descriptor and not the path checks the same file that is handed on.
        if (!program.descriptor.valid() || fstat(program.descriptor.get(), &status) != 0) {
            program.error = dosErrorFromErrno(errno);
            return program;
        }
        // One execute bit of the three is enough: mode 0744 passes, 0644 does not.
        if (!S_ISREG(status.st_mode) || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
            program.error = DosError::notExecutable;
            return program;
        }
        program.hostName = found.path.substr(found.path.rfind('/') + 1);
        return program;
    }

private:
    static FileOpening openAt(const std::string& hostPath, int flags, bool creating) {
        HostDescriptor descriptor(::open(hostPath.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666));
        if (!descriptor.valid()) {
            // Saved at once, before another call can change errno.
            int error = errno;
            return refused(creating ? dosErrorFromCreateErrno(error) : dosErrorFromErrno(error));
        }
        // Opening a directory with O_RDONLY succeeds on the host, so the kind has to be checked
        // afterwards; the early return lets the descriptor's owner close it.
        struct stat status {};
        // A directory of that name is no file to read or write.
        if (fstat(descriptor.get(), &status) != 0 || S_ISDIR(status.st_mode)) return refused(DosError::accessDenied);
        return {makeDescriptorFile(std::move(descriptor), false), DosError::none};
    }

    std::string root_;
};

}  // namespace

// The root is not looked at here; a missing one shows as an error of the first operation.
std::unique_ptr<Drive> makeFolderDrive(const std::string& hostRoot) { return std::make_unique<FolderDrive>(hostRoot); }

}  // namespace platform
