// The screen update of the answer derived from the editor record: only cells
// that differ are redrawn, shortened answers leave blanks, and the cursor is
// never left on a full line.

#include "common/console/answer_display.h"
#include "common/console/answer_editor.h"

#include <gtest/gtest.h>

namespace raken::console::checks {
namespace {

AnswerEditor editorWith(std::string_view text, int cursor) {
    AnswerEditor editor;
    for (std::size_t i = 0; i < text.size(); ++i) editor.text[i] = static_cast<std::uint8_t>(text[i]);
    editor.length = static_cast<int>(text.size());
    editor.cursor = cursor;
    return editor;
}

// An answer shown from row 5 on, and the screen's cells holding it; the row
// below the answer holds older text.
struct Shown {
    AnswerView view;
    platform::ScreenGrid cells = platform::blankGrid();
};

Shown showing(std::string_view text, int anchorColumn = 10) {
    Shown shown;
    shown.view.anchorRow = 5;
    shown.view.anchorColumn = anchorColumn;
    shown.view.reached = static_cast<int>(text.size());
    const std::string older(80, '#');
    platform::writeGridCells(shown.cells, 6, 1, {reinterpret_cast<const std::uint8_t*>(older.data()), older.size()});
    for (std::size_t i = 0; i < text.size(); ++i) {
        const platform::CellPosition at = answerCellPosition(shown.view, static_cast<int>(i));
        const auto byte = static_cast<std::uint8_t>(text[i]);
        platform::writeGridCells(shown.cells, at.row, at.column, {&byte, 1});
    }
    return shown;
}

std::string describe(const std::vector<CellChange>& changes) {
    std::string text;
    for (const CellChange& change : changes)
        text += std::to_string(change.index) + ":" + static_cast<char>(change.byte) + " ";
    return text;
}

struct ChangeCase {
    const char* shown;
    const char* text;
    int cursor;
    int anchorColumn;
    const char* changes;
};

TEST(AnswerDisplay, RedrawsOnlyTheCellsThatDiffer) {
    const ChangeCase cases[] = {
        {"abc", "abcd", 4, 10, "3:d "},                // one character typed at the end: one cell
        {"abc", "abc", 1, 10, ""},                     // a cursor move draws nothing
        {"abcd", "ab", 2, 10, "2:  3:  "},             // a shortening blanks the removed cells
        {"abcd", "", 0, 10, "0:  1:  2:  3:  "},       // Esc blanks the whole answer
        {"abcd", "aXcd", 2, 10, "1:X "},               // overwrite in the middle
        {"abcd", "aXbcd", 2, 10, "1:X 2:b 3:c 4:d "},  // insert moves the rest
        {"aaaa", "aaaaa", 1, 10, "4:a "},              // insert of a like byte costs one cell
        {"ab  ", "abc", 3, 10, "2:c "},                // known blanks are not drawn again
        {"", "", 0, 10, ""},
    };
    for (const ChangeCase& c : cases) {
        const Shown shown = showing(c.shown, c.anchorColumn);
        AnswerEditor editor = editorWith(c.text, c.cursor);
        EXPECT_EQ(describe(answerCellChanges(shown.view, editor, shown.cells)), c.changes)
            << c.shown << " -> " << c.text;
    }
}

TEST(AnswerDisplay, ABlankIsWrittenWhereTheCursorWouldStandOnAFullLine) {
    // The answer begins in column 71: its tenth byte fills column 80.
    // The cell under the cursor, column 1 of row 6, holds older text.
    const Shown shown = showing("abcdefghi", 71);
    AnswerEditor editor = editorWith("abcdefghij", 10);
    EXPECT_EQ(describe(answerCellChanges(shown.view, editor, shown.cells)), "9:j 10:  ");
    // With the cursor inside the answer the byte under it is already drawn.
    const Shown full = showing("abcdefghijk", 71);
    EXPECT_EQ(describe(answerCellChanges(full.view, editorWith("abcdefghijk", 10), full.cells)), "");
}

TEST(AnswerDisplay, CellPositionsContinueAcrossRows) {
    AnswerView view;
    view.anchorRow = 3;
    view.anchorColumn = 78;
    EXPECT_EQ(answerCellPosition(view, 0).row, 3);
    EXPECT_EQ(answerCellPosition(view, 0).column, 78);
    EXPECT_EQ(answerCellPosition(view, 2).column, 80);
    EXPECT_EQ(answerCellPosition(view, 3).row, 4);
    EXPECT_EQ(answerCellPosition(view, 3).column, 1);
    EXPECT_EQ(answerCellPosition(view, 83).row, 5);
    EXPECT_EQ(answerCellPosition(view, 83).column, 1);
}

}  // namespace
}  // namespace raken::console::checks
