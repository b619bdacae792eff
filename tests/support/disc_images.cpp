/*
 * Makes CD images for tests in two ways: by running genisoimage or xorriso over a folder, or by
 * laying out ISO 9660 sectors byte by byte from a description, for discs whose records a test
 * wants to set itself. A finished ISO file can then be wrapped into raw 2352-byte sectors, with a
 * cue sheet text to describe the result. Hand-made discs come back as bytes in memory, while the
 * tools and the raw copy write files. The hand-made layout has fixed places: descriptors in
 * sectors 16 and 17, path tables in 18 and 19, and directories and data where the description puts
 * them.
 */
#include "tests/support/disc_images.h"

#include "tests/support/temp_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace raken::tests {
namespace {

// A raw sector is 12 sync bytes, a 4-byte header, the data and the error detection and correction
// fields; mode 2 form 1 puts an 8-byte subheader before the data.
constexpr std::uint32_t rawSectorSize = 2352;

// Binary mode keeps every byte as it is. An empty file gives an empty string, and a file that
// cannot be opened throws.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, since the stream then stays in its failed state through
    // the write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Runs a program found on PATH with its output in a log file; the exit status
// and what it printed.
struct ToolRun {
    // Stays -1 when the tool could not be started; output then holds the reason.
    int status = -1;
    std::string output;
};

// Runs the tool with this process's environment; a time zone given ("TZ=...")
// takes the place of its TZ entry.
ToolRun runTool(const std::vector<std::string>& arguments, const std::string& timeZone) {
    TempFolder logs;
    std::string logPath = logs.at("log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A tool that tries to read an answer gets end of file at once instead of holding up the
    // tests.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they were added, so standard error joins the log only after
    // standard output has been opened on it. Both then share one file position and do not
    // overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    // The spawn call takes pointers to non-const char but does not change the strings. The
    // pointers lead into the caller's arguments, which must live until the call returns.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The old TZ entry is left out rather than followed by a second one, because which of two
        // entries counts would be up to the tool.
        if (timeZone.empty() || std::strncmp(*entry, "TZ=", 3) != 0) envp.push_back(*entry);
    }
    if (!timeZone.empty()) envp.push_back(const_cast<char*>(timeZone.c_str()));
    envp.push_back(nullptr);
    pid_t child = -1;
    // The error number is the return value here, not errno, and goes to strerror below.
    int refused = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ToolRun run;
    if (refused != 0) {
        run.output = std::string("cannot start ") + argv[0] + ": " + std::strerror(refused);
        return run;
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is taken up again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A tool killed by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    // That keeps it apart from success.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = logs.exists("log") ? logs.read("log") : std::string();
    return run;
}

// Puts the two decimal digits into the two halves of a byte, for values from 0 to 99: 59 becomes
// 0x59.
std::uint8_t bcd(std::uint32_t value) { return static_cast<std::uint8_t>((value / 10) * 16 + value % 10); }

// The raw sector around 2048 data bytes at absolute frame `frame` (the 150
// frames of the lead-in counted, as the address field has them).
std::string rawSector(std::string_view data, RawMode mode, std::uint32_t frame) {
    std::string sector(rawSectorSize, '\0');
    // The sync pattern is a zero byte, ten bytes of 0xff and another zero byte; bytes 0 and 11 are
    // zero already.
    for (int i = 1; i <= 10; ++i) sector[static_cast<std::size_t>(i)] = '\xff';
    // The address is minutes, seconds and frames at 75 frames a second: frame 150 is 00:02:00, and
    // frame 4650 is 01:02:00.
    sector[12] = static_cast<char>(bcd(frame / (60 * 75)));
    sector[13] = static_cast<char>(bcd(frame / 75 % 60));
    sector[14] = static_cast<char>(bcd(frame % 75));
    sector[15] = mode == RawMode::mode1 ? 1 : 2;
    std::size_t dataAt = 16;
    if (mode == RawMode::mode2Form1) {
        // The subheader, twice: file, channel, submode (data), coding.
        const char subheader[4] = {0, 0, 0x08, 0};
        std::memcpy(&sector[16], subheader, 4);
        std::memcpy(&sector[20], subheader, 4);
        dataAt = 24;
    }
    // Data shorter than a sector leaves zeros behind it, and longer data is cut. The error
    // detection and correction fields stay zero.
    std::memcpy(&sector[dataAt], data.data(), std::min<std::size_t>(data.size(), isoSectorSize));
    return sector;
}

// ISO 9660 stores many numbers twice, low byte first and then high byte first: 2048 becomes 00 08
// 08 00.
void put16Both(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
    bytes[at + 2] = static_cast<char>(value >> 8);
    bytes[at + 3] = static_cast<char>(value & 0xff);
}

void put32Little(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

void put32Big(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

// Takes eight bytes: 20 becomes 14 00 00 00 00 00 00 14 in hexadecimal.
void put32Both(std::string& bytes, std::size_t at, std::uint32_t value) {
    put32Little(bytes, at, value);
    put32Big(bytes, at + 4, value);
}

// One directory record: length, extent, size, time, flags, identifier, and
// the padding byte an even identifier length needs.
std::string directoryRecord(const HandmadeRecord& record) {
    // "CHESS.ZIP;1" has 11 characters and makes 44 bytes; the one-byte identifiers of "." and ".."
    // make 34. The length must fit into one byte, which limits an identifier to 221 characters.
    std::size_t length = 33 + record.identifier.size();
    if (length % 2 != 0) ++length;
    std::string bytes(length, '\0');
    bytes[0] = static_cast<char>(length);
    put32Both(bytes, 2, record.extent);
    put32Both(bytes, 10, record.size);
    for (std::size_t i = 0; i < 7; ++i) bytes[18 + i] = static_cast<char>(record.recorded[i]);
    bytes[25] = static_cast<char>(record.flags);
    bytes[26] = static_cast<char>(record.interleaveUnit);  // the file unit size
    bytes[27] = static_cast<char>(record.interleaveUnit);  // and the gap between units
    put16Both(bytes, 28, 1);
    bytes[32] = static_cast<char>(record.identifier.size());
    std::memcpy(&bytes[33], record.identifier.data(), record.identifier.size());
    return bytes;
}

// A directory's sectors: records never cross a sector boundary.
std::string directorySectors(const HandmadeDirectory& directory) {
    std::uint32_t size = directory.sectors * isoSectorSize;
    // The "." and ".." entries have the single bytes 0 and 1 as identifiers. They are built by
    // count because the literal "\0" would give an empty string. The parent's size is given as one
    // sector, whatever it really takes.
    std::vector<HandmadeRecord> records{
        {std::string(1, '\0'), recordFlags::directory, directory.extent, size, directory.selfRecorded},
        {std::string(1, '\1'), recordFlags::directory, directory.parentExtent, isoSectorSize, directory.parentRecorded},
    };
    records.insert(records.end(), directory.records.begin(), directory.records.end());
    std::string bytes;
    for (const HandmadeRecord& record : records) {
        std::string one = directoryRecord(record);
        std::size_t used = bytes.size() % isoSectorSize;
        // After the two 34-byte entries, 45 records of 44 bytes fill the first sector to its last
        // byte. Where a record does not fit, zeros fill the rest and it starts the next sector.
        if (used + one.size() > isoSectorSize) bytes.append(isoSectorSize - used, '\0');
        bytes += one;
    }
    // The result has at least the declared sectors and grows by whole ones if the records need
    // more; the size in the "." entry stays as declared.
    bytes.resize(std::max<std::size_t>(size, (bytes.size() + isoSectorSize - 1) / isoSectorSize * isoSectorSize), '\0');
    return bytes;
}

// The image grows when needed and never shrinks. Bytes already there are overwritten, so the last
// call for a sector wins.
void placeAt(std::string& image, std::uint32_t sector, const std::string& bytes) {
    std::size_t at = std::size_t{sector} * isoSectorSize;
    if (image.size() < at + bytes.size()) image.resize(at + bytes.size(), '\0');
    std::memcpy(&image[at], bytes.data(), bytes.size());
}

std::string primaryVolumeDescriptor(const HandmadeDisc& disc, std::uint32_t volumeSectors) {
    std::string pvd(isoSectorSize, '\0');
    pvd[0] = 1;
    std::memcpy(&pvd[1], "CD001", 5);
    pvd[6] = 1;
    std::string systemId(32, ' ');
    std::string volumeId = disc.volumeId;
    // Pads a short name with blanks and cuts a long one to the 32 bytes of the field.
    volumeId.resize(32, ' ');
    std::memcpy(&pvd[8], systemId.data(), 32);
    std::memcpy(&pvd[40], volumeId.data(), 32);
    put32Both(pvd, 80, volumeSectors);
    put16Both(pvd, 120, 1);
    put16Both(pvd, 124, 1);
    put16Both(pvd, 128, static_cast<std::uint16_t>(isoSectorSize));
    // The path table's size in bytes: 8 fixed ones, the root's one-byte identifier and its
    // padding. The sectors 18 and 19 that follow must agree with where handmadeIsoBytes places the
    // tables.
    put32Both(pvd, 132, 10);
    put32Little(pvd, 140, 18);
    put32Big(pvd, 148, 19);
    const HandmadeDirectory& root = disc.directories.front();
    std::string rootRecord =
        directoryRecord({std::string(1, '\0'), recordFlags::directory, root.extent, root.sectors * isoSectorSize});
    // The root's record has 34 bytes and ends at 189, right before the blank-filled fields.
    std::memcpy(&pvd[156], rootRecord.data(), rootRecord.size());
    // Volume set, publisher, preparer, application and file identifiers are blanks.
    std::fill(pvd.begin() + 190, pvd.begin() + 813, ' ');
    // The four dates: digits "0" and offset 0 mean "not specified".
    for (std::size_t at = 813; at < 813 + 4 * 17; at += 17) std::fill(pvd.begin() + at, pvd.begin() + at + 16, '0');
    pvd[881] = 1;
    return pvd;
}

// A path table of the root alone (sector 18 little-endian, 19 big-endian):
// nothing here reads it, but readers check that it is where it is said to be.
std::string pathTable(std::uint32_t rootExtent, bool bigEndian) {
    std::string table(isoSectorSize, '\0');
    // The length of the root's identifier. The 1 set further down is the parent's number: the root
    // is entry 1 and its own parent, and the byte that holds the 1 depends on the byte order.
    table[0] = 1;
    if (bigEndian) {
        put32Big(table, 2, rootExtent);
        table[7] = 1;
    } else {
        put32Little(table, 2, rootExtent);
        table[6] = 1;
    }
    return table;
}

}  // namespace

const std::vector<IsoFlavour>& isoFlavours() {
    // Built at the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<IsoFlavour> flavours{
        {.name = "level1", .level = 1},
        {.name = "level1_joliet", .level = 1, .joliet = true},
        {.name = "level2_rockridge", .level = 2, .rockRidge = true},
        {.name = "level3_rockridge_joliet", .level = 3, .joliet = true, .rockRidge = true},
        {.name = "xorriso_level1", .tool = IsoTool::xorriso, .level = 1},
        {.name = "xorriso_level3_rockridge_joliet",
         .tool = IsoTool::xorriso,
         .level = 3,
         .joliet = true,
         .rockRidge = true},
    };
    return flavours;
}

// The name serves as the command and, in makeIso's message, as the name of the Debian package.
const char* toolProgram(IsoTool tool) { return tool == IsoTool::xorriso ? "xorriso" : "genisoimage"; }

bool toolOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The comparison includes the end so that an empty last entry is looked at too: in "/bin:" the
    // second entry starts at 5, the length of the text.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        // An empty entry in PATH stands for the current directory.
        if (folder.empty()) folder = ".";
        if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

MadeImage makeIso(const std::string& folder, const IsoFlavour& flavour, const std::string& volumeId,
                  const std::string& isoPath, const std::string& timeZone) {
    MadeImage image;
    const char* program = toolProgram(flavour.tool);
    // Checked first so that a caller can tell a tool that is not installed from one that ran and
    // failed.
    if (!toolOnPath(program)) {
        image.toolMissing = true;
        image.message = std::string(program) + " is not installed (Debian package " + program + ")";
        return image;
    }
    std::vector<std::string> arguments{program};
    // xorriso understands the mkisofs options that follow only after it has been told to act as
    // that program, so these two come first.
    if (flavour.tool == IsoTool::xorriso) arguments.insert(arguments.end(), {"-as", "mkisofs"});
    arguments.insert(arguments.end(), {"-quiet", "-iso-level", std::to_string(flavour.level)});
    if (flavour.joliet) arguments.push_back("-J");
    if (flavour.rockRidge) arguments.push_back("-R");
    arguments.insert(arguments.end(), {"-V", volumeId, "-o", isoPath, folder});
    ToolRun run = runTool(arguments, timeZone);
    image.made = run.status == 0;
    image.message = run.output;
    return image;
}

void writeRawCopy(const std::string& isoPath, const std::string& binPath, RawMode mode, std::uint32_t pregapSectors) {
    std::string iso = fileBytes(isoPath);
    // The pregap is plain zeros, without sync bytes or addresses, but its sectors still count in
    // the addresses behind it. With a pregap of 150, the first data sector starts at byte 352800
    // and has frame 300, or 00:04:00.
    std::string bin(std::size_t{pregapSectors} * rawSectorSize, '\0');
    const std::uint32_t leadIn = 150;
    for (std::size_t at = 0, index = 0; at < iso.size(); at += isoSectorSize, ++index) {
        auto frame = static_cast<std::uint32_t>(leadIn + pregapSectors + index);
        bin += rawSector(std::string_view(iso).substr(at, isoSectorSize), mode, frame);
    }
    writeFileBytes(binPath, bin);
}

std::string cueSheetText(const std::string& binName, RawMode mode, std::uint32_t startFrame) {
    auto twoDigits = [](std::uint32_t value) {
        std::string text = std::to_string(value);
        return text.size() < 2 ? "0" + text : text;
    };
    // The start is counted from the beginning of the file, so the 150 lead-in frames are not added
    // as they are in the sector addresses: a pregap of 150 gives 00:02:00.
    std::string index =
        twoDigits(startFrame / (60 * 75)) + ":" + twoDigits(startFrame / 75 % 60) + ":" + twoDigits(startFrame % 75);
    return "FILE \"" + binName + "\" BINARY\r\n  TRACK 01 " + (mode == RawMode::mode1 ? "MODE1" : "MODE2") +
           "/2352\r\n    INDEX 01 " + index + "\r\n";
}

std::string handmadeIsoBytes(const HandmadeDisc& disc) {
    // The first directory is taken as the root by the descriptor and both path tables.
    if (disc.directories.empty()) throw std::invalid_argument("a hand-made disc needs a root directory");
    std::string image(std::size_t{20} * isoSectorSize, '\0');
    for (const HandmadeDirectory& directory : disc.directories) {
        placeAt(image, directory.extent, directorySectors(directory));
    }
    // Data goes in after the directories and can therefore overwrite parts of them, or fill the
    // first 16 sectors.
    for (const HandmadeData& data : disc.data) placeAt(image, data.sector, data.bytes);
    std::size_t sectors = std::max<std::size_t>((image.size() + isoSectorSize - 1) / isoSectorSize, 24);
    image.resize(sectors * isoSectorSize, '\0');
    // A disc may state a volume size of its own, which need not match the image; 0 stands for the
    // real number of sectors.
    std::uint32_t volumeSectors = disc.volumeSectors ? disc.volumeSectors : static_cast<std::uint32_t>(sectors);
    // The descriptors and path tables come last, so nothing a disc places in sectors 16 to 19
    // survives.
    placeAt(image, 16, primaryVolumeDescriptor(disc, volumeSectors));
    std::string terminator(isoSectorSize, '\0');
    terminator[0] = '\xff';
    std::memcpy(&terminator[1], "CD001", 5);
    terminator[6] = 1;
    placeAt(image, 17, terminator);
    placeAt(image, 18, pathTable(disc.directories.front().extent, false));
    placeAt(image, 19, pathTable(disc.directories.front().extent, true));
    return image;
}

HandmadeDisc manyRecordsDisc(std::uint32_t folders, std::uint32_t files) {
    auto numbered = [](const char* stem, std::uint32_t number, std::size_t digits) {
        std::string text = std::to_string(number);
        return stem + std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
    };
    // The sectors a directory of these records takes, "." and ".." first.
    auto sectorsFor = [](const std::vector<HandmadeRecord>& records) {
        // Starts with the 34 bytes each of "." and "..". The count follows the same boundary rule
        // as directorySectors and must stay in step with it, or the extents computed from it would
        // overlap: 45 files take one sector, 46 take two.
        std::size_t used = 2 * 34;
        std::uint32_t sectors = 1;
        for (const HandmadeRecord& record : records) {
            std::size_t length = directoryRecord(record).size();
            if (used + length > isoSectorSize) {
                ++sectors;
                used = 0;
            }
            used += length;
        }
        return sectors;
    };
    HandmadeDisc disc;
    disc.volumeId = "MANY RECORDS";
    std::vector<HandmadeRecord> fileRecords;
    for (std::uint32_t file = 0; file < files; ++file) {
        // The files are empty, so they need no sector of their own.
        fileRecords.push_back({numbered("F", file, 4) + ".ZIP;1", 0, 0, 0});
    }
    std::uint32_t folderSectors = sectorsFor(fileRecords);
    HandmadeDirectory root{20, 20, {}};
    for (std::uint32_t folder = 0; folder < folders; ++folder) {
        // The extent is not known yet, but it does not change the record's length, so the root can
        // be measured first.
        root.records.push_back({numbered("D", folder, 3), recordFlags::directory, 0, folderSectors * isoSectorSize});
    }
    root.sectors = sectorsFor(root.records);
    // The folders follow the root without gaps. With 60 folders of 100 files the root takes 2
    // sectors and each folder 3, so the folders start at 22, 25, 28 and so on.
    std::uint32_t next = 20 + root.sectors;
    for (std::uint32_t folder = 0; folder < folders; ++folder, next += folderSectors) {
        root.records[folder].extent = next;
        disc.directories.push_back({next, 20, fileRecords, folderSectors});
    }
    // The root is moved in only now because the loop above still fills in its extents, and it goes
    // to the front because handmadeIsoBytes expects it there.
    disc.directories.insert(disc.directories.begin(), std::move(root));
    return disc;
}

}  // namespace raken::tests
