// Damaged and hostile input gets no description from its source and a note,
// never a crash, never unbounded memory and never a read or write outside
// the drive: cut archives, wrong sizes, a DIZ of hundreds of megabytes, a
// member that unpacks a thousandfold, paths that lead out, more entries than
// are read, lists of binary garbage or of one endless line, unbalanced
// quotes. The memory bound is shown on inputs far larger than it.

#include "catalog_drafter/archive_diz.h"
#include "catalog_drafter/draft_listing.h"
#include "catalog_drafter/list_source.h"
#include "catalog_drafter/tests/drafter_rig.h"
#include "platform/disk/host_disk.h"
#include "platform/libarchive/archive_library.h"
#include "preview/tests/preview_rig.h"
#include "tests/support/fifos_and_sockets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace raken::drafter::tests {
namespace {

namespace fs = std::filesystem;
using raken::tests::FifoDeadline;

const std::string diz = "FILE_ID.DIZ";

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

// Runs make in a child process and waits for it; a failure there fails the test.
void madeInAChild(const std::function<void()>& make) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            make();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "making the inputs failed";
}

// What the test process holds now, in kilobytes.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(BadInput, HostileArchivesGetNoDescriptionAndANote) {
    TempFolder above;
    TempFolder disc(above.path());
    const std::string member(200000, 'm');
    const std::string deflated = archiveOf({{"GAME.EXE", randomBytes(100000, 1)}, {diz, "Never reached"}});
    const std::string stored = archiveOf({{diz, std::string(4000, 'd')}}, ArchiveFormat::zipStored);
    std::string wrongSize = archiveOf({{"GAME.EXE", member}, {diz, "Behind a wrong size"}}, ArchiveFormat::zipStored);
    wrongSize.replace(18, 4, "\xff\xff\xff\x7f");  // the first member's packed size in its local header
    std::vector<Member> many;
    for (int i = 0; i < 1000; ++i) many.push_back({"M" + std::to_string(i), "x"});
    many.push_back({diz, "The 1001st entry"});
    std::vector<Member> thousandth(many.begin(), many.begin() + 999);
    thousandth.push_back({diz, "The 1000th entry"});

    const struct {
        std::string file;
        std::string bytes;
        std::string note;  // a part of its note; empty: none expected
        std::string description = "";
    } cases[] = {
        {"CUT.ZIP", deflated.substr(0, deflated.size() / 2), "a damaged archive"},
        {"CUTDIZ.ZIP", stored.substr(0, 2000), "a damaged archive"},
        {"SIZES.ZIP", wrongSize, "a damaged archive"},
        {"GARBAGE.ZIP", "PK\x03\x04" + randomBytes(5000, 2), "a damaged archive"},
        {"EMPTY.ZIP", "", "not an archive libarchive reads"},
        {"NOISE.LZH", randomBytes(3000, 3), "not an archive libarchive reads"},
        {"OLD.ARJ", "\x60\xea" + randomBytes(100, 4), "an ARJ archive, which libarchive cannot read"},
        {"MANY.ZIP", archiveOf(many, ArchiveFormat::zipStored), "no FILE_ID.DIZ among its first 1000 entries"},
        {"LAST.ZIP", archiveOf(thousandth, ArchiveFormat::zipStored), "", "The 1000th entry"},
        {"OUT.ZIP", archiveOf({{"../FILE_ID.DIZ", "Leads out"}, {"/FILE_ID.DIZ", "From the root"}}), ""},
        {"NOISE.TXT", randomBytes(3000, 5), ""},
    };
    for (const auto& c : cases) disc.write("GAMES/" + c.file, c.bytes);
    TempFolder outside;
    outside.write("OUTSIDE.ZIP", archiveOf({{diz, "Outside the drive"}}));
    fs::create_symlink(outside.at("OUTSIDE.ZIP"), disc.at("GAMES/LINK.ZIP"));
    // FIFOs whose opening would wait for a writer that never comes, as a
    // file and as a list, and a socket as another list.
    const FifoDeadline pipe(disc.at("GAMES/PIPE.ZIP"));
    const FifoDeadline pipeList(disc.at("GAMES/FILES.BBS"));
    const raken::tests::BoundSocket socketList(disc.at("GAMES/DESCRIPT.ION"));
    const auto aboveBefore = preview::tests::filesBelow(above);

    TempFolder work;
    const ProgramResult result = runDrafter(disc.path(), work, {"--format=tsv", "E", "GAMES"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 1) << result.errors;
    const std::vector<ReportLine> report = tsvReport(result.errors);
    for (const auto& c : cases) {
        const ReportLine file = reportFor(report, c.file);
        EXPECT_EQ(file.description, c.description) << c.file;
        EXPECT_EQ(file.source, c.description.empty() ? "none" : "diz:FILE_ID.DIZ") << c.file;
        const ReportLine note = reportFor(report, c.file, "note");
        if (c.note.empty()) {
            EXPECT_EQ(note.name, "") << c.file << ": " << note.description;
        } else {
            EXPECT_NE(note.description.find(c.note), std::string::npos) << c.file << ": " << note.description;
        }
    }
    EXPECT_EQ(reportFor(report, "LINK.ZIP").name, "") << "a link that leads out is no part of the drive";
    EXPECT_EQ(reportFor(report, "PIPE.ZIP", "note").description, "cannot be read: a FIFO, never opened");
    std::vector<std::string> draftNotes;
    for (const ReportLine& line : report) {
        if (line.source == "note" && line.name.empty()) draftNotes.push_back(line.description);
    }
    EXPECT_EQ(draftNotes, (std::vector<std::string>{"E:\\GAMES\\FILES.BBS is a FIFO, not read",
                                                    "E:\\GAMES\\DESCRIPT.ION is a socket, not read"}));
    EXPECT_FALSE(pipe.letAReaderGo() || pipeList.letAReaderGo()) << "an opening waited for a FIFO's writer";
    EXPECT_EQ(crlfLines(result.output).size(), std::size(cases) + 4) << "the FIFOs and the socket get lines too";
    EXPECT_EQ(preview::tests::filesBelow(above), aboveBefore) << "nothing is written beside the disc";
}

// The drafter's readers over the host disk itself, handed a listing taken
// while the archive and the list were files: FIFOs put at their names since
// are refused at their opening, which never waits for a writer.
TEST(BadInput, AFifoPutAtAListedNameIsRefusedWithoutWaiting) {
    TempFolder disc;
    disc.write("GAMES/CHESS.ZIP", archiveOf({{diz, "Chess"}}));
    disc.write("GAMES/FILES.BBS", "CHESS.ZIP  Chess from the list\r\n");
    platform::DriveMap drives;
    drives.roots['E' - 'A'] = disc.path();
    drives.currentDrive = 'E';
    drives.currentDirectory = "\\";
    const std::unique_ptr<platform::Disk> disk = platform::makeHostDrives(drives);
    const FolderListing listing = listFolder(*disk, 'E', "GAMES", Logger::catalog);
    ASSERT_EQ(listing.files.size(), 2u);
    ASSERT_EQ(listing.files[0].hostName, "CHESS.ZIP");
    ASSERT_EQ(listing.lists, std::vector<std::string>{"E:\\GAMES\\FILES.BBS"});
    for (const char* name : {"GAMES/CHESS.ZIP", "GAMES/FILES.BBS"}) fs::remove(disc.at(name));
    const FifoDeadline archive(disc.at("GAMES/CHESS.ZIP"));
    const FifoDeadline list(disc.at("GAMES/FILES.BBS"));

    const platform::libarchive::ArchiveLibrary library;
    ASSERT_TRUE(library.loaded()) << library.failure();
    ArchiveReader reader(library, *disk);
    const ArchiveDiz found = reader.read(listing.folder.openRegular(listing.files[0]), listing.files[0].size);
    EXPECT_EQ(found.outcome, ArchiveOutcome::unreadable);
    EXPECT_EQ(found.why, "it is no regular file");
    std::vector<bool> described(listing.files.size(), false);
    const ReadList read = readDescriptionList(*disk, listing.lists[0], ListedNames(listing.files), 45, described);
    EXPECT_EQ(read.special, "a FIFO");
    EXPECT_TRUE(read.found.empty());
    EXPECT_FALSE(archive.letAReaderGo() || list.letAReaderGo()) << "an opening waited for a FIFO's writer";
}

TEST(BadInput, ListsOfGarbageOrUnbalancedQuotesCostNoMoreThanTheirNotes) {
    TempFolder disc;
    disc.write("GAMES/CHESS.ZIP", "x");
    disc.write("GAMES/GO.ZIP", "x");
    // Garbage without a byte 26, which would end the list's data there.
    std::string garbage = randomBytes(1 << 20, 6);
    std::replace(garbage.begin(), garbage.end(), '\x1a', 'z');
    disc.write("GAMES/FILES.BBS", garbage + "\r\nGO.ZIP  Go, after the garbage\r\n");
    disc.write("GAMES/DESCRIPT.ION", "\"chess.zip A quote that never closes\r\nchess.zip Chess\r\n");
    TempFolder work;
    const ProgramResult result = runDrafter(disc.path(), work, {"--format=tsv", "E", "GAMES"});
    const std::vector<ReportLine> report = tsvReport(result.errors);
    EXPECT_EQ(reportFor(report, "GO.ZIP").description, "Go, after the garbage");
    EXPECT_EQ(reportFor(report, "CHESS.ZIP").description, "Chess");
    bool quoteNoted = false;
    for (const ReportLine& line : report) {
        quoteNoted = quoteNoted || line.description.find("DESCRIPT.ION: line 1: a quote without its closing quote") !=
                                       std::string::npos;
    }
    EXPECT_TRUE(quoteNoted) << result.errors;
}

TEST(BadInput, MemoryStaysBoundedWhateverTheInputsHold) {
    constexpr std::size_t endlessLine = 192u << 20;
    constexpr std::size_t hugeDiz = 256u << 20;
    TempFolder disc;
    disc.makeFolder("GAMES");
    // Made in a child process, so that what making them takes is not this
    // process's, which the draft's child would count as its own until it
    // starts its program.
    madeInAChild([&] {
        writeLargeFile(disc.at("GAMES/FILES.BBS"), "BOMB.ZIP ", 'w', endlessLine);
        // A DIZ that unpacks to 256 MiB, behind a member that does too, each
        // packed about a thousandfold smaller, and without their sizes ahead
        // of their data, so that passing over one means unpacking it.
        writeLargeZip(disc.at("GAMES/BOMB.ZIP"),
                      {{"GAME.EXE", "", '\0', hugeDiz}, {diz, "Bomb ", 'b', hugeDiz}, {"NEXT.EXE", "", '\0', hugeDiz}});
        // A claim libarchive grants: a 7z whose header gives its coder a
        // dictionary of 3 GiB, for a member that unpacks to 128 MiB and so
        // would fill as much of it before the DIZ behind it.
        writeLzmaSevenZip(disc.at("GAMES/BOMB.7Z"),
                          {{"GAME.EXE", "", '\0', 128u << 20}, {diz, "Behind a bomb", ' ', 13}}, 3u << 30);
    });
    ASSERT_LT(fs::file_size(disc.at("GAMES/BOMB.ZIP")), hugeDiz / 100);
    ASSERT_LT(fs::file_size(disc.at("GAMES/BOMB.7Z")), 1u << 20);
    TempFolder work;
    constexpr long bound = 64 * 1024;
    if (residentKilobytes() > bound / 2) {
        GTEST_SKIP() << "this test process holds too much to tell the draft's own peak (run the test alone, as "
                        "ctest does)";
    }

    // Under AddressSanitizer a refused allocation gives null, as glibc's malloc does.
    const ProgramResult result =
        runDrafter(disc.path(), work, {"--format=tsv", "E", "GAMES"}, {"ASAN_OPTIONS=allocator_may_return_null=1"});
    const std::vector<ReportLine> report = tsvReport(result.errors);
    // The description's one long word does not fit: it is cut before it.
    EXPECT_EQ(reportFor(report, "BOMB.ZIP").description, "Bomb");
    EXPECT_EQ(reportFor(report, "BOMB.7Z").source, "none");
    EXPECT_TRUE(std::ranges::any_of(report, [](const ReportLine& line) {
        return line.name == "BOMB.7Z" && line.source == "note" &&
               line.description.starts_with("no DIZ read: reading it takes more than the 256 MiB a reader may use");
    })) << result.errors;
    RecordProperty("peak_kilobytes", static_cast<int>(result.peakKilobytes));
    EXPECT_GT(result.peakKilobytes, 0);
    EXPECT_LT(result.peakKilobytes, bound) << "the inputs hold " << (endlessLine + 3 * hugeDiz + (128u << 20)) / (1 << 20)
                                           << " MiB, and claim 3 GiB more";
}

}  // namespace
}  // namespace raken::drafter::tests
