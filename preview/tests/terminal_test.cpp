// raken-preview on a pseudo-terminal: the report arrives as plain lines, with
// no escape sequence, no cursor query and no key wait, so the terminal is
// never taken over.

#include "preview/tests/preview_rig.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

namespace raken::preview::tests {
namespace {

TEST(PreviewOnATerminal, writesPlainLinesAndNeverTakesTheTerminalOver) {
    TempFolder disc;
    TempFolder work;
    disc.write("GAMES/A.ZIP", "x");
    disc.write("GAMES/A-B.ZIP", "x");
    work.write("GAM.CAT", "A-B.ZIP  first as sorted text\r\nA.ZIP  second\r\n");
    ::tests::terminal::PtyOptions options;
    options.arguments = {raken::tests::binFolder() + "/raken-preview", "E", "GAMES"};
    options.environment = {"RAKEN_DRIVE_E=" + disc.path(), "TERM=xterm", "TZ=UTC"};
    options.workingDirectory = work.path();
    ::tests::terminal::PtyRun run(options);
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus().code, 1);
    EXPECT_EQ(run.output().find('\x1b'), std::string::npos) << run.output();
    EXPECT_EQ(run.cursorQueries(), 0);
    EXPECT_EQ(run.rowText(1), "LOGGED   A.ZIP         row 2");
    EXPECT_EQ(run.rowText(2), "SKIPPED  A-B.ZIP       row 1: hidden by row 2 (A.ZIP)");
    EXPECT_EQ(run.rowText(3).substr(0, 53), "1 would be logged, 1 passed over by the resume search");
}

}  // namespace
}  // namespace raken::preview::tests
