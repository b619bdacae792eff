/*
 * Turns bytes into cells and into moves of the output position kept in ConsoleState.
 * screenPutBytes cuts its input at the control codes, hands the printable stretches to
 * screenPutPrintable and lets actOnControlCode act in between. Tabs are written as blanks through
 * screenPutPrintable again, and line ends and wraps all pass through screenLineFeed, the one place
 * here that scrolls the window.
 */
#include "common/console/screen_output.h"

#include "common/console/console_state.h"
#include "common/console/screen_cells.h"
#include "common/run/run_context.h"

#include <algorithm>

namespace raken::console {

namespace {

constexpr std::uint8_t blank = ' ';

void putTab(RunContext& run) {
    // At least one blank, then on to the next of columns 9, 17, ..., 81.
    do {
        // From column 75 six blanks lead to column 81, a full line; from column 81 the first blank
        // wraps and the tab ends at column 9 of the next row.
        screenPutPrintable(run, std::span<const std::uint8_t>(&blank, 1));
    } while ((stateOf(run).column - 1) % 8 != 0);
}

void clearWindow(RunContext& run) {
    blankWindow(run);
    drawKeyLabelRow(run);
    stateOf(run).row = 1;
    stateOf(run).column = 1;
}

void actOnControlCode(RunContext& run, std::uint8_t byte) {
    ConsoleState& c = stateOf(run);
    switch (byte) {
    case 7: run.host.screen.beep(); break;
    case 9: putTab(run); break;
    case 10:
    case 13: screenNewLine(run); break;
    case 11:
        c.row = 1;
        c.column = 1;
        break;
    case 12: clearWindow(run); break;
    case 28:  // right; from the end of a row to the start of the next
        // Columns 80 and 81 both count as the end of the row; on row 24 the position then stays,
        // since moving right never scrolls.
        if (c.column < screenColumns) {
            ++c.column;
        } else if (c.row < windowRows) {
            ++c.row;
            c.column = 1;
        }
        break;
    case 29:  // left; from the start of a row to the end of the one above
        if (c.column > 1) {
            --c.column;
        } else if (c.row > 1) {
            --c.row;
            c.column = screenColumns;
        }
        break;
    case 30:
        if (c.row > 1) --c.row;
        break;
    case 31:
        if (c.row < windowRows) ++c.row;
        break;
    default: break;
    }
}

}  // namespace

bool isControlCode(std::uint8_t byte) {
    switch (byte) {
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 28:
    case 29:
    case 30:
    case 31: return true;
    default: return false;
    }
}

void screenNewLine(RunContext& run) {
    stateOf(run).column = 1;
    screenLineFeed(run);
}

void screenLineFeed(RunContext& run) {
    if (stateOf(run).row >= windowRows) {
        stateOf(run).row = windowRows;
        scrollWindow(run);
    } else {
        ++stateOf(run).row;
    }
}

void screenPutPrintable(RunContext& run, std::span<const std::uint8_t> bytes) {
    ConsoleState& c = stateOf(run);
    while (!bytes.empty()) {
        // With 5 bytes at column 79, two fill the row and leave column 81; the next pass starts a
        // new line here and puts the other three in columns 1 to 3.
        if (c.column > screenColumns) screenNewLine(run);
        std::size_t room = static_cast<std::size_t>(screenColumns + 1 - c.column);
        std::size_t count = std::min(room, bytes.size());
        storeCells(run, c.row, c.column, bytes.first(count));
        c.column = static_cast<std::uint8_t>(c.column + count);
        bytes = bytes.subspan(count);
    }
}

void screenPutBytes(RunContext& run, std::span<const std::uint8_t> bytes) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!isControlCode(bytes[i])) continue;
        // The stretch before the code goes first, because the code acts from the position behind
        // it; between adjacent codes it is empty and draws nothing.
        screenPutPrintable(run, bytes.subspan(runStart, i - runStart));
        actOnControlCode(run, bytes[i]);
        runStart = i + 1;
    }
    screenPutPrintable(run, bytes.subspan(runStart));
}

}  // namespace raken::console
