// The environment block of a run and the system version read from it.

#include "platform/interfaces/environment.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// One host environment and the whole block expected from it. The vectors are compared entire, so
// an extra, missing or moved entry fails the case.
struct BlockCase {
    std::vector<const char*> host;  // without the closing nullptr
    std::vector<std::string> block;
};

TEST(BuildEnvironmentBlock, KeepsTheHostEntriesInOrderAndAddsTheDefaults) {
    const BlockCase cases[] = {
        {{}, {"COMSPEC=Z:\\COMMAND.COM", "RAKEN_DRIVE_C=/start", "RAKEN_DRIVE_Z=/system"}},
        {{"PATH=/bin", "HOME=/root", "A=1=2"},
         {"PATH=/bin", "HOME=/root", "A=1=2", "COMSPEC=Z:\\COMMAND.COM", "RAKEN_DRIVE_C=/start",
          "RAKEN_DRIVE_Z=/system"}},
        // A host COMSPEC stays where it is; an empty one removes the entry.
        {{"A=1", "COMSPEC=C:\\OTHER.COM", "B=2"},
         {"A=1", "COMSPEC=C:\\OTHER.COM", "B=2", "RAKEN_DRIVE_C=/start", "RAKEN_DRIVE_Z=/system"}},
        {{"A=1", "COMSPEC=", "B=2"}, {"A=1", "B=2", "RAKEN_DRIVE_C=/start", "RAKEN_DRIVE_Z=/system"}},
        // Drives the host sets are kept; an empty one is filled in place.
        {{"RAKEN_DRIVE_C=/mine", "RAKEN_DRIVE_E=/media/cdrom"},
         {"RAKEN_DRIVE_C=/mine", "RAKEN_DRIVE_E=/media/cdrom", "COMSPEC=Z:\\COMMAND.COM", "RAKEN_DRIVE_Z=/system"}},
        {{"RAKEN_DRIVE_Z=/sys2", "X=1", "RAKEN_DRIVE_C="},
         {"RAKEN_DRIVE_Z=/sys2", "X=1", "RAKEN_DRIVE_C=/start", "COMSPEC=Z:\\COMMAND.COM"}},
        // Names that only begin like the defaults are other entries.
        {{"COMSPECX=1", "RAKEN_DRIVE_CC=/x"},
         {"COMSPECX=1", "RAKEN_DRIVE_CC=/x", "COMSPEC=Z:\\COMMAND.COM", "RAKEN_DRIVE_C=/start",
          "RAKEN_DRIVE_Z=/system"}},
    };
    for (const BlockCase& c : cases) {
        // The cases are const, so each list is copied before its end marker goes on. With no host
        // entries the array holds the nullptr alone: an empty environment, not a null pointer.
        std::vector<const char*> envp = c.host;
        envp.push_back(nullptr);
        // Both folders must match the literals in the table: /start is the default for drive C,
        // /system for drive Z.
        EXPECT_EQ(buildEnvironmentBlock(envp.data(), "/start", "/system").entries, c.block);
    }
}

TEST(FindEntry, GivesTheValueOfTheFirstEntryOfExactlyThatName) {
    // The decoys stand before the real entry, so a match by prefix or without regard to case would
    // give "no" instead of "first".
    EnvironmentBlock block{{"COMSPECX=no", "comspec=no", "COMSPEC=first", "COMSPEC=second", "EMPTY=", "NOEQUALS"}};
    EXPECT_EQ(findEntry(block, "COMSPEC"), "first");
    EXPECT_EQ(findEntry(block, "EMPTY"), "");
    // An entry without an equals sign counts as absent, while EMPTY= above is found with an empty
    // value.
    EXPECT_EQ(findEntry(block, "NOEQUALS"), std::nullopt);
    EXPECT_EQ(findEntry(block, "COMSPE"), std::nullopt);
    EXPECT_EQ(findEntry(block, "MISSING"), std::nullopt);
}

struct VersionCase {
    // nullopt leaves the variable out of the block; an empty string sets it to nothing. Both
    // expect 5.0.
    std::optional<std::string> value;
    int major;
    // Counted in hundredths: "3.3" gives 30, "2.05" gives 5. A third digit spoils the whole value,
    // so "2.055" expects 5.0, not 2.5.
    int minor;
};

TEST(SystemVersion, ReadsRakenDosVersionAndTakesABadValueAsFive) {
    const VersionCase cases[] = {
        {std::nullopt, 5, 0}, {"2.05", 2, 5},  {"1.10", 1, 10},  {"2.10", 2, 10}, {"3.3", 3, 30},
        {"6.22", 6, 22},      {"7", 7, 0},     {"0.99", 0, 99},  {"", 5, 0},      {"two", 5, 0},
        {"2.", 5, 0},         {".5", 5, 0},    {"2.055", 5, 0},  {"-2.05", 5, 0}, {"2.-5", 5, 0},
        {"2,05", 5, 0},       {"2.05 ", 5, 0}, {"1000.1", 5, 0}, {"+2.05", 5, 0},
    };
    for (const VersionCase& c : cases) {
        // The unrelated entry makes the unset case a search that misses, not one of an empty
        // block.
        EnvironmentBlock block{{"OTHER=1"}};
        if (c.value) block.entries.push_back("RAKEN_DOS_VERSION=" + *c.value);
        DosVersion version = systemVersion(block);
        EXPECT_EQ(version.major, c.major) << c.value.value_or("(unset)");
        EXPECT_EQ(version.minor, c.minor) << c.value.value_or("(unset)");
    }
}

}  // namespace
}  // namespace platform
