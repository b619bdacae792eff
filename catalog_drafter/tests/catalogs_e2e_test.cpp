// The written catalog as the loggers take it: its columns byte by byte, the
// 800-line warning, the same lines from a folder and from an ISO of it, and
// a drafted catalog run through a real raken10 and raken25, which log every
// listed file with the drafted descriptions, and through raken-preview,
// which expects exactly that. Then what --write refuses, leaving the work
// folder as it was, and the errors that end a draft with status 2.

#include "catalog_drafter/tests/drafter_rig.h"
#include "common/run/bytes.h"
#include "preview/tests/preview_rig.h"
#include "tests/support/disc_images.h"
#include "tests/support/fifos_and_sockets.h"
#include "tests/terminal/held_fifo.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>

#include <unistd.h>

namespace raken::drafter::tests {
namespace {

namespace fs = std::filesystem;
namespace terminal = ::tests::terminal;
using preview::tests::filesBelow;
using preview::tests::Logger;

// 03-15-95 12:00 UTC; the drafter runs with TZ=UTC.
constexpr std::time_t march95 = 795268800;

void setTime(const TempFolder& folder, const std::string& relative) {
    fs::last_write_time(folder.at(relative),
                        fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(march95)));
}

// A small disc: ZIPs whose DIZ describes them and a FILES.BBS for the rest.
void writeGamesFolder(const TempFolder& disc) {
    disc.write("GAMES/CHESS.ZIP", archiveOf({{"CHESS.EXE", "chess"}, {"FILE_ID.DIZ", "Chess with twelve levels"}}));
    disc.write("GAMES/DOOM.ZIP", archiveOf({{"FILE_ID.DIZ", "Doom, the shareware episode"}}));
    disc.write("GAMES/TETRIS.ZIP", archiveOf({{"TETRIS.EXE", "t"}}));
    disc.write("GAMES/README.TXT", "Read me\r\n");
    disc.write("GAMES/FILES.BBS",
               "TETRIS.ZIP  Falling blocks\r\nREADME.TXT  About this disc\r\n"
               "FILES.BBS   The list of this folder\r\n");
    for (const char* name : {"CHESS.ZIP", "DOOM.ZIP", "TETRIS.ZIP", "README.TXT", "FILES.BBS"}) {
        setTime(disc, std::string("GAMES/") + name);
    }
}

// The text after "SHORT=" of each record, blanks at the end dropped.
std::vector<std::string> shortTexts(const std::string& loginScript) {
    std::vector<std::string> texts;
    for (const std::string& line : crlfLines(loginScript)) {
        if (!line.starts_with("SHORT=")) continue;
        std::string text = line.substr(6);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        texts.push_back(text);
    }
    return texts;
}

// A field of a line by its columns, counted from 1 as the loggers count them.
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
    return first > line.size() ? std::string() : line.substr(first - 1, last - first + 1);
}

std::string rightAligned(const std::string& text) { return std::string(8 - text.size(), ' ') + text; }

TEST(WrittenCatalog, HoldsEveryFieldInTheLoggersColumns) {
    TempFolder disc;
    const std::string dizText =
        "A description that goes on well past the room that one catalog line has for it, cut at a word";
    disc.write("GAMES/ABCDEFGH.ZIP", archiveOf({{"FILE_ID.DIZ", dizText}}));
    disc.write("GAMES/BIG.ISO", "");
    ASSERT_EQ(::truncate(disc.at("GAMES/BIG.ISO").c_str(), 123456789), 0);
    disc.write("GAMES/A.B", "x");
    for (const char* name : {"ABCDEFGH.ZIP", "BIG.ISO", "A.B"}) setTime(disc, std::string("GAMES/") + name);
    const std::string zipSize = std::to_string(fs::file_size(disc.at("GAMES/ABCDEFGH.ZIP")));

    const struct {
        bool zip;
        std::vector<std::vector<std::string>> fields;  // name + blank, size, date, description
    } cases[] = {
        {false,
         {{"A.B          ", rightAligned("1"), "03-15-95", ""},
          {"ABCDEFGH.ZIP ", rightAligned(zipSize), "03-15-95", "A description that goes on well past the room"},
          {"BIG.ISO      ", rightAligned("120564K"), "03-15-95", ""}}},
        {true, {{"ABCDEFGH.ZIP ", rightAligned(zipSize), "03-15-95", "A description that goes on well past the"}}},
    };
    for (const auto& c : cases) {
        TempFolder work;
        std::vector<std::string> arguments{"E", "GAMES"};
        if (c.zip) arguments.insert(arguments.begin(), "--zip");
        const ProgramResult result = runDrafter(disc.path(), work, arguments);
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'),
                  static_cast<std::ptrdiff_t>(crlfLines(result.output).size()))
            << "every line ends with CR LF";
        const std::vector<std::string> lines = crlfLines(result.output);
        ASSERT_EQ(lines.size(), c.fields.size() + 1) << result.output;
        EXPECT_EQ(lines[0], " E:\\GAMES");
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            const std::string& line = lines[i + 1];
            EXPECT_EQ(columns(line, 1, 13), c.fields[i][0]);
            EXPECT_EQ(columns(line, 14, 21), c.fields[i][1]);
            EXPECT_EQ(columns(line, 22, 23), "  ");
            EXPECT_EQ(columns(line, 24, 31), c.fields[i][2]);
            EXPECT_EQ(columns(line, 32, 33), c.fields[i][3].empty() ? "" : "  ");
            EXPECT_EQ(columns(line, 34, 200), c.fields[i][3]);
            EXPECT_LE(line.size(), c.zip ? 73u : 78u);
        }
    }
}

TEST(WrittenCatalog, KeepsCodePage437BytesAndWarnsPast800Lines) {
    TempFolder disc;
    disc.write("GAMES/CAFE.ZIP", archiveOf({{"FILE_ID.DIZ", "Caf\x82 cr\x88me \xdb\xb2 \xe1 blocks"}}));
    for (int i = 0; i < 800; ++i) disc.write("MANY/F" + std::to_string(i) + ".TXT", "");
    TempFolder work;
    const ProgramResult cafe = runDrafter(disc.path(), work, {"E", "GAMES"});
    EXPECT_EQ(crlfLines(cafe.output).at(1).substr(33), "Caf\x82 cr\x88me \xdb\xb2 \xe1 blocks");
    EXPECT_NE(cafe.errors.find("Café crême █▓ ß blocks"), std::string::npos) << "the report shows glyphs";

    const ProgramResult many = runDrafter(disc.path(), work, {"E", "MANY"});
    EXPECT_EQ(crlfLines(many.output).size(), 801u) << "written whole";
    EXPECT_NE(many.errors.find("WARN the draft has 801 lines: raken10's table holds 800 rows"), std::string::npos)
        << many.errors;
    const ProgramResult asZip = runDrafter(disc.path(), work, {"--zip", "E", "MANY"});
    EXPECT_EQ(asZip.errors.find("800 rows"), std::string::npos) << "raken25 has no such limit";
}

TEST(WrittenCatalog, IsTheSameFromAFolderAndFromAnIsoOfIt) {
    TempFolder disc;
    writeGamesFolder(disc);
    TempFolder images;
    for (const raken::tests::IsoFlavour& flavour : raken::tests::isoFlavours()) {
        const std::string iso = images.at(std::string(flavour.name) + ".iso");
        const raken::tests::MadeImage made = raken::tests::makeIso(disc.path(), flavour, "GAMES_95", iso);
        if (made.toolMissing) continue;
        ASSERT_TRUE(made.made) << made.message;
        TempFolder work;
        const ProgramResult fromFolder = runDrafter(disc.path(), work, {"E", "GAMES"});
        const ProgramResult fromImage = runDrafter(iso, work, {"E", "GAMES"});
        std::vector<std::string> folderLines = crlfLines(fromFolder.output);
        std::vector<std::string> imageLines = crlfLines(fromImage.output);
        ASSERT_EQ(folderLines.size(), 6u) << fromFolder.errors;
        EXPECT_EQ(folderLines[0], " E:\\GAMES");
        EXPECT_EQ(imageLines.at(0), " Volume GAMES_95, E:\\GAMES") << flavour.name;
        folderLines.erase(folderLines.begin());
        imageLines.erase(imageLines.begin());
        EXPECT_EQ(imageLines, folderLines) << flavour.name;
        EXPECT_EQ(fromImage.errors, fromFolder.errors) << flavour.name;
        // The disc itself is never written.
        const ProgramResult onDisc = runDrafter(iso, work, {"--write=E:\\GAMES\\NEW.CAT", "E", "GAMES"});
        EXPECT_EQ(onDisc.exitStatus, 2);
        EXPECT_NE(onDisc.errors.find("cannot be created (the disk is write-protected)"), std::string::npos)
            << onDisc.errors;
    }
}

TEST(DraftedCatalog, LogsEveryListedFileInARealRunOfEachLogger) {
    const struct {
        Logger logger;
        std::vector<std::string> options;
        std::string catalog;  // where the logger looks for it
        std::vector<std::string> logged;
        std::vector<std::string> descriptions;
    } cases[] = {
        {Logger::catalog,
         {"--write=GAM.CAT"},
         "GAM.CAT",
         {"CHESS.ZIP", "DOOM.ZIP", "FILES.BBS", "README.TXT", "TETRIS.ZIP"},
         {"Chess with twelve levels", "Doom, the shareware episode", "The list of this folder", "About this disc",
          "Falling blocks"}},
        {Logger::zip,
         {"--zip", "--write=\\RAKEN\\GAM.CAT"},
         "RAKEN/GAM.CAT",
         {"CHESS.ZIP", "DOOM.ZIP", "TETRIS.ZIP"},
         {"Chess with twelve levels", "Doom, the shareware episode", "Falling blocks"}},
    };
    for (const auto& c : cases) {
        TempFolder disc;
        writeGamesFolder(disc);
        TempFolder work;
        work.makeFolder("RAKEN");
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"E", "GAMES"});
        const ProgramResult drafted = runDrafter(disc.path(), work, arguments);
        ASSERT_EQ(drafted.exitStatus, 0) << drafted.errors;
        EXPECT_EQ(drafted.output, "") << "written into the file, not to standard output";
        ASSERT_TRUE(work.exists(c.catalog));

        const ProgramResult run = preview::tests::runLogger(c.logger, disc, work, "E", "GAMES");
        const std::string script = work.read("GAMES.LOG");
        EXPECT_EQ(preview::tests::loggedNames(script), c.logged) << run.output;
        // Both loggers put a record's texts in capitals.
        std::vector<std::string> expected = c.descriptions;
        for (std::string& text : expected) text = upperCased(text);
        EXPECT_EQ(shortTexts(script), expected);

        std::vector<std::string> previewArguments{"E", "GAMES"};
        if (c.logger == Logger::zip) previewArguments.insert(previewArguments.begin(), "--zip");
        const ProgramResult foreseen = preview::tests::runPreview(disc, work, previewArguments);
        EXPECT_EQ(foreseen.exitStatus, 0) << foreseen.output << foreseen.errors;
    }
}

TEST(DraftedCatalog, WriteRefusesAndLeavesTheWorkFolderAsItWas) {
    TempFolder disc;
    writeGamesFolder(disc);
    const struct {
        std::string name;
        std::string refusal;
    } cases[] = {
        {"GAM.CAT", "exists already"},  // as gam.cat, in small letters
        {"OLD.CAT", "exists already"},  // a link to a file outside the drive
        {"NUL", "names the null device"},
        {"CON.CAT", "names the console device"},
        {"LONGNAMEX.CAT", "no 8.3 name as typed"},
        {"Q R.CAT", "no 8.3 name as typed"},
        {"A.CATS", "no 8.3 name as typed"},
        {"\\NOFOLDER\\A.CAT", "cannot be created (its folder is missing); nothing was written"},
        {"F:\\NEW.CAT", "cannot be created (no such drive)"},
        {"", "needs a DOS name"},
    };
    TempFolder outside;
    outside.write("keep.cat", "kept");
    for (const auto& c : cases) {
        TempFolder work;
        work.write("gam.cat", "the operator's own catalog");
        fs::create_symlink(outside.at("keep.cat"), work.at("OLD.CAT"));
        const auto before = filesBelow(work);
        const ProgramResult result = runDrafter(disc.path(), work, {"--write=" + c.name, "E", "GAMES"});
        EXPECT_EQ(result.exitStatus, 2) << c.name;
        EXPECT_NE(result.errors.find(c.refusal), std::string::npos) << c.name << ": " << result.errors;
        EXPECT_EQ(filesBelow(work), before) << c.name;
        EXPECT_EQ(outside.read("keep.cat"), "kept");
    }
}

// An ending signal during the pass ends the draft between two whole lines,
// with the signal's status, rather than being passed over. The draft runs
// with no terminal, its report into a pipe, and is held where it writes: its
// output FIFO is left full until the signal is sent.
TEST(DraftedCatalog, AnEndingSignalEndsItBetweenTwoWholeLines) {
    TempFolder disc;
    constexpr int files = 4000;  // some 130 KB of lines, twice what the pipe holds
    for (int i = 0; i < files; ++i) disc.write("MANY/F" + std::to_string(i) + ".TXT", "");
    TempFolder work;
    TempFolder streams;
    terminal::HeldFifo catalog(streams.at("catalog"));
    ASSERT_TRUE(catalog.openReading());
    terminal::PtyOptions options;
    options.arguments = {raken::tests::binFolder() + "/raken-catalog", "E", "MANY"};
    options.environment = {"RAKEN_DRIVE_E=" + disc.path(), "TZ=UTC"};
    options.workingDirectory = work.path();
    options.standardOutputFile = catalog.path();
    options.withoutTerminal = true;
    terminal::PtyRun run(options);
    // The deadline only bounds how long a draft that never fills the pipe
    // takes to fail; its ending ends the wait at once.
    constexpr std::chrono::minutes deadline(2);
    ASSERT_TRUE(run.waitFor([&](auto&) { return catalog.full(); }, deadline))
        << "the draft never filled its output pipe: " << run.output();
    const int held = catalog.unread();
    // Through the pidfd: a draft that ended meanwhile is a failure, never a
    // signal to a process that got its number.
    ASSERT_TRUE(run.sendSignal(SIGTERM));
    std::string output;
    ASSERT_TRUE(terminal::readUntilEnd(run, catalog, output, deadline));
    ASSERT_TRUE(run.waitForExit(deadline));
    ASSERT_TRUE(run.exitStatus().exited) << "ended by the signal's default action, not by the draft";
    EXPECT_EQ(run.exitStatus().code, 128 + SIGTERM);
    const std::vector<std::string> lines = crlfLines(output);
    EXPECT_GE(output.size(), static_cast<std::size_t>(held));
    EXPECT_LT(lines.size(), static_cast<std::size_t>(files) + 1) << "the draft went on to its end";
    EXPECT_TRUE(output.ends_with("\r\n")) << "the last line is whole";
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i][0], 'F') << "line " << i << ": " << lines[i];
    EXPECT_TRUE(run.output().ends_with("raken-catalog: stopped by signal 15\n")) << run.output();
}

TEST(DraftedCatalog, EndsWithStatus2ForWhatStopsIt) {
    TempFolder disc;
    writeGamesFolder(disc);
    disc.write("NOTDIR.TXT", "x");
    TempFolder work;
    work.write("LONG.CAT", std::string(40000, 'c') + "\r\n");
    // A FIFO that no writer ever opens: reading it would wait for ever.
    const raken::tests::FifoDeadline pipe(work.at("PIPE.CAT"));
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"F", "GAMES"}, "drive F: is not mapped; set RAKEN_DRIVE_F to a folder or a disc image"},
        {{"E", "NOSUCH"}, "E:\\NOSUCH cannot be listed: "},
        {{"E", "NOTDIR.TXT"}, "E:\\NOTDIR.TXT cannot be listed"},
        {{"E", "BAD|NAME"}, "is no valid DOS path"},
        {{"--list=E:\\NONE.BBS", "E", "GAMES"}, "--list=E:\\NONE.BBS: E:\\NONE.BBS cannot be read: no such file"},
        {{"--list=CON", "E", "GAMES"}, "names a device"},
        {{"--list=PIPE.CAT", "E", "GAMES"}, "--list=PIPE.CAT: C:\\PIPE.CAT is a FIFO, not read"},
        {{"--merge=NONE.CAT", "E", "GAMES"}, "--merge=NONE.CAT: C:\\NONE.CAT: File not found"},
        {{"--merge=NUL.CAT", "E", "GAMES"}, "names a device"},
        {{"--merge=PIPE.CAT", "E", "GAMES"}, "--merge=PIPE.CAT: C:\\PIPE.CAT is a FIFO, not a catalog"},
        // A line longer than the loggers can read ends their run too.
        {{"--merge=LONG.CAT", "E", "GAMES"}, "--merge=LONG.CAT: C:\\LONG.CAT: Illegal function call"},
        {{"--bogus", "E", "GAMES"}, "unknown option"},
    };
    for (const auto& c : cases) {
        const ProgramResult result = runDrafter(disc.path(), work, c.arguments);
        ASSERT_FALSE(result.timedOut) << c.arguments[0];
        EXPECT_EQ(result.exitStatus, 2) << c.arguments[0];
        EXPECT_NE(result.errors.find(c.error), std::string::npos) << result.errors;
        EXPECT_EQ(result.output, "");
    }
    EXPECT_FALSE(pipe.letAReaderGo()) << "an opening waited for the FIFO's writer";
    // A file to write is made only once the lists and the old catalog are read.
    const auto before = filesBelow(work);
    const ProgramResult noList = runDrafter(disc.path(), work, {"--write=NEW.CAT", "--list=E:\\NONE.BBS", "E", "GAMES"});
    EXPECT_EQ(noList.exitStatus, 2);
    EXPECT_EQ(filesBelow(work), before) << "nothing is written";
    const ProgramResult notReady = runDrafter(disc.at("gone"), work, {"E", "GAMES"});
    EXPECT_EQ(notReady.exitStatus, 2);
    EXPECT_NE(notReady.errors.find("drive E: is not ready"), std::string::npos) << notReady.errors;
}

}  // namespace
}  // namespace raken::drafter::tests
