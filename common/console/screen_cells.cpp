/*
 * Passes the console's drawing to the screen service. Writing cells, scrolling and blanking each
 * make the scroll still owed from the start before they touch the screen, so whichever comes first
 * pays it, once. The key-label row is drawn through the same functions, which means that switching
 * it on or off settles that scroll too.
 */
#include "common/console/screen_cells.h"

#include "common/console/console_state.h"
#include "common/run/run_context.h"

#include <algorithm>

namespace raken::console {

namespace {

// A start cursor on row 25 counts as row 24; the window moves up by one
// before the console's first write, so that the row the console writes on
// was not the one holding the system's last output.
void settleStartScroll(RunContext& run) {
    if (!stateOf(run).scrollBeforeFirstWrite) return;
    stateOf(run).scrollBeforeFirstWrite = false;
    run.host.screen.scrollWindowUp();
}

}  // namespace

void storeCells(RunContext& run, int row, int column, std::span<const std::uint8_t> bytes) {
    // A position off the screen returns before the owed scroll is made, so scrollBeforeFirstWrite
    // stays set for the next real write.
    if (row < 1 || row > screenRows || column < 1 || column > screenColumns) return;
    settleStartScroll(run);
    // From column 78 there is room for 80 - 78 + 1 = 3 bytes; wrapping the rest is left to the
    // caller.
    std::size_t room = static_cast<std::size_t>(screenColumns - column + 1);
    std::span<const std::uint8_t> drawn = bytes.first(std::min(room, bytes.size()));
    if (drawn.empty()) return;
    run.host.screen.putCells(row, column, drawn);
}

void scrollWindow(RunContext& run) {
    settleStartScroll(run);
    run.host.screen.scrollWindowUp();
}

void blankRows(RunContext& run, int firstRow, int lastRow) {
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, screenRows);
    if (firstRow > lastRow) return;
    settleStartScroll(run);
    run.host.screen.clearRows(firstRow, lastRow);
}

void blankWindow(RunContext& run) {
    settleStartScroll(run);
    run.host.screen.clearWindow();
}

std::array<std::uint8_t, screenColumns> keyLabelRow() {
    std::array<std::uint8_t, screenColumns> labels{};
    labels.fill(' ');
    for (int key = 1; key <= 9; ++key)
        labels[static_cast<std::size_t>((key - 1) * 8)] = static_cast<std::uint8_t>('0' + key);
    // Key 10 needs two cells, so the loop stops at key 9 (index 64) and its digits are set one by
    // one.
    labels[72] = '1';
    labels[73] = '0';
    return labels;
}

void drawKeyLabelRow(RunContext& run) {
    if (stateOf(run).keyRowShown) {
        auto labels = keyLabelRow();
        storeCells(run, screenRows, 1, labels);
    } else {
        blankRows(run, screenRows, screenRows);
    }
}

platform::CellPosition cursorCellOf(const ConsoleState& console) {
    return {console.row, std::min<int>(console.column, screenColumns)};
}

}  // namespace raken::console
