#include "command/redirection.h"

namespace command {

namespace {

// Opens a file for appending: the existing one at its end, else a new one.
platform::HandleResult openForAppending(platform::Disk& disk, const std::string& dosPath) {
    platform::HandleResult opened = disk.open(dosPath, platform::Access::write);
    if (opened.error == platform::DosError::fileNotFound) opened = disk.create(dosPath);
    if (opened.error != platform::DosError::none) return opened;
    if (platform::DosError moved = disk.seekToEnd(opened.handle); moved != platform::DosError::none) {
        disk.close(opened.handle);
        return {-1, moved};
    }
    return opened;
}

}  // namespace

bool openRedirection(Session& session, const Redirection& redirection) {
    platform::ResolvedName resolved = resolveInSession(session, redirection.name, false);
    if (resolved.error != platform::NameError::none) {
        reportError(session, Message::fileCreationError);
        return false;
    }
    // NUL discards, in any folder; CON is the interpreter's own standard
    // output, wherever the disk's CON is.
    platform::Device device = platform::deviceOf(resolved.path);
    if (device == platform::Device::nul) {
        session.output = OutputSink{};
        return true;
    }
    if (device == platform::Device::con) {
        session.output = OutputSink{.stream = &session.standardOutput};
        return true;
    }
    platform::HandleResult opened = redirection.mode == RedirectionMode::append
                                        ? openForAppending(session.disk, resolved.path)
                                        : session.disk.create(resolved.path);
    if (opened.error != platform::DosError::none) {
        // A write-protected disk (a disc image) is DOS's critical error, told
        // with its drive; every other refusal is the file that cannot be made.
        if (opened.error == platform::DosError::writeProtected) {
            reportError(session, Message::writeProtect, resolved.path[0]);
        } else {
            reportError(session, Message::fileCreationError);
        }
        return false;
    }
    session.output = OutputSink{.disk = &session.disk, .handle = opened.handle, .drive = resolved.path[0]};
    return true;
}

}  // namespace command
