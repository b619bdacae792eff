// The checks at the start of a program: the system version and the NO87 entry.

#include "tests/support/stand_in_run.h"

#include "common/endings/start_checks.h"

#include <gtest/gtest.h>

namespace raken::tests {
namespace {

struct StartCase {
    const char* name;
    platform::DosVersion version;
    std::vector<std::string> environment;
    std::string output;
    std::optional<int> endStatus;  // nullopt: the start goes on
};

class StartChecks : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartChecks, versionAndNo87) {
    const StartCase& c = GetParam();
    StandInRun t({.inputIsConsole = true, .outputIsConsole = false});
    t.host.version = c.version;
    t.host.environment.entries = c.environment;
    EXPECT_EQ(endStatusOf([&] { endings::runStartChecks(t.run); }), c.endStatus);
    EXPECT_EQ(t.output(), c.output);
    // No row may wait for a key, not even one that ends with status 1.
    EXPECT_EQ(t.keyboard.waits, 0);
}

// The leading line break stays even after other output, so NO87=x on version 2.05 gives "x", an
// empty line and then this text.
const std::string requires210 = "\r\nRequires DOS 2.10 or later\r\n";

// The minor version counts in hundredths: {2, 5} is 2.05 and is refused, while {2, 10} is 2.10 and
// passes.
INSTANTIATE_TEST_SUITE_P(
    Errors, StartChecks,
    ::testing::Values(
        StartCase{"version110EndsSilently", {1, 10}, {}, "", 1},
        StartCase{"version110IgnoresNo87", {1, 10}, {"NO87=No coprocessor"}, "", 1},
        StartCase{"version200", {2, 0}, {}, requires210, 1}, StartCase{"version205", {2, 5}, {}, requires210, 1},
        StartCase{"version209", {2, 9}, {}, requires210, 1}, StartCase{"version210", {2, 10}, {}, "", std::nullopt},
        StartCase{"version500", {5, 0}, {}, "", std::nullopt},
        StartCase{"no87Shown", {5, 0}, {"PATH=C:\\", "NO87=Coprocessor off"}, "Coprocessor off\r\n", std::nullopt},
        StartCase{"no87LeadingBlanksDropped", {5, 0}, {"NO87=   off  "}, "off  \r\n", std::nullopt},
        StartCase{"no87Empty", {5, 0}, {"NO87="}, "", std::nullopt},
        StartCase{"no87OnlyBlanks", {5, 0}, {"NO87=   "}, "", std::nullopt},
        StartCase{"no87FirstEntryCounts", {5, 0}, {"NO87=first", "NO87=second"}, "first\r\n", std::nullopt},
        StartCase{"no87ExactName", {5, 0}, {"no87=x", "NO87X=y", "XNO87=z"}, "", std::nullopt},
        StartCase{"no87ThenVersion205", {2, 5}, {"NO87=x"}, "x\r\n" + requires210, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartChecks, anOldVersionPutsTheTerminalBack) {
    StandInRun t({.inputIsConsole = true, .outputIsConsole = true});
    t.host.version = {1, 10};
    EXPECT_EQ(endStatusOf([&] { endings::runStartChecks(t.run); }), 1);
    EXPECT_TRUE(t.testHost.screen.restored);
    // A row of 80 blanks shows that the silent ending left no message there.
    EXPECT_EQ(t.testHost.screen.rowText(1), std::string(80, ' '));
}

}  // namespace
}  // namespace raken::tests
