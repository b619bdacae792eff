#pragma once
// How the preview ends where a program's run would end: its ending routine
// throws the ending instead of showing the programs' full-screen report, and
// each step of the preview turns an ending inside it into one clear line.

#include "common/run/run_ending.h"

#include <string>
#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::preview {

// Thrown by stopRun out of the operation that ended the run.
struct RunStopped {
    Ending ending;
};

// The preview's ending routine: throws RunStopped.
[[noreturn]] void stopRun(RunContext& run, const Ending& ending);

// Thrown by the preview's steps; main shows the message on standard error,
// its bytes as DOS shows them, and then the host text in the host's own
// bytes (a host path, which the user types as the host names it).
struct PreviewFailure {
    std::string message;
    int exitStatus = 2;
    std::string hostText{};
};

// The preview's ending by a signal: exit status 128 plus its number.
inline PreviewFailure stoppedBySignal(int number) {
    return PreviewFailure{"stopped by signal " + std::to_string(number), 128 + number};
}

// The ending as words: the text of its error number ("File not found").
std::string endingText(const Ending& ending);

// Runs the step; an ending inside it becomes a PreviewFailure "what: text",
// a signal ending one with exit status 128 plus the signal's number.
template <class Step>
auto during(std::string_view what, Step&& step) -> decltype(step()) {
    try {
        return step();
    } catch (const RunStopped& stopped) {
        if (stopped.ending.kind == EndingKind::signal) throw stoppedBySignal(stopped.ending.signalNumber);
        throw PreviewFailure{std::string(what) + ": " + endingText(stopped.ending)};
    }
}

}  // namespace raken::preview
