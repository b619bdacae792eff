// Reading lines from files on the real disk: what ends a line, what a line
// keeps, when the file counts as ended, widths, the line limit and the one
// disk read for every 512 bytes.

#include "soak/random_source.h"
#include "tests/support/stand_in_run.h"

#include "common/files/files.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace raken::tests {
namespace {

using platform::testing::FaultyDisk;

struct ReadCase {
    const char* name;
    std::string bytes;
    int width;
    std::vector<std::string> lines;
};

std::string bytes(std::initializer_list<int> values) {
    std::string result;
    for (int value : values) result.push_back(static_cast<char>(value));
    return result;
}

const std::vector<ReadCase> readCases = {
    {"crLf", "ONE\r\nTWO\r\n", 0, {"ONE", "TWO"}},
    {"crAlone", "ONE\rTWO\r", 0, {"ONE", "TWO"}},
    {"crCrGivesEmptyLine", "ONE\r\rTWO", 0, {"ONE", "", "TWO"}},
    {"lfKeptInLine", "ONE\nTWO\nTHREE\n", 0, {"ONE\nTWO\nTHREE\n"}},
    {"lfCrKept", "A\n\rB\r\nC", 0, {"A\n\rB", "C"}},
    {"lfLfCrKept", "A\n\n\rB\r", 0, {"A\n\n\rB"}},
    {"crAfterKeptCrEnds", "A\n\r\rB", 0, {"A\n\r", "B"}},
    {"crLfLfKeepsSecondLf", "A\r\n\nB\r\n", 0, {"A", "\nB"}},
    {"lastLineWithoutEnd", "ONE\r\nLAST", 0, {"ONE", "LAST"}},
    {"zeroBytesDropped", bytes({'A', 0, 'B', 0, 13, 10, 0, 13, 10}), 0, {"AB", ""}},
    {"zeroBetweenLfAndCr", bytes({'A', 10, 0, 13, 'B', 13}), 0, {bytes({'A', 10, 13, 'B'})}},
    {"ctrlZAfterLineEnd", bytes({'A', 13, 10, 26, 'B', 13, 10}), 0, {"A"}},
    {"ctrlZInsideLine", bytes({'A', 'B', 26, 'C', 13, 10, 'D'}), 0, {"AB"}},
    {"ctrlZAfterCr", bytes({'A', 13, 26, 'B'}), 0, {"A"}},
    {"ctrlZFirst", bytes({26, 'A', 13, 10}), 0, {}},
    {"emptyFile", "", 0, {}},
    {"onlyCrLf", "\r\n", 0, {""}},
    {"otherControlBytesKept", bytes({'A', 9, 12, 27, 255, 13, 10}), 0, {bytes({'A', 9, 12, 27, 255})}},
    {"width79Cuts", std::string(100, 'X') + "\r\n", 79, {std::string(79, 'X')}},
    {"width79FillsEmptyLine", "\r\nAB\r\n", 79, {std::string(79, ' '), "AB" + std::string(77, ' ')}},
    {"width0AsRead", "AB  \r\n", 0, {"AB  "}},
    {"linesAcrossBufferEdges",
     std::string(511, 'A') + "\r\n" + std::string(600, 'B') + "\r\n" + "C",
     0,
     {std::string(511, 'A'), std::string(600, 'B'), "C"}},
    {"crLfSplitByBufferEdge", std::string(511, 'A') + "\r\nB", 0, {std::string(511, 'A'), "B"}},
};

class ReadLineRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLineRules, deliversTheLinesAndEndsAfterTheLast) {
    const ReadCase& c = GetParam();
    StandInRun t;
    t.folder.write("IN.TXT", c.bytes);
    files::openForInput(t.run, 1, "IN.TXT");
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        ASSERT_FALSE(files::atEnd(t.run, 1)) << "before line " << i;
        EXPECT_EQ(files::readLine(t.run, 1, c.width), c.lines[i]) << "line " << i;
    }
    EXPECT_TRUE(files::atEnd(t.run, 1));
    EXPECT_TRUE(files::atEnd(t.run, 1)) << "an ended file stays ended";

    const CallSite site = CallSite::here();
    auto status = endStatusOf([&] { files::readLine(t.run, 1, 0, site); });
    EXPECT_EQ(status, 62);
    EXPECT_EQ(t.output(), reportLine("Input past end of file", site));
}

INSTANTIATE_TEST_SUITE_P(Files, ReadLineRules, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLine, readsWithoutAtEndInBetween) {
    StandInRun t;
    t.folder.write("IN.TXT", "A\r\nB\rC");
    files::openForInput(t.run, 2, "in.txt");
    EXPECT_EQ(files::readLine(t.run, 2, 0), "A");
    EXPECT_EQ(files::readLine(t.run, 2, 0), "B");
    EXPECT_EQ(files::readLine(t.run, 2, 0), "C");
    EXPECT_TRUE(files::atEnd(t.run, 2));
}

TEST(ReadLine, nothingBehindCtrlZIsEverDelivered) {
    StandInRun t;
    t.folder.write("IN.TXT", bytes({'A', 26, 'B', 13, 10, 'C', 13, 10}));
    files::openForInput(t.run, 1, "IN.TXT");
    EXPECT_EQ(files::readLine(t.run, 1, 0), "A");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(files::atEnd(t.run, 1));
    EXPECT_EQ(endStatusOf([&] { files::readLine(t.run, 1, 0); }), 62);
    EXPECT_NE(t.output().find("Input past end of file"), std::string::npos);
}

// The ordinary bytes of a line are passed in blocks; each byte with a rule
// must stop the block wherever it stands in it, also just behind another
// control byte (a tab, which is ordinary), and in a line that crosses the
// buffer's edge.
TEST(ReadLine, aRuledByteAnywhereInALongLineKeepsItsRule) {
    struct Rule {
        int byte;
        std::vector<std::string> (*lines)(const std::string& before, const std::string& after);
    };
    const std::vector<Rule> rules = {
        {0,
         [](const std::string& b, const std::string& a) {
             return std::vector<std::string>{b + a, "END"};
         }},
        // A line feed keeps the carriage return right behind it.
        {10,
         [](const std::string& b, const std::string& a) {
             if (a.empty()) return std::vector<std::string>{b + "\n\r\nEND"};
             return std::vector<std::string>{b + "\n" + a, "END"};
         }},
        {13,
         [](const std::string& b, const std::string& a) {
             return std::vector<std::string>{b, a, "END"};
         }},
        {26, [](const std::string& b,
                const std::string&) { return b.empty() ? std::vector<std::string>{} : std::vector<std::string>{b}; }},
    };
    constexpr std::size_t lineLength = 40;
    for (const std::size_t lead : {0, 40, 490}) {
        for (const Rule& rule : rules) {
            for (std::size_t at = 0; at < lineLength; ++at) {
                for (const bool tabBefore : {false, true}) {
                    std::string before(at, 'x');
                    if (tabBefore && at > 0) before.back() = '\t';
                    const std::string after(lineLength - at - 1, 'y');
                    const std::string leading = lead == 0 ? "" : std::string(lead, 'L') + "\r\n";
                    StandInRun t;
                    t.folder.write("IN.TXT", leading + before + bytes({rule.byte}) + after + "\r\nEND\r\n");
                    files::openForInput(t.run, 1, "IN.TXT");
                    std::vector<std::string> lines;
                    while (!files::atEnd(t.run, 1)) lines.push_back(files::readLine(t.run, 1, 0));
                    std::vector<std::string> expected = rule.lines(before, after);
                    if (lead != 0) expected.insert(expected.begin(), std::string(lead, 'L'));
                    EXPECT_EQ(lines, expected) << "byte " << rule.byte << " at " << at << " after " << lead;
                }
            }
        }
    }
}

struct LimitCase {
    const char* name;
    std::size_t length;
    bool fits;
};

class LineLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LineLimit, aLineMayHoldAtMost32767Bytes) {
    const LimitCase& c = GetParam();
    StandInRun t;
    std::string line;
    for (std::size_t i = 0; i < c.length; ++i) line.push_back(static_cast<char>('A' + i % 26));
    // The byte 0 in front is dropped and does not count.
    t.folder.write("LONG.TXT", std::string(1, '\0') + line + "\r\nNEXT\r\n");
    files::openForInput(t.run, 1, "LONG.TXT");
    if (c.fits) {
        EXPECT_EQ(files::readLine(t.run, 1, 0), line);
        EXPECT_EQ(files::readLine(t.run, 1, 0), "NEXT");
        EXPECT_TRUE(files::atEnd(t.run, 1));
    } else {
        const CallSite site = CallSite::here();
        auto status = endStatusOf([&] { files::readLine(t.run, 1, 0, site); });
        EXPECT_EQ(status, 5);
        EXPECT_EQ(t.output(), reportLine("Illegal function call", site));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LineLimit,
                         ::testing::Values(LimitCase{"longest", 32767, true}, LimitCase{"oneTooLong", 32768, false},
                                           LimitCase{"farTooLong", 70000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadBuffer, oneDiskReadForEvery512Bytes) {
    for (std::size_t size : {0u, 1u, 511u, 512u, 513u, 1024u, 5000u}) {
        StandInRun t;
        std::string content;
        for (std::size_t i = 0; i < size; ++i) content.push_back(i % 40 == 39 ? '\r' : 'x');
        t.folder.write("DATA.TXT", content);
        files::openForInput(t.run, 1, "DATA.TXT");
        std::string joined;
        while (!files::atEnd(t.run, 1)) joined += files::readLine(t.run, 1, 0) + "\r";
        std::string expected = content;
        if (!expected.empty() && expected.back() != '\r') expected += "\r";
        EXPECT_EQ(joined, expected) << size;
        // Every full or partial block once, and the read that finds no byte.
        EXPECT_EQ(t.diskCalls(FaultyDisk::Operation::read), static_cast<int>((size + 511) / 512 + 1)) << size;
    }
}

TEST(ReadBuffer, atEndLooksOneByteAheadWithoutLosingIt) {
    StandInRun t;
    t.folder.write("DATA.TXT", std::string(512, 'a') + "b");
    files::openForInput(t.run, 1, "DATA.TXT");
    EXPECT_EQ(t.diskCalls(FaultyDisk::Operation::read), 0) << "opening reads nothing yet";
    EXPECT_FALSE(files::atEnd(t.run, 1));
    EXPECT_EQ(t.diskCalls(FaultyDisk::Operation::read), 1);
    EXPECT_FALSE(files::atEnd(t.run, 1));
    EXPECT_EQ(t.diskCalls(FaultyDisk::Operation::read), 1) << "the look-ahead is not read twice";
    EXPECT_EQ(files::readLine(t.run, 1, 0), std::string(512, 'a') + "b");
    EXPECT_TRUE(files::atEnd(t.run, 1));
}

// What readUntilLineBegins must give: the lines readLine gives that begin
// with start, each with its number, the file ending after the same line with
// the same disk reads, and when the reading stops at the first line taken,
// the disk reads of atEnd and readLine up to that line. Files of the table
// above and generated ones thick with the bytes that have rules, and lines
// across every buffer edge.
struct LineTaking {
    std::vector<std::pair<int, std::string>> lines;  // number from 1, line
    int diskReads = 0;
    std::string output;
};

// Every line with its number up to line lastLine (0: to the end), read by
// atEnd and readLine.
LineTaking readLines(const std::string& content, int lastLine) {
    StandInRun t;
    t.folder.write("IN.TXT", content);
    LineTaking result;
    try {
        files::openForInput(t.run, 1, "IN.TXT");
        for (int number = 1; (lastLine == 0 || number <= lastLine) && !files::atEnd(t.run, 1); ++number) {
            result.lines.emplace_back(number, files::readLine(t.run, 1, 0));
        }
    } catch (const platform::testing::RunEnded&) {
        result.output = t.output();
    }
    result.diskReads = t.diskCalls(FaultyDisk::Operation::read);
    return result;
}

// The lines readUntilLineBegins takes, to the end or only the first.
LineTaking takeLines(const std::string& content, const std::string& start, bool firstOnly) {
    StandInRun t;
    t.folder.write("IN.TXT", content);
    LineTaking result;
    try {
        files::openForInput(t.run, 1, "IN.TXT");
        std::string line = "left over";
        int number = 0;
        while (int linesRead = files::readUntilLineBegins(t.run, 1, start, line)) {
            number += linesRead;
            result.lines.emplace_back(number, line);
            line = "left over";
            if (firstOnly) break;
        }
        if (!firstOnly) {
            EXPECT_TRUE(files::atEnd(t.run, 1)) << "no line is left when none begins so";
        }
    } catch (const platform::testing::RunEnded&) {
        result.output = t.output();
    }
    result.diskReads = t.diskCalls(FaultyDisk::Operation::read);
    return result;
}

TEST(ReadUntilLineBegins, takesExactlyTheLinesReadLineGivesThatBeginSo) {
    std::vector<std::string> contents;
    for (const ReadCase& c : readCases) contents.push_back(c.bytes);
    soak::RandomSource random{std::mt19937_64(7)};
    const std::string ruledBytes = bytes({13, 10, 0, 26, 13, 9});
    for (int i = 0; i < 200; ++i) {
        std::string content;
        const std::size_t length = soak::below(random, 1500);
        const std::size_t ruledOneIn = static_cast<std::size_t>(soak::between(random, 1, 40));
        for (std::size_t j = 0; j < length; ++j) {
            const bool ruled = soak::below(random, ruledOneIn) == 0;
            content += soak::charactersFrom(random, ruled ? std::string_view(ruledBytes) : "AB", 1);
        }
        contents.push_back(content);
    }
    contents.push_back(std::string(32768, 'A') + "\r\nB\r\n");
    contents.push_back(std::string(32767, 'A') + "\r\nB\r\n");
    contents.push_back("B\r\n" + std::string(32768, 'A') + "\r\nB\r\n");
    const std::vector<std::string> starts = {"", "A", "B", "AB", "BA", "AAAAAAAA", "ABABABABABAB"};
    const auto endedTooLong = [](const LineTaking& t) {
        return t.output.find("Illegal function call") != std::string::npos;
    };
    for (std::size_t n = 0; n < contents.size(); ++n) {
        const LineTaking plain = readLines(contents[n], 0);
        for (const std::string& start : starts) {
            const LineTaking taking = takeLines(contents[n], start, false);
            std::vector<std::pair<int, std::string>> expected;
            for (const auto& numbered : plain.lines) {
                if (numbered.second.starts_with(start)) expected.push_back(numbered);
            }
            // A run that ends at a line past the limit has taken those before it.
            EXPECT_EQ(taking.lines, expected) << "file " << n << ", start " << start;
            EXPECT_EQ(taking.diskReads, plain.diskReads) << "file " << n << ", start " << start;
            EXPECT_EQ(taking.output.empty(), plain.output.empty()) << "file " << n << ", start " << start;
            EXPECT_EQ(endedTooLong(taking), endedTooLong(plain)) << "file " << n << ", start " << start;
            if (!plain.output.empty() || expected.empty()) continue;

            const LineTaking first = takeLines(contents[n], start, true);
            const LineTaking upToIt = readLines(contents[n], expected.front().first);
            ASSERT_EQ(first.lines.size(), 1u) << "file " << n << ", start " << start;
            EXPECT_EQ(first.lines.front(), expected.front()) << "file " << n << ", start " << start;
            EXPECT_EQ(first.diskReads, upToIt.diskReads) << "file " << n << ", start " << start;
        }
    }
}

}  // namespace
}  // namespace raken::tests
