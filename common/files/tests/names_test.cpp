// File names as the opening operations resolve them, on the real disk: letter
// case, drive, current directory, 8.3 cutting, "." and "..", the forbidden
// characters, wildcards and the length limit.

#include "tests/support/stand_in_run.h"

#include "common/endings/report_texts.h"
#include "common/files/file_table.h"
#include "common/files/files.h"

#include <gtest/gtest.h>

#include <optional>

namespace raken::tests {
namespace {

// Opens files under DOS names against a prepared folder and checks which host file each name
// reaches, or which error number ends the run. The cases are a table; one parameterized test runs
// each on a run of its own, so that no open number or created file carries over to the next. The
// tests after it call resolveFileName, namesADevice and refuseDeviceNames directly, without
// opening anything.
enum class Direction { input, output };

struct NameCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    Direction direction;
    std::string fileName;
    std::optional<int> error;   // the error number, or none
    std::string hostFile = "";  // without an error: the host file, relative to drive C, that was opened
};

// Drive C holds games.dir (in small letters), WORK\X.TXT and WORK\SUB\Y.TXT;
// the current directory of drive C is \WORK.
void prepare(StandInRun& t) {
    // Each file holds its own path relative to drive C, so the line read back tells which file was
    // opened.
    t.folder.write("games.dir", "games.dir");
    t.folder.write("WORK/X.TXT", "WORK/X.TXT");
    t.folder.write("WORK/SUB/Y.TXT", "WORK/SUB/Y.TXT");
    t.testHost.drives.currentDirectory = "\\WORK";
}

// Gives a path of exactly length characters, which must be at least 7 for the last part to have
// its four letters. For 129, "C:" and 24 parts make 2 + 24 * 5 = 122; the 7 left are a backslash
// and six Z. For 130 there are seven Z.
std::string longPath(std::size_t length) {
    // "C:" and parts "\ABCD", the last one of four to eight characters, so that
    // no part is cut to 8.3.
    std::string path = "C:";
    while (length - path.size() > 9) path += "\\ABCD";
    return path + "\\" + std::string(length - path.size() - 1, 'Z');
}

// 52, 64 and 68 come from resolving the name, 53 and 76 from the disk once the name has passed the
// rules. So 76 for the path of 129 characters shows that it resolved and only its folder is
// missing, while 130 is refused as a name. A base of ten letters without a point is split after
// the eighth, but one of nine letters with an extension is refused.
const std::vector<NameCase> nameCases = {
    {"smallLetters", Direction::input, "\\games.dir", std::nullopt, "games.dir"},
    {"capitals", Direction::input, "\\GAMES.DIR", std::nullopt, "games.dir"},
    {"driveAndRoot", Direction::input, "c:\\Games.Dir", std::nullopt, "games.dir"},
    {"slashAsSeparator", Direction::input, "C:/WORK/SUB/y.txt", std::nullopt, "WORK/SUB/Y.TXT"},
    {"currentDirectory", Direction::input, "x.txt", std::nullopt, "WORK/X.TXT"},
    {"driveWithoutRootUsesCurrentDirectory", Direction::input, "c:x.txt", std::nullopt, "WORK/X.TXT"},
    {"relativeFolder", Direction::input, "sub\\y.txt", std::nullopt, "WORK/SUB/Y.TXT"},
    {"dotRemoved", Direction::input, ".\\SUB\\.\\Y.TXT", std::nullopt, "WORK/SUB/Y.TXT"},
    {"dotDotRemovesPart", Direction::input, "..\\GAMES.DIR", std::nullopt, "games.dir"},
    {"dotDotInsidePath", Direction::input, "\\WORK\\SUB\\..\\X.TXT", std::nullopt, "WORK/X.TXT"},
    {"extensionCutToThree", Direction::input, "\\GAMES.DIRECTORY", std::nullopt, "games.dir"},
    {"longBaseBecomesExtension", Direction::output, "\\ABCDEFGHIJ", std::nullopt, "ABCDEFGH.IJ"},
    {"newFileInCapitals", Direction::output, "new.log", std::nullopt, "WORK/NEW.LOG"},
    {"empty", Direction::input, "", 52},
    {"emptyForOutput", Direction::output, "", 52},
    {"unknownDrive", Direction::input, "Q:GAMES.DIR", 68},
    {"unknownDriveWithRoot", Direction::output, "q:\\GAMES.LOG", 68},
    {"nineCharacterBaseWithExtension", Direction::output, "UTILITIES.DIR", 64},
    {"secondPoint", Direction::input, "A.B.C", 64},
    {"dotDotAtRoot", Direction::input, "\\..\\GAMES.DIR", 64},
    {"partBeginningWithPoint", Direction::input, ".HIDDEN", 64},
    {"starWildcard", Direction::input, "*.DIR", 64},
    {"questionWildcard", Direction::output, "GAME?.LOG", 64},
    {"colonInside", Direction::input, "AB:C", 64},
    {"controlByte", Direction::input, "A\x01.TXT", 64},
    {"tab", Direction::output, "A\tB.LOG", 64},
    {"pathOf129Resolves", Direction::output, longPath(129), 76},
    {"pathOf130Refused", Direction::output, longPath(130), 64},
    {"missingFolder", Direction::input, "\\NOWHERE\\GAMES.DIR", 76},
    {"missingFile", Direction::input, "\\MISSING.CAT", 53},
};

std::vector<NameCase> withForbiddenCharacters() {
    std::vector<NameCase> cases = nameCases;
    for (char c : std::string_view("\"+,;<=>[]|")) {
        // The character's code stands in the test's name, where punctuation is not allowed: the
        // plus sign gives forbidden43 and the file name A+B.LOG.
        cases.push_back(
            {"forbidden" + std::to_string(static_cast<int>(c)), Direction::output, std::string("A") + c + "B.LOG", 64});
    }
    return cases;
}

class NameRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRules, opensTheFileTheNameStandsFor) {
    const NameCase& c = GetParam();
    StandInRun t;
    prepare(t);
    // Taken once, so that the opening and the expected report below name the same place.
    const CallSite site = CallSite::here();
    auto status = endStatusOf([&] {
        if (c.direction == Direction::input)
            files::openForInput(t.run, 1, c.fileName, site);
        else
            files::openForOutput(t.run, 1, c.fileName, site);
    });
    if (c.error) {
        EXPECT_EQ(status, *c.error);
        EXPECT_EQ(t.output(), reportLine(endings::errorText(ErrorCode{*c.error}), site));
        // Both openings fill the slot as their last step, in enterFile, so a refusal at any
        // earlier step must leave it empty.
        EXPECT_EQ(files::tableOf(t.run).open[1], std::nullopt) << "a failed opening leaves the number free";
        return;
    }
    // Stops the case here on an unexpected error, since the steps below need number 1 open; the
    // run's output then shows the report.
    ASSERT_EQ(status, std::nullopt) << t.output();
    if (c.direction == Direction::input) {
        EXPECT_EQ(files::readLine(t.run, 1, 0), c.hostFile);
    } else {
        files::writeText(t.run, 1, "written");
        // Closed before the host file is looked at, because seven bytes do not fill the 512-byte
        // buffer and may still be waiting in it.
        files::closeFile(t.run, 1);
        EXPECT_EQ(t.folder.read(c.hostFile), "written");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, NameRules, ::testing::ValuesIn(withForbiddenCharacters()),
                         [](const auto& info) { return info.param.name; });

TEST(ResolveFileName, givesTheFullUpperCasePath) {
    StandInRun t;
    prepare(t);
    // The bare name gets the current directory \WORK that prepare sets. The names below it lie in
    // folders that prepare does not make, as resolving does not need the file to exist.
    EXPECT_EQ(files::resolveFileName(t.run, "games.dir", CallSite::here()), "C:\\WORK\\GAMES.DIR");
    EXPECT_EQ(files::resolveFileName(t.run, "\\raken\\gam.cat", CallSite::here()), "C:\\RAKEN\\GAM.CAT");
    EXPECT_EQ(files::resolveFileName(t.run, "c:/a/b.txt", CallSite::here()), "C:/A/B.TXT");
}

// The programs' own files are never devices: CON and NUL in any folder, with
// any extension and in any case; a name the DOS rules refuse names none, so
// that its opening reports it where it always did.
TEST(DeviceNames, CONAndNULStandForDevicesWhereverTheyLie) {
    // NUL.LONGER counts as a device because its extension is cut to three letters. NUL.A.B, Q:NUL,
    // CONSOLE12.DIR and the empty name are false because they do not resolve at all, whatever they
    // begin with.
    const struct {
        const char* name;
        bool device;
    } cases[] = {
        {"CON.CAT", true},          {"con", true},           {"NUL.LOG", true},        {"Nul.Dir", true},
        {"\\raken\\CON.cat", true}, {"c:\\WORK\\NUL", true}, {"SUB\\con.txt", true},   {"NUL.LONGER", true},
        {"CONTRIB.DIR", false},     {"CONT.CAT", false},     {"NULL.LOG", false},      {"GAM.CAT", false},
        {"NUL.A.B", false},         {"Q:NUL", false},        {"CONSOLE12.DIR", false}, {"", false},
    };
    // One run serves all the names, since namesADevice answers false for a refused name instead of
    // ending the run.
    StandInRun t;
    prepare(t);
    for (const auto& c : cases) EXPECT_EQ(files::namesADevice(t.run, c.name), c.device) << c.name;
}

TEST(DeviceNames, TheFirstDeviceEndsTheRunWithBadFileNameAndNothingIsCreated) {
    StandInRun t;
    const CallSite site = CallSite::here();
    EXPECT_EQ(endStatusOf([&] {
                  files::refuseDeviceNames(t.run, {"GAMES.DIR", "GAMES.LOG", "GAM.CAT"}, site);
              }),
              std::nullopt);
    // The first two names pass, as CONTRIB is a whole base of seven letters and not CON; the loop
    // ends the run at the third.
    EXPECT_EQ(endStatusOf([&] {
                  files::refuseDeviceNames(t.run, {"CONTRIB.DIR", "CONTRIB.LOG", "CON.CAT"}, site);
              }),
              64);
    EXPECT_EQ(t.output(), reportLine("Bad file name", site));
    // Both counts take in the accepted names of the first call too, so the check itself must work
    // without opening or creating a file.
    EXPECT_EQ(t.diskCalls(platform::testing::FaultyDisk::Operation::create), 0);
    EXPECT_EQ(t.diskCalls(platform::testing::FaultyDisk::Operation::open), 0);
}

}  // namespace
}  // namespace raken::tests
