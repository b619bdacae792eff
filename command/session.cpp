#include "command/session.h"

namespace command {

platform::ResolvedName resolveInSession(Session& session, std::string_view name, bool allowWildcards) {
    return platform::resolveDosName(name, session.disk, allowWildcards);
}

void reportError(Session& session, Message message, char drive, std::string_view detail) {
    // The output may be the same terminal: what it holds goes first.
    flushOutput(session.output);
    writeText(session.errors, messageText(message, drive, detail));
    writeText(session.errors, "\n");
    flushOutput(session.errors);
}

}  // namespace command
