// raken-preview on a pseudo-terminal: the report arrives as plain lines, with
// no escape sequence, no cursor query and no key wait; the terminal is never
// opened, its settings never changed, and a signal ends the preview all the
// same; a catalog that is the console device is an error at once, never a
// read of the keyboard.

#include "preview/tests/preview_rig.h"
#include "tests/terminal/process_watch.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace raken::preview::tests {
namespace {

::tests::terminal::PtyOptions previewOnATerminal(const TempFolder& disc, const TempFolder& work,
                                                 const std::string& subdir) {
    ::tests::terminal::PtyOptions options;
    options.arguments = {raken::tests::binFolder() + "/raken-preview", "E", subdir};
    options.environment = {"RAKEN_DRIVE_E=" + disc.path(), "TERM=xterm", "TZ=UTC"};
    options.workingDirectory = work.path();
    return options;
}

TEST(PreviewOnATerminal, writesPlainLinesAndNeverTakesTheTerminalOver) {
    TempFolder disc;
    TempFolder work;
    disc.write("GAMES/A.ZIP", "x");
    disc.write("GAMES/A-B.ZIP", "x");
    work.write("GAM.CAT", "A-B.ZIP  first as sorted text\r\nA.ZIP  second\r\n");
    ::tests::terminal::PtyRun run(previewOnATerminal(disc, work, "GAMES"));
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus().code, 1);
    EXPECT_EQ(run.output().find('\x1b'), std::string::npos) << run.output();
    EXPECT_EQ(run.cursorQueries(), 0);
    EXPECT_EQ(run.rowText(1), "LOGGED   A.ZIP         row 2");
    EXPECT_EQ(run.rowText(2), "SKIPPED  A-B.ZIP       row 1: hidden by row 2 (A.ZIP)");
    EXPECT_EQ(run.rowText(3), "1 LOGGED, 1 SKIPPED, 0 NO LINE, 0 UNUSED, 0 WARN");
}

// Held in its listing command (an interpreter that notes the preview's
// process and waits), the preview holds no descriptor on the terminal but the
// standard streams it was given: it never opened /dev/tty. A SIGTERM there
// ends it as ever, with 143 and one line; the terminal keeps its settings.
TEST(PreviewOnATerminal, neverOpensTheTerminalAndASignalStillEndsIt) {
    TempFolder disc;
    TempFolder work;
    TempFolder notes;
    disc.write("GAMES/A.ZIP", "x");
    work.write("GAM.CAT", "A.ZIP  a file\r\n");
    ::tests::terminal::PtyOptions options = previewOnATerminal(disc, work, "GAMES");
    options.environment.push_back(writeHoldingInterpreter(work, notes));
    ::tests::terminal::PtyRun run(options);
    ASSERT_TRUE(run.waitFor([&](auto&) { return std::filesystem::exists(notes.at("preview")); })) << run.output();
    ASSERT_EQ(notes.read("preview"), std::to_string(run.pid()) + "\n");
    if (::tests::terminal::mayListDescriptors(run.pid())) {
        const auto terminals = ::tests::terminal::terminalDescriptorsOf(run.pid());
        EXPECT_EQ(terminals.size(), 3U) << "standard input, output and error are the terminal";
        for (const auto& terminal : terminals) {
            EXPECT_LE(terminal.descriptor, 2) << terminal.file;
            EXPECT_NE(terminal.file, "/dev/tty") << terminal.descriptor;
        }
    }
    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus().code, 128 + SIGTERM);
    EXPECT_EQ(run.output(), "raken-preview: stopped by signal 15\r\n");
    EXPECT_EQ(run.cursorQueries(), 0);
    const termios after = run.settings();
    EXPECT_EQ(after.c_lflag, run.initialSettings().c_lflag);
    EXPECT_EQ(after.c_iflag, run.initialSettings().c_iflag);
    EXPECT_EQ(after.c_oflag, run.initialSettings().c_oflag);
}

// The interrupt and quit keys typed while the preview waits for its listing
// command reach the interpreter too, which they end; the preview ends as by
// the key's signal, not as a listing command that failed.
TEST(PreviewOnATerminal, theInterruptAndQuitKeysInTheListingCommandEndIt) {
    const struct {
        std::string_view key;
        int signal;
    } cases[] = {{"\x03", SIGINT}, {"\x1c", SIGQUIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        TempFolder disc;
        TempFolder work;
        TempFolder notes;
        disc.write("GAMES/A.ZIP", "x");
        work.write("GAM.CAT", "A.ZIP  a file\r\n");
        ::tests::terminal::PtyOptions options = previewOnATerminal(disc, work, "GAMES");
        options.environment.push_back(writeHoldingInterpreter(work, notes));
        ::tests::terminal::PtyRun run(options);
        // The interpreter runs from its start until the key ends it.
        ASSERT_TRUE(run.waitFor([&](auto&) { return std::filesystem::exists(notes.at("preview")); })) << run.output();
        ASSERT_TRUE(run.initialSettings().c_lflag & ISIG);
        run.send(c.key);
        ASSERT_TRUE(run.waitForExit());
        EXPECT_EQ(run.exitStatus().code, 128 + c.signal);
        EXPECT_NE(run.output().find("raken-preview: stopped by signal " + std::to_string(c.signal) + "\r\n"),
                  std::string::npos)
            << run.output();
        EXPECT_EQ(run.output().find("failed"), std::string::npos) << run.output();
    }
}

// CONTRIB gives the catalog CON.CAT: read, it would be the keyboard until a
// byte 26. The preview ends without a key, saying so.
TEST(PreviewOnATerminal, aCatalogThatIsTheConsoleIsAnErrorAndNoKeyIsRead) {
    TempFolder disc;
    TempFolder work;
    disc.write("CONTRIB/A.ZIP", "x");
    ::tests::terminal::PtyRun run(previewOnATerminal(disc, work, "CONTRIB"));
    ASSERT_TRUE(run.waitForExit()) << "the preview waits, as on a key";
    EXPECT_EQ(run.exitStatus().code, 2);
    EXPECT_NE(run.output().find("the catalog CON.CAT is the console device"), std::string::npos) << run.output();
}

}  // namespace
}  // namespace raken::preview::tests
