#include "command/session.h"

namespace command {

std::optional<std::string> currentDirectoryOf(const platform::DriveMap& drives, char drive) {
    if (drive < 'A' || drive > 'Z') return std::nullopt;
    if (drives.roots[static_cast<std::size_t>(drive - 'A')].empty()) return std::nullopt;
    if (drive == drives.currentDrive) return drives.currentDirectory;
    return std::string("\\");
}

platform::ResolvedName resolveInSession(const Session& session, std::string_view name, bool allowWildcards) {
    const platform::DriveMap& drives = session.drives;
    return platform::resolveDosName(
        name, drives.currentDrive, [&drives](char drive) { return currentDirectoryOf(drives, drive); }, allowWildcards);
}

void reportError(Session& session, Message message, char drive, std::string_view detail) {
    // The output may be the same terminal: what it holds goes first.
    flushOutput(session.output);
    writeText(session.errors, messageText(message, drive, detail));
    writeText(session.errors, "\n");
    flushOutput(session.errors);
}

}  // namespace command
