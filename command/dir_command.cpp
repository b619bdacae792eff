#include "command/dir_command.h"

#include "command/dir_listing.h"
#include "command/dos_pattern.h"
#include "command/host_files.h"
#include "command/parameters.h"
#include "command/path_parts.h"

namespace command {

namespace {

// What one DIR lists, found before anything is written.
struct DirTarget {
    char drive = 0;
    std::string dosFolder{};   // as "Directory of" names it
    std::string hostFolder{};  // empty when the folder itself was not found
    std::string pattern{};     // empty: everything in the folder
    bool atRoot = false;
    HostFileInfo singleFile{};  // set when the path names one file
    std::string singleName{};   // its 8.3 name
};

void writeHeadings(Session& session, const DirTarget& target) {
    const std::string& root = session.drives.roots[static_cast<std::size_t>(target.drive - 'A')];
    writeLine(session.output, volumeLine(target.drive));
    writeLine(session.output, serialNumberLine(volumeSerialOf(root)));
    writeLine(session.output, directoryOfLine(target.dosFolder));
    writeLine(session.output, "");
}

// Reports a refusal of the drive itself (no headings) and tells whether it was one.
bool reportedDriveFailure(Session& session, platform::DosError error, char drive) {
    if (error != platform::DosError::invalidDrive && error != platform::DosError::driveNotReady) return false;
    reportError(session, messageForReading(error), drive);
    return true;
}

void writeTotals(Session& session, std::uint64_t files, std::uint64_t bytes, const std::string& hostFolder) {
    writeLine(session.output, fileCountLine(files, bytes));
    writeLine(session.output, freeBytesLine(freeBytesOf(hostFolder)));
}

int listSingleFile(Session& session, const DirTarget& target) {
    writeHeadings(session, target);
    PathParts name = splitName(target.singleName);
    writeLine(session.output, entryLine({.base = name.base,
                                         .extension = name.extension,
                                         .size = target.singleFile.size,
                                         .modified = session.localTime(target.singleFile.modified)}));
    writeTotals(session, 1, target.singleFile.size, target.hostFolder);
    return 0;
}

int listFolder(Session& session, const DirTarget& target) {
    platform::DosDirectory folder = platform::readDosDirectory(target.hostFolder);
    if (folder.error != platform::DosError::none) {
        if (reportedDriveFailure(session, folder.error, target.drive)) return 1;
        writeHeadings(session, target);
        reportError(session, messageForReading(folder.error), target.drive);
        return 1;
    }
    writeHeadings(session, target);
    std::uint64_t listed = 0;
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    if (!target.atRoot && (target.pattern.empty() || matchesEveryName(target.pattern))) {
        HostFileInfo self = statHost(target.hostFolder);
        HostFileInfo parent = statHost(target.hostFolder + "/..");
        writeLine(session.output,
                  entryLine({.base = ".", .isDirectory = true, .modified = session.localTime(self.modified)}));
        writeLine(session.output,
                  entryLine({.base = "..", .isDirectory = true, .modified = session.localTime(parent.modified)}));
        listed += 2;
    }
    for (const platform::DosDirectoryEntry& entry : folder.entries) {
        if (!target.pattern.empty() && !matchesPattern(target.pattern, entry.base, entry.extension)) continue;
        writeLine(session.output, entryLine({.base = entry.base,
                                             .extension = entry.extension,
                                             .isDirectory = entry.isDirectory,
                                             .size = entry.size,
                                             .modified = session.localTime(entry.modified)}));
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
    writeTotals(session, files, bytes, target.hostFolder);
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

    DirTarget target{.drive = resolved.path[0]};
    bool isPattern = hasWildcards(path.last);
    // A pattern is looked for in its folder; any other path names a folder or one file.
    platform::HostPath found = platform::findOnHost(session.drives, isPattern ? path.folder : resolved.path);
    if (reportedDriveFailure(session, found.error, target.drive)) return 1;
    HostFileInfo info = found.error == platform::DosError::none && found.device == platform::Device::none
                            ? statHost(found.path)
                            : HostFileInfo{};
    if (info.isDirectory) {
        target.dosFolder = isPattern ? path.folder : resolved.path;
        target.hostFolder = found.path;
        target.atRoot = target.dosFolder.size() == 3;
        if (isPattern) target.pattern = path.last;
        return listFolder(session, target);
    }
    target.dosFolder = path.folder;
    if (!info.exists || isPattern) {
        // A missing folder or file: the headings name where it was looked for.
        writeHeadings(session, target);
        reportError(session, Message::fileNotFound);
        return 1;
    }
    target.hostFolder = hostFolderPart(found.path);
    target.singleFile = info;
    target.singleName = path.last;
    return listSingleFile(session, target);
}

}  // namespace command
