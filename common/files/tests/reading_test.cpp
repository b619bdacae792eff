// Reading lines from files on the real disk: what ends a line, what a line
// keeps, when the file counts as ended, widths, the line limit, the one disk
// read for every 512 bytes of a file that may wait and for every block of one
// read ahead, and the same lines, ends and failures whichever the blocks.

#include "soak/random_source.h"
#include "soak/text_model.h"
#include "tests/support/stand_in_run.h"

#include "common/files/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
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
    // The first two blocks of a file read ahead end at 4096 and 12288.
    {"crLfSplitByReadAheadEdges",
     std::string(4095, 'A') + "\r\n" + std::string(8190, 'B') + "\r\nC",
     0,
     {std::string(4095, 'A'), std::string(8190, 'B'), "C"}},
    {"ctrlZFirstInABlock", std::string(4094, 'A') + "\r\n" + bytes({26, 'B', 13, 10}), 0, {std::string(4094, 'A')}},
};

class ReadLineRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLineRules, deliversTheLinesAndEndsAfterTheLast) {
    const ReadCase& c = GetParam();
    for (const bool readAhead : {true, false}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "512-byte reads");
        StandInRun t;
        t.disk().readAhead = readAhead;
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

// The blocks a file of size bytes is read in: 512 bytes each, or read ahead
// 4 KiB first and each next twice the last, up to 64 KiB.
int blocksOf(std::size_t size, bool readAhead) {
    int blocks = 0;
    std::size_t block = readAhead ? 4096 : 512;
    for (std::size_t covered = 0; covered < size; ++blocks) {
        covered += block;
        if (readAhead) block = std::min<std::size_t>(block * 2, 65536);
    }
    return blocks;
}

TEST(ReadBuffer, oneDiskReadForEveryBlock) {
    for (const bool readAhead : {false, true}) {
        for (std::size_t size : {0u, 1u, 511u, 512u, 513u, 1024u, 4095u, 4096u, 4097u, 12288u, 12289u, 200000u}) {
            StandInRun t;
            t.disk().readAhead = readAhead;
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
            EXPECT_EQ(t.diskCalls(FaultyDisk::Operation::read), blocksOf(size, readAhead) + 1)
                << size << (readAhead ? " read ahead" : "");
        }
    }
}

// A FIFO is never read ahead: each read waits for its whole block or the end.
TEST(ReadBuffer, aFifoIsReadIn512ByteBlocks) {
    StandInRun t;
    const std::string fifo = t.folder.at("PIPE.TXT");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string content;
    for (int i = 0; i < 5000; ++i) content.push_back(i % 50 == 48 ? '\r' : i % 50 == 49 ? '\n' : 'x');
    // The writer's opening waits for the reader's, and the reader's for it.
    std::thread writer([&] {
        const int descriptor = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor < 0) return;
        for (std::size_t at = 0; at < content.size();) {
            const ssize_t put = ::write(descriptor, content.data() + at, content.size() - at);
            if (put <= 0) break;
            at += static_cast<std::size_t>(put);
        }
        ::close(descriptor);
    });
    std::vector<std::string> lines;
    const std::optional<int> ended = endStatusOf([&] {
        files::openForInput(t.run, 1, "PIPE.TXT");
        while (!files::atEnd(t.run, 1)) lines.push_back(files::readLine(t.run, 1, 0));
    });
    if (ended) {
        // Lets a writer still waiting for a reader open, so that it can end.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        ::close(reader);
        FAIL() << "the run ended with " << *ended << ": " << t.output();
    }
    writer.join();
    EXPECT_EQ(lines, soak::linesOf(content));
    EXPECT_EQ(t.diskCalls(FaultyDisk::Operation::read), blocksOf(content.size(), false) + 1);
}

// A line end, byte 0 or byte 26 at every place around the edges of the blocks
// of both kinds of reading: the lines of the line-end rules, ending where they
// do, whichever the blocks.
TEST(ReadBuffer, theBlocksNeverShowInTheLines) {
    const std::vector<std::string> marks = {"\r\n", "\r", "\n\r", "\r\r", std::string(1, '\0'), "\x1a"};
    for (const std::size_t edge : {512u, 4096u, 12288u, 61440u, 126976u, 192512u}) {
        for (const std::size_t before : {edge - 2, edge - 1, edge, edge + 1}) {
            for (const std::string& mark : marks) {
                std::string content;
                for (std::size_t i = 0; i < before; ++i) content.push_back(i % 70 == 68 ? '\r' : i % 70 == 69 ? '\n' : 'x');
                content += mark + "after\r\nlast";
                const std::vector<std::string> expected = soak::linesOf(content);
                for (const bool readAhead : {true, false}) {
                    StandInRun t;
                    t.disk().readAhead = readAhead;
                    t.folder.write("EDGE.TXT", content);
                    files::openForInput(t.run, 1, "EDGE.TXT");
                    std::vector<std::string> lines;
                    while (!files::atEnd(t.run, 1)) lines.push_back(files::readLine(t.run, 1, 0));
                    EXPECT_TRUE(lines == expected) << "mark " << static_cast<int>(mark[0]) << " at " << before
                                                   << (readAhead ? ", read ahead" : ", 512-byte reads");
                }
            }
        }
    }
}

// A read ahead that fails part way: the lines of its whole 512-byte blocks
// are still delivered, and the run ends at the same line with the same
// report as with 512-byte reads, whose read of the block after them fails.
TEST(ReadBuffer, aReadAheadFailingPartWayEndsWhere512ByteReadsEnd) {
    std::string content;
    for (int i = 0; i < 300; ++i) content += "LINE " + std::to_string(1000 + i) + std::string(40, '.') + "\r\n";
    struct Reading {
        std::vector<std::string> lines;
        std::string output;
        std::optional<int> status;
    };
    auto readFailing = [&](bool readAhead, FaultyDisk::Rule rule) {
        StandInRun t;
        t.disk().readAhead = readAhead;
        t.disk().rules = {rule};
        t.folder.write("IN.TXT", content);
        Reading reading;
        const CallSite site = CallSite::here();
        reading.status = endStatusOf([&] {
            files::openForInput(t.run, 1, "IN.TXT");
            while (!files::atEnd(t.run, 1, site)) reading.lines.push_back(files::readLine(t.run, 1, 0, site));
        });
        reading.output = t.output();
        return reading;
    };
    using platform::DosError;
    // The 10th read of 512 bytes is at 4608: the 2nd read ahead, from 4096,
    // gets 1000 bytes before it fails, of which the block up to 4608 is whole.
    const Reading small = readFailing(false, {FaultyDisk::Operation::read, 10, DosError::deviceFailure});
    const Reading ahead =
        readFailing(true, {.operation = FaultyDisk::Operation::read, .callNumber = 2, .error = DosError::deviceFailure,
                           .partial = 1000});
    ASSERT_EQ(small.status, 57);
    EXPECT_EQ(ahead.status, small.status);
    EXPECT_EQ(ahead.lines, small.lines);
    EXPECT_EQ(ahead.output, small.output);
    EXPECT_EQ(small.lines.size(), 4608u / 51);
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
