#pragma once
// The parameters of DIR and DEL: at most one name, no switches. A refusal is
// reported on standard error as DOS words it.

#include "command/session.h"

#include <optional>
#include <string>
#include <vector>

namespace command {

// The one name given (empty for none), or nullopt after reporting a switch
// ("Invalid switch - /W") or a second name ("Too many parameters - X").
std::optional<std::string> oneOptionalName(Session& session, const std::vector<std::string>& arguments);

}  // namespace command
