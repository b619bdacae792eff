/*
 * Takes one command line from parsing to closed output. A syntax error returns before the
 * redirection is opened, so the target file is left alone; once it is open, control goes on to
 * closeOutput even for an unknown command.
 */
#include "command/interpreter.h"

#include "command/builtins.h"
#include "command/command_line.h"
#include "command/redirection.h"

namespace command {

int runCommandLine(Session& session, std::string_view commandLine) {
    CommandLine line = parseCommandLine(commandLine);
    if (line.error == SyntaxError::missingRedirectionName) {
        reportError(session, Message::syntaxError);
        return 1;
    }
    if (line.error == SyntaxError::unsupportedOperator) {
        reportError(session, Message::unsupportedOperator);
        return 1;
    }
    if (line.output && !openRedirection(session, *line.output)) return 1;

    int status = 0;
    // A line with only a redirection runs nothing, yet its target is still opened and closed.
    if (!line.command.empty()) {
        const BuiltinCommand* command = findBuiltin(line.command);
        if (command == nullptr) {
            reportError(session, Message::badCommand);
            status = 1;
        } else {
            status = command->run(session, line.arguments);
        }
    }
    char drive = session.output.drive;
    platform::DosError written = closeOutput(session.output);
    // Buffered text may first be written at closing, so a full disk can show only here and
    // overrides a command's success.
    if (written != platform::DosError::none) {
        reportError(session, messageForWriting(written), drive);
        status = 1;
    }
    return status;
}

}  // namespace command
