#include "command/redirection.h"

#include "command/host_files.h"

#include <unistd.h>

namespace command {

bool openRedirection(Session& session, const Redirection& redirection) {
    platform::ResolvedName resolved = resolveInSession(session, redirection.name, false);
    if (resolved.error != platform::NameError::none) {
        reportError(session, Message::fileCreationError);
        return false;
    }
    platform::Device device = platform::deviceOf(resolved.path);
    if (device == platform::Device::nul) {
        session.output = OutputSink{.fd = -1};
        return true;
    }
    if (device == platform::Device::con) {
        session.output = OutputSink{.fd = STDOUT_FILENO};
        return true;
    }
    platform::HostPath found = platform::findOnHost(session.drives, resolved.path);
    bool creatable = found.error == platform::DosError::none ||
                     (found.error == platform::DosError::fileNotFound && !found.path.empty());
    if (!creatable || found.device != platform::Device::none) {
        reportError(session, Message::fileCreationError);
        return false;
    }
    OpenedFile opened = openForRedirection(found.path, redirection.mode == RedirectionMode::append);
    if (opened.fd < 0) {
        reportError(session, Message::fileCreationError);
        return false;
    }
    session.output = OutputSink{.fd = opened.fd, .ownsFd = true, .drive = resolved.path[0]};
    return true;
}

}  // namespace command
