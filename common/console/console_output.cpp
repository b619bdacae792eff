// The print operations of the run sequences and record writers: print items
// with the fit rule, the column tab and the clearing of the screen, each going
// to the screen or, when standard output is redirected, to standard output.

#include "common/console/console.h"

#include "common/console/console_state.h"
#include "common/console/redirected_output.h"
#include "common/console/screen_cells.h"
#include "common/console/screen_output.h"
#include "common/run/run_context.h"

#include <algorithm>
#include <span>

namespace raken::console {

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The column the fit rule and the column tab go by: the screen's, or the
// count of bytes written to a redirected standard output.
int fitColumn(const RunContext& run) {
    return stateOf(run).outputRedirected ? stateOf(run).redirectedColumn : stateOf(run).column;
}

void putBytes(RunContext& run, std::span<const std::uint8_t> bytes) {
    if (stateOf(run).outputRedirected) {
        for (std::uint8_t byte : bytes) redirectedPutChar(run, byte);
    } else {
        screenPutBytes(run, bytes);
    }
}

void putBlanks(RunContext& run, int count) {
    static constexpr std::uint8_t blanks[screenColumns] = {
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    if (count > 0) putBytes(run, std::span<const std::uint8_t>(blanks, static_cast<std::size_t>(count)));
}

// One print item: a line end first when it does not fit in the rest of a
// line that is not empty; control codes count like any other byte.
void printItem(RunContext& run, std::string_view item) {
    int column = fitColumn(run);
    int spaceLeft = std::max(0, screenColumns + 1 - column);
    if (static_cast<int>(item.size()) > spaceLeft && column != 1) newLine(run);
    putBytes(run, bytesOf(item));
}

}  // namespace

void putChar(RunContext& run, std::uint8_t byte) { putBytes(run, std::span<const std::uint8_t>(&byte, 1)); }

void newLine(RunContext& run) {
    if (stateOf(run).outputRedirected) {
        redirectedNewLine(run);
    } else {
        screenNewLine(run);
    }
}

void printText(RunContext& run, std::string_view text) { printItem(run, text); }

void printLine(RunContext& run, std::string_view text) {
    printItem(run, text);
    newLine(run);
}

void printNumberLine(RunContext& run, float value) {
    std::string item = formatNumber(value);
    item += ' ';
    printItem(run, item);
    newLine(run);
}

void tabToColumn(RunContext& run, std::int16_t column) {
    int target = column < 1 ? 1 : (column - 1) % screenColumns + 1;
    int current = fitColumn(run);
    if (current <= target) {
        putBlanks(run, target - current);
    } else {
        newLine(run);
        putBlanks(run, target - 1);
    }
}

void clearScreen(RunContext& run) {
    // The screen is cleared even when standard output is redirected, and the
    // count of redirected bytes is left as it was.
    blankWindow(run);
    drawKeyLabelRow(run);
    stateOf(run).row = 1;
    stateOf(run).column = 1;
}

}  // namespace raken::console
