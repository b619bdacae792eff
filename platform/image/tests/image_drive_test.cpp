// The image drive on images made here: DOS's view of a disc (8.3 names and
// aliases as a folder drive gives them, versions, hidden and associated
// entries, a file in two extents, label, serial, no free space), every write
// refused as write-protected with the image's bytes unchanged, the refusals of
// missing, foreign and damaged images, and one reading of the tree per drive.

#include "platform/disk/image_drive.h"
#include "platform/disk/host_folders.h"
#include "platform/dos/dos_aliases.h"
#include "platform/host/host_calls.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace platform {
namespace {

namespace flags = raken::tests::recordFlags;
using raken::tests::HandmadeDisc;
using raken::tests::RecordedTime;
using raken::tests::TempFolder;

constexpr std::int64_t noon95 = 803219400;                         // 1995-06-15 12:30:00 UTC
constexpr RecordedTime noonPlusTwoHours{95, 6, 15, 14, 30, 0, 8};  // the same moment, recorded at GMT+2

// A root of names DOS takes as they are and names it cannot hold, beside
// versions, hidden and associated entries and a file in two extents.
HandmadeDisc namesDisc() {
    HandmadeDisc disc;
    disc.volumeId = "SHAREWARE_95";
    disc.directories.push_back({20,
                                20,
                                {
                                    {"ASSOC.TXT;1", flags::associated, 30, 5},
                                    {"GAMES", flags::directory, 21, 2048},
                                    {"HIDDEN.TXT;1", flags::hidden, 31, 3},
                                    {"LONGADVENTURE.ZIP;1", 0, 32, 4, noonPlusTwoHours},
                                    {"LONGADVERTS.ZIP;1", 0, 33, 4},
                                    {"MULTI.DAT;1", flags::moreExtents, 34, 2048},
                                    {"MULTI.DAT;1", 0, 35, 10},
                                    {"NOEXT.;1", 0, 36, 2},
                                    {"README.TXT;2", 0, 37, 7},
                                    {"README.TXT;1", 0, 38, 3},
                                    {"TWO.PART.TXT;1", 0, 39, 1},
                                }});
    disc.directories.push_back({21, 20, {{"CHESS.ZIP;1", 0, 40, 5}}});
    const char* contents[] = {"assoc", "hid", "long", "advt"};
    for (std::uint32_t i = 0; i < 4; ++i) disc.data.push_back({30 + i, contents[i]});
    disc.data.push_back({34, std::string(2048, 'm')});
    disc.data.push_back({35, std::string(10, 'n')});
    disc.data.push_back({36, "ne"});
    disc.data.push_back({37, "version"});
    disc.data.push_back({38, "old"});
    disc.data.push_back({39, "2"});
    disc.data.push_back({40, "chess"});
    return disc;
}

std::string readAll(OpenFile& file, std::size_t piece) {
    std::string bytes;
    std::vector<std::uint8_t> buffer(piece);
    for (;;) {
        TransferResult read = file.read(buffer);
        EXPECT_EQ(read.error, DosError::none);
        if (read.error != DosError::none || read.count == 0) return bytes;
        bytes.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read.count));
    }
}

std::string readPath(Drive& drive, const DosParts& path, std::size_t piece = 3) {
    FileOpening opened = drive.open(path, Access::read);
    EXPECT_EQ(opened.error, DosError::none);
    if (!opened.file) return "<refused>";
    std::string bytes = readAll(*opened.file, piece);
    EXPECT_EQ(opened.file->close(), DosError::none);
    return bytes;
}

TEST(ImageDrive, ListsTheDiscAsDosSeesIt) {
    TempFolder folder;
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(namesDisc()));
    std::unique_ptr<Drive> drive = makeImageDrive(folder.at("disc.iso"));

    const struct {
        const char* dosName;
        const char* isoName;
        bool isDirectory;
        std::uint64_t size;
    } expected[] = {
        {"GAMES", "GAMES", true, 0},
        {"LONGAD~1.ZIP", "LONGADVENTURE.ZIP", false, 4},
        {"LONGAD~2.ZIP", "LONGADVERTS.ZIP", false, 4},
        {"MULTI.DAT", "MULTI.DAT", false, 2058},
        {"NOEXT", "NOEXT", false, 2},
        {"README.TXT", "README.TXT", false, 7},
        {"TWOPAR~1.TXT", "TWO.PART.TXT", false, 1},
    };
    DosDirectory root = drive->list({});
    ASSERT_EQ(root.error, DosError::none);
    ASSERT_EQ(root.entries.size(), std::size(expected));
    for (std::size_t i = 0; i < root.entries.size(); ++i) {
        const DosDirectoryEntry& entry = root.entries[i];
        EXPECT_EQ(dosNameOf(entry), expected[i].dosName);
        EXPECT_EQ(entry.hostName, expected[i].isoName);
        EXPECT_EQ(entry.isDirectory, expected[i].isDirectory) << expected[i].dosName;
        EXPECT_EQ(entry.size, expected[i].size) << expected[i].dosName;
        EXPECT_EQ(entry.modified, noon95) << expected[i].dosName;  // the GMT offset applied
    }

    EXPECT_EQ(readPath(*drive, {"README.TXT"}), "version");
    EXPECT_EQ(readPath(*drive, {"longad~1.zip"}), "long");
    EXPECT_EQ(readPath(*drive, {"MULTI.DAT"}, 1000), std::string(2048, 'm') + std::string(10, 'n'));
    EXPECT_EQ(readPath(*drive, {"GAMES", "CHESS.ZIP"}), "chess");
    // A seek lands anywhere in a file of several extents; past its end, nothing is read.
    FileOpening seeking = drive->open({"MULTI.DAT"}, Access::read);
    ASSERT_EQ(seeking.error, DosError::none);
    for (auto [position, expected] : {std::pair{2046u, "mmnnnnnnnnnn"}, {2050u, "nnnnnnnn"}, {2058u, ""}, {9000u, ""}}) {
        EXPECT_EQ(seeking.file->seekTo(position), DosError::none);
        EXPECT_EQ(readAll(*seeking.file, 5), expected) << position;
    }
    EXPECT_EQ(drive->open({"HIDDEN.TXT"}, Access::read).error, DosError::fileNotFound);
    EXPECT_EQ(drive->open({"LONGADVENTURE.ZIP"}, Access::read).error, DosError::fileNotFound);
    EXPECT_EQ(drive->open({"GAMES"}, Access::read).error, DosError::accessDenied);
    EXPECT_EQ(drive->open({"NONE", "CHESS.ZIP"}, Access::read).error, DosError::pathNotFound);
    EXPECT_EQ(drive->open({"README.TXT", "X"}, Access::read).error, DosError::pathNotFound);

    FileStatus multi = drive->status({"MULTI.DAT"});
    EXPECT_EQ(multi.error, DosError::none);
    EXPECT_FALSE(multi.isDirectory);
    EXPECT_EQ(multi.size, 2058u);
    EXPECT_TRUE(drive->status({}).isDirectory);
    EXPECT_TRUE(drive->status({"GAMES"}).isDirectory);
    EXPECT_FALSE(drive->status({"GAMES"}).writable) << "a disc is never written";
    EXPECT_FALSE(drive->status({"MULTI.DAT"}).writable);
    EXPECT_TRUE(drive->status({}).writeProtected);
    EXPECT_TRUE(drive->status({"MULTI.DAT"}).writeProtected);
    EXPECT_EQ(drive->status({"GAMES", "NONE.ZIP"}).error, DosError::fileNotFound);
    EXPECT_EQ(drive->list({"GAMES"}).entries.size(), 1u);
    EXPECT_EQ(drive->list({"README.TXT"}).error, DosError::pathNotFound);
    EXPECT_EQ(drive->openProgram({"README.TXT"}).error, DosError::notExecutable);

    VolumeInfo volume = drive->volume();
    EXPECT_EQ(volume.error, DosError::none);
    EXPECT_EQ(volume.label, std::optional<std::string>("SHAREWARE_9"));
    EXPECT_EQ(volume.freeBytes, 0u);
}

TEST(ImageDrive, TheSerialIsTheSameForAnIsoAndItsBinCopyAndDiffersWithTheVolume) {
    TempFolder folder;
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(namesDisc()));
    HandmadeDisc other = namesDisc();
    other.volumeId = "SHAREWARE_96";
    folder.write("other.iso", raken::tests::handmadeIsoBytes(other));
    raken::tests::writeRawCopy(folder.at("disc.iso"), folder.at("disc.bin"), raken::tests::RawMode::mode2Form1);
    folder.write("disc.cue", raken::tests::cueSheetText("disc.bin", raken::tests::RawMode::mode2Form1));

    VolumeInfo iso = makeImageDrive(folder.at("disc.iso"))->volume();
    VolumeInfo cue = makeImageDrive(folder.at("disc.cue"))->volume();
    VolumeInfo bin = makeImageDrive(folder.at("disc.bin"))->volume();
    VolumeInfo otherVolume = makeImageDrive(folder.at("other.iso"))->volume();
    EXPECT_EQ(cue.error, DosError::none);
    EXPECT_EQ(cue.serialNumber, iso.serialNumber);
    EXPECT_EQ(bin.serialNumber, iso.serialNumber);
    EXPECT_EQ(cue.label, iso.label);
    EXPECT_NE(otherVolume.serialNumber, iso.serialNumber);
}

// Cue sheets written where names ignore case name "DISC.BIN" for disc.bin;
// a name that matches no file in any case is still a missing BIN.
TEST(ImageDrive, ACueSheetFindsItsBinWhateverTheCaseOfItsName) {
    TempFolder folder;
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(namesDisc()));
    raken::tests::writeRawCopy(folder.at("disc.iso"), folder.at("disc.bin"), raken::tests::RawMode::mode1);
    folder.write("upper.cue", raken::tests::cueSheetText("DISC.BIN", raken::tests::RawMode::mode1));
    folder.write("other.cue", raken::tests::cueSheetText("DISC2.BIN", raken::tests::RawMode::mode1));
    EXPECT_EQ(readPath(*makeImageDrive(folder.at("upper.cue")), {"README.TXT"}), "version");
    EXPECT_EQ(makeImageDrive(folder.at("other.cue"))->list({}).error, DosError::driveNotReady);
}

// The BIN is opened beneath the cue sheet's own folder, as a sealed drive
// opens its names: a link inside the folder works as its target; a link that
// leads out, a name through such a link, a magic link of /proc, "..", and
// anything but a regular file are no BIN. A sheet reached through a link of
// its own still looks in the folder that holds it.
TEST(ImageDrive, ACueSheetOpensItsBinBeneathItsOwnFolderOnly) {
    TempFolder folder;
    folder.makeFolder("discs/tracks");
    folder.makeFolder("elsewhere");
    folder.write("elsewhere/disc.iso", raken::tests::handmadeIsoBytes(namesDisc()));
    raken::tests::writeRawCopy(folder.at("elsewhere/disc.iso"), folder.at("discs/tracks/disc.bin"),
                               raken::tests::RawMode::mode1);
    raken::tests::writeRawCopy(folder.at("elsewhere/disc.iso"), folder.at("elsewhere/outside.bin"),
                               raken::tests::RawMode::mode1);
    ASSERT_EQ(::symlink("tracks/disc.bin", folder.at("discs/inside.bin").c_str()), 0);
    ASSERT_EQ(::symlink(folder.at("elsewhere/outside.bin").c_str(), folder.at("discs/link.bin").c_str()), 0);
    ASSERT_EQ(::symlink("../elsewhere/outside.bin", folder.at("discs/up.bin").c_str()), 0);
    ASSERT_EQ(::symlink(folder.at("elsewhere").c_str(), folder.at("discs/outlink").c_str()), 0);
    ASSERT_EQ(::mkfifo(folder.at("discs/fifo.bin").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(folder.at("discs/sheet.cue").c_str(), folder.at("elsewhere/sheet.cue").c_str()), 0);
    const struct {
        const char* binName;
        DosError error;
    } cases[] = {
        {"tracks/disc.bin", DosError::none},
        {"inside.bin", DosError::none},
        {"TRACKS/DISC.BIN", DosError::driveNotReady},  // only the last part is looked for in any case
        {"tracks/DISC.BIN", DosError::none},
        {"link.bin", DosError::driveNotReady},
        {"up.bin", DosError::driveNotReady},
        {"outlink/outside.bin", DosError::driveNotReady},
        {"/proc/self/root/etc/passwd", DosError::driveNotReady},  // taken by its last part: no such file here
        {"fifo.bin", DosError::unknownMedium},
        {"tracks", DosError::unknownMedium},
    };
    for (const auto& c : cases) {
        folder.write("discs/sheet.cue", raken::tests::cueSheetText(c.binName, raken::tests::RawMode::mode1));
        for (const char* sheet : {"discs/sheet.cue", "elsewhere/sheet.cue"}) {
            std::unique_ptr<Drive> drive = makeImageDrive(folder.at(sheet));
            EXPECT_EQ(drive->list({}).error, c.error) << c.binName << " from " << sheet;
            if (c.error == DosError::none) {
                EXPECT_EQ(readPath(*drive, {"README.TXT"}), "version") << c.binName;
            }
        }
    }
    // A name through /proc's magic links, when the sheet's folder holds one.
    ASSERT_EQ(::symlink("/proc/self/cwd", folder.at("discs/self").c_str()), 0);
    folder.write("discs/sheet.cue", raken::tests::cueSheetText("self/whatever.bin", raken::tests::RawMode::mode1));
    EXPECT_EQ(makeImageDrive(folder.at("discs/sheet.cue"))->list({}).error, DosError::driveNotReady);
}

// The logical sectors of the image read through the host-call table, by
// the reads of one descriptor (a cooked image: sector = offset / 2048).
struct SectorsRead {
    static inline int descriptor = -1;
    static inline std::vector<std::uint32_t> sectors;
    static ssize_t pread(int file, void* into, std::size_t count, off_t offset) {
        if (file == descriptor) {
            for (off_t at = offset; at < offset + static_cast<off_t>(count); at += 2048 - at % 2048) {
                sectors.push_back(static_cast<std::uint32_t>(at / 2048));
            }
        }
        return realHostCalls().pread(file, into, count, offset);
    }
    // The sectors read since the last call.
    static std::vector<std::uint32_t> take() { return std::exchange(sectors, {}); }
};

// A run reads the volume descriptor when the drive is first used, and a
// folder's sectors (and those of the folders on its path) once, when a name
// in it is first needed; never a folder it does not use.
TEST(ImageDrive, ReadsOnlyTheFoldersOnThePathsUsedEachOnce) {
    HandmadeDisc disc;
    disc.directories.push_back({20,
                                20,
                                {{"A", flags::directory, 21, 2048},
                                 {"B", flags::directory, 22, 2 * 2048},
                                 {"C", flags::directory, 24, 2048}}});
    disc.directories.push_back({21, 20, {{"IN.TXT;1", 0, 40, 2}}});
    disc.directories.push_back({22, 20, {{"IN.TXT;1", 0, 40, 2}, {"SUB", flags::directory, 25, 2048}}, 2});
    disc.directories.push_back({24, 20, {{"IN.TXT;1", 0, 40, 2}}});
    disc.directories.push_back({25, 22, {{"DEEP.TXT;1", 0, 40, 2}}});
    disc.data.push_back({40, "in"});  // an image larger than a cue sheet can be: it is never read as one
    TempFolder folder;
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(disc));
    std::unique_ptr<Drive> drive = makeImageDrive(folder.at("disc.iso"));
    HostCalls counting = realHostCalls();
    counting.pread = SectorsRead::pread;
    ScopedHostCalls scoped(counting);
    // The drive's image file: the one descriptor of this process open on it.
    struct stat image {};
    ASSERT_EQ(::stat(folder.at("disc.iso").c_str(), &image), 0);
    SectorsRead::descriptor = -1;
    for (int candidate = 3; candidate < 1024; ++candidate) {
        struct stat opened {};
        if (::fstat(candidate, &opened) == 0 && opened.st_ino == image.st_ino && opened.st_dev == image.st_dev) {
            SectorsRead::descriptor = candidate;
        }
    }
    ASSERT_GE(SectorsRead::descriptor, 0);
    SectorsRead::take();

    EXPECT_EQ(drive->volume().label, std::optional<std::string>("HANDMADE"));
    EXPECT_EQ(SectorsRead::take(), (std::vector<std::uint32_t>{16, 16})) << "the layout's look, then the descriptor";
    EXPECT_EQ(drive->list({"B"}).entries.size(), 2u);
    EXPECT_EQ(SectorsRead::take(), (std::vector<std::uint32_t>{20, 22, 23}));
    EXPECT_EQ(drive->list({"B"}).entries.size(), 2u);
    EXPECT_EQ(drive->status({"B", "IN.TXT"}).size, 2u);
    EXPECT_EQ(drive->open({"B", "NONE.TXT"}, Access::read).error, DosError::fileNotFound);
    EXPECT_EQ(SectorsRead::take(), std::vector<std::uint32_t>{}) << "nothing read again";
    EXPECT_EQ(drive->status({"B", "SUB", "DEEP.TXT"}).size, 2u);
    EXPECT_EQ(SectorsRead::take(), std::vector<std::uint32_t>{25});
    EXPECT_EQ(readPath(*drive, {"A", "IN.TXT"}), "in");
    EXPECT_EQ(SectorsRead::take(), (std::vector<std::uint32_t>{21, 40}));
}

std::string fileBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {};
    std::string bytes;
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, count);
    std::fclose(file);
    return bytes;
}

TEST(ImageDrive, RefusesEveryWriteAsAWriteProtectedDiskAndLeavesTheImageAsItWas) {
    TempFolder folder;
    std::string image = raken::tests::handmadeIsoBytes(namesDisc());
    folder.write("disc.iso", image);
    std::unique_ptr<Drive> drive = makeImageDrive(folder.at("disc.iso"));

    const struct {
        const char* what;
        DosParts path;
        DosError open;    // open for writing
        DosError create;     // create (or cut)
        DosError createNew;  // create only where the name is free
    } cases[] = {
        {"an existing file", {"README.TXT"}, DosError::writeProtected, DosError::writeProtected,
         DosError::writeProtected},
        {"a file in a folder", {"GAMES", "CHESS.ZIP"}, DosError::writeProtected, DosError::writeProtected,
         DosError::writeProtected},
        {"a new file", {"NEW.LOG"}, DosError::fileNotFound, DosError::writeProtected, DosError::writeProtected},
        {"a new file in a folder", {"GAMES", "GAMES.DIR"}, DosError::fileNotFound, DosError::writeProtected,
         DosError::writeProtected},
        {"a hidden file", {"HIDDEN.TXT"}, DosError::fileNotFound, DosError::writeProtected, DosError::writeProtected},
        {"a folder", {"GAMES"}, DosError::accessDenied, DosError::accessDenied, DosError::writeProtected},
        {"a missing folder", {"NONE", "A.LOG"}, DosError::pathNotFound, DosError::pathNotFound,
         DosError::pathNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drive->open(c.path, Access::write).error, c.open) << c.what;
        FileOpening created = drive->create(c.path);
        EXPECT_EQ(created.error, c.create) << c.what;
        EXPECT_EQ(created.file, nullptr) << c.what;
        FileOpening createdNew = drive->createNew(c.path);
        EXPECT_EQ(createdNew.error, c.createNew) << c.what;
        EXPECT_EQ(createdNew.file, nullptr) << c.what;
    }

    std::vector<std::string> names{"README.TXT", "LONGAD~1.ZIP", "GAMES", "NONE.TXT"};
    EXPECT_EQ(drive->remove({}, names), (std::vector<DosError>{DosError::writeProtected, DosError::writeProtected,
                                                               DosError::accessDenied, DosError::fileNotFound}));
    EXPECT_EQ(drive->remove({"NONE"}, names), std::vector<DosError>(names.size(), DosError::pathNotFound));

    // Every file of a disc is a regular one; a folder is none.
    EXPECT_EQ(drive->openRegular({"GAMES", "CHESS.ZIP"}).error, DosError::none);
    EXPECT_EQ(drive->openRegular({"GAMES"}).error, DosError::accessDenied);
    EXPECT_EQ(drive->openRegular({"NEW.LOG"}).error, DosError::fileNotFound);

    FileOpening reading = drive->open({"README.TXT"}, Access::read);
    ASSERT_EQ(reading.error, DosError::none);
    const std::uint8_t bytes[] = {'x'};
    EXPECT_EQ(reading.file->write(bytes).error, DosError::writeProtected);
    EXPECT_EQ(reading.file->write({}).error, DosError::writeProtected);  // a cut
    EXPECT_EQ(reading.file->seekToEnd(), DosError::none);
    EXPECT_EQ(readAll(*reading.file, 16), "");

    EXPECT_EQ(fileBytes(folder.at("disc.iso")), image);
    EXPECT_EQ(drive->list({}).entries.size(), 7u);
}

TEST(ImageDrive, MissingForeignAndDamagedImagesGiveTheirRefusals) {
    TempFolder folder;
    folder.write("text.iso", "not a disc image at all\n");
    folder.write("empty.iso", "");
    folder.makeFolder("folder.iso");
    HandmadeDisc damaged = namesDisc();
    damaged.directories[0].records[1].extent = 5000;  // GAMES past the end of the image
    damaged.directories.push_back({22, 20, {{"LOOP", flags::directory, 22, 2048}}});
    damaged.directories[0].records.push_back({"WOVEN.DAT;1", 0, 30, 5, {95, 6, 15, 12, 30, 0, 0}, 1});
    damaged.directories[0].records.push_back({"ZLOOP", flags::directory, 22, 2048});
    folder.write("damaged.iso", raken::tests::handmadeIsoBytes(damaged));

    const struct {
        const char* image;
        DosError whole;
    } refusedWhole[] = {
        {"missing.iso", DosError::driveNotReady},
        {"text.iso", DosError::unknownMedium},
        {"empty.iso", DosError::unknownMedium},
        {"folder.iso", DosError::unknownMedium},
    };
    for (const auto& c : refusedWhole) {
        std::unique_ptr<Drive> drive = makeImageDrive(folder.at(c.image));
        EXPECT_EQ(drive->list({}).error, c.whole) << c.image;
        EXPECT_EQ(drive->status({}).error, c.whole) << c.image;
        EXPECT_EQ(drive->open({"README.TXT"}, Access::read).error, c.whole) << c.image;
        EXPECT_EQ(drive->create({"NEW.LOG"}).error, c.whole) << c.image;
        EXPECT_EQ(drive->volume().error, c.whole) << c.image;
        EXPECT_EQ(drive->remove({}, std::vector<std::string>{"README.TXT"}), std::vector<DosError>{c.whole}) << c.image;
    }

    std::unique_ptr<Drive> drive = makeImageDrive(folder.at("damaged.iso"));
    EXPECT_EQ(drive->list({}).error, DosError::none);
    EXPECT_EQ(readPath(*drive, {"README.TXT"}), "version");
    EXPECT_EQ(drive->volume().error, DosError::none);
    EXPECT_EQ(drive->list({"GAMES"}).error, DosError::unknownMedium);
    EXPECT_EQ(drive->open({"GAMES", "CHESS.ZIP"}, Access::read).error, DosError::unknownMedium);
    EXPECT_EQ(drive->create({"GAMES", "GAMES.DIR"}).error, DosError::unknownMedium);
    EXPECT_EQ(drive->list({"ZLOOP"}).error, DosError::none);
    // An interleaved file is listed, but its bytes do not lie where a plain
    // read would take them from.
    EXPECT_EQ(drive->status({"WOVEN.DAT"}).size, 5u);
    FileOpening woven = drive->open({"WOVEN.DAT"}, Access::read);
    ASSERT_EQ(woven.error, DosError::none);
    std::vector<std::uint8_t> buffer(8);
    EXPECT_EQ(woven.file->read(buffer).error, DosError::unknownMedium);
    EXPECT_EQ(drive->list({"ZLOOP", "LOOP"}).error, DosError::unknownMedium);
}

TEST(ImageDrive, ReadsTheTreeOnceAndKeepsReadingTheImageItOpened) {
    TempFolder folder;
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(namesDisc()));
    std::unique_ptr<Drive> drive = makeImageDrive(folder.at("disc.iso"));
    FileOpening early = drive->open({"MULTI.DAT"}, Access::read);
    ASSERT_EQ(early.error, DosError::none);

    // Another image put in the place of the first: the drive goes on with the
    // tree and the file it read at its first use.
    HandmadeDisc other = namesDisc();
    other.volumeId = "OTHER";
    other.directories[0].records.resize(2);
    folder.write("other.iso", raken::tests::handmadeIsoBytes(other));
    ASSERT_EQ(std::rename(folder.at("other.iso").c_str(), folder.at("disc.iso").c_str()), 0);

    EXPECT_EQ(drive->list({}).entries.size(), 7u);
    EXPECT_EQ(drive->volume().label, std::optional<std::string>("SHAREWARE_9"));
    EXPECT_EQ(readPath(*drive, {"README.TXT"}), "version");
    EXPECT_EQ(readAll(*early.file, 100), std::string(2048, 'm') + std::string(10, 'n'));
    EXPECT_EQ(makeImageDrive(folder.at("disc.iso"))->volume().label, std::optional<std::string>("OTHER"));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The demo disc's kind of folder (small-letter names, a long name, names
// without extension or with short ones, a subfolder) made into an image of
// each flavour: the image drive lists every folder as the folder drive lists
// the folder itself (names and aliases, kinds, sizes, times), except that
// level 1 can hold no long name, which its tool shortens to an 8.3 name.
class ImageDriveFlavours : public testing::TestWithParam<raken::tests::IsoFlavour> {};

void setModified(const std::string& path, std::int64_t seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST_P(ImageDriveFlavours, ListEveryFolderAsTheFolderDriveDoes) {
    const raken::tests::IsoFlavour& flavour = GetParam();
    if (!raken::tests::toolOnPath(raken::tests::toolProgram(flavour.tool))) {
        GTEST_SKIP() << raken::tests::toolProgram(flavour.tool) << " is not installed (scripts/deps installs it)";
    }
    TempFolder folder;
    const std::vector<std::pair<std::string, std::string>> files{
        {"GAMES/CHESS12.ZIP", "chess"},
        {"GAMES/sudoku.zip", "sudoku!"},
        {"GAMES/FILE_ID", "id"},
        {"GAMES/NOTES.TX", "n"},
        {"GAMES/BOARDS/CLASSIC.BRD", "brd"},
        {"UTILS/PKZIP.ZIP", std::string(70000, 'z')},
        {"README", "readme"},
    };
    std::int64_t when = 800000000;
    for (const auto& [path, bytes] : files) {
        folder.write("tree/" + path, bytes);
        setModified(folder.at("tree/" + path), when += 86461);
    }
    bool longNames = flavour.level > 1;
    if (longNames) folder.write("tree/GAMES/LONGADVENTUREGAME.ZIP", "long");
    for (const char* sub : {"GAMES/BOARDS", "GAMES", "UTILS"})
        setModified(folder.at(std::string("tree/") + sub), when += 3600);
    raken::tests::MadeImage made =
        raken::tests::makeIso(folder.at("tree"), flavour, "SHAREWARE_95", folder.at("disc.iso"));
    ASSERT_TRUE(made.made) << made.message;

    std::unique_ptr<Drive> drive = makeImageDrive(folder.at("disc.iso"));
    EXPECT_EQ(drive->volume().label, std::optional<std::string>("SHAREWARE_9"));
    const std::vector<std::pair<DosParts, std::string>> folders{
        {{}, ""}, {{"GAMES"}, "/GAMES"}, {{"GAMES", "BOARDS"}, "/GAMES/BOARDS"}, {{"UTILS"}, "/UTILS"}};
    for (const auto& [parts, hostFolder] : folders) {
        DosDirectory onImage = drive->list(parts);
        DosDirectory onHost = readDosDirectory(folder.at("tree") + hostFolder);
        ASSERT_EQ(onImage.error, DosError::none) << hostFolder;
        ASSERT_EQ(onImage.entries.size(), onHost.entries.size()) << hostFolder;
        for (std::size_t i = 0; i < onHost.entries.size(); ++i) {
            const DosDirectoryEntry& image = onImage.entries[i];
            const DosDirectoryEntry& host = onHost.entries[i];
            EXPECT_EQ(dosNameOf(image), dosNameOf(host)) << hostFolder;
            EXPECT_EQ(image.isDirectory, host.isDirectory) << dosNameOf(host);
            if (!host.isDirectory) {
                EXPECT_EQ(image.size, host.size) << dosNameOf(host);
            }
            EXPECT_EQ(image.modified, host.modified) << dosNameOf(host);
        }
    }
    EXPECT_EQ(readPath(*drive, {"UTILS", "PKZIP.ZIP"}, 4096), std::string(70000, 'z'));
    EXPECT_EQ(readPath(*drive, {"GAMES", "SUDOKU.ZIP"}), "sudoku!");
    if (longNames) {
        EXPECT_EQ(readPath(*drive, {"GAMES", "LONGAD~1.ZIP"}), "long");
    }
}

INSTANTIATE_TEST_SUITE_P(Images, ImageDriveFlavours, testing::ValuesIn(raken::tests::isoFlavours()),
                         [](const testing::TestParamInfo<raken::tests::IsoFlavour>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace platform
