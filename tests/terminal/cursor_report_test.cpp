// Finding the terminal's cursor position report among keys typed ahead, and
// the keys typed before the takeover.

#include "platform/terminal/terminal_control.h"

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

// Enter typed before the takeover reached the terminal's queue as a line
// feed; only the keys ahead of the report were typed then.
TEST(CursorReport, ALineFeedTypedAheadOfTheReportIsTheEnterKey) {
    struct Case {
        std::string received;
        bool reported;
        std::string typedAhead;
    };
    const Case cases[] = {
        {"e\nlib\x1b[3;1R", true, "e\rlib"},
        {"a\n\x1b[3;1R\nb", true, "a\r\nb"},  // after the report: Ctrl-J as typed in raw mode
        {"\n\n", false, "\r\r"},              // no report came: all of it was typed before
        {"x\r\x1b[2;2R", true, "x\r"},
    };
    for (const Case& c : cases) {
        const platform::CursorReply reply = platform::splitCursorReply(c.received);
        EXPECT_EQ(reply.position.has_value(), c.reported) << c.typedAhead;
        EXPECT_EQ(reply.typedAhead, c.typedAhead);
    }
}

}  // namespace
}  // namespace tests::terminal
