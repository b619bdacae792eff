// Both programs and COMMAND.COM with drive E: a disc image instead of a
// folder. The demo disc made into an ISO of every flavour, and each ISO
// copied into raw BIN files of mode 1 and mode 2 named by cue sheets: the
// programs' transcripts and login scripts are byte for byte those of a run on
// the folder itself, and DIR lists what it lists for the folder (names,
// sizes, dates and times under two time zones) with the disc's label and
// serial and no free space. Every write onto the image is refused as a
// write-protected disk, the image's bytes unchanged; broken images give their
// DOS errors. A disc of 210,000 records is read in its last folders; dates
// DOS cannot hold show the nearest it can, after the offset and the zone.

#include "tests/support/disc_images.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace raken::tests {
namespace {

const std::string demoFolder = RAKEN_DEMO_FOLDER;

// Two zones, one of them half an hour off whole hours, so that a GMT offset
// applied twice or not at all shows in the listing's times.
const char* const timeZones[] = {"TZ=UTC", "TZ=IST-5:30"};
// The images are mastered in a third zone, 3:15 behind GMT, so that the
// recorded offset (genisoimage records one) must be applied for the times to
// agree with the folder's.
const std::string masteringTimeZone = "TZ=XYZ+3:15";

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

enum class Container : std::uint8_t { iso, binMode1, binMode2 };

struct ImageCase {
    IsoFlavour flavour;
    Container container;
};

std::string caseName(const testing::TestParamInfo<ImageCase>& info) {
    const char* container[] = {"iso", "bin_mode1", "bin_mode2"};
    return std::string(info.param.flavour.name) + "_" + container[static_cast<int>(info.param.container)];
}

std::vector<ImageCase> imageCases() {
    std::vector<ImageCase> cases;
    for (const IsoFlavour& flavour : isoFlavours()) {
        for (Container container : {Container::iso, Container::binMode1, Container::binMode2}) {
            cases.push_back({flavour, container});
        }
    }
    return cases;
}

// The images of the demo disc, made once for the whole suite.
class DemoDiscImages {
public:
    // The image to map for the case; empty with `why` set when it cannot be made.
    std::string imageFor(const ImageCase& c, std::string& why) {
        std::string iso = folder_.at(std::string(c.flavour.name) + ".iso");
        if (!folder_.exists(std::string(c.flavour.name) + ".iso")) {
            MadeImage made = makeIso(demoFolder + "/disc", c.flavour, "Pellam Games Disc 1995", iso, masteringTimeZone);
            if (!made.made) {
                why = made.message;
                return {};
            }
        }
        if (c.container == Container::iso) return iso;
        RawMode mode = c.container == Container::binMode1 ? RawMode::mode1 : RawMode::mode2Form1;
        std::string stem = std::string(c.flavour.name) + (mode == RawMode::mode1 ? "_mode1" : "_mode2");
        if (!folder_.exists(stem + ".cue")) {
            writeRawCopy(iso, folder_.at(stem + ".bin"), mode);
            folder_.write(stem + ".cue", cueSheetText(stem + ".bin", mode));
        }
        return folder_.at(stem + ".cue");
    }

private:
    TempFolder folder_;
};

DemoDiscImages& demoImages() {
    static DemoDiscImages images;
    return images;
}

struct ProgramRunResult {
    ProgramResult result;
    std::string loginScript;
};

// One program run on the demo disc at `driveE`, from a fresh work folder
// holding the catalogs.
ProgramRunResult runOnDemo(const std::string& program, const std::string& driveE) {
    TempFolder work;
    work.write("GAM.CAT", fileBytes(demoFolder + "/GAM.CAT"));
    work.write("raken/GAM.cat", fileBytes(demoFolder + "/raken/GAM.cat"));
    std::string answers = program == "raken10" ? "E\r\nGAMES LIB\r\nGAMES\r\nStrategy\r\nSysop Sam\r\n"
                                               : "E\r\nGAMES\r\nStrategy\r\nSysop Sam\r\nGAMES LIB\r\n";
    ProgramResult result =
        runProgram({binFolder() + "/" + program, work.path(), {"RAKEN_DRIVE_E=" + driveE, "TZ=UTC"}, answers},
                   std::chrono::seconds(20));
    return {result, work.exists("GAMES.LOG") ? work.read("GAMES.LOG") : "<no login script>"};
}

ProgramResult commandCom(const std::string& commandLine, const std::string& driveE, const std::string& timeZone,
                         const std::string& workFolder) {
    return runProgram(
        {binFolder() + "/COMMAND.COM", workFolder, {"RAKEN_DRIVE_E=" + driveE, timeZone}, "", {"/C " + commandLine}},
        std::chrono::seconds(20));
}

// The lines of a text with CR LF ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The runs on the folder itself, made once per program or command line.
const ProgramRunResult& folderRun(const std::string& program) {
    static std::map<std::string, ProgramRunResult> runs;
    auto known = runs.find(program);
    if (known == runs.end()) known = runs.emplace(program, runOnDemo(program, demoFolder + "/disc")).first;
    return known->second;
}

bool toolMissing(const IsoFlavour& flavour) { return !toolOnPath(toolProgram(flavour.tool)); }

class DemoDiscOnImage : public testing::TestWithParam<ImageCase> {
protected:
    void SetUp() override {
        if (toolMissing(GetParam().flavour)) {
            GTEST_SKIP() << toolProgram(GetParam().flavour.tool) << " is not installed (scripts/deps installs it)";
        }
        std::string why;
        image = demoImages().imageFor(GetParam(), why);
        ASSERT_FALSE(image.empty()) << why;
    }

    std::string image;
};

TEST_P(DemoDiscOnImage, BothProgramsLogAsFromTheFolder) {
    for (const char* program : {"raken10", "raken25"}) {
        const ProgramRunResult& onFolder = folderRun(program);
        ASSERT_NE(onFolder.loginScript.find("LOGIN GAMES LIB\\"), std::string::npos) << program;
        ProgramRunResult onImage = runOnDemo(program, image);
        EXPECT_EQ(onImage.result.exitStatus, onFolder.result.exitStatus) << program;
        EXPECT_EQ(onImage.result.output, onFolder.result.output) << program;
        EXPECT_EQ(onImage.result.errors, onFolder.result.errors) << program;
        EXPECT_EQ(onImage.loginScript, onFolder.loginScript) << program;
    }
}

TEST_P(DemoDiscOnImage, DirShowsLabelSerialAndTwoZones) {
    std::string why;
    std::string iso = demoImages().imageFor({GetParam().flavour, Container::iso}, why);
    // Level 1 holds no long name: its tool shortened LongAdventureGame.zip,
    // which a folder shows under its alias.
    bool longNames = GetParam().flavour.level > 1;
    TempFolder work;
    for (const char* timeZone : timeZones) {
        for (const std::string folder : {"E:\\", "E:\\GAMES", "E:\\GAMES\\BOARDS", "E:\\UTILS"}) {
            ProgramResult onImage = commandCom("DIR " + folder, image, timeZone, work.path());
            ProgramResult onFolder = commandCom("DIR " + folder, demoFolder + "/disc", timeZone, work.path());
            SCOPED_TRACE(std::string(timeZone) + " DIR " + folder);
            EXPECT_EQ(onImage.exitStatus, 0);
            EXPECT_EQ(onImage.errors, "");
            std::vector<std::string> imageLines = linesOf(onImage.output);
            std::vector<std::string> folderLines = linesOf(onFolder.output);
            ASSERT_GE(imageLines.size(), 4u);
            ASSERT_EQ(imageLines.size(), folderLines.size());
            // The first 11 characters of the volume identifier, in capitals.
            EXPECT_EQ(imageLines[0], " Volume in drive E is PELLAM GAME");
            EXPECT_EQ(imageLines[1].substr(0, 25), " Volume Serial Number is ");
            EXPECT_NE(imageLines[1], folderLines[1]);
            EXPECT_EQ(imageLines.back(), "                           0 bytes free");
            for (std::size_t i = 2; i + 1 < imageLines.size(); ++i) {
                if (!longNames && folderLines[i].rfind("LONGAD", 0) == 0) continue;
                EXPECT_EQ(imageLines[i], folderLines[i]);
            }
            ProgramResult onIso = commandCom("DIR " + folder, iso, timeZone, work.path());
            EXPECT_EQ(linesOf(onIso.output)[1], imageLines[1]) << "the serial of the ISO";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Images, DemoDiscOnImage, testing::ValuesIn(imageCases()), caseName);

// One image of each container for the cases that do not depend on the flavour.
std::vector<std::string> someImages() {
    std::vector<std::string> images;
    for (const IsoFlavour& flavour : isoFlavours()) {
        if (flavour.level != 3 || toolMissing(flavour)) continue;
        std::string why;
        for (Container container : {Container::iso, Container::binMode2}) {
            std::string image = demoImages().imageFor({flavour, container}, why);
            if (!image.empty()) images.push_back(image);
        }
        break;
    }
    return images;
}

TEST(DiscImageWrites, AreRefusedAsAWriteProtectedDiskOnceAndLeaveTheImageAsItWas) {
    std::vector<std::string> images = someImages();
    if (images.empty()) GTEST_SKIP() << "neither xorriso nor genisoimage is installed (scripts/deps installs them)";
    const struct {
        const char* commandLine;
        const char* errors;
    } cases[] = {
        {"DIR E:\\GAMES >E:\\GAMES.DIR", "Write protect error writing drive E\n"},
        {"DIR E:\\GAMES >>E:\\GAMES\\CHESS12.ZIP", "Write protect error writing drive E\n"},
        {"DIR E:\\GAMES >>E:\\GAMES\\NEW.DIR", "Write protect error writing drive E\n"},
        {"DEL E:\\GAMES\\CHESS12.ZIP", "Write protect error writing drive E\n"},
        {"DEL E:\\GAMES\\*.ZIP", "Write protect error writing drive E\n"},
        {"DEL E:\\GAMES\\NOSUCH.ZIP", "File not found\n"},
    };
    for (const std::string& image : images) {
        // A cue sheet's BIN is what holds the disc.
        std::string held =
            image.substr(image.size() - 4) == ".cue" ? image.substr(0, image.size() - 4) + ".bin" : image;
        std::string before = fileBytes(held);
        std::string sheetBefore = fileBytes(image);
        TempFolder work;
        for (const auto& c : cases) {
            ProgramResult run = commandCom(c.commandLine, image, "TZ=UTC", work.path());
            EXPECT_EQ(run.exitStatus, 1) << c.commandLine;
            EXPECT_EQ(run.errors, c.errors) << c.commandLine;
        }
        EXPECT_EQ(fileBytes(held), before) << image;
        EXPECT_EQ(fileBytes(image), sheetBefore) << image;
    }
}

// A hand-made disc with a sound file and folder beside a folder whose extent
// lies past the end of the image and a folder that holds itself.
HandmadeDisc damagedDisc() {
    namespace flags = recordFlags;
    HandmadeDisc disc;
    disc.volumeId = "DAMAGED";
    disc.directories.push_back({20,
                                20,
                                {{"FAR", flags::directory, 5000, 2048},
                                 {"GAMES", flags::directory, 21, 2048},
                                 {"LOOP", flags::directory, 22, 2048},
                                 {"README.TXT;1", 0, 30, 7}}});
    disc.directories.push_back({21, 20, {{"CHESS.ZIP;1", 0, 31, 5}}});
    disc.directories.push_back({22, 20, {{"LOOP", flags::directory, 22, 2048}}});
    disc.data.push_back({30, "hello\r\n"});
    disc.data.push_back({31, "chess"});
    return disc;
}

TEST(BrokenDiscImages, GiveTheirDosErrorsForWhatTheyDamageAndNeverCrash) {
    TempFolder folder;
    std::string sound = handmadeIsoBytes(damagedDisc());
    folder.write("damaged.iso", sound);
    folder.write("empty.iso", "");
    folder.write("text.iso", "FILE is no cue sheet\nand no image\n");
    folder.write("cut.iso", sound.substr(0, 18 * isoSectorSize));   // the descriptors only
    folder.write("half.iso", sound.substr(0, 21 * isoSectorSize));  // the root, not GAMES
    writeRawCopy(folder.at("damaged.iso"), folder.at("whole.bin"), RawMode::mode1);
    folder.write("short.bin", fileBytes(folder.at("whole.bin")).substr(0, 21 * 2352));
    folder.write("short.cue", cueSheetText("short.bin", RawMode::mode1));
    folder.write("nobin.cue", cueSheetText("gone.bin", RawMode::mode1));
    const std::string notReady = "Not ready reading drive E\n";
    const std::string unreadable = "General failure reading drive E\n";
    const struct {
        const char* image;
        const char* commandLine;
        std::string errors;  // empty: the listing succeeds
    } cases[] = {
        {"missing.iso", "DIR E:\\", notReady},
        {"empty.iso", "DIR E:\\", unreadable},
        {"text.iso", "DIR E:\\", unreadable},
        {"nobin.cue", "DIR E:\\", notReady},
        {"cut.iso", "DIR E:\\", unreadable},
        {"half.iso", "DIR E:\\", ""},
        {"half.iso", "DIR E:\\GAMES", unreadable},
        {"short.cue", "DIR E:\\", ""},
        {"short.cue", "DIR E:\\GAMES", unreadable},
        {"damaged.iso", "DIR E:\\", ""},
        {"damaged.iso", "DIR E:\\GAMES", ""},
        {"damaged.iso", "DIR E:\\FAR", unreadable},
        {"damaged.iso", "DIR E:\\FAR\\X.ZIP", unreadable},
        {"damaged.iso", "DIR E:\\LOOP\\LOOP", unreadable},
        {"damaged.iso", "DEL E:\\FAR\\X.ZIP", unreadable},
    };
    TempFolder work;
    for (const auto& c : cases) {
        ProgramResult run = commandCom(c.commandLine, folder.at(c.image), "TZ=UTC", work.path());
        SCOPED_TRACE(std::string(c.image) + ": " + c.commandLine);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.exitStatus, c.errors.empty() ? 0 : 1);
    }
    EXPECT_EQ(fileBytes(folder.at("damaged.iso")), sound);
}

// An image holds no host folder to start in: a start whose current drive
// would be one is refused as a start on no drive is, with status 1 and
// nothing on standard output, and the refusal says why.
TEST(BrokenDiscImages, AnImageIsNeverTheCurrentDrive) {
    TempFolder folder;
    folder.write("disc.iso", handmadeIsoBytes(damagedDisc()));
    const std::string setIt = "; set RAKEN_DRIVE_C to a folder that holds it";
    const std::string onImageWhy = ": drive C: is a disc image, and the current drive cannot be an image";
    for (const char* program : {"raken10", "raken25"}) {
        SCOPED_TRACE(program);
        auto start = [&](const std::string& driveC) {
            return runProgram({binFolder() + "/" + program, folder.path(), {"RAKEN_DRIVE_C=" + driveC, "TZ=UTC"}, ""},
                              std::chrono::seconds(20));
        };
        const ProgramResult onImage = start(folder.at("disc.iso"));
        const ProgramResult onNoDrive = start(folder.at("elsewhere"));
        const std::string refusal = std::string(program) + ": the start folder " + folder.path() +
                                    " lies on no mapped drive";
        EXPECT_EQ(onNoDrive.exitStatus, 1);
        EXPECT_EQ(onNoDrive.output, "");
        EXPECT_EQ(onNoDrive.errors, refusal + setIt + "\n");
        EXPECT_EQ(onImage.exitStatus, 1);
        EXPECT_EQ(onImage.output, "");
        EXPECT_EQ(onImage.errors, refusal + onImageWhy + setIt + "\n");
    }
    const ProgramResult command = runProgram({binFolder() + "/COMMAND.COM",
                                              folder.path(),
                                              {"RAKEN_DRIVE_C=" + folder.at("disc.iso"), "TZ=UTC"},
                                              "",
                                              {"/C DIR"}},
                                             std::chrono::seconds(20));
    EXPECT_EQ(command.exitStatus, 1);
    EXPECT_EQ(command.errors, "No mapped drive holds the working directory" + onImageWhy + setIt + ": " +
                                  folder.path() + "\n");
}

// Two extents of almost 4 GiB each make one file of more than 8 GiB: DIR
// lists it once, its size whole in the ten-digit column (columns 13-22, right
// after the extension). The image holds only the directory: a listing needs
// no file data.
TEST(DiscImageListing, AFileInSeveralExtentsIsOneFileOfTheirSummedSize) {
    namespace flags = recordFlags;
    constexpr std::uint32_t largestExtent = 0xfffff800;
    HandmadeDisc disc;
    disc.volumeId = "disc one   and more";  // blanks at the end of the first 11 removed
    disc.directories.push_back({20,
                                20,
                                {{"HUGE.DAT;1", flags::moreExtents, 100000, largestExtent},
                                 {"HUGE.DAT;1", 0, 3000000, largestExtent},
                                 {"SMALL.TXT;1", 0, 30, 5}}});
    disc.data.push_back({30, "small"});
    TempFolder folder;
    folder.write("disc.iso", handmadeIsoBytes(disc));
    ProgramResult run = commandCom("DIR E:\\", folder.at("disc.iso"), "TZ=UTC", folder.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, " Volume in drive E is DISC ONE\r\n" + linesOf(run.output).at(1) +
                              "\r\n Directory of E:\\\r\n\r\n"
                              "HUGE     DAT8589930496 06-15-95  12:30p\r\n"
                              "SMALL    TXT         5 06-15-95  12:30p\r\n"
                              "        2 file(s) 8589930501 bytes\r\n"
                              "                           0 bytes free\r\n");
}


// A sound disc of 210,000 files in 210 folders of 1,000: its last folders are
// listed and logged as its first (the limits hold for one folder, never for
// the disc), from an image made record by record.
TEST(DiscImageListing, ADiscOfManyRecordsListsAndLogsItsLastFolders) {
    TempFolder folder;
    folder.write("disc.iso", handmadeIsoBytes(manyRecordsDisc(210, 1000)));
    ProgramResult run = commandCom("DIR E:\\D205", folder.at("disc.iso"), "TZ=UTC", folder.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errors, "");
    std::vector<std::string> lines = linesOf(run.output);
    ASSERT_EQ(lines.size(), 4u + 2u + 1000u + 2u);
    EXPECT_EQ(lines[0], " Volume in drive E is MANY RECORD");
    EXPECT_EQ(lines[2], " Directory of E:\\D205");
    EXPECT_EQ(lines[6], "F0000    ZIP         0 06-15-95  12:30p");
    EXPECT_EQ(lines[1005], "F0999    ZIP         0 06-15-95  12:30p");
    EXPECT_EQ(lines[1006], "     1000 file(s)          0 bytes");

    TempFolder work;
    std::string catalog = "D205 - THREE OF A THOUSAND\r\n\r\n";
    for (const char* name : {"F0007.ZIP", "F0500.ZIP", "F0999.ZIP"}) {
        catalog += std::string(name) + "        0  06-15-95  The file " + name + "\r\n";
    }
    work.write("D20.CAT", catalog);
    work.write("raken/D20.cat", catalog);
    for (const char* program : {"raken10", "raken25"}) {
        std::string answers = std::string(program) == "raken10" ? "E\r\nLIB\r\nD205\r\nK\r\nSam\r\n"
                                                                 : "E\r\nD205\r\nK\r\nSam\r\nLIB\r\n";
        ProgramResult logged = runProgram(
            {binFolder() + "/" + program, work.path(), {"RAKEN_DRIVE_E=" + folder.at("disc.iso"), "TZ=UTC"}, answers},
            std::chrono::seconds(20));
        EXPECT_EQ(logged.exitStatus, 0) << program << logged.output;
        std::string script = work.read("D205.LOG");
        for (const char* name : {"F0007.ZIP", "F0500.ZIP", "F0999.ZIP"}) {
            EXPECT_NE(script.find(std::string("LOGIN LIB\\") + name + "\r\n"), std::string::npos) << program << name;
        }
    }
}

// A recorded date DOS cannot hold is shown as the nearest one it can, decided
// after the recorded offset from GMT and the local zone: 00:30 at GMT+1 on
// New Year's Day 1980 is still 1979 in GMT but 1980 an hour east of it; an
// unrecorded date (all zeros) is the earliest in any zone. The ".." entry of
// a folder takes the folder's own ".." record.
TEST(DiscImageListing, DatesDosCannotHoldShowTheNearestItCanAfterOffsetAndZone) {
    HandmadeDisc disc;
    disc.directories.push_back({20, 20, {{"SUB", recordFlags::directory, 21, 2048}}});
    HandmadeDirectory sub{21, 20, {}};
    sub.parentRecorded = {96, 2, 2, 10, 0, 0, 0};
    sub.selfRecorded = {96, 1, 1, 9, 0, 0, 0};
    sub.records = {
        {"EARLY.TXT;1", 0, 30, 1, {80, 1, 1, 0, 30, 0, 4}},       // 1979-12-31 23:30 GMT
        {"LATE.TXT;1", 0, 30, 1, {207, 12, 31, 23, 30, 0, 252}},  // GMT-1: 2108-01-01 00:30 GMT
        {"NONE.TXT;1", 0, 30, 1, {0, 0, 0, 0, 0, 0, 0}},
        {"OLD.TXT;1", 0, 30, 1, {70, 6, 1, 12, 0, 0, 0}},
    };
    disc.directories.push_back(sub);
    disc.data.push_back({30, "x"});
    TempFolder folder;
    folder.write("disc.iso", handmadeIsoBytes(disc));
    const struct {
        const char* zone;
        std::vector<std::string> entries;
    } cases[] = {
        {"TZ=UTC",
         {".            <DIR>     01-01-96   9:00a", "..           <DIR>     02-02-96  10:00a",
          "EARLY    TXT         1 01-01-80  12:00a", "LATE     TXT         1 12-31-07  11:59p",
          "NONE     TXT         1 01-01-80  12:00a", "OLD      TXT         1 01-01-80  12:00a"}},
        {"TZ=ABC-1",
         {".            <DIR>     01-01-96  10:00a", "..           <DIR>     02-02-96  11:00a",
          "EARLY    TXT         1 01-01-80  12:30a", "LATE     TXT         1 12-31-07  11:59p",
          "NONE     TXT         1 01-01-80  12:00a", "OLD      TXT         1 01-01-80  12:00a"}},
        {"TZ=XYZ+5",
         {".            <DIR>     01-01-96   4:00a", "..           <DIR>     02-02-96   5:00a",
          "EARLY    TXT         1 01-01-80  12:00a", "LATE     TXT         1 12-31-07   7:30p",
          "NONE     TXT         1 01-01-80  12:00a", "OLD      TXT         1 01-01-80  12:00a"}},
    };
    for (const auto& c : cases) {
        ProgramResult run = commandCom("DIR E:\\SUB", folder.at("disc.iso"), c.zone, folder.path());
        EXPECT_EQ(run.exitStatus, 0) << c.zone;
        std::vector<std::string> lines = linesOf(run.output);
        ASSERT_EQ(lines.size(), 4u + c.entries.size() + 2u) << c.zone;
        const auto entriesEnd = lines.begin() + 4 + static_cast<std::ptrdiff_t>(c.entries.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, entriesEnd), c.entries) << c.zone;
    }
}

}  // namespace
}  // namespace raken::tests
