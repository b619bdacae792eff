// Running one command line through the command interpreter, as DOS hands a
// command tail to a child: "/C " and the line, the interpreter named by the
// first COMSPEC entry or \COMMAND.COM on the current drive. The open files
// stay as they are across the command. A capturing run reads what the
// interpreter writes instead of letting it reach the screen.

#include "common/commands/run_command.h"

#include "common/console/console.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"
#include "platform/dos/dos_names.h"

#include <string>

namespace raken::commands {

namespace {

constexpr std::string_view defaultInterpreter = "\\COMMAND.COM";

// The interpreter's path as the environment names it, resolved like a file
// name; a path that does not resolve names no interpreter that could start.
std::string interpreterPath(RunContext& run, CallSite site) {
    std::string_view named = defaultInterpreter;
    if (auto comspec = platform::findEntry(run.host.environment, "COMSPEC")) named = *comspec;
    platform::ResolvedName resolved = platform::resolveDosName(named, run.host.disk);
    if (resolved.error != platform::NameError::none) raiseRunError(run, ErrorCode::illegalFunctionCall, site);
    return resolved.path;
}

// The tail DOS hands the interpreter; a line past the limit ends the run.
std::string commandTail(RunContext& run, std::string_view commandLine, CallSite site) {
    if (commandLine.size() > commandLineLimit) raiseRunError(run, ErrorCode::illegalFunctionCall, site);
    std::string tail = "/C ";
    tail += commandLine;
    return tail;
}

// An interpreter that could not be started ends the run.
void checkStarted(RunContext& run, const platform::ChildResult& result, CallSite site) {
    if (result.error == platform::DosError::lackOfMemory) raiseRunError(run, ErrorCode::outOfMemory, site);
    if (result.error != platform::DosError::none) raiseRunError(run, ErrorCode::illegalFunctionCall, site);
}

}  // namespace

void runCommand(RunContext& run, std::string_view commandLine, CallSite site) {
    std::string tail = commandTail(run, commandLine, site);
    std::string program = interpreterPath(run, site);

    checkSignals(run);
    console::beforeCommand(run);
    platform::ChildResult result = run.host.processes.run(program, tail, run.host.environment);
    console::afterCommand(run);

    checkStarted(run, result, site);
    checkSignals(run);
}

CommandOutput runCommandCapturing(RunContext& run, std::string_view commandLine, CallSite site) {
    std::string tail = commandTail(run, commandLine, site);
    std::string program = interpreterPath(run, site);
    platform::CapturedChild captured = run.host.processes.runCapturing(program, tail, run.host.environment);
    checkStarted(run, captured.result, site);
    checkSignals(run);
    return {captured.result.exitCode, captured.result.endingSignal, std::move(captured.output),
            std::move(captured.errors)};
}

}  // namespace raken::commands
