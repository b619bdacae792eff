#pragma once
// DIR [d:][path]: lists a folder, the files of a folder that match a pattern
// ("E:\GAMES\*.ZIP"), or one file, in the listing layout of dir_listing.h.
// Errors go to standard error; the headings stand alone in the listing when
// the folder exists but nothing in it can be listed.

#include "command/session.h"

#include <string>
#include <vector>

namespace command {

// The exit status: 0 when a listing was written, 1 otherwise.
int runDir(Session& session, const std::vector<std::string>& arguments);

}  // namespace command
