#include "common/console/redirected_output.h"

#include "common/console/console_state.h"
#include "common/run/run_context.h"

#include <algorithm>
#include <array>
#include <span>

namespace raken::console {

namespace {

constexpr int highestCountedColumn = 255;  // the counter stops here instead of wrapping to 0

void write(RunContext& run, std::span<const std::uint8_t> bytes) { run.host.standardOutput.write(bytes); }

std::uint8_t nextTabStop(int column) {
    int stop = ((column - 1) / 8 + 1) * 8 + 1;
    return static_cast<std::uint8_t>(std::min(stop, highestCountedColumn));
}

}  // namespace

void redirectedNewLine(RunContext& run) {
    static constexpr std::array<std::uint8_t, 2> lineEnd{13, 10};
    write(run, lineEnd);
    stateOf(run).redirectedColumn = 1;
}

void redirectedPutChar(RunContext& run, std::uint8_t byte) {
    ConsoleState& c = stateOf(run);
    switch (byte) {
    case 10: redirectedNewLine(run); return;
    case 9: c.redirectedColumn = nextTabStop(c.redirectedColumn); break;
    case 11:
    case 12: c.redirectedColumn = 1; break;
    default:
        // A carriage return of a text is written as it is and counted like
        // any other byte: only line ends and the bytes 10-12 restart the count.
        if (c.redirectedColumn < highestCountedColumn) ++c.redirectedColumn;
        break;
    }
    write(run, std::span<const std::uint8_t>(&byte, 1));
}

}  // namespace raken::console
