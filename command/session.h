#pragma once
// The state of one interpreter run, passed to every command: the drive map
// with the current drive and directory, the clock that turns file times into
// local dates, the output (standard output or the redirection target) and
// standard error.

#include "command/messages.h"
#include "command/output_sink.h"
#include "platform/dos_names.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace command {

// Turns a file time into local calendar time; tests can fix the time zone.
using LocalTimeOf = std::tm (*)(std::time_t);

struct Session {
    platform::DriveMap drives;
    LocalTimeOf localTime = nullptr;
    OutputSink output;
    OutputSink errors;
};

// A drive's current directory: the interpreter's own for the current drive,
// the root for every other mapped drive, nullopt for a letter not mapped.
std::optional<std::string> currentDirectoryOf(const platform::DriveMap& drives, char drive);

// Resolves a name as typed with the session's current drive and directories.
platform::ResolvedName resolveInSession(const Session& session, std::string_view name, bool allowWildcards);

// Writes a message line to standard error, after what the output holds so far.
void reportError(Session& session, Message message, char drive = 0, std::string_view detail = {});

}  // namespace command
