#pragma once
// How the answer being typed stands on the screen: the cell where it began
// and how many cells from there it has covered, counted by position in the
// answer. The update compares the editor record with what the screen's cells
// show and redraws only the cells that differ, so a character typed at the
// end of the answer costs one cell.

#include "common/console/dialogue.h"
#include "platform/interfaces/screen.h"

#include <cstdint>
#include <vector>

namespace raken {
struct RunContext;
}

namespace raken::console {

struct AnswerView {
    int anchorRow = 1;     // may fall below 1 once the window has scrolled the start away
    int anchorColumn = 1;  // 1..80
    int reached = 0;       // cells from the anchor on that the answer has covered so far
};

struct CellChange {
    int index;  // cell of the answer, from 0
    std::uint8_t byte;
};

// The cells that must be redrawn, in order: the text where it differs from
// what the screen shows, blanks where a shortening removed characters, and a
// blank at the end when the cursor would stand on a full line. A cell below
// the window (not yet scrolled into it) always counts as differing; one
// scrolled away above it never does.
std::vector<CellChange> answerCellChanges(const AnswerView& view, const AnswerEditor& editor,
                                          const platform::ScreenGrid& shown);

// The screen cell of answer cell `index`, continuing across rows; the row may
// lie below 24 until the window has scrolled.
platform::CellPosition answerCellPosition(const AnswerView& view, int index);

// Starts the view at the output position; on a full line a blank is written
// first, so that the answer begins in column 1 of the next row.
AnswerView beginAnswerView(RunContext& run);

// Brings the screen up to date with the editor, scrolling the window where the
// answer grows past row 24, and puts the output position at the edit position.
void showAnswer(RunContext& run, AnswerView& view, const AnswerEditor& editor);

}  // namespace raken::console
