// Screen placement of the print operations: printable bytes and control codes,
// the full line in column 81, the fit rule, scrolling, the column tab and the
// clearing of the screen.

#include "common/console/console_state.h"
#include "common/console/screen_output.h"
#include "console_rig.h"

#include <gtest/gtest.h>

namespace raken::console::checks {
namespace {

struct Position {
    int row;
    // Both count from 1; column 81 stands for a full row whose line end is still to come.
    int column;
};

TEST(PutChar, EveryNonControlByteShowsAsItsSymbolAndAdvancesOneColumn) {
    for (int value = 0; value < 256; ++value) {
        auto byte = static_cast<std::uint8_t>(value);
        if (isControlCode(byte)) continue;
        ConsoleRig rig;
        // Positions count from 1 but the cell arrays from 0, so the byte put at row 2, column 5 is
        // found in rows[1][4].
        rig.placeAt(2, 5);
        putChar(rig.run, byte);
        // The screen holds bytes only: every cell is in attribute 7.
        EXPECT_EQ(rig.screen.cells().rows[1][4], byte) << value;
        EXPECT_EQ(console::stateOf(rig.run).column, 6) << value;
        EXPECT_EQ(console::stateOf(rig.run).row, 2) << value;
    }
}

TEST(PutChar, ControlCodesAreExactlyTheTenOfTheConsole) {
    std::string controls;
    for (int value = 0; value < 256; ++value) {
        if (isControlCode(static_cast<std::uint8_t>(value))) controls += std::to_string(value) + " ";
    }
    EXPECT_EQ(controls, "7 9 10 11 12 13 28 29 30 31 ");
}

struct ControlCase {
    std::uint8_t byte;
    Position from;
    Position to;
    int beeps;
};

TEST(PutChar, ControlCodesMoveThePosition) {
    // Tab stops are columns 9, 17 and so on up to 81, so from 73 the tab ends in 81; from 81 the
    // pending line end comes first and the tab then reaches 9 on the next row. Byte 28 goes from
    // column 80 to the next row without waiting in 81, and stays put there on row 24. Byte 29 goes
    // back from column 1 to column 80 of the row above.
    const ControlCase cases[] = {
        {7, {5, 10}, {5, 10}, 1},  {9, {5, 1}, {5, 9}, 0},    {9, {5, 5}, {5, 9}, 0},      {9, {5, 9}, {5, 17}, 0},
        {9, {5, 73}, {5, 81}, 0},  {9, {5, 80}, {5, 81}, 0},  {9, {5, 81}, {6, 9}, 0},     {10, {5, 10}, {6, 1}, 0},
        {10, {5, 81}, {6, 1}, 0},  {13, {5, 10}, {6, 1}, 0},  {11, {5, 10}, {1, 1}, 0},    {28, {5, 10}, {5, 11}, 0},
        {28, {5, 80}, {6, 1}, 0},  {28, {5, 81}, {6, 1}, 0},  {28, {24, 80}, {24, 80}, 0}, {28, {24, 81}, {24, 81}, 0},
        {29, {5, 10}, {5, 9}, 0},  {29, {5, 1}, {4, 80}, 0},  {29, {1, 1}, {1, 1}, 0},     {29, {5, 81}, {5, 80}, 0},
        {30, {5, 10}, {4, 10}, 0}, {30, {1, 10}, {1, 10}, 0}, {31, {5, 10}, {6, 10}, 0},   {31, {24, 10}, {24, 10}, 0},
    };
    for (const ControlCase& c : cases) {
        ConsoleRig rig;
        printLine(rig.run, "marker");
        rig.placeAt(c.from.row, c.from.column);
        putChar(rig.run, c.byte);
        SCOPED_TRACE(testing::Message() << "byte " << int{c.byte} << " from " << c.from.row << "," << c.from.column);
        EXPECT_EQ(console::stateOf(rig.run).row, c.to.row);
        EXPECT_EQ(console::stateOf(rig.run).column, c.to.column);
        EXPECT_EQ(rig.screen.beeps, c.beeps);
        EXPECT_EQ(rig.rowTrimmed(1), "marker");  // nothing scrolled or cleared
    }
}

TEST(PutChar, TabWritesBlanksOverWhatWasThere) {
    ConsoleRig rig;
    printText(rig.run, std::string(20, 'x'));
    rig.placeAt(1, 3);
    // From column 3 the blanks fill 3 to 8, and the second tab fills 9 to 16, so only the x in 17
    // to 20 survive besides the first two.
    putChar(rig.run, 9);
    EXPECT_EQ(rig.rowTrimmed(1), "xx      " + std::string(12, 'x'));
    putChar(rig.run, 9);
    EXPECT_EQ(rig.rowTrimmed(1), "xx              xxxx");
}

TEST(PutChar, FormFeedClearsTheWindowAndRedrawsTheKeyRow) {
    ConsoleRig rig;
    printLine(rig.run, "one");
    printLine(rig.run, "two");
    console::stateOf(rig.run).keyRowShown = true;
    putChar(rig.run, 12);
    EXPECT_EQ(rig.rowTrimmed(1), "");
    EXPECT_EQ(rig.rowTrimmed(2), "");
    EXPECT_EQ(rig.row(25), "1       2       3       4       5       6       7       8       9       10      ");
    EXPECT_EQ(console::stateOf(rig.run).row, 1);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
}

TEST(PutChar, LineEndOnRow24ScrollsTheWindowAndKeepsRow25) {
    ConsoleRig rig;
    console::stateOf(rig.run).keyRowShown = true;
    clearScreen(rig.run);
    for (int row = 1; row <= 24; ++row) {
        rig.placeAt(row, 1);
        printText(rig.run, "row " + std::to_string(row));
    }
    // Row 25 is noted before the line end because only rows 1 to 24 may scroll; the position stays
    // on 24, now an empty row.
    const std::string keyRow = rig.row(25);
    newLine(rig.run);
    EXPECT_EQ(rig.rowTrimmed(1), "row 2");
    EXPECT_EQ(rig.rowTrimmed(23), "row 24");
    EXPECT_EQ(rig.rowTrimmed(24), "");
    EXPECT_EQ(rig.row(25), keyRow);
    EXPECT_EQ(console::stateOf(rig.run).row, 24);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
}

TEST(FullLine, TextOfEightyColumnsFollowedByALineEndLeavesNoEmptyRow) {
    ConsoleRig rig;
    // The 80th byte leaves the position in column 81 of row 1, so the line end moves to row 2. Had
    // the text wrapped at once, the line end would lead to row 3.
    printLine(rig.run, std::string(80, 'a'));
    EXPECT_EQ(console::stateOf(rig.run).row, 2);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
    printLine(rig.run, "next");
    EXPECT_EQ(rig.row(1), std::string(80, 'a'));
    EXPECT_EQ(rig.rowTrimmed(2), "next");
}

TEST(FullLine, ThePositionWaitsInColumn81UntilTheNextPrintableByte) {
    ConsoleRig rig;
    printText(rig.run, std::string(80, 'a'));
    EXPECT_EQ(console::stateOf(rig.run).row, 1);
    EXPECT_EQ(console::stateOf(rig.run).column, 81);
    putChar(rig.run, 'b');
    EXPECT_EQ(console::stateOf(rig.run).row, 2);
    EXPECT_EQ(console::stateOf(rig.run).column, 2);
    EXPECT_EQ(rig.rowTrimmed(2), "b");
}

TEST(FullLine, ALineEndFromAFullLineOnRow24ScrollsOnce) {
    ConsoleRig rig;
    rig.placeAt(23, 1);
    printText(rig.run, "above");
    rig.placeAt(24, 1);
    printText(rig.run, std::string(80, 'z'));
    newLine(rig.run);
    // One scroll takes this text from row 23 to 22; a wrap followed by a separate line end would
    // have taken it to 21.
    EXPECT_EQ(rig.rowTrimmed(22), "above");
    EXPECT_EQ(rig.row(23), std::string(80, 'z'));
    EXPECT_EQ(rig.rowTrimmed(24), "");
    EXPECT_EQ(console::stateOf(rig.run).row, 24);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
}

struct FitCase {
    int column;
    std::size_t length;
    bool lineEndFirst;
};

TEST(FitRule, AnItemThatDoesNotFitStartsOnTheNextRow) {
    // An item starts on the next row when it is longer than the 81 - column places left, except at
    // column 1 or when it is empty. At 75 six places are left for 10 bytes, so it moves; at 71 ten
    // are left, so it stays. The 100 bytes at column 1 stay, since a new row would give no more
    // room.
    const FitCase cases[] = {
        {75, 10, true}, {71, 10, false}, {72, 10, true},  {80, 1, false}, {80, 2, true},
        {81, 1, true},  {81, 0, false},  {1, 100, false}, {1, 80, false}, {2, 80, true},
    };
    for (const FitCase& c : cases) {
        ConsoleRig rig;
        rig.placeAt(3, c.column);
        printText(rig.run, std::string(c.length, 'q'));
        SCOPED_TRACE(testing::Message() << "column " << c.column << " length " << c.length);
        int startRow = c.lineEndFirst ? 4 : 3;
        int startColumn = c.lineEndFirst ? 1 : c.column;
        // This is the column of the last byte if the row went on past 80. For 100 bytes from
        // column 1 it is 100, which gives (100 - 1) / 80 = 1 row further and column 99 % 80 + 2 =
        // 21. An end of exactly 80 gives column 81, not a new row.
        int end = startColumn - 1 + static_cast<int>(c.length);
        int expectedRow = startRow + (end > 80 ? (end - 1) / 80 : 0);
        int expectedColumn = end > 80 ? (end - 1) % 80 + 2 : end + 1;
        if (c.length == 0) {
            expectedRow = 3;
            expectedColumn = c.column;
        }
        EXPECT_EQ(console::stateOf(rig.run).row, expectedRow);
        EXPECT_EQ(console::stateOf(rig.run).column, expectedColumn);
        if (c.length > 0) {
            EXPECT_EQ(rig.screen.cells()
                          .rows[static_cast<std::size_t>(startRow - 1)][static_cast<std::size_t>(startColumn - 1)],
                      'q');
        }
    }
}

TEST(FitRule, PrintLineOfHundredBytesFillsOneRowAndTwentyColumns) {
    ConsoleRig rig;
    std::string item;
    // The cycling letters make a byte lost or doubled at the row change visible: row 2 must start
    // with item[80], a C.
    for (int i = 0; i < 100; ++i) item += static_cast<char>('A' + i % 26);
    printLine(rig.run, item);
    EXPECT_EQ(rig.row(1), item.substr(0, 80));
    EXPECT_EQ(rig.rowTrimmed(2), item.substr(80));
    EXPECT_EQ(console::stateOf(rig.run).row, 3);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
}

TEST(FitRule, ControlCodesCountLikeAnyOtherByte) {
    ConsoleRig rig;
    rig.placeAt(2, 76);
    printText(rig.run, "ab\tcd");                 // five bytes fit in columns 76-80 by count
    EXPECT_EQ(console::stateOf(rig.run).row, 3);  // the tab moved to column 81, then "cd" wrapped
    EXPECT_EQ(rig.rowTrimmed(2).substr(75), "ab");
    EXPECT_EQ(rig.rowTrimmed(3), "cd");
}

TEST(FitRule, AnEmptyItemNeverCausesALineEnd) {
    ConsoleRig rig;
    printText(rig.run, std::string(80, 'a'));
    printText(rig.run, "");
    EXPECT_EQ(console::stateOf(rig.run).row, 1);
    EXPECT_EQ(console::stateOf(rig.run).column, 81);
    // An empty text still gets its line end: here it closes the full row 1, and the next call
    // leaves row 2 empty.
    printLine(rig.run, "");
    EXPECT_EQ(console::stateOf(rig.run).row, 2);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
    printLine(rig.run, "");
    EXPECT_EQ(console::stateOf(rig.run).row, 3);  // an empty row
}

TEST(PrintNumberLine, StandsTwoBlanksBehindTheColonAndOneBehindTheNumber) {
    ConsoleRig rig;
    printText(rig.run, "Number of Files: ");
    // The number prints with a blank on each side; together with the blank that ends the text
    // before it, this makes two behind the colon.
    printNumberLine(rig.run, 5.0F);
    EXPECT_EQ(rig.row(1), fullRow("Number of Files:  5 "));
    EXPECT_EQ(console::stateOf(rig.run).row, 2);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
}

TEST(PrintNumberLine, TheItemIncludesItsTrailingBlankForTheFitRule) {
    ConsoleRig rig;
    rig.placeAt(4, 77);
    printNumberLine(rig.run, 800.0F);  // " 800 " is five bytes, four columns are left
    EXPECT_EQ(rig.rowTrimmed(4), "");
    EXPECT_EQ(rig.row(5), fullRow(" 800 "));
    EXPECT_EQ(console::stateOf(rig.run).row, 6);
}

struct TabCase {
    int from;
    std::int16_t target;
    bool lineEnd;
    int endColumn;
};

TEST(TabToColumn, MovesByBlanksWithALineEndWhenPastTheColumn) {
    // Targets above 80 wrap as (target - 1) % 80 + 1: 94 becomes 14, 160 becomes 80 and 32767
    // becomes 47. Targets below 1 count as 1. A line end comes first when the position is already
    // past the resulting column, as from 5 to 81, which becomes 1.
    const TabCase cases[] = {
        {9, 14, false, 14}, {14, 14, false, 14}, {20, 14, true, 14},    {1, 14, false, 14},   {5, 0, true, 1},
        {1, 0, false, 1},   {5, -7, true, 1},    {5, 81, true, 1},      {5, 94, false, 14},   {80, 80, false, 80},
        {81, 80, true, 80}, {81, 1, true, 1},    {3, 32767, false, 47}, {50, 160, false, 80},
    };
    for (const TabCase& c : cases) {
        ConsoleRig rig;
        printText(rig.run, std::string(80, 'x'));
        rig.placeAt(1, c.from);
        tabToColumn(rig.run, c.target);
        SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.target);
        EXPECT_EQ(console::stateOf(rig.run).row, c.lineEnd ? 2 : 1);
        EXPECT_EQ(console::stateOf(rig.run).column, c.endColumn);
        std::string expectedRow1 = std::string(80, 'x');
        std::string expectedRow2 = blanks(80);
        // Without a line end the blanks replace the x from the starting column up to the one
        // before the target; with one, row 1 must stay untouched.
        if (!c.lineEnd) {
            for (int col = c.from; col < c.endColumn; ++col) expectedRow1[static_cast<std::size_t>(col - 1)] = ' ';
        }
        EXPECT_EQ(rig.row(1), expectedRow1);
        EXPECT_EQ(rig.row(2), expectedRow2);
    }
}

TEST(TabToColumn, BehindCatalogNamesOfEightThirteenAndFourteenCharacters) {
    ConsoleRig rig;
    // Eight bytes leave the position at 9 and need 5 blanks. Thirteen leave it at 14 already, so
    // the description touches the name. Fourteen leave it at 15, past the column, so the
    // description goes to the next row.
    printText(rig.run, "CHESS.ZI");
    tabToColumn(rig.run, 14);
    printLine(rig.run, "desc");
    printText(rig.run, "ABCDEFGH.ZIPX");
    tabToColumn(rig.run, 14);
    printLine(rig.run, "desc");
    printText(rig.run, "ABCDEFGH.ZIPXY");
    tabToColumn(rig.run, 14);
    printLine(rig.run, "desc");
    EXPECT_EQ(rig.rowTrimmed(1), "CHESS.ZI     desc");
    EXPECT_EQ(rig.rowTrimmed(2), "ABCDEFGH.ZIPXdesc");
    EXPECT_EQ(rig.rowTrimmed(3), "ABCDEFGH.ZIPXY");
    EXPECT_EQ(rig.rowTrimmed(4), blanks(13) + "desc");
}

TEST(ClearScreen, BlanksTheWindowAndPutsThePositionHome) {
    ConsoleRig rig;
    // Thirty lines are more than the 24 rows of the window, so it has scrolled before it is
    // cleared. Row 25 is blank as well because the key row is not shown.
    for (int i = 0; i < 30; ++i) printLine(rig.run, "line " + std::to_string(i));
    clearScreen(rig.run);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.row(row), blanks(80)) << row;
    EXPECT_EQ(console::stateOf(rig.run).row, 1);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
    EXPECT_FALSE(rig.screen.cursorShown);
}

TEST(ClearScreen, RedrawsTheKeyLabelsWhenTheyAreShown) {
    ConsoleRig rig;
    // The flag is set without drawing, so the labels in row 25 can only come from clearScreen.
    console::stateOf(rig.run).keyRowShown = true;
    clearScreen(rig.run);
    EXPECT_EQ(rig.row(25), "1       2       3       4       5       6       7       8       9       10      ");
}

}  // namespace
}  // namespace raken::console::checks
