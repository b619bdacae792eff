// raken-preview on a pseudo-terminal: the report arrives as plain lines, with
// no escape sequence, no cursor query and no key wait, so the terminal is
// never taken over; and a catalog that is the console device is an error at
// once, never a read of the keyboard.

#include "preview/tests/preview_rig.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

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
