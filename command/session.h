#pragma once
// The state of one interpreter run, passed to every command: the drive
// service (with the current drive and directories), standard output, the
// clock that turns file times into local dates, the output (standard output
// or the redirection target) and standard error.

#include "command/messages.h"
#include "command/output_sink.h"
#include "platform/dos/dos_names.h"
#include "platform/interfaces/disk.h"
#include "platform/interfaces/local_time.h"
#include "platform/interfaces/standard_stream.h"

#include <string_view>

namespace command {

struct Session {
    platform::Disk& disk;
    platform::StandardStream& standardOutput;
    platform::LocalTimeOf localTime = nullptr;
    OutputSink output;
    OutputSink errors;
};

// Resolves a name as typed with the disk's current drive and directories.
platform::ResolvedName resolveInSession(Session& session, std::string_view name, bool allowWildcards);

// Writes a message line to standard error, after what the output holds so far.
void reportError(Session& session, Message message, char drive = 0, std::string_view detail = {});

}  // namespace command
