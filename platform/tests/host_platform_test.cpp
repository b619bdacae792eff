// The start of a run on the real host, through a copy of the start probe run
// as a user would run the programs: the system folder beside the executable or
// in the installed layout, the environment block and drive map made from the
// start folder, and the refusal of a start folder that no drive holds.

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace {

using raken::tests::ProgramResult;
using raken::tests::runProgram;
using raken::tests::TempFolder;

class HostPlatformStart : public ::testing::Test {
protected:
    // A copy of the probe at relative, so that the folder around it is the test's.
    std::string placeProbe(const std::string& relative) {
        folder.makeFolder(std::filesystem::path(relative).parent_path().string());
        std::filesystem::copy_file(START_PROBE_PATH, folder.at(relative));
        return folder.at(relative);
    }

    ProgramResult run(const std::string& program, const std::string& start, std::vector<std::string> environment) {
        return runProgram({program, folder.at(start), std::move(environment), ""});
    }

    TempFolder folder;
};

TEST_F(HostPlatformStart, TakesTheFolderOfTheExecutableAsDriveZWhenCommandComLiesThere) {
    std::string probe = placeProbe("system/probe");
    folder.write("system/COMMAND.COM", "");
    folder.makeFolder("work/Long Folder Name");
    ProgramResult result = run(probe, "work/Long Folder Name", {"PATH=/bin", "PROBE_EXIT=3"});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.errors, "");
    std::string expected =
        "env PATH=/bin\n"
        "env PROBE_EXIT=3\n"
        "env COMSPEC=Z:\\COMMAND.COM\n"
        "env RAKEN_DRIVE_C=" +
        folder.at("work/Long Folder Name") + "\n" + "env RAKEN_DRIVE_Z=" + folder.at("system") + "\n" + "drive C " +
        folder.at("work/Long Folder Name") + "\n" + "drive Z " + folder.at("system") + "\n" +
        "current C:\\\n"
        "version 5.0\n"
        "console --\n";
    EXPECT_EQ(result.output, expected);
}

TEST_F(HostPlatformStart, TakesTheInstalledLayoutOtherwiseAndTheDrivesOfTheHost) {
    std::string probe = placeProbe("prefix/bin/probe");
    folder.makeFolder("disc/games");
    folder.makeFolder("home/Long Folder Name/sub");
    ProgramResult result = run(probe, "home/Long Folder Name/sub",
                               {"RAKEN_DRIVE_C=" + folder.at("home"), "RAKEN_DRIVE_E=" + folder.at("disc"),
                                "COMSPEC=C:\\MY.COM", "RAKEN_DOS_VERSION=2.05"});
    EXPECT_EQ(result.exitStatus, 0);
    std::string expected =
        "env RAKEN_DRIVE_C=" + folder.at("home") + "\n" + "env RAKEN_DRIVE_E=" + folder.at("disc") + "\n" +
        "env COMSPEC=C:\\MY.COM\n"
        "env RAKEN_DOS_VERSION=2.05\n"
        "env RAKEN_DRIVE_Z=" +
        folder.at("prefix/libexec/raken") + "\n" + "drive C " + folder.at("home") + "\n" + "drive E " +
        folder.at("disc") + "\n" + "drive Z " + folder.at("prefix/libexec/raken") + "\n" +
        "current C:\\LONGFO~1\\SUB\n"
        "version 2.5\n"
        "console --\n";
    EXPECT_EQ(result.output, expected);
}

TEST_F(HostPlatformStart, RefusesAStartFolderThatNoDriveHolds) {
    std::string probe = placeProbe("bin/probe");
    folder.makeFolder("work");
    folder.makeFolder("elsewhere");
    ProgramResult result = run(probe, "work", {"RAKEN_DRIVE_C=" + folder.at("elsewhere")});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "probe: the start folder " + folder.at("work") +
                                 " lies on no mapped drive; set RAKEN_DRIVE_C to a folder that holds it\n");
}

}  // namespace
}  // namespace platform
