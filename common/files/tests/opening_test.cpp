// The checks and refusals of opening: file numbers, a file already open,
// the wrong direction, and the system's refusals as error numbers, on the
// real disk where it can refuse and through the faulty disk where it cannot.

#include "tests/support/disc_images.h"
#include "tests/support/stand_in_run.h"

#include "common/endings/report_texts.h"
#include "common/files/file_table.h"
#include "common/files/files.h"

#include <gtest/gtest.h>

#include <functional>

namespace raken::tests {
namespace {

using platform::DosError;
using platform::testing::FaultyDisk;
using Operation = FaultyDisk::Operation;
using raken::tests::HandmadeDisc;

// Picks which of the two opening calls a case makes, and with it the file name used and the checks
// that follow.
enum class Direction { input, output };

// Runs the step that must end the run and checks the report of `code` at the
// step's own line.
void expectEnds(StandInRun& t, int code, const std::function<void(CallSite)>& step) {
    // The step has to hand this same site on to the files call, because the expected report is
    // built from it; a call left to another site would give a different report.
    const CallSite site = CallSite::here();
    // endStatusOf gives no value when the step returns normally, so a step that fails to end the
    // run does not match the code either.
    EXPECT_EQ(endStatusOf([&] { step(site); }), code) << "the exit status is the error number";
    // The whole output is compared, so nothing may have been written to it before the step runs.
    EXPECT_EQ(t.output(), reportLine(endings::errorText(ErrorCode{code}), site));
}

// Tries both ends of the range from inside (1 and 255) and from just outside (0 and 256).
TEST(FileNumbers, onlyOneTo255) {
    for (int number : {1, 2, 3, 254, 255}) {
        StandInRun t;
        t.folder.write("IN.TXT", "x");
        files::openForInput(t.run, number, "IN.TXT");
        // The second file takes a number other than the one under test: 2 when that is 1,
        // otherwise 1. Sharing the number would end the run with 55 instead of leaving both files
        // open.
        files::openForOutput(t.run, number == 1 ? 2 : 1, "OUT.LOG");
        EXPECT_EQ(files::readLine(t.run, number, 0), "x");
        files::closeAll(t.run);
    }
    for (int number : {0, 256, -1, 1000}) {
        for (bool forOutput : {false, true}) {
            // A fresh run for each pair of number and direction, since the step ends the run it is
            // given.
            StandInRun t;
            t.folder.write("IN.TXT", "x");
            expectEnds(t, 52, [&](CallSite site) {
                if (forOutput)
                    files::openForOutput(t.run, number, "NEW.LOG", site);
                else
                    files::openForInput(t.run, number, "IN.TXT", site);
            });
            EXPECT_FALSE(t.folder.exists("NEW.LOG")) << "nothing is created for a bad number";
        }
    }
}

TEST(FileNumbers, aNumberInUseIsAlreadyOpen) {
    StandInRun t;
    t.folder.write("IN.TXT", "x");
    files::openForInput(t.run, 1, "IN.TXT");
    // The name differs from the open file's, so the 55 can only come from the number being taken.
    expectEnds(t, 55, [&](CallSite site) { files::openForOutput(t.run, 1, "OTHER.LOG", site); });
}

TEST(FileNumbers, aClosedNumberIsFreeAgain) {
    StandInRun t;
    t.folder.write("IN.TXT", "x");
    files::openForInput(t.run, 1, "IN.TXT");
    files::closeFile(t.run, 1);
    files::closeFile(t.run, 1);  // nothing open: passed over
    // Closing is more lenient than opening: 77 was never opened and 0 is outside the range, yet
    // neither ends the run, while opening number 0 ends it with 52.
    files::closeFile(t.run, 77);
    files::closeFile(t.run, 0);
    files::openForInput(t.run, 1, "IN.TXT");
    // The file is read from its first line again, so the second opening keeps no position from the
    // first.
    EXPECT_EQ(files::readLine(t.run, 1, 0), "x");
    EXPECT_EQ(t.output(), "");
}

TEST(AlreadyOpen, writingAFileOpenForReadingUnderAnotherSpelling) {
    StandInRun t;
    t.folder.write("GAMES.DIR", "listing\r\n");
    // The lower-case name has to reach GAMES.DIR, as the lines read below show.
    files::openForInput(t.run, 1, "games.dir");
    files::openForInput(t.run, 2, "C:\\GAMES.DIR");  // reading twice is allowed
    // Both numbers deliver the first line, so two openings of one file keep separate reading
    // positions.
    EXPECT_EQ(files::readLine(t.run, 1, 0), "listing");
    EXPECT_EQ(files::readLine(t.run, 2, 0), "listing");
    // A third spelling, with a small drive letter and a forward slash. The number 3 is free, so
    // the 55 comes from recognising the same file behind the different names. The check has to
    // come before the file is cut to nothing, or the listing would be lost.
    expectEnds(t, 55, [&](CallSite site) { files::openForOutput(t.run, 3, "c:/games.dir", site); });
    EXPECT_EQ(t.folder.read("GAMES.DIR"), "listing\r\n") << "the refused opening cut nothing";
}

TEST(AlreadyOpen, writingAFileTwice) {
    StandInRun t;
    files::openForOutput(t.run, 3, "GAMES.LOG");
    files::writeLine(t.run, 3, "kept");
    // Here both the number and the spelling are new, and the file is open for writing rather than
    // reading; the refusal is the same 55.
    expectEnds(t, 55, [&](CallSite site) { files::openForOutput(t.run, 1, "games.log", site); });
    EXPECT_EQ(t.folder.read("GAMES.LOG"), "kept\r\n") << "the ending wrote the first one out";
}

TEST(FileModes, eachOperationWantsItsDirection) {
    // One operation on a run where number 1 is open for reading, number 3 for writing and number 2
    // is not open.
    struct ModeCase {
        const char* name;
        int code;
        std::function<void(RunContext&, CallSite)> step;
    };
    // The wrong direction gives 54, except that reading a line from a file open for writing gives
    // 62, as at the end of a file. A number outside the range (0 or 300) gives the same 52 as one
    // that is merely not open.
    const std::vector<ModeCase> cases = {
        {"atEndOnWriting", 54, [](RunContext& run, CallSite site) { files::atEnd(run, 3, site); }},
        {"readLineOnWriting", 62, [](RunContext& run, CallSite site) { files::readLine(run, 3, 0, site); }},
        {"writeTextOnReading", 54, [](RunContext& run, CallSite site) { files::writeText(run, 1, "x", site); }},
        {"writeLineOnReading", 54, [](RunContext& run, CallSite site) { files::writeLine(run, 1, "x", site); }},
        {"atEndNotOpen", 52, [](RunContext& run, CallSite site) { files::atEnd(run, 2, site); }},
        {"readLineNotOpen", 52, [](RunContext& run, CallSite site) { files::readLine(run, 2, 0, site); }},
        {"writeTextNotOpen", 52, [](RunContext& run, CallSite site) { files::writeText(run, 2, "x", site); }},
        {"writeLineNotOpen", 52, [](RunContext& run, CallSite site) { files::writeLine(run, 2, "", site); }},
        {"readLineOutOfRange", 52, [](RunContext& run, CallSite site) { files::readLine(run, 0, 0, site); }},
        {"writeLineOutOfRange", 52, [](RunContext& run, CallSite site) { files::writeLine(run, 300, "", site); }},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        StandInRun t;
        t.folder.write("IN.TXT", "in\r\n");
        files::openForInput(t.run, 1, "IN.TXT");
        files::openForOutput(t.run, 3, "OUT.LOG");
        // Text left without a line end, so that anything added by the refused operation would show
        // in the comparison below.
        files::writeText(t.run, 3, "before");
        expectEnds(t, c.code, [&](CallSite site) { c.step(t.run, site); });
        // Read after the run has ended: the ending wrote out the text of number 3 and the refused
        // step added nothing to it.
        EXPECT_EQ(t.folder.read("OUT.LOG"), "before");
    }
}

TEST(HostRefusals, aFolderOfTheNameIsAccessDenied) {
    for (bool forOutput : {false, true}) {
        StandInRun t;
        t.folder.makeFolder("GAMES.LOG");
        expectEnds(t, 75, [&](CallSite site) {
            if (forOutput)
                files::openForOutput(t.run, 3, "GAMES.LOG", site);
            else
                files::openForInput(t.run, 3, "GAMES.LOG", site);
        });
    }
}

TEST(HostRefusals, aFileInPlaceOfAFolderIsPathNotFound) {
    StandInRun t;
    t.folder.write("RAKEN", "a file, not a folder");
    // The path goes through RAKEN as if it were a folder, so the result is 76 for the path and not
    // 53 for a missing file.
    expectEnds(t, 76, [&](CallSite site) { files::openForInput(t.run, 1, "\\RAKEN\\GAM.CAT", site); });
}

// One refusal: the rules make the disk fail a chosen call, and code is the error number the run
// must end with.
struct RefusalCase {
    const char* name;
    Direction direction;
    std::vector<FaultyDisk::Rule> rules;
    int code;
    // The version matters where creating is denied access: 75 under 5.0, but 67 under 2.10.
    platform::DosVersion version = {5, 0};
    bool leavesEmptyFile = false;  // created before the refused second opening
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, mapToTheirErrorNumbers) {
    const RefusalCase& c = GetParam();
    StandInRun t;
    t.host.version = c.version;
    t.folder.write("OLD.LOG", "old");
    t.disk().rules = c.rules;
    // NEW.LOG does not exist beforehand, so writing can go through three calls: a first open, a
    // create, and a second open of the new file. A rule on the first open stops it before anything
    // is created.
    const std::string name = c.direction == Direction::input ? "OLD.LOG" : "NEW.LOG";
    expectEnds(t, c.code, [&](CallSite site) {
        if (c.direction == Direction::input)
            files::openForInput(t.run, 1, name, site);
        else
            files::openForOutput(t.run, 1, name, site);
    });
    // The table is indexed by the file number itself. A refused opening must leave its entry
    // empty, or the number would count as in use.
    EXPECT_EQ(files::tableOf(t.run).open[1], std::nullopt);
    if (c.direction == Direction::output) {
        EXPECT_EQ(t.folder.exists("NEW.LOG"), c.leavesEmptyFile);
        if (c.leavesEmptyFile) {
            EXPECT_EQ(t.folder.read("NEW.LOG"), "");
        }
    }
    EXPECT_EQ(t.folder.read("OLD.LOG"), "old");
}

// Builds a rule that fails one call of an operation, counted from 1. With 2 for open, the first
// open goes through to the create and the reopening is what fails.
FaultyDisk::Rule fail(Operation operation, DosError error, int callNumber = 1) {
    return {.operation = operation, .callNumber = callNumber, .error = error};
}

// The same system error can map to different numbers by direction: noFreeHandle is 53 for reading
// but 67 for writing. The reopen cases spell out the default version {5, 0} only because
// leavesEmptyFile comes after it in the initializer.
const std::vector<RefusalCase> refusals = {
    // Opening for reading.
    {"readPathNotFound", Direction::input, {fail(Operation::open, DosError::pathNotFound)}, 76},
    {"readSharing", Direction::input, {fail(Operation::open, DosError::sharingViolation)}, 70},
    {"readLock", Direction::input, {fail(Operation::open, DosError::lockViolation)}, 70},
    {"readAccessDenied", Direction::input, {fail(Operation::open, DosError::accessDenied)}, 75},
    {"readNoFreeHandle", Direction::input, {fail(Operation::open, DosError::noFreeHandle)}, 53},
    {"readNotFound", Direction::input, {fail(Operation::open, DosError::fileNotFound)}, 53},
    {"readNotReady", Direction::input, {fail(Operation::open, DosError::driveNotReady)}, 71},
    {"readUnknownMedium", Direction::input, {fail(Operation::open, DosError::unknownMedium)}, 72},
    {"readUnknownUnit", Direction::input, {fail(Operation::open, DosError::unknownUnit)}, 68},
    {"readDeviceFailure", Direction::input, {fail(Operation::open, DosError::deviceFailure)}, 57},
    // Opening for writing a file that exists (the rule fails the first open).
    {"writeSharing", Direction::output, {fail(Operation::open, DosError::sharingViolation)}, 70},
    {"writeAccessDenied", Direction::output, {fail(Operation::open, DosError::accessDenied)}, 75},
    {"writePathNotFound", Direction::output, {fail(Operation::open, DosError::pathNotFound)}, 76},
    {"writeNoFreeHandle", Direction::output, {fail(Operation::open, DosError::noFreeHandle)}, 67},
    {"writeProtected", Direction::output, {fail(Operation::open, DosError::writeProtected)}, 70},
    {"writeNotReady", Direction::output, {fail(Operation::open, DosError::driveNotReady)}, 71},
    {"writeFault", Direction::output, {fail(Operation::open, DosError::writeFault)}, 25},
    // Creating a file that does not exist.
    {"createCannotMakeEntry", Direction::output, {fail(Operation::create, DosError::cannotMakeEntry)}, 67},
    {"createAccessDenied", Direction::output, {fail(Operation::create, DosError::accessDenied)}, 75},
    {"createAccessDeniedBeforeVersion3",
     Direction::output,
     {fail(Operation::create, DosError::accessDenied)},
     67,
     {2, 10}},
    {"createCannotMakeEntryBeforeVersion3",
     Direction::output,
     {fail(Operation::create, DosError::cannotMakeEntry)},
     67,
     {2, 10}},
    {"createNoFreeHandle", Direction::output, {fail(Operation::create, DosError::noFreeHandle)}, 67},
    {"createWriteProtected", Direction::output, {fail(Operation::create, DosError::writeProtected)}, 70},
    {"createPathNotFound", Direction::output, {fail(Operation::create, DosError::pathNotFound)}, 76},
    // The second opening, after the file was created.
    {"reopenNoFreeHandle", Direction::output, {fail(Operation::open, DosError::noFreeHandle, 2)}, 67, {5, 0}, true},
    {"reopenAccessDenied", Direction::output, {fail(Operation::open, DosError::accessDenied, 2)}, 75, {5, 0}, true},
};

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, Refusals, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Drive E a disc image on the real host disk: opening for writing there is the
// write-protect refusal whether the file exists or not, and the image keeps
// its bytes; reading a file of the disc works, a damaged folder is an
// unreadable medium and a missing image a drive that is not ready.
TEST(OnADiscImage, openingForWritingIsRefusedAsAWriteProtectedDisk) {
    namespace flags = raken::tests::recordFlags;
    HandmadeDisc disc;
    // README.TXT;1 points to 30, where the data below is placed, and its size 7 is the five
    // letters of hello plus CR and LF. BROKEN points to 5000, where this disc has nothing.
    // Programs name the file without the ;1.
    disc.directories.push_back({20, 20, {{"BROKEN", flags::directory, 5000, 2048}, {"README.TXT;1", 0, 30, 7}}});
    disc.data.push_back({30, "hello\r\n"});
    const std::string image = handmadeIsoBytes(disc);
    const struct {
        const char* name;
        const char* imageFile;  // in the run's folder
        Direction direction;
        const char* dosName;
        int code;
    } cases[] = {
        {"an existing file", "disc.iso", Direction::output, "E:\\README.TXT", 70},
        {"a new file", "disc.iso", Direction::output, "E:\\NEW.LOG", 70},
        {"a damaged folder", "disc.iso", Direction::input, "E:\\BROKEN\\A.TXT", 72},
        {"a file of a missing image", "missing.iso", Direction::input, "E:\\README.TXT", 71},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInRun t;
        // The image is written in the missing.iso case too, so only the drive's root decides
        // whether the drive is ready.
        t.folder.write("disc.iso", image);
        // Roots are indexed by drive letter counted from A, so E is entry 4.
        t.testHost.drives.roots['E' - 'A'] = t.folder.at(c.imageFile);
        expectEnds(t, c.code, [&](CallSite site) {
            if (c.direction == Direction::input)
                files::openForInput(t.run, 1, c.dosName, site);
            else
                files::openForOutput(t.run, 3, c.dosName, site);
        });
        EXPECT_EQ(t.folder.read("disc.iso"), image);
    }
    // The same image read successfully, which shows that the refusals above do not come from an
    // image that cannot be read at all.
    StandInRun t;
    t.folder.write("disc.iso", image);
    t.testHost.drives.roots['E' - 'A'] = t.folder.at("disc.iso");
    files::openForInput(t.run, 1, "E:\\README.TXT");
    EXPECT_EQ(files::readLine(t.run, 1, 0), "hello");
}

}  // namespace
}  // namespace raken::tests
