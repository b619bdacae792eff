// The terminal services in a program of their own (screen_demo) on a
// pseudo-terminal run by the harness: what a user at an xterm would see and
// what the terminal is left with, with and without a terminal (and with the
// services of a program without a screen, which never touch it), with
// redirected input and output, signals and a child in between.

#include "tests/support/temp_folder.h"
#include "tests/terminal/key_expectations.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tests::terminal {
namespace {

PtyOptions demo(const char* mode) {
    PtyOptions options;
    options.arguments = {RAKEN_SCREEN_DEMO, mode};
    options.environment = currentEnvironment();
    return options;
}

// The glyphs of code page 437 as the measured table has them.
std::u32string measuredGlyphs() {
    std::u32string glyphs;
    for (const auto& row : readTable("cp437_table.tsv", true)) {
        glyphs.push_back(static_cast<char32_t>(std::stoul(row.at(1).substr(2), nullptr, 16)));
    }
    return glyphs;
}

std::string lineAt(int number, const std::string& key) { return "KEY " + std::to_string(number) + " " + key; }

TEST(ScreenDemo, DrawsGlyphsKeepsRowTwentyFiveShowsCursorsBeepsAndRestores) {
    PtyRun run(demo("draw"));
    ASSERT_TRUE(run.waitForText("STAGE GLYPHS")) << run.screenText();
    EXPECT_EQ(run.rowText(1), "START 1;1");
    const std::u32string glyphs = measuredGlyphs();
    for (int row = 0; row < 4; ++row) {
        const std::u32string shown = run.terminal().rowCodePoints(row + 2).substr(0, 64);
        std::u32string expected = glyphs.substr(static_cast<std::size_t>(row) * 64, 64);
        EXPECT_TRUE(shown == expected) << "row " << row + 2 << ": " << run.rowText(row + 2);
    }
    EXPECT_EQ(run.rowText(25), "ROW 25" + std::string(73, '=') + "|");
    EXPECT_FALSE(run.cursor().visible);
    EXPECT_EQ(run.decMode(7), false);
    EXPECT_EQ(run.scrollRegion(), std::make_pair(1, 24));

    run.send("k");
    ASSERT_TRUE(run.waitForText("STAGE SCROLLED")) << run.screenText();
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(run.rowText(row), "LINE " + std::to_string(row + 6)) << row;
    EXPECT_EQ(run.rowText(1), "LINE 7" + std::string(13, ' ') + "STAGE SCROLLED");
    EXPECT_EQ(run.rowText(25), "ROW 25" + std::string(73, '=') + "|");
    auto cursor = run.cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, CursorShape::block);
    EXPECT_EQ(cursor.row, 10);
    EXPECT_EQ(cursor.column, 10);
    EXPECT_EQ(run.bellCount(), 0);

    run.send("k");
    ASSERT_TRUE(run.waitForText("STAGE BEEPED")) << run.screenText();
    cursor = run.cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, CursorShape::underline);
    EXPECT_EQ(cursor.row, 12);
    EXPECT_EQ(cursor.column, 5);
    EXPECT_EQ(run.bellCount(), 2);

    run.send("k");
    ASSERT_TRUE(run.waitForText("STAGE CLIPPED")) << run.screenText();
    EXPECT_EQ(run.rowText(24), "LINE 30" + std::string(67, ' ') + "ABCDEF");
    EXPECT_EQ(run.rowText(25), "ROW 25" + std::string(73, '=') + "|");
    EXPECT_FALSE(run.cursor().visible);

    run.send("k");
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_TRUE(run.exitStatus().exited);
    EXPECT_EQ(run.exitStatus().code, 0);
    // What the program drew stays, and the terminal is as it was found.
    EXPECT_EQ(run.rowText(24), "LINE 30" + std::string(67, ' ') + "ABCDEF");
    EXPECT_EQ(run.rowText(25), "ROW 25" + std::string(73, '=') + "|");
    EXPECT_EQ(run.decMode(7), true);
    EXPECT_EQ(run.scrollRegion(), std::make_pair(1, 25));
    cursor = run.cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.row, 23);
    EXPECT_EQ(cursor.column, 7);
    const std::size_t lastShape = run.output().rfind(" q");
    ASSERT_NE(lastShape, std::string::npos);
    EXPECT_EQ(run.output().substr(lastShape - 3, 5), "\x1b[0 q");
    EXPECT_FALSE(run.terminal().alternateScreenUsed());
}

TEST(ScreenDemo, ASmallTerminalShowsWhatFitsAndNothingElse) {
    PtyOptions options = demo("draw");
    options.rows = 10;
    options.columns = 20;
    PtyRun run(options);
    ASSERT_TRUE(run.waitForText("STAGE GLYPHS")) << run.screenText();
    const std::u32string glyphs = measuredGlyphs();
    EXPECT_TRUE(run.terminal().rowCodePoints(2) == glyphs.substr(0, 20)) << run.rowText(2);
    EXPECT_TRUE(run.terminal().rowCodePoints(3) == glyphs.substr(64, 20)) << run.rowText(3);
    // Row 25 and the columns past 20 have nowhere to go.
    EXPECT_EQ(run.rowText(10), "");
    run.send("k");
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.rowText(1) == "LINE 7" + std::string(13, ' ') + "S"; }))
        << run.screenText();
    for (int row = 2; row <= 10; ++row) EXPECT_EQ(run.rowText(row), "LINE " + std::to_string(row + 6)) << row;
    run.send("k");
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.bellCount() == 2; }));
    run.send("k");
    run.send("k");
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    // The cursor shown on row 12 brought that row into view, and the view
    // stays: the terminal shows rows 3 to 12.
    EXPECT_EQ(run.rowText(10), "LINE 18");
    EXPECT_EQ(run.cursor().row, 10);
}

TEST(ScreenDemo, EveryMeasuredKeyTypedOnTheTerminalArrivesAsItsPcKey) {
    struct Table {
        const char* file;
        const std::map<std::string, platform::KeyEvent>& (*expectations)();
    };
    for (const Table& table : {Table{"tmux_keys.tsv", tmuxExpectations}, Table{"xterm_keys.tsv", xtermExpectations}}) {
        PtyRun run(demo("keys"));
        ASSERT_TRUE(run.waitForText("START 1;1")) << run.screenText();
        int number = 0;
        for (const KeyRow& row : readKeyTable(table.file)) {
            ++number;
            run.send(row.bytes);
            const std::string expected = lineAt(number, describe(table.expectations().at(row.name)));
            ASSERT_TRUE(run.waitFor([&](PtyRun& r) { return r.rowText(24) == expected; }))
                << table.file << " " << row.name << ": expected " << expected << ", screen:\n"
                << run.screenText();
            // The cursor waits behind the line, in the overwrite shape.
            EXPECT_EQ(run.cursor().column, static_cast<int>(expected.size()) + 1);
        }
        run.send("q");
        ASSERT_TRUE(run.waitForExit());
        EXPECT_EQ(run.exitStatus().code, 0);
    }
}

TEST(ScreenDemo, ATerminalThatNeverAnswersStartsAtRowOneColumnOne) {
    PtyOptions options = demo("keys");
    options.answerQueries = false;
    PtyRun run(options);
    ASSERT_TRUE(run.waitForText("START 1;1")) << run.screenText();
    EXPECT_EQ(run.cursorQueries(), 1);
    run.send("q");
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus().code, 0);
}

TEST(ScreenDemo, KeysTypedBeforeTheCursorReportAreKept) {
    PtyOptions options = demo("keys");
    options.answerQueries = false;
    PtyRun run(options);
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.cursorQueries() == 1; }));
    // The user typed x, y and the start of Left before the terminal answered.
    run.send("xy\x1b[");
    run.send("D\x1b[5;");
    run.send("7R");
    ASSERT_TRUE(run.waitForText("START 5;7")) << run.screenText();
    ASSERT_TRUE(run.waitForText(lineAt(3, "E 4B"))) << run.screenText();
    EXPECT_EQ(run.rowText(22), lineAt(1, "C 78"));
    EXPECT_EQ(run.rowText(23), lineAt(2, "C 79"));
    run.send("q");
    ASSERT_TRUE(run.waitForExit());
}

TEST(ScreenDemo, ATerminationSignalEndsTheKeyWaitAndRestoresTheTerminal) {
    for (int signal : {SIGTERM, SIGHUP}) {
        PtyRun run(demo("keys"));
        ASSERT_TRUE(run.waitForText("START")) << run.screenText();
        ASSERT_TRUE(run.waitUntilWaitingForKey());
        ASSERT_TRUE(run.sendSignal(signal));
        ASSERT_TRUE(run.waitForExit()) << run.screenText();
        EXPECT_EQ(run.rowText(1), "SIGNALLED " + std::to_string(signal));
        EXPECT_EQ(run.exitStatus().code, 128 + signal);
        EXPECT_EQ(run.decMode(7), true);
        EXPECT_TRUE(run.cursor().visible);
    }
}

// A recursion without end runs out of stack: the crash handler runs on a
// stack of its own, gives the terminal back as it was found, and the process
// ends by the fault (core dumps are off in the harness). The sanitizers are
// told to leave the fault alone, so that their report does not take the
// default action's place.
TEST(ScreenDemo, AStackOverflowGivesTheTerminalBackAndEndsByItsFault) {
    PtyOptions options = demo("overflow");
    const std::string leaveFaults = "handle_segv=0:handle_sigbus=0";
    bool told = false;
    for (std::string& entry : options.environment) {
        if (!entry.starts_with("ASAN_OPTIONS=")) continue;
        entry += ":" + leaveFaults;
        told = true;
    }
    if (!told) options.environment.push_back("ASAN_OPTIONS=" + leaveFaults);
    PtyRun run(options);
    ASSERT_TRUE(run.waitForText("STAGE OVERFLOW")) << run.screenText();
    EXPECT_EQ(run.decMode(7), false);
    EXPECT_EQ(run.settings().c_lflag & (ICANON | ECHO), 0u);
    ASSERT_TRUE(run.waitUntilWaitingForKey());
    run.send("k");
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_FALSE(run.exitStatus().exited);
    EXPECT_EQ(run.exitStatus().signal, SIGSEGV);
    EXPECT_EQ(run.decMode(7), true);
    EXPECT_EQ(run.scrollRegion(), std::make_pair(1, 25));
    EXPECT_TRUE(run.cursor().visible);
    EXPECT_EQ(run.cursor().shape, CursorShape::block);
    const termios settings = run.settings();
    const termios& initial = run.initialSettings();
    EXPECT_EQ(settings.c_lflag, initial.c_lflag);
    EXPECT_EQ(settings.c_iflag, initial.c_iflag);
    EXPECT_EQ(settings.c_oflag, initial.c_oflag);
    EXPECT_EQ(run.rowText(1), "STAGE OVERFLOW") << "the screen is kept";
}

TEST(ScreenDemo, RedirectedInputGivesEveryByteAsAKeyWhileTheScreenStaysTheTerminal) {
    raken::tests::TempFolder folder;
    const std::string input = folder.at("input");
    const std::string output = folder.at("output");
    folder.write("input", std::string("ab\x1b[D\0\x7f", 7));
    PtyOptions options = demo("keys");
    options.standardInputFile = input;
    options.standardOutputFile = output;
    PtyRun run(options);
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    const char* keys[] = {"C 61", "C 62", "C 1B", "C 5B", "C 44", "E 00", "C 7F", "END 00"};
    for (int at = 0; at < 8; ++at) EXPECT_EQ(run.rowText(17 + at), lineAt(at + 1, keys[at])) << run.screenText();
    EXPECT_EQ(folder.read("output").substr(0, 10), "START 1;1\n");
    EXPECT_NE(folder.read("output").find("KEY 8 END 00\nEND 0\n"), std::string::npos);
}

TEST(ScreenDemo, TheInterruptKeyEndsARunWhoseInputIsRedirected) {
    raken::tests::TempFolder folder;
    const std::string fifo = folder.at("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Held open by the test, so that the program's input neither ends nor blocks its open.
    const int holder = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    PtyOptions options = demo("keys");
    options.standardInputFile = fifo;
    PtyRun run(options);
    ASSERT_TRUE(run.waitForText("START")) << run.screenText();
    run.send("\x03");
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.rowText(1), "SIGNALLED 2");
    EXPECT_EQ(run.exitStatus().code, 130);
    close(holder);
}

TEST(ScreenDemo, AChildGetsTheTerminalAsTheUserHadItAndTheCursorComesBack) {
    PtyRun run(demo("child"));
    ASSERT_TRUE(run.waitForText("CHILD COOKED")) << run.screenText();
    // The child's line wrapped: autowrap is on for it.
    ASSERT_TRUE(run.waitForText("xxxxxx?")) << run.screenText();
    EXPECT_EQ(run.rowText(5).substr(0, 15), "  CHILD COOKED ");
    EXPECT_EQ(run.rowText(6), "xxxxxx?");
    EXPECT_EQ(run.decMode(7), true);
    EXPECT_EQ(run.scrollRegion(), std::make_pair(1, 25));
    auto cursor = run.cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, CursorShape::underline);
    run.send("go\r");
    ASSERT_TRUE(run.waitForText("RESUMED 7;1")) << run.screenText();
    EXPECT_EQ(run.decMode(7), false);
    EXPECT_EQ(run.scrollRegion(), std::make_pair(1, 24));
    EXPECT_FALSE(run.cursor().visible);
    EXPECT_EQ(run.rowText(25), "ROW 25 STAYS");
    run.send("k");
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(run.cursor().row, 7);
    EXPECT_EQ(run.cursor().column, 1);
}

TEST(ScreenDemo, WithoutATerminalTheVirtualScreenRunsToTheEnd) {
    PtyOptions options = demo("draw");
    options.withoutTerminal = true;
    PtyRun run(options);
    ASSERT_TRUE(run.waitForExit()) << run.output();
    EXPECT_TRUE(run.exitStatus().exited);
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(run.output(), "START 1;1\nSTAGES DONE\nEND 0\n");
}

// The services of a program without a screen, on a real terminal: it draws,
// its key wait ends at once as at the end of an input, and the terminal sees
// none of it: no byte but the echo of the keys typed ahead (which are never
// read), no cursor query, its settings as the user had them.
TEST(ScreenDemo, ScreenlessServicesNeverTouchTheTerminal) {
    raken::tests::TempFolder folder;
    const std::pair<const char*, const char*> modes[] = {{"draw", "START 1;1\nSTAGES DONE\nEND 0\n"},
                                                         {"keys", "START 1;1\nKEY 1 END 00\nEND 0\n"}};
    for (const auto& [mode, report] : modes) {
        PtyOptions options = demo(mode);
        options.arguments.push_back("screenless");
        options.standardOutputFile = folder.at(mode);
        options.typedAhead = "ab";
        PtyRun run(options);
        ASSERT_TRUE(run.waitForExit()) << mode << ": " << run.output();
        EXPECT_EQ(run.exitStatus().code, 0) << mode;
        EXPECT_EQ(folder.read(mode), report) << mode;
        EXPECT_EQ(run.output(), "ab") << mode;
        EXPECT_EQ(run.cursorQueries(), 0) << mode;
        const termios settings = run.settings();
        EXPECT_EQ(settings.c_lflag, run.initialSettings().c_lflag) << mode;
        EXPECT_EQ(settings.c_iflag, run.initialSettings().c_iflag) << mode;
        EXPECT_EQ(settings.c_oflag, run.initialSettings().c_oflag) << mode;
    }
}

}  // namespace
}  // namespace tests::terminal
