// Writing files on the real disk: bytes go out as they are, through the
// 512-byte buffer, with the old contents cut only at the first write-out.

#include "tests/support/stand_in_run.h"

#include "common/files/file_table.h"
#include "common/files/files.h"

#include <gtest/gtest.h>

namespace raken::tests {
namespace {

using Operation = platform::testing::FaultyDisk::Operation;

// The digits repeat every ten bytes and 512 is not a multiple of ten, so a block lost, doubled or
// swapped shows up in the comparison.
std::string pattern(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<char>('0' + i % 10));
    return text;
}

TEST(WriteBuffer, sixHundredBytesGoOutAs512ThenTheRestAtClosing) {
    StandInRun t;
    t.folder.write("OUT.LOG", std::string(3000, 'o'));
    files::openForOutput(t.run, 3, "OUT.LOG");
    const std::string text = pattern(600);

    // writeText looks for a full buffer only while text is left, so exactly 512 bytes end the loop
    // with the buffer full and unwritten.
    files::writeText(t.run, 3, std::string_view(text).substr(0, 512));
    EXPECT_EQ(t.diskCalls(Operation::write), 0) << "a full buffer waits for the next byte";
    EXPECT_EQ(t.folder.read("OUT.LOG"), std::string(3000, 'o')) << "old contents stay until the first write-out";

    // The first of these 88 bytes finds the position at the limit, which forces the write-out; all
    // 88 then stay in the buffer.
    files::writeText(t.run, 3, std::string_view(text).substr(512));
    EXPECT_EQ(t.diskCalls(Operation::write), 2) << "the cut and the first 512 bytes";
    EXPECT_EQ(t.folder.read("OUT.LOG"), text.substr(0, 512));

    files::closeFile(t.run, 3);
    EXPECT_EQ(t.diskCalls(Operation::write), 3) << "the last 88 bytes at closing";
    EXPECT_EQ(t.folder.read("OUT.LOG"), text);
}

// The lengths sit around the buffer's edge: with its line end, 510 fills a block exactly, 511 puts
// CR and LF in different blocks, and 1300 needs several write-outs within one call. For 510, 20
// lines make 10240 bytes, so 20 blocks and the cut give 21 writes.
TEST(WriteBuffer, writesPerBlockWhateverTheLineLengths) {
    for (std::size_t lineLength : {1u, 7u, 62u, 510u, 511u, 512u, 1300u}) {
        // A new run for each length starts the write count from zero.
        StandInRun t;
        files::openForOutput(t.run, 3, "OUT.LOG");
        std::string expected;
        for (int i = 0; i < 20; ++i) {
            std::string line = pattern(lineLength);
            files::writeLine(t.run, 3, line);
            expected += line + "\r\n";
        }
        files::closeFile(t.run, 3);
        EXPECT_EQ(t.folder.read("OUT.LOG"), expected);
        // The cut, then one write per 512 bytes, the last part included.
        EXPECT_EQ(t.diskCalls(Operation::write), static_cast<int>(1 + (expected.size() + 511) / 512)) << lineLength;
    }
}

// With nothing collected, the pending cut is still owed, and closing has to carry it out.
TEST(WriteBuffer, openedAndClosedWithoutWritingLeavesTheFileEmpty) {
    StandInRun t;
    t.folder.write("OUT.LOG", "old login script\r\n");
    files::openForOutput(t.run, 3, "out.log");
    EXPECT_EQ(t.folder.read("OUT.LOG"), "old login script\r\n");
    files::closeFile(t.run, 3);
    EXPECT_EQ(t.folder.read("OUT.LOG"), "");
    EXPECT_EQ(t.diskCalls(Operation::write), 1) << "only the cut";
}

TEST(WriteBuffer, closeAllWritesOutEveryFile) {
    StandInRun t;
    files::openForOutput(t.run, 1, "A.LOG");
    files::openForOutput(t.run, 255, "B.LOG");
    files::writeLine(t.run, 1, "first");
    files::writeText(t.run, 255, "second");
    files::closeAll(t.run);
    EXPECT_EQ(t.folder.read("A.LOG"), "first\r\n");
    EXPECT_EQ(t.folder.read("B.LOG"), "second");
    for (int number : {1, 255}) EXPECT_EQ(files::tableOf(t.run).open[static_cast<std::size_t>(number)], std::nullopt);
}

// Control bytes such as NUL, CR and LF get no translation, and a lone LF gains no CR. The empty
// text adds nothing, while the empty line adds just its CR LF.
TEST(WriteText, storesEveryByteAsItIs) {
    StandInRun t;
    files::openForOutput(t.run, 3, "RAW.LOG");
    std::string all;
    for (int value = 0; value < 256; ++value) all.push_back(static_cast<char>(value));
    files::writeText(t.run, 3, all);
    files::writeText(t.run, 3, "");
    files::writeLine(t.run, 3, "");
    files::writeLine(t.run, 3, "LF\nALONE");
    files::closeFile(t.run, 3);
    EXPECT_EQ(t.folder.read("RAW.LOG"), all + "\r\nLF\nALONE\r\n");
}

// Names match whatever their case: a new file is stored in upper case, an existing one keeps its
// spelling and no second file appears beside it.
TEST(WriteText, aNewFileGetsItsDosNameAndAnOldOneIsWrittenUnderItsOwn) {
    StandInRun t;
    t.folder.write("old.log", "old");
    files::openForOutput(t.run, 1, "new.log");
    files::openForOutput(t.run, 2, "OLD.LOG");
    files::writeLine(t.run, 1, "N");
    files::writeLine(t.run, 2, "O");
    files::closeAll(t.run);
    EXPECT_EQ(t.folder.read("NEW.LOG"), "N\r\n");
    EXPECT_EQ(t.folder.read("old.log"), "O\r\n");
    EXPECT_FALSE(t.folder.exists("OLD.LOG"));
}

// The 100 lines take 890 bytes, so one of them crosses the 512-byte edge. The final CR LF must not
// read back as an extra empty line.
TEST(WriteText, aWrittenFileReadsBackLineByLine) {
    StandInRun t;
    files::openForOutput(t.run, 3, "ROUND.LOG");
    for (int i = 0; i < 100; ++i) files::writeLine(t.run, 3, "LINE " + std::to_string(i));
    files::closeFile(t.run, 3);
    files::openForInput(t.run, 1, "ROUND.LOG");
    for (int i = 0; i < 100; ++i) {
        // A fatal check, so that a short file stops the test before a read past the end.
        ASSERT_FALSE(files::atEnd(t.run, 1));
        EXPECT_EQ(files::readLine(t.run, 1, 0), "LINE " + std::to_string(i));
    }
    EXPECT_TRUE(files::atEnd(t.run, 1));
}

// With a limit of 1, writeText writes out after each byte it copies, so nothing is left for
// closing to write.
TEST(CharacterDevice, nulTakesEveryByteAtOnceAndReadsEmpty) {
    StandInRun t;
    files::openForOutput(t.run, 3, "NUL");
    EXPECT_EQ(files::tableOf(t.run).open[3]->bufferLimit, 1);
    files::writeText(t.run, 3, "ABC");
    EXPECT_EQ(t.diskCalls(Operation::write), 4) << "the cut, then one write per byte";
    files::closeFile(t.run, 3);
    EXPECT_EQ(t.diskCalls(Operation::write), 4);

    // The device is recognised in lower case and with an extension too.
    files::openForInput(t.run, 1, "nul.txt");
    EXPECT_TRUE(files::atEnd(t.run, 1));
}

}  // namespace
}  // namespace raken::tests
