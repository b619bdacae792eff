// The console around the run: the redirection flags and the output position
// at start, the system's character output, the hand-over around a command and
// the normal end.

#include "common/console/console_state.h"
#include "common/endings/ending.h"
#include "common/files/files.h"
#include "console_rig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace raken::console::checks {
namespace {

using platform::testing::RunEnded;

// One pairing of devices for standard input and output. Each field says whether the stream is the
// console, so the redirection flag expected from it is the opposite value.
struct FlagCase {
    bool inputIsConsole;
    bool outputIsConsole;
};

TEST(StartConsole, RedirectionFlagsFollowTheDevicesOfStandardInputAndOutput) {
    const FlagCase cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const FlagCase& c : cases) {
        // The flags are read as they stand right after start, so each pairing needs a rig of its
        // own.
        ConsoleRig rig({.inputIsConsole = c.inputIsConsole, .outputIsConsole = c.outputIsConsole});
        EXPECT_EQ(console::stateOf(rig.run).inputRedirected, !c.inputIsConsole);
        EXPECT_EQ(console::stateOf(rig.run).outputRedirected, !c.outputIsConsole);
        EXPECT_EQ(console::stateOf(rig.run).redirectedColumn, 1);
        EXPECT_FALSE(console::stateOf(rig.run).keyRowShown);
    }
}

TEST(StartConsole, TakesTheOutputPositionFromTheSystemCursorAndShowsNothing) {
    // Row 7, column 33 is where the next byte must land. The text "here" therefore has 32 blanks
    // in front of it, which shows that the position is really used and not just stored.
    ConsoleRig rig({.start = {7, 33}});
    EXPECT_EQ(console::stateOf(rig.run).row, 7);
    EXPECT_EQ(console::stateOf(rig.run).column, 33);
    EXPECT_FALSE(console::stateOf(rig.run).scrollBeforeFirstWrite);
    EXPECT_FALSE(rig.screen.cursorShown);
    EXPECT_EQ(rig.testHost.output.bytes, "");
    printText(rig.run, "here");
    EXPECT_EQ(rig.rowTrimmed(7), blanks(32) + "here");
}

TEST(StartConsole, ACursorOnRow25CountsAsRow24AndTheWindowScrollsBeforeTheFirstWrite) {
    // Row 25 lies below the rows that scroll, so output can't continue there. The row is taken as
    // 24 while the column stays 4, and the scroll is only noted until something is written.
    ConsoleRig rig({.start = {25, 4}});
    EXPECT_EQ(console::stateOf(rig.run).row, 24);
    EXPECT_EQ(console::stateOf(rig.run).column, 4);
    // What the shell left on the screen.
    auto mark = [&](int row, const std::string& text) {
        // The cells go straight to the screen and not through the run, so they neither move the
        // output position nor set off the scroll that is still due.
        rig.screen.putCells(row, 1, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    };
    mark(24, "C>");
    mark(25, "C>raken10");
    EXPECT_EQ(rig.rowTrimmed(24), "C>");  // nothing moved yet
    // The scroll that was due comes first and lifts the "C>" of row 24 to row 23. Row 25 is left
    // alone by it. The "x" then lands in column 4, behind three blanks.
    printText(rig.run, "x");
    EXPECT_EQ(rig.rowTrimmed(23), "C>");
    EXPECT_EQ(rig.rowTrimmed(24), "   x");
    EXPECT_EQ(rig.rowTrimmed(25), "C>raken10");
    printText(rig.run, "y");  // the scroll happens once
    EXPECT_EQ(rig.rowTrimmed(23), "C>");
    EXPECT_EQ(rig.rowTrimmed(24), "   xy");
}

TEST(WriteSystemText, OnTheScreenCarriageReturnAndLineFeedMoveLikeTheSystemsOutput) {
    ConsoleRig rig;
    printText(rig.run, "Reading");
    writeSystemText(rig.run, "\r\nFile not found\r\n");
    EXPECT_EQ(rig.rowTrimmed(1), "Reading");
    EXPECT_EQ(rig.rowTrimmed(2), "File not found");
    EXPECT_EQ(console::stateOf(rig.run).row, 3);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
    // A line feed moves down and keeps the column: after "ab" the column is 3, so "cd" fills
    // columns 3 and 4 of row 4. The carriage return goes back to column 1 without moving down, and
    // "X" is written there. Byte 7 beeps and takes no cell.
    writeSystemText(rig.run, "ab\ncd\rX\x07");
    EXPECT_EQ(rig.rowTrimmed(3), "ab");
    EXPECT_EQ(rig.rowTrimmed(4), "X cd");
    EXPECT_EQ(rig.screen.beeps, 1);
    EXPECT_EQ(rig.testHost.output.bytes, "");
    EXPECT_GE(rig.screen.flushes, 1);
}

TEST(WriteSystemText, ALineFeedOnRow24ScrollsAndOtherBytesShowAsSymbols) {
    ConsoleRig rig({.start = {24, 1}});
    // After "top" the column is 4. The line feed scrolls the window, since row 24 is the last one
    // for output, and the column is kept. The tab and the form feed then fill one cell each, in
    // columns 4 and 5, instead of moving the cursor.
    writeSystemText(rig.run, "top\n\t\x0c");
    EXPECT_EQ(rig.rowTrimmed(23), "top");
    EXPECT_EQ(rig.rowTrimmed(24), "   \t\x0c");
    EXPECT_EQ(console::stateOf(rig.run).row, 24);
}

TEST(WriteSystemText, AFullLineWrapsBeforeTheNextByte) {
    ConsoleRig rig;
    // Eighty dashes fill row 1 exactly. The wrap waits for the next byte, so "*Break*" starts in
    // row 2 with no empty row between.
    printText(rig.run, std::string(80, '-'));
    writeSystemText(rig.run, "*Break*");
    EXPECT_EQ(rig.rowTrimmed(2), "*Break*");
}

TEST(WriteSystemText, GoesToStandardOutputWhenItIsRedirected) {
    ConsoleRig rig({.outputIsConsole = false});
    printText(rig.run, "abc");
    // Redirected text passes byte for byte. Even byte 7 is written to the output instead of
    // sounding, and the screen stays blank.
    writeSystemText(rig.run, "\r\nFile not found\r\n\x07");
    EXPECT_EQ(rig.testHost.output.bytes, "abc\r\nFile not found\r\n\x07");
    EXPECT_EQ(rig.row(1), blanks(80));
    EXPECT_EQ(rig.screen.beeps, 0);
}

TEST(AroundACommand, TheCursorIsShownAtTheOutputPositionInTheOverwriteShape) {
    ConsoleRig rig;
    printText(rig.run, std::string(80, 'a'));  // a full line: the cursor shows in column 80
    // Counted before the hand-over, so that the later comparison proves a flush by beforeCommand
    // itself and not by the printing.
    int flushesBefore = rig.screen.flushes;
    beforeCommand(rig.run);
    EXPECT_EQ(rig.screen.suspends, 1);
    EXPECT_TRUE(rig.screen.cursorShown);
    EXPECT_EQ(rig.screen.cursor.row, 1);
    EXPECT_EQ(rig.screen.cursor.column, 80);
    EXPECT_EQ(rig.screen.shape, platform::CursorShape::underline);
    EXPECT_GT(rig.screen.flushes, flushesBefore);
}

TEST(AroundACommand, ThePositionIsTakenFromWhereTheCommandLeftTheCursor) {
    ConsoleRig rig;
    beforeCommand(rig.run);
    // Where the screen will report the cursor once the command is over. It must be set before
    // afterCommand, which takes the new output position from it.
    rig.screen.resumePosition = {9, 17};
    afterCommand(rig.run);
    EXPECT_EQ(console::stateOf(rig.run).row, 9);
    EXPECT_EQ(console::stateOf(rig.run).column, 17);
    EXPECT_FALSE(rig.screen.cursorShown);
}

TEST(AroundACommand, ACursorLeftOnRow25GivesALineEndThatScrollsTheWindow) {
    ConsoleRig rig;
    rig.placeAt(24, 1);
    printText(rig.run, "before the command");
    beforeCommand(rig.run);
    // Row 25 can't take output, so the column 12 is dropped and a line end is made instead. The
    // window moves up by one, which carries the text of row 24 to row 23 and leaves row 24 empty.
    rig.screen.resumePosition = {25, 12};
    afterCommand(rig.run);
    EXPECT_EQ(console::stateOf(rig.run).row, 24);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
    EXPECT_EQ(rig.rowTrimmed(23), "before the command");
    EXPECT_EQ(rig.rowTrimmed(24), "");
    EXPECT_FALSE(rig.screen.cursorShown);
}

TEST(RestoreConsole, BlanksAShownKeyRowAndPutsTheCursorAtTheOutputPosition) {
    ConsoleRig rig;
    console::stateOf(rig.run).keyRowShown = true;
    clearScreen(rig.run);
    // With row 1 full the wrap is still open, so the cursor must be left in column 80 of row 1 and
    // not in column 1 of row 2.
    printText(rig.run, std::string(80, 'r'));
    restoreConsole(rig.run);
    EXPECT_EQ(rig.row(25), blanks(80));
    EXPECT_FALSE(console::stateOf(rig.run).keyRowShown);
    EXPECT_TRUE(rig.screen.restored);
    EXPECT_EQ(rig.screen.cursor.row, 1);
    EXPECT_EQ(rig.screen.cursor.column, 80);
}

TEST(EndProgram, ClosesTheFilesWritesNothingAndEndsWithCode0) {
    ConsoleRig rig;
    files::openForOutput(rig.run, 3, "GAMES.LOG");
    files::writeLine(rig.run, 3, "kept");
    printText(rig.run, "last words");
    // The value stays -1 if no RunEnded is thrown, so a status of 0 can only come from an ending
    // that was reached.
    int status = -1;
    try {
        endings::endProgram(rig.run);
    } catch (const RunEnded& ended) {
        status = ended.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rig.testHost.output.bytes, "");
    EXPECT_EQ(rig.keyboard.discards, 0);
    EXPECT_TRUE(rig.screen.restored);
    EXPECT_EQ(rig.screen.cursor.row, 1);
    // "last words" has ten characters, which puts the next output in column 11.
    EXPECT_EQ(rig.screen.cursor.column, 11);
    EXPECT_EQ(rig.rowTrimmed(1), "last words");
    EXPECT_EQ(rig.folder.read("GAMES.LOG"), "kept\r\n");
}

}  // namespace
}  // namespace raken::console::checks
