/*
 * Ends a run by throwing its ending, and puts an ending into words.
 */
#include "preview/run_stop.h"

#include "common/endings/report_texts.h"

namespace raken::preview {

// The exception holds its own copy of the ending, which therefore outlives the run's.
void stopRun(RunContext&, const Ending& ending) { throw RunStopped{ending}; }

std::string endingText(const Ending& ending) {
    switch (ending.kind) {
    case EndingKind::failure: return std::string(endings::errorText(ending.code));
    case EndingKind::breakKey: return "interrupted";
    case EndingKind::signal: return "stopped by signal " + std::to_string(ending.signalNumber);
    }
    return "stopped";
}

}  // namespace raken::preview
