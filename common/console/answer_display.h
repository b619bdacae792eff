#pragma once
// How the answer being typed stands on the screen: the cell where it began
// and what its cells show now, counted by position in the answer. The update
// compares that with the editor record and redraws only the cells that differ,
// so a character typed at the end of the answer costs one cell.

#include "common/console/dialogue.h"
#include "platform/screen.h"

#include <array>
#include <cstdint>
#include <vector>

namespace raken {
struct RunContext;
}

namespace raken::console {

struct AnswerView {
    int anchorRow = 1;                                  // may fall below 1 once the window has scrolled the start away
    int anchorColumn = 1;                               // 1..80
    std::array<std::uint8_t, answerLimit + 1> shown{};  // the answer's cells as drawn
    int shownCount = 0;                                 // cells drawn so far from the anchor on
};

struct CellChange {
    int index;  // cell of the answer, from 0
    std::uint8_t byte;
};

// The cells that must be redrawn, in order: the text where it differs from
// what is shown, blanks where a shortening removed characters, and a blank at
// the end when the cursor would stand on a full line.
std::vector<CellChange> answerCellChanges(const AnswerView& view, const AnswerEditor& editor);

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
