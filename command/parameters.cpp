/*
 * Walks the arguments once and stops at the first switch or second name, so just one error is
 * reported.
 */
#include "command/parameters.h"

namespace command {

std::optional<std::string> oneOptionalName(Session& session, const std::vector<std::string>& arguments) {
    std::string name;
    for (const std::string& argument : arguments) {
        // front needs a non-empty argument; an empty one must not reach this loop.
        if (argument.front() == '/') {
            reportError(session, Message::invalidSwitch, 0, argument);
            return std::nullopt;
        }
        if (!name.empty()) {
            reportError(session, Message::tooManyParameters, 0, argument);
            return std::nullopt;
        }
        name = argument;
    }
    return name;
}

}  // namespace command
