// The preview against real runs of the loggers on the cases the generator
// does not make: a listing file the run cannot replace (left read-only by
// another user, a folder, a link leading out, a folder this user may not
// write, a disk that refuses every write), the current folder listed (its listing holds the listing file),
// names that are devices, a catalog longer than the table, descriptions out
// of their columns and names given twice. In each, what the preview says
// would be LOGGED is what the real run logs, in order; where the run ends
// before its pass, neither logs anything; and the preview changes nothing.

#include "preview/tests/preview_rig.h"
#include "tests/support/disc_images.h"
#include "tests/support/read_only_mount.h"
#include "tests/support/fifos_and_sockets.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace raken::preview::tests {
namespace {

std::string line(const std::string& name, const std::string& description = "a description") {
    return catalogLine(name, description);
}

std::string entryLine(const std::string& base, const std::string& extension) {
    return padded(padded(base, 9) + extension, 12) + "        17 01-02-95  12:00a\r\n";
}

// The records' SHORT= lines, trailing blanks dropped.
std::vector<std::string> shortLines(const std::string& loginScript) {
    std::vector<std::string> lines;
    for (std::size_t at = loginScript.find("\r\nSHORT="); at != std::string::npos;
         at = loginScript.find("\r\nSHORT=", at + 2)) {
        std::string shown = loginScript.substr(at + 2, loginScript.find("\r\n", at + 2) - at - 2);
        shown.erase(shown.find_last_not_of(' ') + 1);
        lines.push_back(shown);
    }
    return lines;
}

struct Places {
    TempFolder& disc;  // drive E:
    TempFolder& work;  // drive C:, the current directory
};

struct DifferentialCase {
    std::string what;
    Logger logger = Logger::catalog;
    std::string subdir = "GAMES";
    bool unprivileged = false;  // run as a user the modes refuse (root may write everything)
    std::function<void(Places)> prepare;
    bool readOnlyWork = false;  // the work folder mounted read-only after prepare
    // Entries beside the drives (an image as another drive), made from the places.
    std::function<std::vector<std::string>(Places)> environment{};
    int previewStatus = 0;      // 2: an error, nothing reported
    bool loggerMakesScript = true;  // a login script file stands after the run (an old one counts)
    std::string warning{};  // a part of a WARN the report holds
    std::optional<int> realStatus{};  // the real run's exit status, where the report tells how it ends
    // Checks of the report and the real login script beyond the logged names.
    std::function<void(const std::vector<TsvLine>&, const std::string& loginScript)> check{};
};

std::string warningsOf(const std::vector<TsvLine>& lines) {
    std::string text;
    for (const TsvLine& line : lines) {
        if (line.status == "WARN") text += line.reason + "\n";
    }
    return text;
}

// The text a warning quotes after the words ("COMMAND.COM says \"", "ends
// with \""); empty without one.
std::string quotedAfter(const std::string& warnings, const std::string& words) {
    const std::size_t at = warnings.find(words);
    if (at == std::string::npos) return {};
    const std::size_t start = at + words.size();
    return warnings.substr(start, warnings.find('"', start) - start);
}

// A disc image of a folder holding one file, as drive F: beside the disc.
void imageAsDriveF(Places at) {
    at.disc.write("image/README.TXT", "readme");
    const raken::tests::MadeImage made =
        raken::tests::makeIso(at.disc.at("image"), raken::tests::isoFlavours().front(), "DISC", at.disc.at("f.iso"));
    if (!made.made) GTEST_SKIP() << "no ISO made: " << made.message;
}

std::vector<std::string> driveFTheImage(Places at) { return {"RAKEN_DRIVE_F=" + at.disc.at("f.iso")}; }

void gamesOnTheDisc(Places at) {
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) at.disc.write(std::string("GAMES/") + name, "x");
    at.work.write("GAM.CAT", line("A.ZIP") + line("B.ZIP") + line("C.ZIP"));
    at.work.write("raken/GAM.cat", line("A.ZIP") + line("B.ZIP") + line("C.ZIP"));
}

// An old login script of another run, which this user may not write.
void readOnlyOldLoginScript(Places at) {
    gamesOnTheDisc(at);
    at.work.write("GAMES.LOG", "old\r\n");
    chmod(at.work.at("GAMES.LOG").c_str(), 0444);
}

// An old listing of another run, naming one of the files.
void oldListingInTheWork(Places at) {
    gamesOnTheDisc(at);
    at.work.write("GAMES.DIR", entryLine("C", "ZIP"));
}

const DifferentialCase cases[] = {
    {.what = "a listing left read-only by another run: the run reads the old one",
     .unprivileged = true,
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             at.work.write("GAMES.DIR", " Volume in drive E is OLD\r\n\r\n" + entryLine("C", "ZIP") +
                                            entryLine("OLDER", "ZIP"));
             chmod(at.work.at("GAMES.DIR").c_str(), 0444);
             at.work.write("GAM.CAT", line("C.ZIP") + line("OLDER.ZIP"));
         },
     .warning = "the listing file GAMES.DIR stands and may not be written by this user: COMMAND.COM says "
                "\"File creation error\", and raken10 reads the old listing it holds"},
    {.what = "the same for raken25",
     .logger = Logger::zip,
     .unprivileged = true,
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             at.work.write("GAMES.DIR", entryLine("OLDER", "ZIP") + entryLine("A", "ZIP"));
             chmod(at.work.at("GAMES.DIR").c_str(), 0444);
             at.work.write("raken/GAM.cat", line("OLDER.ZIP") + line("A.ZIP"));
         },
     .warning = "raken25 reads the old listing it holds"},
    {.what = "a folder of the listing's name: the run ends when it opens it",
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             at.work.makeFolder("GAMES.DIR");
         },
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "the listing file GAMES.DIR is a folder: COMMAND.COM says \"File creation error\", and raken10 "
                "ends with \"Path/File access error\" when it opens it, before its pass"},
    {.what = "a link leading out of the drive",
     .logger = Logger::zip,
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             at.disc.write("OUTSIDE.DIR", entryLine("A", "ZIP"));
             std::filesystem::create_symlink(at.disc.at("OUTSIDE.DIR"), at.work.at("GAMES.DIR"));
         },
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "is a link leading out of the drive: COMMAND.COM says \"File creation error\", and raken25 ends "
                "with \"File not found\""},
    {.what = "a current folder this user may not write",
     .unprivileged = true,
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             chmod(at.work.path().c_str(), 0555);
         },
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "the listing file GAMES.DIR cannot be made in its folder C:\\, which this user may not write"},
    {.what = "a listing file on a disc image, whose drive refuses every write",
     .subdir = "F:X",
     .prepare = imageAsDriveF,
     .environment = driveFTheImage,
     .loggerMakesScript = false,
     .warning = "the listing file F:X.DIR cannot be made on drive F:, a write-protected disk: COMMAND.COM says "
                "\"Write protect error writing drive F\", and raken10 ends with \"File not found\""},
    {.what = "the same for raken25",
     .logger = Logger::zip,
     .subdir = "F:X",
     .prepare = imageAsDriveF,
     .environment = driveFTheImage,
     .loggerMakesScript = false,
     .warning = "COMMAND.COM says \"Write protect error writing drive F\", and raken25 ends with \"File not found\""},
    {.what = "a current folder on a disk mounted read-only",
     .prepare = gamesOnTheDisc,
     .readOnlyWork = true,
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "the listing file GAMES.DIR cannot be made on drive C:, a write-protected disk: COMMAND.COM says "
                "\"Write protect error writing drive C\", and raken10 ends with \"File not found\""},
    {.what = "the same for raken25",
     .logger = Logger::zip,
     .prepare = gamesOnTheDisc,
     .readOnlyWork = true,
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "COMMAND.COM says \"Write protect error writing drive C\", and raken25 ends with \"File not found\""},
    {.what = "a login script left read-only by another run: the run ends when it opens it",
     .unprivileged = true,
     .prepare = readOnlyOldLoginScript,
     .previewStatus = 1,
     .warning = "the login script GAMES.LOG stands and may not be written by this user: raken10 ends with "
                "\"Path/File access error\" when it opens it, before its pass",
     .check = [](const std::vector<TsvLine>&, const std::string& loginScript) { EXPECT_EQ(loginScript, "old\r\n"); }},
    {.what = "the same for raken25",
     .logger = Logger::zip,
     .unprivileged = true,
     .prepare = readOnlyOldLoginScript,
     .previewStatus = 1,
     .warning = "raken25 ends with \"Path/File access error\" when it opens it, before its pass"},
    {.what = "a folder of the login script's name",
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             at.work.makeFolder("GAMES.LOG");
         },
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "the login script GAMES.LOG is a folder: raken10 ends with \"Path/File access error\""},
    {.what = "a login script that is a link leading out of the drive",
     .logger = Logger::zip,
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             at.disc.write("OUTSIDE.LOG", "outside\r\n");
             std::filesystem::create_symlink(at.disc.at("OUTSIDE.LOG"), at.work.at("GAMES.LOG"));
         },
     .previewStatus = 1,
     .warning = "the login script GAMES.LOG is a link leading out of the drive: raken25 ends with "
                "\"Path/File access error\"",
     .check = [](const std::vector<TsvLine>&,
                 const std::string& loginScript) { EXPECT_EQ(loginScript, "outside\r\n") << "written through"; }},
    {.what = "a login script that is a socket",
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             const raken::tests::BoundSocket socket(at.work.at("GAMES.LOG"));
         },
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "the login script GAMES.LOG is a socket: raken10 ends with \"Disk not ready\""},
    {.what = "a login script that is a device node: the records go into the device",
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             if (::mknod(at.work.at("GAMES.LOG").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                 GTEST_SKIP() << "no leave to make a device node here";
             }
         },
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "the login script GAMES.LOG is a device node: raken10 writes its records into the device, and no "
                "file keeps them",
     .realStatus = 0},
    {.what = "a current folder this user may not write, the old listing writable: the login script cannot be made",
     .logger = Logger::zip,
     .unprivileged = true,
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             at.work.write("GAMES.DIR", "old\r\n");
             chmod(at.work.at("GAMES.DIR").c_str(), 0666);
             chmod(at.work.path().c_str(), 0555);
         },
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "the login script GAMES.LOG cannot be made in its folder C:\\, which this user may not write: "
                "raken25 ends with \"Path/File access error\""},
    {.what = "an old listing on a disk mounted read-only: read, and then no login script",
     .prepare = oldListingInTheWork,
     .readOnlyWork = true,
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "the login script GAMES.LOG cannot be made on drive C:, a write-protected disk: raken10 ends with "
                "\"Permission denied\""},
    {.what = "the same for raken25",
     .logger = Logger::zip,
     .prepare = oldListingInTheWork,
     .readOnlyWork = true,
     .previewStatus = 1,
     .loggerMakesScript = false,
     .warning = "COMMAND.COM says \"Write protect error writing drive C\", and raken25 reads the old listing"},
    {.what = "names that are devices: CONTRIB gives the catalog CON.CAT",
     .subdir = "CONTRIB",
     .prepare = [](Places at) { at.disc.write("CONTRIB/A.ZIP", "x"); },
     .previewStatus = 2,
     .loggerMakesScript = false},
    {.what = "and NUL gives NUL.LOG for raken25",
     .logger = Logger::zip,
     .subdir = "NUL",
     .prepare = [](Places at) { at.disc.write("NUL/A.ZIP", "x"); },
     .previewStatus = 2,
     .loggerMakesScript = false},
    {.what = "a catalog longer than the table",
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             std::string catalog = line("A.ZIP");
             for (int i = 0; i < 800; ++i) catalog += "filler\r\n";
             at.work.write("GAM.CAT", catalog);
         },
     .previewStatus = 1,
     .warning = "holds 801 lines, more than the 800-row table of raken10"},
    {.what = "descriptions out of their columns: the records hold what the warning says",
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             at.work.write("GAM.CAT", padded("A.ZIP", 30) + "CHA, a space game\r\n" + padded("B.ZIP", 30) +
                                          "BRIDGE, for four\r\n" + line("C.ZIP"));
         },
     .warning = "2 file lines have a description that does not start in column 34",
     .check =
         [](const std::vector<TsvLine>& lines, const std::string& loginScript) {
             const std::vector<std::string> shorts = shortLines(loginScript);
             ASSERT_EQ(shorts.size(), 3u);
             EXPECT_NE(warningsOf(lines).find("row 1's record would hold " + shorts[0]), std::string::npos)
                 << shorts[0];
         }},
    {.what = "a name given twice: the run uses the row the warning names",
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             at.work.write("GAM.CAT", line("C.ZIP", "the first C") + line("B.ZIP") + line("C.ZIP", "the second C"));
         },
     .warning = "rows 1 and 3 both name C.ZIP: the run uses row 3",
     .check = [](const std::vector<TsvLine>&,
                 const std::string& loginScript) { EXPECT_EQ(shortLines(loginScript).back(), "SHORT=THE SECOND C"); }},
    {.what = "the same for raken25, where the first line wins",
     .logger = Logger::zip,
     .prepare =
         [](Places at) {
             gamesOnTheDisc(at);
             at.work.write("raken/GAM.cat",
                           line("C.ZIP", "the first C") + line("B.ZIP") + line("C.ZIP", "the second C"));
         },
     .warning = "lines 1 and 3 both name C.ZIP: the run uses line 1",
     .check = [](const std::vector<TsvLine>&,
                 const std::string& loginScript) { EXPECT_EQ(shortLines(loginScript).back(), "SHORT=THE FIRST C"); }},
};

class DifferentialCases : public ::testing::TestWithParam<DifferentialCase> {};

TEST_P(DifferentialCases, namesAreARealRunsRecords) {
    const DifferentialCase& c = GetParam();
    TempFolder disc;
    TempFolder work;
    openToEveryone(disc);
    openToEveryone(work);
    c.prepare({disc, work});
    if (IsSkipped()) return;
    std::optional<raken::tests::ReadOnlyMount> readOnly;
    if (c.readOnlyWork) {
        readOnly.emplace(work.path());
        if (!readOnly->mounted()) GTEST_SKIP() << "no read-only mount here: " << readOnly->whyNot();
    }
    const std::vector<std::string> environment = c.environment ? c.environment({disc, work}) : std::vector<std::string>{};
    const int user = c.unprivileged ? unprivilegedUser() : -1;
    const std::vector<std::string> before = folderListing(work);
    std::vector<std::string> arguments{"--format=tsv"};
    if (c.logger == Logger::zip) arguments.push_back("--zip");
    arguments.insert(arguments.end(), {"E", c.subdir});
    const ProgramResult preview = runPreview(disc, work, arguments, environment, user);
    EXPECT_EQ(folderListing(work), before) << "the preview changed the work folder";
    EXPECT_EQ(preview.exitStatus, c.previewStatus) << preview.output << preview.errors;
    const std::vector<TsvLine> lines = tsvLinesOf(preview.output);
    if (!c.warning.empty()) {
        EXPECT_NE(warningsOf(lines).find(c.warning), std::string::npos) << preview.output;
    }

    const ProgramResult real = runLogger(c.logger, disc, work, "E", c.subdir, user, environment);
    ASSERT_FALSE(real.timedOut);
    if (c.realStatus) {
        EXPECT_EQ(real.exitStatus, *c.realStatus) << real.output;
    }
    // What the warning (or the error, where there is no report) says
    // COMMAND.COM says is what it says in the real run, and the error it says
    // the run ends with is the run's report.
    const std::string told = c.previewStatus == 2 ? preview.errors : warningsOf(lines);
    const std::string complaint = quotedAfter(told, "COMMAND.COM says \"");
    if (!complaint.empty()) {
        EXPECT_NE(real.errors.find(complaint), std::string::npos) << real.errors;
    }
    const std::string ending = quotedAfter(told, "ends with \"");
    EXPECT_TRUE(c.previewStatus != 2 || !ending.empty()) << "the error names no ending: " << preview.errors;
    if (!ending.empty()) {
        EXPECT_NE(real.output.find(ending + " in module"), std::string::npos) << ending << "\n" << real.output;
    }
    const std::string scriptName = c.subdir + ".LOG";
    const bool scriptStands = std::filesystem::is_regular_file(work.at(scriptName));
    EXPECT_EQ(scriptStands, c.loggerMakesScript) << real.output;
    const std::string loginScript = scriptStands ? work.read(scriptName) : "";
    EXPECT_EQ(namesWithStatus(lines, "LOGGED"), loggedNames(loginScript)) << preview.output;
    if (c.check) c.check(lines, loginScript);
    chmod(work.path().c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Cases, DifferentialCases, ::testing::ValuesIn(cases),
                         [](const auto& info) { return raken::tests::caseName(info.param.what, info.index); });

// The current folder is the folder listed: the redirection makes the listing
// file before DIR runs, so the real listing holds it, and so does the
// preview's. The work folder (raken-test-XXXXXX) is RAKEN-~1 to DOS.
TEST(DifferentialListingItself, theListingOfTheCurrentFolderHoldsTheListingFile) {
    TempFolder top;
    TempFolder work(top.path());
    work.write("A.ZIP", "x");
    work.write("RAK.CAT", line("A.ZIP") + line("RAK.CAT") + line("RAKEN-~1.DIR", "the listing itself"));
    const std::vector<std::string> before = folderListing(work);
    const ProgramResult preview = runPreview(top, work, {"--format=tsv", "E", "RAKEN-~1"});
    EXPECT_EQ(folderListing(work), before);
    const std::vector<TsvLine> lines = tsvLinesOf(preview.output);
    EXPECT_EQ(namesWithStatus(lines, "LOGGED"), (std::vector<std::string>{"A.ZIP", "RAK.CAT", "RAKEN-~1.DIR"}))
        << preview.output << preview.errors;
    runLogger(Logger::catalog, top, work, "E", "RAKEN-~1");
    EXPECT_EQ(loggedNames(work.read("RAKEN-~1.LOG")), namesWithStatus(lines, "LOGGED"));
}

// The DOS names of a listing's entry lines, "." and ".." left out.
std::vector<std::string> entryNames(const std::string& listing) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < listing.size();) {
        std::size_t end = listing.find("\r\n", at);
        if (end == std::string::npos) end = listing.size();
        const std::string line = listing.substr(at, end - at);
        if (line.size() >= 12 && line[0] != ' ' && line[0] != '.') names.push_back(line.substr(0, 12));
        at = end + 2;
    }
    return names;
}

// The current folder (C:\RAKEN-~1, E:\RAKEN-~1 as well) is the one listed
// and holds nothing else: the real listing holds the listing file alone, so
// DIR has something to list, and the preview foresees the same run. raken25
// logs nothing and never opens its missing catalog; raken10 ends at the
// opening of its catalog, which it looks for in that very folder, so its
// case arises only with the catalog missing.
TEST(DifferentialListingItself, anOtherwiseEmptyCurrentFolderListsTheListingFileAlone) {
    for (const Logger logger : {Logger::zip, Logger::catalog}) {
        SCOPED_TRACE(logger == Logger::zip ? "raken25" : "raken10");
        TempFolder top;
        TempFolder work(top.path());
        const std::vector<std::string> driveC{"RAKEN_DRIVE_C=" + top.path()};
        std::vector<std::string> arguments{"--format=tsv", "E", "RAKEN-~1"};
        if (logger == Logger::zip) arguments.insert(arguments.begin(), "--zip");
        const ProgramResult preview = runPreview(top, work, arguments, driveC);
        EXPECT_TRUE(folderListing(work).empty()) << "the preview left something behind";
        const ProgramResult real = runLogger(logger, top, work, "E", "RAKEN-~1", -1, driveC);
        ASSERT_FALSE(real.timedOut);
        EXPECT_EQ(entryNames(work.read("RAKEN-~1.DIR")), std::vector<std::string>{"RAKEN-~1 DIR"});
        if (logger == Logger::zip) {
            EXPECT_EQ(preview.exitStatus, 0) << preview.errors;
            const std::vector<TsvLine> lines = tsvLinesOf(preview.output);
            EXPECT_TRUE(namesWithStatus(lines, "LOGGED").empty());
            EXPECT_NE(warningsOf(lines).find("the listing holds no ZIP entries"), std::string::npos) << preview.output;
            EXPECT_EQ(real.exitStatus, 0) << real.output;
            EXPECT_EQ(work.read("RAKEN-~1.LOG"), "");
        } else {
            EXPECT_EQ(preview.exitStatus, 2);
            EXPECT_NE(preview.errors.find("the catalog C:\\RAKEN-~1\\RAK.CAT: File not found"), std::string::npos)
                << preview.errors;
            EXPECT_EQ(real.exitStatus, 53) << real.output;
        }
    }
}

}  // namespace
}  // namespace raken::preview::tests
