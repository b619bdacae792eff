// Both programs on a pseudo-terminal, read back through a terminal emulator:
// keys sent as an xterm sends them, and the rows, the cursor and the screen
// left after the end checked as the operator sees them.

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

namespace raken::tests {
namespace {

using ::tests::terminal::CursorShape;
using ::tests::terminal::PtyOptions;
using ::tests::terminal::PtyRun;

class ProgramOnTerminal : public ::testing::Test {
protected:
    TempFolder disc;  // drive E:
    TempFolder work;  // drive C:

    void SetUp() override {
        for (const char* name : {"CHESS.ZIP", "BRIDGE.ZIP", "README"}) disc.write(std::string("GAMES/") + name, "x");
    }

    PtyOptions options(const std::string& program) {
        PtyOptions result;
        result.arguments = {binFolder() + "/" + program};
        result.environment = {"RAKEN_DRIVE_E=" + disc.path(), "TERM=xterm", "TZ=UTC"};
        result.workingDirectory = work.path();
        return result;
    }

    static void answer(PtyRun& run, const std::string& question, const std::string& typed) {
        ASSERT_TRUE(run.waitForText(question)) << run.screenText();
        run.send(typed + "\r");
    }

    // The ends of each program's questions, in the order it asks them.
    static constexpr const char* catalogQuestions[5] = {"(no colon): ?", "logged into: ?", "to log-in?",
                                                        "in this directory: ?", "LIB directory: ?"};
    static constexpr const char* zipQuestions[5] = {"(no colon): ?", "login to your ZBBS: ?", "in this directory: ?",
                                                    "LIB directory: ?", "logged into: ?"};

    // Answers the questions from the first-th on, one answer each, in order.
    static void answerQuestions(PtyRun& run, const char* const (&questions)[5], std::vector<std::string> answers,
                                std::size_t first = 0) {
        for (std::size_t i = 0; i < answers.size(); ++i) answer(run, questions[first + i], answers[i]);
    }
};

TEST_F(ProgramOnTerminal, CatalogLoggerRunsToItsSummaryAndLeavesTheScreen) {
    work.write("GAM.CAT", "CHESS.ZIP              01-02-95  Chess for two\r\n");
    PtyRun run(options("raken10"));
    ASSERT_TRUE(run.waitForText("(no colon): ?")) << run.screenText();
    EXPECT_EQ(run.rowText(1), "RAKEN v1.0 - written by the Raken Software team");
    EXPECT_EQ(run.rowText(4), "");
    EXPECT_EQ(run.rowText(6), "Enter the drive letter of your CD ROM (no colon): ?");
    // The cursor waits behind "? " in the overwrite shape.
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.cursor().visible && r.cursor().column == 53; }))
        << run.cursor().row << "," << run.cursor().column;
    EXPECT_EQ(run.cursor().row, 6);
    EXPECT_EQ(run.cursor().shape, CursorShape::underline);

    run.send("e");
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.cursor().column == 54; }));
    EXPECT_EQ(run.cellText(6, 53), "e");
    run.send("\r");
    answerQuestions(run, catalogQuestions, {"games lib", "games", "Strategy", "Sysop Sam"}, 1);

    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(run.rowText(1), "Log File Created: GAMES.LOG");
    EXPECT_EQ(run.rowText(2), "Number of Files:  1");
    EXPECT_EQ(run.rowText(3), "");
    EXPECT_EQ(run.rowText(4), "Type SHELFIN @C:\\RAKEN\\GAMES.LOG to log these files into your Zandrel BBS.");
    EXPECT_EQ(run.cursor().row, 5);
    EXPECT_EQ(run.cursor().column, 1);
    EXPECT_TRUE(run.cursor().visible);
    EXPECT_EQ(run.decMode(7), std::optional<bool>(true)) << "autowrap is on again";
    EXPECT_NE(work.read("GAMES.LOG").find("LOGIN GAMES LIB\\CHESS.ZIP\r\n"), std::string::npos);
}

// The keypad's Enter ends an answer on a terminal that sends a line feed
// for it in numeric mode (tmux, here libvterm): the program asks for the
// keypad's application mode, where it comes as ESC O M, and gives numeric
// mode back at its end. A typed Ctrl-J, the line feed itself, stays what it
// is on DOS: it does nothing, and the answer goes on behind it.
TEST_F(ProgramOnTerminal, TheKeypadEnterEndsAnAnswerAndCtrlJDoesNot) {
    work.write("GAM.CAT", "CHESS.ZIP              01-02-95  Chess for two\r\n");
    PtyRun run(options("raken10"));
    ASSERT_TRUE(run.waitForText("(no colon): ?")) << run.screenText();
    EXPECT_EQ(run.terminal().keypadEnter(), "\x1bOM");
    run.send("E\n");
    run.send("X");
    run.send(run.terminal().keypadEnter());
    ASSERT_TRUE(run.waitForText("logged into: ?")) << run.screenText();
    EXPECT_EQ(run.rowText(6), "Enter the drive letter of your CD ROM (no colon): ? EX");
    answerQuestions(run, catalogQuestions, {"LIB", "GAMES", "kw", "me"}, 1);
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(run.terminal().keypadEnter(), "\n") << "numeric mode again, every shell's default";
}

// A terminal that never answers the cursor query is asked once in the run,
// not again after each command: one deadline, not three.
TEST_F(ProgramOnTerminal, ATerminalThatNeverAnswersIsAskedOnce) {
    work.write("GAM.CAT", "CHESS.ZIP              01-02-95  Chess for two\r\n");
    PtyOptions silent = options("raken10");
    silent.answerQueries = false;
    PtyRun run(silent);
    answerQuestions(run, catalogQuestions, {"E", "LIB", "GAMES", "kw", "me"});
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(run.rowText(1), "Log File Created: GAMES.LOG");
    EXPECT_EQ(run.cursorQueries(), 1) << "the listing and the deletion each ran a command";
}

// A resize redraws the PC screen from its cells. Made shorter than the row of
// the answer being typed (row 9 of 8), the terminal shows the rows that end
// with it; grown back to 80x25 it shows the whole screen again with its
// 24-row text window, and the run goes on as if never resized.
TEST_F(ProgramOnTerminal, AResizeRedrawsTheScreenAndKeepsTheAnswerInView) {
    work.write("GAM.CAT", "CHESS.ZIP              01-02-95  Chess for two\r\n");
    PtyRun run(options("raken10"));
    answerQuestions(run, catalogQuestions, {"E", "LIB"});
    ASSERT_TRUE(run.waitForText("to log-in?")) << run.screenText();
    run.send("ga");
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.rowText(9).ends_with("log-in? ga"); })) << run.screenText();
    const std::vector<std::string> whole = [&] {
        std::vector<std::string> rows;
        for (int row = 1; row <= 25; ++row) rows.push_back(run.rowText(row));
        return rows;
    }();

    run.resize(8, 60);
    // The question fills 61 columns: the answer stands beyond what 60 show.
    ASSERT_TRUE(run.waitFor([](PtyRun& r) {
        return r.rowText(8) == "Enter the name of the subdirectory on the CD ROM to log-in?";
    })) << run.screenText();
    EXPECT_EQ(run.rowText(1), whole[1].substr(0, 60)) << "rows 2 to 9 are shown";
    EXPECT_EQ(run.scrollRegion(), std::make_pair(1, 8));
    EXPECT_EQ(run.cursor().row, 8);
    EXPECT_EQ(run.cursor().column, 60) << "the nearest column the terminal shows";

    run.resize(25, 80);
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.rowText(1) == "RAKEN v1.0 - written by the Raken Software team"; }))
        << run.screenText();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(run.rowText(row), whole[static_cast<std::size_t>(row - 1)]) << row;
    EXPECT_EQ(run.scrollRegion(), std::make_pair(1, 24));
    EXPECT_EQ(run.cursor().row, 9);
    EXPECT_EQ(run.cursor().column, 63);

    run.send("mes\r");
    answerQuestions(run, catalogQuestions, {"kw", "me"}, 3);
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(run.rowText(1), "Log File Created: GAMES.LOG");
    EXPECT_NE(work.read("GAMES.LOG").find("LOGIN LIB\\CHESS.ZIP\r\n"), std::string::npos);
}

TEST_F(ProgramOnTerminal, EditingKeysAsTheTerminalSendsThem) {
    PtyRun run(options("raken25"));
    ASSERT_TRUE(run.waitForText("(no colon): ?"));
    // Left twice, Ins, then X inserted; Home and Ctrl-Right move by words.
    run.send("abc def");
    run.send("\x1b[H");     // Home
    run.send("\x1b[1;5C");  // Ctrl-Right: to "def"
    run.send("\x1b[2~");    // Ins
    run.send("X");
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.rowText(1).ends_with("abc Xdef"); })) << run.screenText();
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.cursor().shape == CursorShape::block; }));
    EXPECT_EQ(run.cursor().column, 53 + 5);
    run.send("\x1b[D");  // Left leaves insert mode
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.cursor().shape == CursorShape::underline; }));
    run.send("\r");
    ASSERT_TRUE(run.waitForText("you wish to login to your ZBBS: ?"));
    EXPECT_EQ(run.rowText(1), "Enter the drive letter of your CD ROM (no colon): ? abc Xdef");
    EXPECT_EQ(run.rowText(2), "");
    EXPECT_EQ(run.rowText(3), "Enter the name of the subdirectory on the CD ROM");
}

TEST_F(ProgramOnTerminal, AMalformedAnswerIsAskedAgain) {
    PtyRun run(options("raken25"));
    answer(run, "(no colon): ?", "a,b");
    ASSERT_TRUE(run.waitForText("Redo from start"));
    ASSERT_TRUE(run.waitFor([](PtyRun& r) {
        return r.rowText(4) == "Enter the drive letter of your CD ROM (no colon): ?";
    })) << run.screenText();
    EXPECT_EQ(run.rowText(1), "Enter the drive letter of your CD ROM (no colon): ? a,b");
    EXPECT_EQ(run.rowText(2), "");
    EXPECT_EQ(run.rowText(3), "Redo from start");
}

TEST_F(ProgramOnTerminal, TheBreakKeyEndsTheRunBehindTheTypedText) {
    PtyRun run(options("raken10"));
    ASSERT_TRUE(run.waitForText("(no colon): ?"));
    run.send("ab\x03");
    ASSERT_TRUE(run.waitForText("Hit any key to return to system")) << run.screenText();
    EXPECT_EQ(run.rowText(6), "Enter the drive letter of your CD ROM (no colon): ? ab*Break*");
    EXPECT_EQ(run.rowText(7), "Hit any key to return to system");
    EXPECT_FALSE(run.finished());
    ASSERT_TRUE(run.pressKeyAndWaitForExit());
    EXPECT_EQ(run.exitStatus().code, 130) << "as for the interrupt signal";
    EXPECT_EQ(run.rowText(6), "Enter the drive letter of your CD ROM (no colon): ? ab*Break*");
    EXPECT_EQ(run.rowText(8), "") << "the key is not shown";
    EXPECT_TRUE(run.cursor().visible);
}

TEST_F(ProgramOnTerminal, HangUpAndTerminationEndTheRunAndGiveTheTerminalBack) {
    for (int signalNumber : {SIGHUP, SIGTERM}) {
        PtyRun run(options("raken10"));
        ASSERT_TRUE(run.waitForText("(no colon): ?"));
        run.send("ab");
        ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.cellText(6, 54) == "b"; }));
        ASSERT_TRUE(run.waitUntilWaitingForKey());
        ASSERT_TRUE(run.sendSignal(signalNumber));
        ASSERT_TRUE(run.waitForExit()) << signalNumber;
        EXPECT_EQ(run.exitStatus().code, 128 + signalNumber);
        EXPECT_EQ(run.rowText(6), "Enter the drive letter of your CD ROM (no colon): ? ab") << "the screen is kept";
        EXPECT_TRUE(run.cursor().visible);
        EXPECT_EQ(run.decMode(7), std::optional<bool>(true)) << "autowrap is on again";
    }
}

TEST_F(ProgramOnTerminal, AMissingCatalogIsReportedAndAKeyAwaited) {
    PtyRun run(options("raken10"));
    answerQuestions(run, catalogQuestions, {"E", "LIB", "GAMES", "kw", "me"});
    ASSERT_TRUE(run.waitForText("Hit any key to return to system")) << run.screenText();
    EXPECT_EQ(run.rowText(15), "Reading File Names.......");
    EXPECT_EQ(run.rowText(16), "Reading Descriptions from GAM.CAT");
    EXPECT_EQ(run.rowText(17), "");
    EXPECT_TRUE(std::regex_match(run.rowText(18),
                                 std::regex("File not found in module RAKEN10  at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << run.screenText();
    EXPECT_EQ(run.rowText(19), "");
    EXPECT_EQ(run.rowText(20), "Hit any key to return to system");
    ASSERT_TRUE(run.pressKeyAndWaitForExit());
    EXPECT_EQ(run.exitStatus().code, 53);
    EXPECT_EQ(work.read("GAMES.LOG"), "");
    EXPECT_TRUE(work.exists("GAMES.DIR"));
}

// A signal while the key is awaited after a report gives its own status: the
// report's number would tell a calling script that the run was not stopped.
TEST_F(ProgramOnTerminal, ATerminationDuringTheKeyWaitGivesItsStatus) {
    PtyRun run(options("raken10"));
    answerQuestions(run, catalogQuestions, {"E", "LIB", "GAMES", "kw", "me"});
    ASSERT_TRUE(run.waitForText("Hit any key to return to system")) << run.screenText();
    ASSERT_TRUE(run.waitUntilWaitingForKey());
    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 128 + SIGTERM);
    EXPECT_TRUE(run.cursor().visible);
    EXPECT_EQ(run.decMode(7), std::optional<bool>(true)) << "autowrap is on again";
}

TEST_F(ProgramOnTerminal, ZipLoggerShowsTheCatalogLineInCapitals) {
    work.write("raken/GAM.cat", "CHESS.ZIP              01-02-95  Chess for two\r\n");
    PtyRun run(options("raken25"));
    answerQuestions(run, zipQuestions, {"E", "GAMES", "kw", "me", "lib"});
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(run.rowText(10), "Enter the LIB name these files will be logged into: ? lib");
    EXPECT_EQ(run.rowText(11), "GAMES.DIR");
    EXPECT_EQ(run.rowText(12), "GAMES.LOG");
    EXPECT_EQ(run.rowText(13), "Building LOG file...");
    EXPECT_EQ(run.rowText(14), "CHESS.ZIP              01-02-95  CHESS FOR TWO");
    EXPECT_EQ(run.cursor().row, 15);
    EXPECT_TRUE(run.cursor().visible);
}

}  // namespace
}  // namespace raken::tests
