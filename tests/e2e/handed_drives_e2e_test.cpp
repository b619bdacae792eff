// The child sees the drives its parent opened: drive E is a link, resolved
// once when the program starts; the link is re-pointed to another disc while
// the program waits at its first question, and the listing COMMAND.COM then
// writes is still of the disc the run began with, for a folder, an ISO image
// and a cue sheet with its BIN alike. raken25 keeps its listing file, so the
// test reads what the child listed.

#include "tests/support/disc_images.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace raken::tests {
namespace {

using ::tests::terminal::PtyOptions;
using ::tests::terminal::PtyRun;

// A disc whose one folder GAMES holds one ZIP file of the given name.
HandmadeDisc discHolding(const std::string& zipName) {
    HandmadeDisc disc;
    disc.directories.push_back({20, 20, {{"GAMES", recordFlags::directory, 21, 2048}}});
    disc.directories.push_back({21, 20, {{zipName + ".ZIP;1", 0, 30, 3}}});
    disc.data.push_back({30, "zip"});
    return disc;
}

enum class DiscKind { folder, iso, cueSheet };

// Writes disc `name` (holding GAMES\<name>.ZIP) of the kind below top and
// gives the path drive E is to be mapped to.
std::string writeDisc(const TempFolder& top, const std::string& name, DiscKind kind) {
    switch (kind) {
    case DiscKind::folder: top.write(name + "/GAMES/" + name + ".ZIP", "zip"); return top.at(name);
    case DiscKind::iso: top.write(name + ".iso", handmadeIsoBytes(discHolding(name))); return top.at(name + ".iso");
    case DiscKind::cueSheet:
        top.write(name + "/disc.iso", handmadeIsoBytes(discHolding(name)));
        writeRawCopy(top.at(name + "/disc.iso"), top.at(name + "/disc.bin"), RawMode::mode1);
        top.write(name + "/disc.cue", cueSheetText("disc.bin", RawMode::mode1));
        return top.at(name + "/disc.cue");
    }
    return {};
}

class HandedDrives : public testing::TestWithParam<DiscKind> {};

TEST_P(HandedDrives, ALinkRepointedAfterTheStartChangesNothingTheListingShows) {
    TempFolder top;
    top.write("work/raken/GAM.cat", "");
    std::string first = writeDisc(top, "FIRST", GetParam());
    std::string second = writeDisc(top, "SECOND", GetParam());
    ASSERT_EQ(::symlink(first.c_str(), top.at("drive").c_str()), 0);

    PtyOptions options;
    options.arguments = {binFolder() + "/raken25"};
    options.environment = {"RAKEN_DRIVE_E=" + top.at("drive"), "TERM=xterm", "TZ=UTC"};
    options.workingDirectory = top.at("work");
    PtyRun run(options);
    // At the first question the start is behind the program: its drives are open.
    ASSERT_TRUE(run.waitForText("(no colon): ?")) << run.screenText();
    ASSERT_EQ(::unlink(top.at("drive").c_str()), 0);
    ASSERT_EQ(::symlink(second.c_str(), top.at("drive").c_str()), 0);
    for (const char* typed : {"E", "GAMES", "K", "Sam", "LIB"}) run.send(std::string(typed) + "\r");
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0) << run.screenText();

    std::string listing = top.read("work/GAMES.DIR");
    EXPECT_NE(listing.find("\r\nFIRST    ZIP"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("SECOND"), std::string::npos) << listing;

    // COMMAND.COM started by hand, without the entries, maps the link as it stands.
    ProgramResult byHand = runProgram({binFolder() + "/COMMAND.COM",
                                       top.at("work"),
                                       {"RAKEN_DRIVE_E=" + top.at("drive"), "TZ=UTC"},
                                       "",
                                       {"/C DIR E:\\GAMES"}},
                                      std::chrono::seconds(20));
    EXPECT_EQ(byHand.exitStatus, 0) << byHand.errors;
    EXPECT_NE(byHand.output.find("\r\nSECOND   ZIP"), std::string::npos) << byHand.output;
}

std::string kindName(const testing::TestParamInfo<DiscKind>& info) {
    switch (info.param) {
    case DiscKind::folder: return "folder";
    case DiscKind::iso: return "iso";
    case DiscKind::cueSheet: return "cue_sheet";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Discs, HandedDrives, testing::Values(DiscKind::folder, DiscKind::iso, DiscKind::cueSheet),
                         kindName);

}  // namespace
}  // namespace raken::tests
