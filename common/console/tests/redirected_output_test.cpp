// Console output with standard output redirected: the bytes go to standard
// output, line ends as 13 10, the fit rule and the column tab count the bytes
// written, and nothing reaches the screen but the clearing.

#include "common/console/console_state.h"
#include "console_rig.h"

#include <gtest/gtest.h>

namespace raken::console::checks {
namespace {

// Runs the console's print, tab and clear calls on a rig whose output is not a console, then
// compares the bytes the test host collected and the count in redirectedColumn with values worked
// out by hand. Each scenario gets a fresh rig, so its count starts at 1, the column the next byte
// will take. That count is kept apart from the screen's row and column.
RigOptions redirectedOutput() { return RigOptions{.inputIsConsole = true, .outputIsConsole = false}; }

void expectScreenUntouched(const ConsoleRig& rig) {
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.row(row), blanks(80)) << row;
}

TEST(RedirectedOutput, TextsAndLineEndsGoToStandardOutput) {
    ConsoleRig rig(redirectedOutput());
    printText(rig.run, "Number of Files: ");
    printNumberLine(rig.run, 12.0F);
    printLine(rig.run, "x\ny");
    printLine(rig.run, "");
    EXPECT_EQ(rig.testHost.output.bytes, "Number of Files:  12 \r\nx\r\ny\r\n\r\n");
    expectScreenUntouched(rig);
    EXPECT_EQ(console::stateOf(rig.run).row, 1);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
}

TEST(RedirectedOutput, NothingWrapsAtColumn80) {
    ConsoleRig rig(redirectedOutput());
    std::string item(100, 'w');
    printLine(rig.run, item);
    printText(rig.run, item);
    EXPECT_EQ(rig.testHost.output.bytes, item + "\r\n" + item);
    EXPECT_EQ(console::stateOf(rig.run).redirectedColumn, 101);
}

TEST(RedirectedOutput, TheFitRuleCountsTheBytesWritten) {
    ConsoleRig rig(redirectedOutput());
    printText(rig.run, std::string(75, 'a'));
    printText(rig.run, "0123456789");
    // 75 bytes leave the count at 76 and ten more would run past column 80, so a line end goes out
    // first and the count ends at 1 + 10 = 11.
    EXPECT_EQ(rig.testHost.output.bytes, std::string(75, 'a') + "\r\n0123456789");
    EXPECT_EQ(console::stateOf(rig.run).redirectedColumn, 11);
}

struct CountCase {
    std::string text;
    int column;
};

TEST(RedirectedOutput, ColumnCountOfControlBytes) {
    // A tab moves the count on to 9, 17 and so on: "a\tb\t" takes it from 1 through 2, 9 and 10 to
    // 17. Bytes 10, 11 and 12 set it back to 1, while 13, 7, 28 and 29 count one column each.
    const CountCase cases[] = {
        {"ab", 3},      {"ab\t", 9},    {"\t", 9},    {"12345678\t", 17}, {"a\tb\t", 17},   {"abc\n", 1},
        {"abc\x0b", 1}, {"abc\x0c", 1}, {"abc\r", 5}, {"a\x07", 3},       {"a\x1c\x1d", 4},
    };
    for (const CountCase& c : cases) {
        ConsoleRig rig(redirectedOutput());
        printText(rig.run, c.text);
        EXPECT_EQ(console::stateOf(rig.run).redirectedColumn, c.column) << c.text;
        std::string expected = c.text;
        if (expected.back() == '\n') expected.insert(expected.size() - 1, "\r");
        EXPECT_EQ(rig.testHost.output.bytes, expected);
    }
}

TEST(RedirectedOutput, TheCountStopsAt255InsteadOfWrapping) {
    ConsoleRig rig(redirectedOutput());
    printText(rig.run, std::string(400, 'c'));
    EXPECT_EQ(console::stateOf(rig.run).redirectedColumn, 255);
    // The count is held at 255, past column 14, so the tab writes a line end and then 13 blanks.
    tabToColumn(rig.run, 14);
    EXPECT_EQ(rig.testHost.output.bytes, std::string(400, 'c') + "\r\n" + blanks(13));
}

TEST(RedirectedOutput, BeepIsTheByte7) {
    ConsoleRig rig(redirectedOutput());
    putChar(rig.run, 7);
    EXPECT_EQ(rig.testHost.output.bytes, "\x07");
    EXPECT_EQ(rig.screen.beeps, 0);
}

TEST(RedirectedOutput, TabToColumnCountsTheBytesWritten) {
    ConsoleRig rig(redirectedOutput());
    printText(rig.run, "CHESS.ZIP");
    tabToColumn(rig.run, 14);
    printLine(rig.run, "x");
    printText(rig.run, "A-NAME-LONGER-THAN-13");
    tabToColumn(rig.run, 14);
    // The 9 bytes of the first name leave column 10, so four blanks reach 14; the 21 bytes of the
    // second leave column 22, so a line end and 13 blanks follow.
    EXPECT_EQ(rig.testHost.output.bytes, "CHESS.ZIP    x\r\nA-NAME-LONGER-THAN-13\r\n" + blanks(13));
}

TEST(RedirectedOutput, ClearScreenStillClearsTheScreenAndKeepsTheCount) {
    ConsoleRig rig(redirectedOutput());
    const std::string marks(80, '#');
    // The marks go to the screen directly, since redirected prints don't reach it; on a row
    // already blank the clearing would not show.
    rig.screen.putCells(5, 1, {reinterpret_cast<const std::uint8_t*>(marks.data()), marks.size()});
    printText(rig.run, "abc");
    clearScreen(rig.run);
    EXPECT_EQ(rig.row(5), blanks(80));
    EXPECT_EQ(console::stateOf(rig.run).redirectedColumn, 4);
    EXPECT_EQ(rig.testHost.output.bytes, "abc");
}

}  // namespace
}  // namespace raken::console::checks
