#include "command/dir_command.h"

#include "command/dir_listing.h"
#include "command/dos_pattern.h"
#include "command/parameters.h"
#include "command/path_parts.h"

#include <array>
#include <span>

namespace command {

namespace {

// What one DIR lists, and the volume it heads the listing with.
struct DirTarget {
    char drive = 0;
    std::string dosFolder{};  // as "Directory of" names it
    std::string pattern{};    // empty: everything in the folder
    platform::VolumeInfo volume{};
};

// An entry line and its CR LF, into the output without a string of its own.
void writeEntryLine(Session& session, const ListedEntry& entry) {
    std::array<char, longestEntryLine + 2> line;
    std::size_t length = formatEntryLine(entry, std::span<char, longestEntryLine>(line.data(), longestEntryLine));
    line[length++] = '\r';
    line[length++] = '\n';
    writeText(session.output, std::string_view(line.data(), length));
}

// The local time of each entry, turned once for each run of equal file
// times (the files of a disc are often written in the same second).
class LocalTimes {
public:
    explicit LocalTimes(platform::LocalTimeOf localTime) : localTime_(localTime) {}
    const std::tm& of(std::time_t when) {
        if (!known_ || when != last_) {
            lastLocal_ = localTime_(when);
            last_ = when;
            known_ = true;
        }
        return lastLocal_;
    }

private:
    platform::LocalTimeOf localTime_;
    std::time_t last_ = 0;
    std::tm lastLocal_{};
    bool known_ = false;
};

void writeHeadings(Session& session, DirTarget& target) {
    target.volume = session.disk.volume(target.drive);
    writeLine(session.output, volumeLine(target.drive, target.volume.label));
    writeLine(session.output, serialNumberLine(target.volume.serialNumber));
    writeLine(session.output, directoryOfLine(target.dosFolder));
    writeLine(session.output, "");
}

// Reports a refusal of the drive itself (no headings) and tells whether it was one.
bool reportedDriveFailure(Session& session, platform::DosError error, char drive) {
    if (error != platform::DosError::invalidDrive && error != platform::DosError::driveNotReady) return false;
    reportError(session, messageForReading(error), drive);
    return true;
}

void writeTotals(Session& session, const DirTarget& target, std::uint64_t files, std::uint64_t bytes) {
    writeLine(session.output, fileCountLine(files, bytes));
    writeLine(session.output, freeBytesLine(target.volume.freeBytes));
}

int listSingleFile(Session& session, DirTarget& target, const std::string& dosName, const platform::FileStatus& file) {
    writeHeadings(session, target);
    PathParts name = splitName(dosName);
    writeEntryLine(session, {.base = name.base,
                             .extension = name.extension,
                             .size = file.size,
                             .modified = session.localTime(file.modified)});
    writeTotals(session, target, 1, file.size);
    return 0;
}

// The "." and ".." lines of a subfolder: the times its medium records for
// them (a disc image's own "." and ".." records), else the folder's own time
// and its parent's.
void writeDotEntries(Session& session, const DirTarget& target, const platform::DosDirectory& folder) {
    std::time_t self = folder.selfModified ? *folder.selfModified : session.disk.status(target.dosFolder).modified;
    std::time_t parent = folder.parentModified ? *folder.parentModified
                                               : session.disk.status(splitPath(target.dosFolder).folder).modified;
    writeEntryLine(session, {.base = ".", .isDirectory = true, .modified = session.localTime(self)});
    writeEntryLine(session, {.base = "..", .isDirectory = true, .modified = session.localTime(parent)});
}

int listFolder(Session& session, DirTarget& target, const platform::DosDirectory& folder) {
    writeHeadings(session, target);
    std::uint64_t listed = 0;
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    bool atRoot = target.dosFolder.size() == 3;
    if (!atRoot && (target.pattern.empty() || matchesEveryName(target.pattern))) {
        writeDotEntries(session, target, folder);
        listed += 2;
    }
    LocalTimes localTimes(session.localTime);
    for (const platform::DosDirectoryEntry& entry : folder.entries) {
        if (!target.pattern.empty() && !matchesPattern(target.pattern, entry.base, entry.extension)) continue;
        writeEntryLine(session, {.base = entry.base,
                                 .extension = entry.extension,
                                 .isDirectory = entry.isDirectory,
                                 .size = entry.size,
                                 .modified = localTimes.of(entry.modified)});
        ++listed;
        if (!entry.isDirectory) {
            ++files;
            bytes += entry.size;
        }
    }
    if (listed == 0) {
        reportError(session, Message::fileNotFound);
        return 1;
    }
    writeTotals(session, target, files, bytes);
    return 0;
}

}  // namespace

int runDir(Session& session, const std::vector<std::string>& arguments) {
    std::optional<std::string> given = oneOptionalName(session, arguments);
    if (!given) return 1;
    const std::string& name = *given;
    // "." resolves to the current directory of the current drive.
    platform::ResolvedName resolved = resolveInSession(session, name.empty() ? "." : name, true);
    if (resolved.error == platform::NameError::noSuchDrive) {
        reportError(session, Message::invalidDrive);
        return 1;
    }
    if (resolved.error != platform::NameError::none) {
        reportError(session, Message::invalidFileName, 0, name);
        return 1;
    }
    PathParts path = splitPath(resolved.path);
    if (hasWildcards(path.folder)) {
        reportError(session, Message::invalidFileName, 0, name);
        return 1;
    }

    bool isPattern = hasWildcards(path.last);
    // A pattern is looked for in its folder; any other path names a folder or one file.
    DirTarget target{.drive = resolved.path[0], .dosFolder = isPattern ? path.folder : resolved.path};
    if (isPattern) target.pattern = path.last;
    platform::DosDirectory folder = session.disk.list(target.dosFolder);
    if (folder.error == platform::DosError::none) return listFolder(session, target, folder);
    if (reportedDriveFailure(session, folder.error, target.drive)) return 1;
    // A drive whose volume cannot be read (a file that is no disc image) has
    // no headings to give either.
    if (platform::VolumeInfo volume = session.disk.volume(target.drive); volume.error != platform::DosError::none) {
        reportError(session, messageForReading(volume.error), target.drive);
        return 1;
    }

    platform::FileStatus named = session.disk.status(target.dosFolder);
    if (named.error == platform::DosError::none && named.isDirectory) {
        // A folder that is there but cannot be read.
        writeHeadings(session, target);
        reportError(session, messageForReading(folder.error), target.drive);
        return 1;
    }
    target.dosFolder = path.folder;
    if (platform::isCriticalDeviceError(named.error)) {
        // A damaged folder on the way (on a disc image) cannot be read.
        writeHeadings(session, target);
        reportError(session, messageForReading(named.error), target.drive);
        return 1;
    }
    if (isPattern || named.error != platform::DosError::none || named.isDevice) {
        // A missing folder or file: the headings name where it was looked for.
        writeHeadings(session, target);
        reportError(session, Message::fileNotFound);
        return 1;
    }
    return listSingleFile(session, target, path.last, named);
}

}  // namespace command
