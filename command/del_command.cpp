#include "command/del_command.h"

#include "command/dos_pattern.h"
#include "command/parameters.h"
#include "command/path_parts.h"

namespace command {

namespace {

// The message for a folder that DEL cannot list: the path and the drive are
// reported as for writing, a folder that cannot be read as for reading.
Message messageForFolder(platform::DosError error) {
    using platform::DosError;
    switch (error) {
    case DosError::fileNotFound:  // the folder itself missing at the end of the path
    case DosError::pathNotFound: return Message::pathNotFound;
    case DosError::invalidDrive:
    case DosError::driveNotReady:
    case DosError::unknownUnit: return messageForWriting(error);
    default: return messageForReading(error);
    }
}

}  // namespace

int runDel(Session& session, const std::vector<std::string>& arguments) {
    std::optional<std::string> given = oneOptionalName(session, arguments);
    if (!given) return 1;
    const std::string& name = *given;
    if (name.empty()) {
        reportError(session, Message::requiredParameterMissing);
        return 1;
    }
    platform::ResolvedName resolved = resolveInSession(session, name, true);
    if (resolved.error == platform::NameError::noSuchDrive) {
        reportError(session, Message::invalidDrive);
        return 1;
    }
    PathParts path = splitPath(resolved.path);
    if (resolved.error != platform::NameError::none || hasWildcards(path.folder)) {
        reportError(session, Message::invalidFileName, 0, name);
        return 1;
    }
    char drive = resolved.path[0];
    if (path.last.empty() || platform::deviceOf(path.last) != platform::Device::none) {
        reportError(session, Message::accessDenied);
        return 1;
    }

    // The names are enough to match, and no entry's size or time is asked for.
    std::shared_ptr<const platform::DosDirectory> folder = session.disk.listNames(path.folder);
    if (folder->error != platform::DosError::none) {
        reportError(session, messageForFolder(folder->error), drive);
        return 1;
    }
    bool wildcards = hasWildcards(path.last);
    std::vector<std::string> names;
    for (const platform::DosDirectoryEntry& entry : folder->entries) {
        if (!matchesPattern(path.last, entry.base, entry.extension)) continue;
        if (entry.isDirectory) {
            // A folder named outright is refused; a pattern passes folders over.
            if (!wildcards) {
                reportError(session, Message::accessDenied);
                return 1;
            }
            continue;
        }
        names.push_back(entry.extension.empty() ? entry.base : entry.base + "." + entry.extension);
    }
    if (names.empty()) {
        reportError(session, Message::fileNotFound);
        return 1;
    }
    int status = 0;
    for (platform::DosError error : session.disk.remove(path.folder, names)) {
        if (error == platform::DosError::none) continue;
        reportError(session, messageForWriting(error), drive);
        status = 1;
        // A critical error of the disk (a write-protected disc image refuses
        // every file alike) ends the command, as DOS's abort does: told once.
        if (platform::isCriticalDeviceError(error)) break;
    }
    return status;
}

}  // namespace command
