/*
 * Compares the answer record with the screen's cells and draws the difference. beginAnswerView
 * fixes the anchor once; after that showAnswer collects the changes, scrolls where needed, stores
 * the cells and moves the output position. Cells are numbered from the anchor and turned into rows
 * and columns late, so a scroll only has to lower anchorRow. The same AnswerView must be passed
 * from call to call, because reached remembers which cells may need blanking.
 */
#include "common/console/answer_display.h"

#include "common/console/console_state.h"
#include "common/console/screen_cells.h"
#include "common/console/screen_output.h"
#include "common/run/run_context.h"

#include <algorithm>

namespace raken::console {

namespace {

constexpr std::uint8_t blank = ' ';

// The edit position is never left on a full line: when it would fall into
// column 81, the cell in column 1 of the next row is where the cursor stands,
// and at the end of the answer that cell gets a blank.
bool cursorBlankNeeded(const AnswerView& view, const AnswerEditor& editor) {
    // From column 71 an answer of 10 characters fills the row: (70 + 10) % 80 is 0. The test for a
    // cursor above 0 keeps an empty answer in column 1 from matching.
    return editor.cursor == editor.length && editor.cursor > 0 &&
           (view.anchorColumn - 1 + editor.cursor) % screenColumns == 0;
}

void scrollUntilVisible(RunContext& run, AnswerView& view, int index) {
    while (answerCellPosition(view, index).row > windowRows) {
        scrollWindow(run);
        // The anchor moves up with the text, so each turn brings the cell one row nearer and the
        // loop ends.
        --view.anchorRow;
    }
}

// How many cells from the anchor on the update looks at.
int cellsToCompare(const AnswerView& view, const AnswerEditor& editor) {
    int cells = std::max(editor.length, view.reached);
    if (cursorBlankNeeded(view, editor)) cells = std::max(cells, editor.length + 1);
    return cells;
}

}  // namespace

std::vector<CellChange> answerCellChanges(const AnswerView& view, const AnswerEditor& editor,
                                          const platform::ScreenGrid& shown) {
    std::vector<CellChange> changes;
    const int cells = cellsToCompare(view, editor);
    for (int index = 0; index < cells; ++index) {
        const std::uint8_t wanted = index < editor.length ? editor.text[static_cast<std::size_t>(index)] : blank;
        const platform::CellPosition at = answerCellPosition(view, index);
        // Skipping rows above the window here, and testing for rows below it first in the next
        // condition, keeps the lookup inside the grid.
        if (at.row < 1) continue;
        const bool differs =
            at.row > windowRows ||
            shown.rows[static_cast<std::size_t>(at.row - 1)][static_cast<std::size_t>(at.column - 1)] != wanted;
        if (differs) changes.push_back({index, wanted});
    }
    return changes;
}

platform::CellPosition answerCellPosition(const AnswerView& view, int index) {
    // With the anchor at row 24, column 75, index 5 gives offset 79, column 80; index 6 gives
    // offset 80, which is row 25, column 1.
    int offset = view.anchorColumn - 1 + index;
    return {view.anchorRow + offset / screenColumns, offset % screenColumns + 1};
}

AnswerView beginAnswerView(RunContext& run) {
    AnswerView view;
    if (stateOf(run).column > screenColumns) {
        screenPutPrintable(run, std::span<const std::uint8_t>(&blank, 1));
        stateOf(run).column = 1;
        // The blank already occupies the answer's first cell, so it counts as covered.
        view.reached = 1;
    }
    view.anchorRow = stateOf(run).row;
    view.anchorColumn = stateOf(run).column;
    return view;
}

void showAnswer(RunContext& run, AnswerView& view, const AnswerEditor& editor) {
    std::vector<CellChange> changes = answerCellChanges(view, editor, run.host.screen.cells());
    view.reached = std::max(view.reached, cellsToCompare(view, editor));
    // Consecutive changed cells of one row are drawn as one run.
    std::size_t first = 0;
    while (first < changes.size()) {
        scrollUntilVisible(run, view, changes[first].index);
        platform::CellPosition start = answerCellPosition(view, changes[first].index);
        std::vector<std::uint8_t> bytes{changes[first].byte};
        std::size_t next = first + 1;
        // A run stops at the row's end because storeCells writes within one row, and the next row
        // may first need a scroll.
        while (next < changes.size() && changes[next].index == changes[next - 1].index + 1 &&
               answerCellPosition(view, changes[next].index).row == start.row) {
            bytes.push_back(changes[next].byte);
            ++next;
        }
        if (start.row >= 1) storeCells(run, start.row, start.column, bytes);
        first = next;
    }
    // The cursor's cell need not be among the changes, so it may need a scroll of its own.
    scrollUntilVisible(run, view, editor.cursor);
    platform::CellPosition at = answerCellPosition(view, editor.cursor);
    stateOf(run).row = static_cast<std::uint8_t>(std::max(at.row, 1));
    stateOf(run).column = static_cast<std::uint8_t>(at.column);
}

}  // namespace raken::console
