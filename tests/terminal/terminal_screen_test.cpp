// The terminal screen on a pseudo-terminal made in the test, its output read
// into the emulator: start with and without a cursor report, the modes while
// the program owns the terminal and after, drawing, the timed sending on the
// test's own clock, and a small terminal.

#include "platform/terminal/terminal_screen.h"
#include "platform/dos/cp437.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/testing/stand_ins.h"
#include "tests/terminal/key_expectations.h"
#include "tests/terminal/pty_pair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <termios.h>

namespace tests::terminal {
namespace {

// The span points into the caller's text and copies nothing, so the text must live until the call
// that takes it returns. A temporary such as bytesOf(std::string(80, 'x')) inside a putCells call
// is fine, because it lasts to the end of that full expression.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Builds the text a row should show from the platform's own glyph table, so a comparison with it
// checks where glyphs land and not the table itself. The cast turns a negative char back into its
// byte value 128 to 255. One byte may become several bytes of text.
std::string glyphs(std::string_view bytes) {
    std::string text;
    for (char c : bytes) platform::cp437::appendGlyph(text, static_cast<std::uint8_t>(c));
    return text;
}

// The terminal's answer is typed into the terminal before the screen asks, as
// if it had answered at once; the user's cooked settings are saved first so
// that nothing typed is echoed.
class TerminalScreen : public ::testing::Test {
protected:
    // The order matters: the user's local flags are read before enterProgramMode changes the
    // settings, because the tests later compare them with what suspend, restore and stepAside
    // leave behind. The screen's clock reads the member now through this, so a test moves time by
    // adding to now.
    explicit TerminalScreen(int rows = 25, int columns = 80) : pty(rows, columns, true) {
        termios user{};
        tcgetattr(pty.slave(), &user);
        userLocalFlags = user.c_lflag;
        platform::enterProgramMode(*pty.control);
        // The screen's clock stands still unless a test moves it.
        screen = platform::makeTerminalScreen(pty.control, [this] { return now; });
    }

    // Waits until the typed bytes are in the slave's input queue, so that start finds the answer
    // there and does not run into its deadline. The count works without a line end because the
    // constructor has already left cooked mode. The final settle brings what start sent into the
    // emulator and pty.output. ADD_FAILURE is used because a fatal assertion cannot stand in a
    // function that returns a value.
    platform::CellPosition startWithReport(std::string_view typedAndReport) {
        pty.type(typedAndReport);
        if (!pty.waitForInput(static_cast<int>(typedAndReport.size()))) ADD_FAILURE() << "the report did not arrive";
        const auto at = screen->start();
        pty.settle();
        return at;
    }

    // Declared before screen, so it is built first and destroyed last: the terminal outlasts the
    // screen that works on it.
    PtyPair pty;
    tcflag_t userLocalFlags = 0;
    // Standing still, it keeps the timed sending from coming due, so what a test sees on the
    // emulator was sent by an explicit call such as flush.
    platform::MonotonicTime now{};
    std::unique_ptr<platform::Screen> screen;
};

// Of the eight bytes typed, the last six are the report for row 5, column 7. The first two are
// keys that start meets on its way to the report and must not lose.
TEST_F(TerminalScreen, StartTakesTheReportKeepsTheKeysTypedAheadAndOwnsTheTerminal) {
    const auto at = startWithReport("ab\x1b[5;7R");
    EXPECT_EQ(at.row, 5);
    EXPECT_EQ(at.column, 7);
    EXPECT_EQ(pty.emulator.cursorQueries(), 1);
    EXPECT_EQ(pty.emulator.decMode(7), false) << "autowrap must be off";
    EXPECT_EQ(pty.emulator.scrollRegion(), std::make_pair(1, 24));
    EXPECT_FALSE(pty.emulator.cursor().visible);
    // The report was typed by the test and does not come from the emulator's own cursor, so the
    // cursor can stand at 5;7 only because start moved it there. Setting a scroll region sends a
    // terminal's cursor home, which makes such a move necessary.
    EXPECT_EQ(pty.emulator.cursor().row, 5);
    EXPECT_EQ(pty.emulator.cursor().column, 7);
    EXPECT_NE(pty.output.find("\x1b[?1036h"), std::string::npos) << "Alt must arrive as ESC and the key";
    platform::testing::QuietSignals signals;
    // The keyboard is made after start has read the input, so a and b must have been kept where a
    // later keyboard finds them. No key waiting after these two shows that no byte of the report
    // was taken for a key.
    auto keyboard = platform::makeTerminalKeyboard(pty.control, signals, *screen);
    EXPECT_EQ(describe(keyboard->waitKey()), "C 61");
    EXPECT_EQ(describe(keyboard->waitKey()), "C 62");
    EXPECT_FALSE(keyboard->keyWaiting());
}

TEST_F(TerminalScreen, AReportBeyondThePcScreenIsClamped) {
    // Row 40 becomes 25 and column 120 becomes 80, the last cell of the 25 by 80 screen. Callers
    // can thus use the returned position without checking it against the size of the terminal.
    const auto at = startWithReport("\x1b[40;120R");
    EXPECT_EQ(at.row, 25);
    EXPECT_EQ(at.column, 80);
}

TEST_F(TerminalScreen, ATerminalThatNeverAnswersGivesRowOneColumnOneAfterTheDeadline) {
    const auto before = std::chrono::steady_clock::now();
    const auto at = screen->start();
    // Measured on the real clock: the fixture's now stands still here, so the wait for the report
    // cannot depend on it. The check is a lower bound alone, because a busy machine may take
    // longer than the deadline.
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(at.row, 1);
    EXPECT_EQ(at.column, 1);
    EXPECT_GE(waited, platform::cursorReportDeadline);
    pty.settle();
    EXPECT_EQ(pty.emulator.decMode(7), false);

    // Asked once in the run: after a child the screen takes the cursor from
    // where the program left it, without waiting again.
    screen->suspend({5, 3});
    // No answer is typed here either. The position must therefore be the 5;3 handed to suspend,
    // and the query count stays at the one from start.
    const auto resumed = screen->resume();
    pty.settle();
    EXPECT_EQ(pty.emulator.cursorQueries(), 1);
    EXPECT_EQ(resumed.row, 5);
    EXPECT_EQ(resumed.column, 3);
}

TEST_F(TerminalScreen, CellsShowTheirGlyphsAndRowTwentyFiveStaysWhenTheWindowScrolls) {
    startWithReport("\x1b[1;1R");
    screen->clearRows(1, 25);
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    // Row 1 gets bytes 0 to 63 and row 4 gets bytes 192 to 255. Control bytes such as 27 are among
    // them and must appear as glyphs; sent as they are, they would act on the terminal.
    for (int row = 0; row < 4; ++row) screen->putCells(row + 1, 1, bytesOf(all).subspan(row * 64, 64));
    const std::string last(80, '#');
    screen->putCells(25, 1, bytesOf(last));
    screen->flush();
    pty.settle();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(pty.emulator.rowText(row + 1), glyphs(all.substr(row * 64, 64))) << "row " << row + 1;
    }
    EXPECT_EQ(pty.emulator.cellText(1, 1), " ") << "byte 0 shows as a blank";
    EXPECT_EQ(pty.emulator.rowText(25), glyphs(last));

    // The window is rows 1 to 24, so row 2 with bytes 64 to 127 moves to row 1, row 4 moves to row
    // 3, and row 24 is free for the new text. Row 25 lies outside the scroll region and keeps its
    // 80 signs.
    screen->scrollWindowUp();
    screen->putCells(24, 1, bytesOf("NEW"));
    screen->flush();
    pty.settle();
    EXPECT_EQ(pty.emulator.rowText(1), glyphs(all.substr(64, 64)));
    EXPECT_EQ(pty.emulator.rowText(3), glyphs(all.substr(192, 64)));
    EXPECT_EQ(pty.emulator.rowText(24), "NEW");
    EXPECT_EQ(pty.emulator.rowText(25), glyphs(last));
}

TEST_F(TerminalScreen, WritesPastColumnEightyAreNotDrawnAndNothingWraps) {
    startWithReport("\x1b[1;1R");
    screen->clearRows(1, 25);
    // Columns 75 to 80 take A to F, and G to J are dropped.
    screen->putCells(3, 75, bytesOf("ABCDEFGHIJ"));
    // Clipping works on the left too: x, y and z fall on columns -2, -1 and 0, so a is the first
    // byte drawn, in column 1. This row holding abc alone also shows that G to J did not wrap onto
    // it from row 3.
    screen->putCells(4, -2, bytesOf("xyzabc"));
    screen->flush();
    pty.settle();
    EXPECT_EQ(pty.emulator.rowText(3), std::string(74, ' ') + "ABCDEF");
    EXPECT_EQ(pty.emulator.rowText(4), "abc");
    EXPECT_EQ(pty.emulator.rowText(5), "");
}

// What typing sends: the cursor is hidden between keys and shown again behind
// the new glyph, but a hiding that nothing would show is never sent.
TEST_F(TerminalScreen, TypingSendsOnlyTheCellsThatChangeAndHidesTheCursorBeforeItWouldJump) {
    startWithReport("\x1b[1;1R");
    screen->clearRows(1, 25);
    screen->showCursor({5, 1}, platform::CursorShape::underline);
    screen->flush();
    pty.settle();
    // Returns exactly the bytes one step sends. That works because the output before it has been
    // settled, and because settle leaves its own marker out of pty.output.
    auto sentFor = [&](auto step) {
        const std::size_t before = pty.output.size();
        step();
        screen->flush();
        pty.settle();
        return pty.output.substr(before);
    };
    // Makes the step an editor would take for one key: hide, draw, show again. The returned lambda
    // holds its arguments by copy, since it runs after typeAt has returned; the cells are a view,
    // so they must come from text that is still alive then, such as a literal.
    const auto typeAt = [&](int column, std::string_view cells, int cursorColumn) {
        return [=, this] {
            screen->hideCursor();
            screen->putCells(5, column, bytesOf(cells));
            screen->showCursor({5, cursorColumn}, platform::CursorShape::underline);
        };
    };
    // The cursor already stands at column 1, and drawing A carries it to column 2, where it is
    // wanted. No move is needed, and the put-off hiding is dropped because the cursor is shown
    // again before anything made it necessary.
    EXPECT_EQ(sentFor(typeAt(1, "A", 2)), "A") << "a glyph at the cursor is the glyph alone";
    EXPECT_EQ(sentFor(typeAt(2, "C", 3)), "C");
    EXPECT_EQ(sentFor([&] { screen->showCursor({5, 2}, platform::CursorShape::underline); }), "\x1b[5;2H");
    // Inserting B before C redraws columns 2 and 3, which leaves the terminal's cursor at column
    // 4. One move brings it back to 3, and it stays visible because the drawing began where it
    // stood.
    EXPECT_EQ(sentFor(typeAt(2, "BC", 3)), "BC\x1b[5;3H") << "an insert: the cells behind it and one move";
    EXPECT_EQ(pty.emulator.rowText(5), "ABC");
    EXPECT_TRUE(pty.emulator.cursor().visible);
    EXPECT_EQ(pty.emulator.cursor().column, 3);

    // Here the drawing starts on another row, so the put-off hiding has to be sent before the
    // move; otherwise the cursor would be seen jumping to row 9.
    const std::string away = sentFor([&] {
        screen->hideCursor();
        screen->putCells(9, 1, bytesOf("X"));
    });
    EXPECT_EQ(away, "\x1b[?25l\x1b[9;1HX") << "hidden before it moves away";
    EXPECT_FALSE(pty.emulator.cursor().visible);
    EXPECT_EQ(sentFor([&] { screen->hideCursor(); }), "") << "hidden already";
    // The move comes before the showing, so the cursor does not flash at row 9, where the drawing
    // left it. The shape is still the underline, so it is not sent again.
    EXPECT_EQ(sentFor([&] { screen->showCursor({5, 4}, platform::CursorShape::underline); }), "\x1b[5;4H\x1b[?25h");
    EXPECT_EQ(sentFor([&] { screen->hideCursor(); }), "\x1b[?25l")
        << "a hiding with nothing drawn is sent at the flush";
    EXPECT_FALSE(pty.emulator.cursor().visible);
}

TEST_F(TerminalScreen, ClearingBlanksTheRowsOnly) {
    startWithReport("\x1b[1;1R");
    for (int row = 1; row <= 25; ++row) screen->putCells(row, 1, bytesOf(std::string(80, 'x')));
    // Both ends belong to the range: rows 3, 4 and 5 become blank, while rows 2 and 6 keep their
    // 80 cells.
    screen->clearRows(3, 5);
    screen->flush();
    pty.settle();
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(pty.emulator.rowText(row), row >= 3 && row <= 5 ? "" : std::string(80, 'x')) << row;
    }
}

TEST_F(TerminalScreen, TheCursorShowsInBothShapesAndHides) {
    startWithReport("\x1b[1;1R");
    screen->showCursor({7, 9}, platform::CursorShape::underline);
    screen->flush();
    pty.settle();
    auto cursor = pty.emulator.cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, CursorShape::underline);
    EXPECT_EQ(cursor.row, 7);
    EXPECT_EQ(cursor.column, 9);
    screen->hideCursor();
    // Column 80 is a valid place for the cursor, with no shift to column 79 or to the next row.
    // The new shape has to be sent although a cursor in the other shape was visible just before.
    screen->showCursor({8, 80}, platform::CursorShape::block);
    screen->beep();
    screen->flush();
    pty.settle();
    cursor = pty.emulator.cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, CursorShape::block);
    EXPECT_EQ(cursor.row, 8);
    EXPECT_EQ(cursor.column, 80);
    EXPECT_EQ(pty.emulator.bellCount(), 1);
    screen->hideCursor();
    screen->flush();
    pty.settle();
    EXPECT_FALSE(pty.emulator.cursor().visible);
}

TEST_F(TerminalScreen, TypingACharacterCostsAFewBytes) {
    startWithReport("\x1b[1;1R");
    screen->clearRows(1, 25);
    screen->showCursor({10, 20}, platform::CursorShape::underline);
    screen->flush();
    pty.settle();
    // Taken after a settle, so the difference below covers this one key. The limit of 30 bytes
    // leaves room for a few control sequences but not for redrawing a row of 80 cells.
    const std::size_t before = pty.output.size();
    screen->hideCursor();
    screen->putCells(10, 20, bytesOf("k"));
    screen->showCursor({10, 21}, platform::CursorShape::underline);
    screen->flush();
    pty.settle();
    EXPECT_LE(pty.output.size() - before, 30u);
    EXPECT_EQ(pty.emulator.rowText(10), std::string(19, ' ') + "k");
}

TEST_F(TerminalScreen, OutputWaitsForFlush) {
    startWithReport("\x1b[1;1R");
    screen->putCells(2, 1, bytesOf("later"));
    // The marker that settle writes goes straight to the slave descriptor, past the screen's
    // gathered output. An empty row 2 after it therefore means the text has not been sent, and not
    // that it is still on its way.
    pty.settle();
    EXPECT_EQ(pty.emulator.rowText(2), "");
    screen->flush();
    pty.settle();
    EXPECT_EQ(pty.emulator.rowText(2), "later");
}

// Gathered output goes out at a write into the cells once 100 ms have passed
// since it was last sent, so a long pass shows its lines as it goes; until
// then, and right after a send, it waits.
TEST_F(TerminalScreen, OutputThatWaitedLongEnoughGoesOutAtTheNextWrite) {
    using std::chrono::milliseconds;
    startWithReport("\x1b[1;1R");
    screen->putCells(2, 1, bytesOf("first"));
    // Counted from the sending in start at time 0, this write comes at 99 ms and is merely
    // gathered.
    now += milliseconds(99);
    screen->putCells(3, 1, bytesOf("second"));
    pty.settle();
    EXPECT_EQ(pty.emulator.rowText(2), "") << "sent 99 ms ago: it waits";
    now += milliseconds(1);
    // At 100 ms the sending is due, and the write that notices it goes out as well: first, second
    // and third arrive together. The count then starts anew, so the fourth line, written at the
    // same instant, waits.
    screen->putCells(4, 1, bytesOf("third"));
    pty.settle();
    EXPECT_EQ(pty.emulator.rowText(2), "first");
    EXPECT_EQ(pty.emulator.rowText(4), "third");
    screen->putCells(5, 1, bytesOf("fourth"));
    pty.settle();
    EXPECT_EQ(pty.emulator.rowText(5), "") << "sent just now";
    // Every kind of write into the cells looks at the clock.
    const std::function<void()> writes[] = {
        [&] { screen->clearRows(6, 6); },
        [&] { screen->scrollWindowUp(); },
        [&] { screen->clearWindow(); },
    };
    // Each round leaves text unsent, makes the sending due and lets one kind of write trigger it,
    // with no flush. Text gathered before clearWindow must go out too, although the clearing wipes
    // it from the display.
    for (const auto& write : writes) {
        screen->putCells(24, 1, bytesOf("pending"));
        now += milliseconds(100);
        const std::size_t before = pty.output.size();
        write();
        pty.settle();
        EXPECT_GT(pty.output.size(), before);
        // The search starts at the size taken before the write, so the same word sent in an
        // earlier round cannot satisfy it.
        EXPECT_NE(pty.output.find("pending", before), std::string::npos);
    }
}

// A key typed after a pause finds the sending due, and costs the same bytes
// as one typed at once: the put-off hiding of the cursor stays put off.
TEST_F(TerminalScreen, AKeyTypedAfterAPauseSendsTheSameBytes) {
    startWithReport("\x1b[1;1R");
    screen->clearRows(1, 25);
    screen->showCursor({5, 1}, platform::CursorShape::underline);
    screen->flush();
    pty.settle();
    // Moves the clock first, so that putCells, which runs between the hiding and the showing, is
    // the call that finds the sending due.
    auto typed = [&](int column, std::string_view glyph, std::chrono::milliseconds pause) {
        now += pause;
        const std::size_t before = pty.output.size();
        screen->hideCursor();
        screen->putCells(5, column, bytesOf(glyph));
        screen->showCursor({5, column + 1}, platform::CursorShape::underline);
        screen->flush();
        pty.settle();
        return pty.output.substr(before);
    };
    EXPECT_EQ(typed(1, "A", std::chrono::milliseconds(0)), "A");
    // After 1000 ms the sending falls due while the hiding is still put off. A timed sending must
    // leave the hiding out, unlike flush, or the result would hold a hide and a show around B.
    EXPECT_EQ(typed(2, "B", std::chrono::milliseconds(1000)), "B");
    EXPECT_EQ(typed(3, "C", std::chrono::milliseconds(0)), "C");
    EXPECT_TRUE(pty.emulator.cursor().visible);
    EXPECT_EQ(pty.emulator.rowText(5), "ABC");
}

TEST_F(TerminalScreen, SuspendGivesTheUserTheTerminalAndResumeTakesItBack) {
    startWithReport("\x1b[1;1R");
    screen->putCells(25, 1, bytesOf("KEEP"));
    screen->suspend({5, 3});
    pty.settle();
    EXPECT_EQ(pty.emulator.decMode(7), true);
    EXPECT_EQ(pty.emulator.scrollRegion(), std::make_pair(1, 25));
    auto cursor = pty.emulator.cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, CursorShape::underline);
    EXPECT_EQ(cursor.row, 5);
    EXPECT_EQ(cursor.column, 3);
    termios settings{};
    ASSERT_EQ(tcgetattr(pty.slave(), &settings), 0);
    EXPECT_EQ(settings.c_lflag, userLocalFlags);

    // The terminal's answer comes typed before resume asks; set raw first so
    // that the cooked terminal does not echo it.
    platform::enterProgramMode(*pty.control);
    pty.type("\x1b[6;8R");
    ASSERT_TRUE(pty.waitForInput(6));
    // At start this terminal answered, so resume asks again and takes 6;8 from the new answer, not
    // the 5;3 given to suspend. A child may have moved the cursor in between.
    const auto at = screen->resume();
    pty.settle();
    EXPECT_EQ(at.row, 6);
    EXPECT_EQ(at.column, 8);
    EXPECT_EQ(pty.emulator.decMode(7), false);
    EXPECT_EQ(pty.emulator.scrollRegion(), std::make_pair(1, 24));
    EXPECT_FALSE(pty.emulator.cursor().visible);
    EXPECT_EQ(pty.emulator.rowText(25), "KEEP");
}

TEST_F(TerminalScreen, RestorePutsEverythingBackWithTheCursorAtTheOutputPosition) {
    startWithReport("\x1b[1;1R");
    screen->showCursor({3, 3}, platform::CursorShape::block);
    // Not flushed on purpose: restore has to send the gathered drawing before it gives the
    // terminal back, or these cells would be lost.
    screen->putCells(12, 1, bytesOf("stays"));
    screen->restore({13, 1});
    pty.settle();
    EXPECT_EQ(pty.emulator.decMode(7), true);
    EXPECT_EQ(pty.emulator.scrollRegion(), std::make_pair(1, 25));
    EXPECT_EQ(pty.emulator.rowText(12), "stays");
    const auto cursor = pty.emulator.cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.row, 13);
    EXPECT_EQ(cursor.column, 1);
    const auto lastShape = pty.output.rfind(" q");
    ASSERT_NE(lastShape, std::string::npos);
    // The match is at the space, the fourth byte of the five-byte sequence, so the sequence begins
    // three bytes earlier. Looking from the end finds the last shape sent, after the block that
    // showCursor asked for.
    EXPECT_EQ(pty.output.substr(lastShape - 3, 5), "\x1b[0 q") << "the terminal's own cursor shape";
    // Puts back the Alt key mode as the terminal had it, where start had switched it on; a plain
    // switching off could differ from the user's own setting.
    EXPECT_NE(pty.output.rfind("\x1b[?1036r"), std::string::npos);
    termios settings{};
    ASSERT_EQ(tcgetattr(pty.slave(), &settings), 0);
    EXPECT_EQ(settings.c_lflag, userLocalFlags);
    EXPECT_FALSE(pty.emulator.alternateScreenUsed());
    // A second ending changes nothing.
    const std::size_t before = pty.output.size();
    // The position 1;1 differs from the first call's, so a second restore that still acted would
    // show up as extra bytes.
    screen->restore({1, 1});
    pty.settle();
    EXPECT_EQ(pty.output.size(), before);
}

// A stop: the terminal as the user had it, the cursor where it stood in the
// default shape; a shell draws meanwhile; the continue draws every cell again
// and puts the cursor back as the program had it, shown or hidden.
TEST_F(TerminalScreen, AStopGivesTheTerminalBackAndTheContinueDrawsEveryCellAgain) {
    startWithReport("\x1b[1;1R");
    screen->putCells(1, 1, bytesOf("top"));
    screen->putCells(12, 1, bytesOf("middle"));
    screen->putCells(25, 1, bytesOf("ROW 25"));
    screen->showCursor({12, 7}, platform::CursorShape::underline);
    // Nothing was flushed before, so stepAside must send the three texts and the cursor itself
    // before it gives the terminal away.
    screen->stepAside();
    pty.settle();
    EXPECT_EQ(pty.emulator.decMode(7), true);
    EXPECT_EQ(pty.emulator.scrollRegion(), std::make_pair(1, 25));
    EXPECT_TRUE(pty.emulator.cursor().visible);
    EXPECT_EQ(pty.emulator.cursor().shape, CursorShape::block) << "the default shape";
    EXPECT_EQ(pty.emulator.cursor().row, 12);
    EXPECT_EQ(pty.emulator.cursor().column, 7);
    termios settings{};
    ASSERT_EQ(tcgetattr(pty.slave(), &settings), 0);
    EXPECT_EQ(settings.c_lflag, userLocalFlags);

    // The first round comes back from the stop above with the cursor shown at 12;7. The hiding and
    // the stop at the end of the loop body prepare the second round, in which the cursor must stay
    // hidden.
    for (bool cursorShown : {true, false}) {
        // Written past the screen, which cannot know what was overwritten. The shell's text on row
        // 1 is longer than "top", so that row comes out right only if its blank cells are drawn
        // again too.
        const std::string shell = "\x1b[2J\x1b[1;1Hshell$ fg\r\n\x1b[25;1Hshell";
        ASSERT_EQ(write(pty.slave(), shell.data(), shell.size()), static_cast<ssize_t>(shell.size()));
        // No flush follows: comeBack sends the redrawing itself.
        screen->comeBack();
        pty.settle();
        EXPECT_EQ(pty.emulator.rowText(1), "top") << cursorShown;
        EXPECT_EQ(pty.emulator.rowText(2), "") << cursorShown;
        EXPECT_EQ(pty.emulator.rowText(12), "middle") << cursorShown;
        EXPECT_EQ(pty.emulator.rowText(25), "ROW 25") << cursorShown;
        EXPECT_EQ(pty.emulator.decMode(7), false) << cursorShown;
        EXPECT_EQ(pty.emulator.scrollRegion(), std::make_pair(1, 24)) << cursorShown;
        ASSERT_EQ(tcgetattr(pty.slave(), &settings), 0);
        EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u) << cursorShown;
        EXPECT_EQ(pty.emulator.cursor().visible, cursorShown);
        if (cursorShown) {
            EXPECT_EQ(pty.emulator.cursor().shape, CursorShape::underline);
            EXPECT_EQ(pty.emulator.cursor().row, 12);
            EXPECT_EQ(pty.emulator.cursor().column, 7);
        }
        screen->hideCursor();
        screen->stepAside();
    }
}

// Around a child, before the start and after the end the terminal is the
// user's already: a stop and a continue send nothing.
TEST_F(TerminalScreen, AStopAroundAChildOrAfterTheEndSendsNothing) {
    // Before start the screen does not own the terminal yet, so there is nothing to give back or
    // redraw. The output can be compared with an empty string because settle does not count its
    // marker.
    screen->stepAside();
    screen->comeBack();
    pty.settle();
    EXPECT_EQ(pty.output, "");
    startWithReport("\x1b[1;1R");
    screen->suspend({5, 3});
    pty.settle();
    std::size_t before = pty.output.size();
    // The terminal belongs to the child now. Modes or cells sent here would disturb the child's
    // display, and the flush must not find any left over from the pair of calls either.
    screen->stepAside();
    screen->comeBack();
    screen->flush();
    pty.settle();
    EXPECT_EQ(pty.output.size(), before);
    screen->restore({6, 1});
    pty.settle();
    before = pty.output.size();
    screen->stepAside();
    screen->comeBack();
    screen->flush();
    pty.settle();
    EXPECT_EQ(pty.output.size(), before);
}

// Larger than the 25 by 80 cells the screen keeps: rows 26 to 30 and columns 81 to 100 have no
// cell behind them.
class LargeTerminalScreen : public TerminalScreen {
protected:
    LargeTerminalScreen() : TerminalScreen(30, 100) {}
};

TEST_F(LargeTerminalScreen, ClearingTheWindowErasesEverythingBesideAndBelowAndKeepsRowTwentyFive) {
    std::string shell;
    // Fills all 100 columns of the 30 rows before start, so leftovers remain both inside and
    // outside the kept cells.
    for (int row = 1; row <= 30; ++row) shell += "\x1b[" + std::to_string(row) + ";1H" + std::string(100, 's');
    ASSERT_EQ(write(pty.slave(), shell.data(), shell.size()), static_cast<ssize_t>(shell.size()));
    startWithReport("\x1b[30;1R");
    screen->putCells(25, 1, bytesOf("ROW 25"));
    // On row 25 the six cells drawn by the program survive, but the shell's text behind them, up
    // to column 100, has to go. Erasing just the kept cells would leave a border of old text.
    screen->clearWindow();
    screen->putCells(1, 1, bytesOf("first"));
    screen->flush();
    pty.settle();
    for (int row = 1; row <= 30; ++row) {
        const std::string expected = row == 1 ? "first" : row == 25 ? "ROW 25" : "";
        EXPECT_EQ(pty.emulator.rowText(row), expected) << row;
    }
    // The kept cells must agree with the display, since they are the source for a later redrawing.
    EXPECT_EQ(platform::gridRowText(screen->cells(), 25).substr(0, 6), "ROW 25");
}

class SmallTerminalScreen : public TerminalScreen {
protected:
    SmallTerminalScreen() : TerminalScreen(10, 20) {}
};

TEST_F(SmallTerminalScreen, ShowsWhatFitsAndScrollsInTheRowsBelowIt) {
    startWithReport("\x1b[1;1R");
    // With ten rows, row 25 is not on the display, so no row has to be spared and the region
    // covers the whole terminal.
    EXPECT_EQ(pty.emulator.scrollRegion(), std::make_pair(1, 10));
    // The label tells the rows apart and each letter depends on its column: row 1 reads R1: and
    // goes on with d in column 4. A shift in either direction therefore fails the comparison.
    auto rowLine = [](int row) {
        std::string text = "R" + std::to_string(row) + ":";
        while (text.size() < 80) text.push_back(static_cast<char>('a' + text.size() % 26));
        return text;
    };
    // All 25 rows are written in full although 10 rows of 20 columns are visible; the hidden part
    // must be kept, since scrolling and moving the view bring it up later.
    for (int row = 1; row <= 25; ++row) screen->putCells(row, 1, bytesOf(rowLine(row)));
    screen->showCursor({10, 80}, platform::CursorShape::block);
    screen->flush();
    pty.settle();
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(pty.emulator.rowText(row), rowLine(row).substr(0, 20)) << row;
    // The cursor goes to the nearest cell the terminal shows.
    EXPECT_EQ(pty.emulator.cursor().row, 10);
    EXPECT_EQ(pty.emulator.cursor().column, 20);

    // After two scrolls terminal row 10 shows the text of row 12, which had not been on the
    // display before and has to be drawn from the kept cells.
    screen->scrollWindowUp();
    screen->scrollWindowUp();
    screen->flush();
    pty.settle();
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(pty.emulator.rowText(row), rowLine(row + 2).substr(0, 20)) << row;
    }

    // An answer typed on row 22, below what the terminal shows: the view
    // comes down to end with that row, and scrolls as the window does there.
    screen->showCursor({22, 5}, platform::CursorShape::underline);
    screen->flush();
    pty.settle();
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(pty.emulator.rowText(row), rowLine(row + 14).substr(0, 20)) << row;
    }
    EXPECT_EQ(pty.emulator.cursor().row, 10);
    EXPECT_EQ(pty.emulator.cursor().column, 5);
    EXPECT_TRUE(pty.emulator.cursor().visible);
    screen->hideCursor();
    // The view stays at rows 13 to 22 although the cursor is hidden. The text of row 24 moves up
    // to row 21, which is terminal row 9, and row 22 is free for the new line.
    screen->scrollWindowUp();
    screen->putCells(22, 1, bytesOf("after the answer"));
    screen->flush();
    pty.settle();
    EXPECT_EQ(pty.emulator.rowText(9), rowLine(24).substr(0, 20));
    EXPECT_EQ(pty.emulator.rowText(10), "after the answer");

    // A cleared window starts at the top again, and the view with it.
    screen->clearWindow();
    screen->putCells(1, 1, bytesOf("top"));
    screen->flush();
    pty.settle();
    EXPECT_EQ(pty.emulator.rowText(1), "top");
    EXPECT_EQ(pty.emulator.scrollRegion(), std::make_pair(1, 10));
    // Row 24 is beyond what ten rows can show from the top, so the cursor ends on the terminal's
    // bottom row.
    screen->restore({24, 1});
    pty.settle();
    EXPECT_EQ(pty.emulator.cursor().row, 10);
}

}  // namespace
}  // namespace tests::terminal
