// The console's life around the run: taking over the screen at start, the
// system's own character output, the hand-over of the terminal around a
// command, and giving everything back at every ending.

#include "common/console/console.h"

#include "common/console/console_state.h"
#include "common/console/screen_cells.h"
#include "common/console/screen_output.h"
#include "common/run/run_context.h"

#include <algorithm>
#include <span>

namespace raken::console {

namespace {

void flushOutputs(RunContext& run) {
    run.host.screen.flush();
    run.host.standardOutput.flush();
}

}  // namespace

void startConsole(RunContext& run) {
    ConsoleState& c = stateOf(run);
    c.inputRedirected = !run.host.inputIsConsole;
    c.outputRedirected = !run.host.outputIsConsole;
    c.redirectedColumn = 1;
    c.keyRowShown = false;
    platform::CellPosition at = run.host.screen.start();
    c.scrollBeforeFirstWrite = at.row >= screenRows;
    c.row = static_cast<std::uint8_t>(std::clamp(at.row, 1, windowRows));
    c.column = static_cast<std::uint8_t>(std::clamp(at.column, 1, screenColumns));
    run.host.screen.hideCursor();
}

void writeSystemText(RunContext& run, std::string_view text) {
    if (stateOf(run).outputRedirected) {
        run.host.standardOutput.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } else {
        for (char character : text) {
            auto byte = static_cast<std::uint8_t>(character);
            switch (byte) {
            case 13: stateOf(run).column = 1; break;
            case 10: screenLineFeed(run); break;
            case 7: run.host.screen.beep(); break;
            default: screenPutPrintable(run, std::span<const std::uint8_t>(&byte, 1)); break;
            }
        }
    }
    // The fatal path waits for a key right after its prompt: it must be seen.
    flushOutputs(run);
}

void sendOutput(RunContext& run) { flushOutputs(run); }

void beforeCommand(RunContext& run) {
    platform::CellPosition at = cursorCellOf(stateOf(run));
    run.host.screen.showCursor(at, platform::CursorShape::underline);
    flushOutputs(run);
    run.host.screen.suspend(at);
}

void afterCommand(RunContext& run) {
    platform::CellPosition at = run.host.screen.resume();
    // The command has drawn over the screen the console knew; a scroll still
    // owed from the start no longer applies to it.
    stateOf(run).scrollBeforeFirstWrite = false;
    stateOf(run).column = static_cast<std::uint8_t>(std::clamp(at.column, 1, screenColumns));
    if (at.row >= screenRows) {
        stateOf(run).row = windowRows;
        screenNewLine(run);
    } else {
        stateOf(run).row = static_cast<std::uint8_t>(std::max(at.row, 1));
    }
    run.host.screen.hideCursor();
}

void restoreConsole(RunContext& run) {
    if (stateOf(run).keyRowShown) {
        stateOf(run).keyRowShown = false;
        drawKeyLabelRow(run);
    }
    run.host.screen.restore(cursorCellOf(stateOf(run)));
    run.host.standardOutput.flush();
}

}  // namespace raken::console
