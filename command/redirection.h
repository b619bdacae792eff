#pragma once
// The output redirection of a command line: ">name" makes the file empty (or
// creates it) and ">>name" appends to it, the name found through the DOS name
// rules on the disk. NUL discards; CON is the interpreter's standard output.

#include "command/command_line.h"
#include "command/session.h"

namespace command {

// Opens the target as session.output. False after reporting "File creation
// error" when it cannot be made; session.output is then untouched.
bool openRedirection(Session& session, const Redirection& redirection);

}  // namespace command
