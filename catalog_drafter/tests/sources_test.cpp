// Each source of descriptions end to end, as a table of small discs: the
// DIZ inside archives of every kind libarchive reads (ZIP from libarchive's
// writer and from Debian's zip, 7z, a hand-made LZH), the folder's lists and
// one named by --list, an old catalog merged by each logger's name rule;
// then the precedence of the sources as --from orders them.

#include "catalog_drafter/tests/drafter_rig.h"

#include <gtest/gtest.h>

#include <map>

namespace raken::drafter::tests {
namespace {

const std::string diz = "FILE_ID.DIZ";

// One run of the drafter with both its outputs already parsed: report holds the rows found in the
// error stream, lines the catalog taken from the output stream.
struct Drafted {
    ProgramResult result;
    std::vector<ReportLine> report;
    std::vector<std::string> lines;
};

// Runs the drafter in a work folder of its own, which is gone on return, so a caller can check
// only what the run printed. The TSV option is put in front of the caller's arguments because
// tsvReport parses the errors in that format.
Drafted draft(const TempFolder& disc, std::vector<std::string> arguments) {
    TempFolder work;
    arguments.insert(arguments.begin(), "--format=tsv");
    Drafted drafted{runDrafter(disc.path(), work, arguments), {}, {}};
    drafted.report = tsvReport(drafted.result.errors);
    drafted.lines = crlfLines(drafted.result.output);
    return drafted;
}

TEST(Sources, DizFromEveryArchiveKind) {
    TempFolder disc;
    // Where GAME.EXE stands first in an archive, its 5000 bytes have to be passed before the DIZ
    // is reached.
    const std::string game(5000, 'g');
    // BOTH.ZIP stores DESC.SDI first and still expects the DIZ, so the kind of member decides and
    // not its position. A DIZ below DOCS/ does not count, and the placeholder text in NONE.ZIP
    // counts as no description. From FRAMED.ZIP the frame rows, the escape sequences, the run of
    // three blanks and the closing 0x1A must be gone, which leaves "Bright Tetris".
    const struct {
        std::string file;
        std::string bytes;
        std::string source;  // expected SOURCE column
        std::string description;
    } cases[] = {
        {"DEFLATED.ZIP", archiveOf({{"GAME.EXE", game}, {diz, "Deflated game\r\nfor DOS\r\n"}}), "diz:FILE_ID.DIZ",
         "Deflated game for DOS"},
        {"STORED.ZIP", archiveOf({{diz, "Stored"}, {"GAME.EXE", game}}, ArchiveFormat::zipStored), "diz:FILE_ID.DIZ",
         "Stored"},
        {"LOWER.ZIP", archiveOf({{"file_id.diz", "Small letters"}}), "diz:file_id.diz", "Small letters"},
        {"SDI.ZIP", archiveOf({{"DESC.SDI", "Only an SDI"}}), "diz:DESC.SDI", "Only an SDI"},
        {"BOTH.ZIP", archiveOf({{"DESC.SDI", "The SDI"}, {diz, "The DIZ wins"}}), "diz:FILE_ID.DIZ", "The DIZ wins"},
        {"DEEP.ZIP", archiveOf({{"DOCS/FILE_ID.DIZ", "Not at the top"}}), "none", ""},
        {"SEVEN.7Z", archiveOf({{"GAME.EXE", game}, {diz, "Seven zip"}}, ArchiveFormat::sevenZip), "diz:FILE_ID.DIZ",
         "Seven zip"},
        {"HAND.LZH", lzhOf({{"GAME.EXE", game}, {diz, "An LHA archive"}}), "diz:FILE_ID.DIZ", "An LHA archive"},
        {"FRAMED.ZIP",
         archiveOf({{diz, "\xc9\xcd\xcd\xcd\xbb\r\n\x1b[1;32mBright\x1b[0m   Tetris\r\n\xc8\xcd\xcd\xcd\xbc\x1a"}}),
         "diz:FILE_ID.DIZ", "Bright Tetris"},
        {"NONE.ZIP", archiveOf({{diz, "No description available"}}), "none", ""},
        {"PLAIN.TXT", "Not an archive at all\r\n", "none", ""},
    };
    for (const auto& c : cases) disc.write("GAMES/" + c.file, c.bytes);
    // An empty result means there is no such archive to test; the file and its check further down
    // are then both left out.
    const std::string made = zipToolArchiveOf({{"GAME.EXE", game}, {diz, "Made by zip"}});
    if (!made.empty()) disc.write("GAMES/TOOL.ZIP", made);
    // The largest dictionary 7-Zip's presets choose is within what a reader may take.
    const std::string ultra = "Packed with a 64 MiB dictionary";
    // 64u << 20 is 67,108,864 bytes. The members are tiny, so the case turns on the size of the
    // dictionary and not on the amount of data.
    writeLzmaSevenZip(disc.at("GAMES/ULTRA.7Z"), {{"GAME.EXE", "", 'g', 5000}, {diz, ultra, ' ', ultra.size()}},
                      64u << 20);

    const Drafted drafted = draft(disc, {"E", "GAMES"});
    // DEEP.ZIP, NONE.ZIP and PLAIN.TXT stay without a description in this run, and the status
    // expected of it is 1, not 0.
    EXPECT_EQ(drafted.result.exitStatus, 1) << drafted.result.errors;
    for (const auto& c : cases) {
        const ReportLine line = reportFor(drafted.report, c.file);
        EXPECT_EQ(line.source, c.source) << c.file;
        EXPECT_EQ(line.description, c.description) << c.file;
    }
    if (!made.empty()) {
        EXPECT_EQ(reportFor(drafted.report, "TOOL.ZIP").description, "Made by zip");
    }
    EXPECT_EQ(reportFor(drafted.report, "ULTRA.7Z").description, ultra);
    // Only archive extensions are worth a note when nothing can be read.
    EXPECT_EQ(reportFor(drafted.report, "PLAIN.TXT", "note").name, "");
}

TEST(Sources, ListsOfTheFolderAndOneNamedByPath) {
    TempFolder disc;
    // The contents are no archives, so no DIZ can describe these files and their descriptions have
    // to come from the lists.
    for (const char* name : {"CHESS.ZIP", "GO.ZIP", "DOOM.ZIP", "QUAKE.ZIP", "HEXEN.ZIP", "OTHER.ZIP"}) {
        disc.write(std::string("GAMES/") + name, "not an archive");
    }
    // Reported under its short name, LONGAD~1.ZIP, although DESCRIPT.ION names it by the long one
    // in quotes.
    disc.write("GAMES/Long Adventure Game.zip", "x");
    disc.write("GAMES/FILES.BBS",
               "CHESS.ZIP   123456  03-15-95  A chess game\r\n"
               "                              | for two players\r\n"
               "GO.ZIP  The game of Go\r\n"
               "   with a tutor\r\n"
               "DOOM.ZIP  No description available\r\n"
               "GONE.ZIP  A file no longer on the disc\r\n");
    disc.write("GAMES/DESCRIPT.ION",
               "doom.zip Doom from DESCRIPT.ION\r\n"
               "\"Long Adventure Game.zip\" A long quest\r\n"
               "go.zip Not used: FILES.BBS comes first\r\n");
    disc.write("GAMES/00_INDEX.TXT", "QUAKE.ZIP         1234  03-15-95  Quake from the index\r\n");
    // Lies outside GAMES, so the run learns of it through --list; its line ends in LF alone,
    // unlike those of the other lists.
    disc.write("LISTS/HEXEN.LST", "HEXEN.ZIP Hexen from a list elsewhere\n");

    const Drafted drafted = draft(disc, {"--list=E:\\LISTS\\HEXEN.LST", "E", "GAMES"});
    const struct {
        std::string file, source, description;
    } expected[] = {
        {"CHESS.ZIP", "list:E:\\GAMES\\FILES.BBS line 1", "A chess game for two players"},
        {"GO.ZIP", "list:E:\\GAMES\\FILES.BBS line 3", "The game of Go with a tutor"},
        {"DOOM.ZIP", "list:E:\\GAMES\\DESCRIPT.ION line 1", "Doom from DESCRIPT.ION"},
        {"LONGAD~1.ZIP", "list:E:\\GAMES\\DESCRIPT.ION line 2", "A long quest"},
        {"QUAKE.ZIP", "list:E:\\GAMES\\00_INDEX.TXT line 1", "Quake from the index"},
        {"HEXEN.ZIP", "list:E:\\LISTS\\HEXEN.LST line 1", "Hexen from a list elsewhere"},
        {"OTHER.ZIP", "none", ""},
    };
    for (const auto& e : expected) {
        const ReportLine line = reportFor(drafted.report, e.file);
        EXPECT_EQ(line.source, e.source) << e.file;
        EXPECT_EQ(line.description, e.description) << e.file;
    }
}

TEST(Sources, MergeByEachLoggersNameRule) {
    TempFolder disc;
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP"}) disc.write(std::string("GAMES/") + name, "x");
    const std::string catalog =
        " Old title\r\n"
        "b.zip    kept byte for byte, columns and all\r\n"
        "A.ZIP    first A\r\n"
        "A.ZIP    second A\r\n"
        "C.ZIP    C\tline\r\n"
        "GONE.ZIP no longer listed\r\n"
        // Kept without its line feed, which before a CR LF would join it to the next line.
        "D.ZIP    last, ended by LF alone\n";
    struct Case {
        std::vector<std::string> options;
        std::map<std::string, std::string> kept;  // file -> its whole line
        std::vector<std::string> notCarried;      // line numbers named
    };
    const Case cases[] = {
        // raken10: letter case aside; of two A rows, the one its resume search
        // meets in listing order: A before B, so the first A.
        {{},
         {{"A.ZIP", "A.ZIP    first A"},
          {"B.ZIP", "b.zip    kept byte for byte, columns and all"},
          {"C.ZIP", "C.ZIP    C\tline"},
          {"D.ZIP", "D.ZIP    last, ended by LF alone"}},
         {"line 1:", "line 4:", "line 6:"}},
        // raken25: exact names, the first line of a name.
        {{"--zip"},
         {{"A.ZIP", "A.ZIP    first A"},
          {"C.ZIP", "C.ZIP    C\tline"},
          {"D.ZIP", "D.ZIP    last, ended by LF alone"}},
         {"line 1:", "line 2:", "line 4:", "line 6:"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh work folder; OLD.CAT is named relative to it and reported as
        // C:\OLD.CAT.
        TempFolder work;
        work.write("OLD.CAT", catalog);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--format=tsv", "--merge=OLD.CAT", "E", "GAMES"});
        const ProgramResult result = runDrafter(disc.path(), work, arguments);
        const std::vector<std::string> lines = crlfLines(result.output);
        // One heading line and four files. A wrong count has to stop the test here, since the loop
        // below reads up to lines[4].
        ASSERT_EQ(lines.size(), 5u) << result.errors;
        for (std::size_t f = 0; f < 4; ++f) {
            const std::string name = std::string(1, static_cast<char>('A' + f)) + ".ZIP";
            auto kept = c.kept.find(name);
            if (kept != c.kept.end()) {
                EXPECT_EQ(lines[f + 1], kept->second) << name;
                EXPECT_TRUE(reportFor(tsvReport(result.errors), name).source.starts_with("merge:C:\\OLD.CAT line "));
            } else {
                // Six characters are the name and one blank; the old line would fail here, as it
                // begins with b.zip in small letters.
                EXPECT_EQ(lines[f + 1].substr(0, 6), name + " ") << "drafted anew";
            }
        }
        const std::vector<ReportLine> report = tsvReport(result.errors);
        std::vector<std::string> named;
        for (const ReportLine& line : report) {
            const std::size_t at = line.description.find("not carried over: line ");
            if (line.source == "note" && at != std::string::npos) {
                named.push_back(line.description.substr(at + 18, line.description.find(':', at + 18) - at - 17));
            }
        }
        // The lists are compared whole and in order, so an extra note fails the case just as a
        // missing one does.
        EXPECT_EQ(named, c.notCarried);
    }
}

TEST(Sources, PrecedenceFollowsFrom) {
    TempFolder disc;
    disc.write("GAMES/CHESS.ZIP", archiveOf({{diz, "From the DIZ"}}));
    disc.write("GAMES/FILES.BBS", "CHESS.ZIP From the list\r\n");
    TempFolder work;
    work.write("OLD.CAT", "CHESS.ZIP From the old catalog\r\n");
    // OLD.CAT lies in the work folder for every case, yet it must not be used without --merge: the
    // case without options expects the DIZ, and --from=merge alone expects none. With --merge and
    // no --from, the old catalog comes before the DIZ.
    const struct {
        std::vector<std::string> options;
        std::string source;
    } cases[] = {
        {{"--merge=OLD.CAT"}, "merge"},
        {{}, "diz"},
        {{"--merge=OLD.CAT", "--from=diz,merge,list"}, "diz"},
        {{"--merge=OLD.CAT", "--from=list,diz,merge"}, "list"},
        {{"--from=list,diz"}, "list"},
        {{"--from=diz"}, "diz"},
        {{"--from=merge"}, "none"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--format=tsv", "E", "GAMES"});
        const ProgramResult result = runDrafter(disc.path(), work, arguments);
        // The comparison stops at the length of the expected word, so "diz" matches a column such
        // as diz:FILE_ID.DIZ.
        EXPECT_EQ(reportFor(tsvReport(result.errors), "CHESS.ZIP").source.substr(0, c.source.size()), c.source)
            << arguments[0] << "\n"
            << result.errors;
    }
}

}  // namespace
}  // namespace raken::drafter::tests
