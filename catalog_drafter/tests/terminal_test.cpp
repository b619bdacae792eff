// raken-catalog on a pseudo-terminal: held at a full output FIFO in the
// middle of its draft, it holds no descriptor on the terminal but the
// standard streams it was given, for it never opened /dev/tty; a SIGTERM there
// ends it as ever, and the terminal has seen its report lines alone, with
// its settings as they were.

#include "catalog_drafter/tests/drafter_rig.h"
#include "tests/terminal/held_fifo.h"
#include "tests/terminal/process_watch.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

#include <csignal>

namespace raken::drafter::tests {
namespace {

namespace terminal = ::tests::terminal;

TEST(DrafterOnATerminal, NeverOpensTheTerminalAndASignalStillEndsIt) {
    TempFolder disc;
    constexpr int files = 4000;  // some 130 KB of lines, twice what the FIFO holds
    for (int i = 0; i < files; ++i) disc.write("MANY/F" + std::to_string(i) + ".TXT", "");
    TempFolder work;
    TempFolder streams;
    terminal::HeldFifo catalog(streams.at("catalog"));
    ASSERT_TRUE(catalog.openReading());
    terminal::PtyOptions options;
    options.arguments = {raken::tests::binFolder() + "/raken-catalog", "E", "MANY"};
    options.environment = {"RAKEN_DRIVE_E=" + disc.path(), "TERM=xterm", "TZ=UTC"};
    options.workingDirectory = work.path();
    options.standardOutputFile = catalog.path();
    terminal::PtyRun run(options);
    ASSERT_TRUE(run.waitFor([&](auto&) { return catalog.full(); })) << run.output();
    if (terminal::mayListDescriptors(run.pid())) {
        const auto terminals = terminal::terminalDescriptorsOf(run.pid());
        EXPECT_EQ(terminals.size(), 2U) << "standard input and error are the terminal";
        for (const auto& open : terminals) {
            EXPECT_LE(open.descriptor, 2) << open.file;
            EXPECT_NE(open.file, "/dev/tty") << open.descriptor;
        }
    }
    ASSERT_TRUE(run.sendSignal(SIGTERM));
    std::string drafted;
    ASSERT_TRUE(terminal::readUntilEnd(run, catalog, drafted));
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus().code, 128 + SIGTERM);
    EXPECT_TRUE(drafted.ends_with("\r\n")) << "the last line is whole";
    EXPECT_TRUE(run.output().ends_with("raken-catalog: stopped by signal 15\r\n")) << run.output().substr(0, 200);
    EXPECT_EQ(run.output().find('\x1b'), std::string::npos);
    EXPECT_EQ(run.cursorQueries(), 0);
    const termios after = run.settings();
    EXPECT_EQ(after.c_lflag, run.initialSettings().c_lflag);
    EXPECT_EQ(after.c_iflag, run.initialSettings().c_iflag);
    EXPECT_EQ(after.c_oflag, run.initialSettings().c_oflag);
}

}  // namespace
}  // namespace raken::drafter::tests
