#pragma once
// DEL name (and its other name ERASE): removes one file, or with the wildcards
// * and ? every file of that folder whose 8.3 name (an alias included)
// matches. Folders are never removed; a name that is a folder is refused.

#include "command/session.h"

#include <string>
#include <vector>

namespace command {

// The exit status: 0 when every matching file was removed, 1 otherwise.
int runDel(Session& session, const std::vector<std::string>& arguments);

}  // namespace command
