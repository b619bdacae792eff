#include "command/del_command.h"

#include "command/dos_pattern.h"
#include "command/host_files.h"
#include "command/parameters.h"
#include "command/path_parts.h"

namespace command {

namespace {

std::string childOf(const std::string& hostFolder, const std::string& hostName) {
    return hostFolder.back() == '/' ? hostFolder + hostName : hostFolder + "/" + hostName;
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

    platform::HostPath folderFound = platform::findOnHost(session.drives, path.folder);
    if (folderFound.error != platform::DosError::none) {
        // A folder that is missing at the end of the path is a path not found too.
        platform::DosError error = folderFound.error == platform::DosError::fileNotFound
                                       ? platform::DosError::pathNotFound
                                       : folderFound.error;
        reportError(session, messageForWriting(error), drive);
        return 1;
    }
    if (!statHost(folderFound.path).isDirectory) {
        reportError(session, Message::pathNotFound);
        return 1;
    }
    platform::DosDirectory folder = platform::readDosDirectory(folderFound.path);
    if (folder.error != platform::DosError::none) {
        reportError(session, messageForReading(folder.error), drive);
        return 1;
    }

    bool wildcards = hasWildcards(path.last);
    std::size_t removed = 0;
    int status = 0;
    for (const platform::DosDirectoryEntry& entry : folder.entries) {
        if (!matchesPattern(path.last, entry.base, entry.extension)) continue;
        if (entry.isDirectory) {
            // A folder named outright is refused; a pattern passes folders over.
            if (!wildcards) {
                reportError(session, Message::accessDenied);
                return 1;
            }
            continue;
        }
        platform::DosError error = removeHostFile(childOf(folderFound.path, entry.hostName));
        if (error != platform::DosError::none) {
            reportError(session, messageForWriting(error), drive);
            status = 1;
            continue;
        }
        ++removed;
    }
    if (removed == 0 && status == 0) {
        reportError(session, Message::fileNotFound);
        return 1;
    }
    return status;
}

}  // namespace command
