// Finding the terminal's cursor position report among keys typed ahead.

#include "platform/terminal_control.h"

#include <gtest/gtest.h>

namespace tests::terminal {
namespace {

TEST(CursorReport, TheReportIsTakenOutAndTheKeysAroundItStay) {
    struct Case {
        std::string bytes;
        int row;
        int column;
        std::string left;
    };
    const Case cases[] = {
        {"\x1b[5;7R", 5, 7, ""},
        {"ab\x1b[12;80Rcd", 12, 80, "abcd"},
        {"\x1b[D\x1b[3;4R", 3, 4, "\x1b[D"},
        {"\x1b[1;5\x1b[3;4R", 3, 4, "\x1b[1;5"},  // a key cut short before the report
        {"\x1b[40;120R", 40, 120, ""},            // clamped later, by the screen
        {"\x1b[1;2R", 1, 2, ""},                  // Shift-F3 looks the same: the first one counts
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        const auto report = platform::takeCursorReport(bytes);
        ASSERT_TRUE(report.has_value()) << c.bytes.substr(1);
        EXPECT_EQ(report->row, c.row);
        EXPECT_EQ(report->column, c.column);
        EXPECT_EQ(bytes, c.left);
    }
}

TEST(CursorReport, NothingIsTakenUntilAReportIsComplete) {
    const std::string whole = "x\x1b[10;20Ry";
    const std::size_t end = whole.find('R');
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        std::string bytes = whole.substr(0, length);
        const auto report = platform::takeCursorReport(bytes);
        if (length <= end) {
            EXPECT_FALSE(report.has_value()) << length;
            EXPECT_EQ(bytes, whole.substr(0, length));
        } else {
            ASSERT_TRUE(report.has_value()) << length;
            EXPECT_EQ(report->row, 10);
            EXPECT_EQ(report->column, 20);
            EXPECT_EQ(bytes, whole.substr(0, length).erase(1, end));
        }
    }
}

TEST(CursorReport, ThingsThatAreNoReport) {
    for (std::string bytes : {"\x1b[;5R", "\x1b[0;5R", "\x1b[5R", "\x1b[5;R", "\x1b[5;7~", "[5;7R", "\x1b[5;7r"}) {
        const std::string before = bytes;
        EXPECT_FALSE(platform::takeCursorReport(bytes).has_value()) << before.substr(1);
        EXPECT_EQ(bytes, before);
    }
}

}  // namespace
}  // namespace tests::terminal
