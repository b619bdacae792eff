// The memory drive of the fuzz targets against a folder drive: one host disk
// with the same files on drive C (a temporary folder) and on drive D (in
// memory) gives the same answers to the same operations, from lookups and
// refusals to reading, writing, cutting, listing, status and removal.

#include "platform/testing/memory_drive.h"
#include "platform/disk/host_disk.h"
#include "platform/dos/dos_aliases.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform {
namespace {

using raken::tests::TempFolder;
using Transcript = std::vector<std::string>;

std::string refusal(DosError error) { return "error " + std::to_string(static_cast<int>(error)); }

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class MemoryDrive : public ::testing::Test {
protected:
    MemoryDrive() {
        const std::pair<const char*, const char*> files[] = {{"WORK/GAMES.DIR", "0123456789"},
                                                             {"WORK/README.TXT", "readme"},
                                                             {"TOP.TXT", "top"},
                                                             {"TOP", "no extension"}};
        for (const auto& [path, bytes] : files) {
            folder.write(path, bytes);
            std::string dosPath = path;
            std::replace(dosPath.begin(), dosPath.end(), '/', '\\');
            testing::putMemoryFile(memory, dosPath, bytes);
        }
        folder.makeFolder("WORK/SUB");
        testing::putMemoryFolder(memory, "WORK\\SUB");
        drives.roots['C' - 'A'] = folder.path();
        drives.roots['D' - 'A'] = "(memory)";
        disk = makeHostDrives(drives, [this](char letter, const std::string&) {
            return letter == 'D' ? testing::makeMemoryDrive(memory) : nullptr;
        });
    }

    // What the steps tell on drive C and on drive D; each step is given the
    // drive's letter and colon ("C:") to put before its paths.
    void expectTheSame(const std::function<void(const std::string& drive, Transcript& told)>& steps) {
        Transcript onFolder;
        Transcript inMemory;
        steps("C:", onFolder);
        steps("D:", inMemory);
        EXPECT_EQ(onFolder, inMemory);
    }

    // The whole file through a new handle, or the refusal of the open.
    std::string contentsOf(const std::string& dosPath) {
        HandleResult opened = disk->open(dosPath, Access::read);
        if (opened.error != DosError::none) return refusal(opened.error);
        std::string text;
        std::uint8_t buffer[4];
        for (TransferResult got; (got = disk->read(opened.handle, buffer)).count > 0;) {
            text.append(buffer, buffer + got.count);
        }
        disk->close(opened.handle);
        return text;
    }

    TempFolder folder;
    testing::MemoryFiles memory;
    DriveMap drives;
    std::unique_ptr<HostDisk> disk;
};

TEST_F(MemoryDrive, FindsAndRefusesPathsAsAFolderDrive) {
    expectTheSame([this](const std::string& drive, Transcript& told) {
        for (const char* path : {"\\WORK\\GAMES.DIR", "\\work\\games.dir", "/WORK/README.TXT", "\\TOP", "\\TOP.TXT",
                                 "\\WORK", "\\", "\\WORK\\NEW.TXT", "\\MISSING\\A.TXT", "\\TOP.TXT\\A.TXT",
                                 "\\WORK\\NUL", "\\MISSING\\NUL", "\\WORK\\SUB\\NUL.TXT"}) {
            told.push_back(contentsOf(drive + path));
            HandleResult writing = disk->open(drive + path, Access::write);
            told.push_back(writing.error == DosError::none ? "opened" : refusal(writing.error));
            if (writing.error == DosError::none) disk->close(writing.handle);
            HandleResult regular = disk->openRegular(drive + path);
            told.push_back(regular.error == DosError::none ? "a regular file" : refusal(regular.error));
            if (regular.error == DosError::none) disk->close(regular.handle);
        }
        for (const char* path : {"\\", "\\WORK", "\\WORK\\SUB", "\\MISSING\\NEW.TXT", "\\TOP.TXT\\NEW.TXT"}) {
            told.push_back(refusal(disk->create(drive + path).error));
        }
        for (const char* path : {"\\WORK", "\\work\\games.dir", "\\TOP", "\\WORK\\NUL", "\\MISSING\\NEW.TXT",
                                 "\\TOP.TXT\\NEW.TXT"}) {
            told.push_back(refusal(disk->createNew(drive + path).error));
        }
        HandleResult fresh = disk->createNew(drive + "\\WORK\\FRESH.TXT");
        told.push_back(refusal(fresh.error));
        if (fresh.error == DosError::none) disk->close(fresh.handle);
        told.push_back(refusal(disk->createNew(drive + "\\WORK\\FRESH.TXT").error));
    });
    EXPECT_EQ(contentsOf("D:\\WORK\\GAMES.DIR"), "0123456789");
}

// A folder held open: the memory drive holds none, and its files open by
// their paths; the answers are the folder drive's, which opens them
// relative to the folder.
TEST_F(MemoryDrive, HoldsAFolderAndOpensItsFilesAsAFolderDrive) {
    expectTheSame([this](const std::string& drive, Transcript& told) {
        const HeldFolder held = disk->openFolder(drive + "\\WORK");
        told.push_back(refusal(held.listing.error));
        for (const DosDirectoryEntry& entry : held.listing.entries) {
            HandleResult opened = disk->openRegularIn(held.folder, entry);
            std::string text = dosNameOf(entry) + ": " + refusal(opened.error);
            std::uint8_t buffer[16];
            if (opened.error == DosError::none) {
                const TransferResult got = disk->read(opened.handle, buffer);
                text.append(buffer, buffer + got.count);
                disk->close(opened.handle);
            }
            told.push_back(text);
        }
        told.push_back(refusal(disk->closeFolder(held.folder)));
        told.push_back(refusal(disk->closeFolder(held.folder)));
        for (const char* path : {"\\WORK\\GAMES.DIR", "\\MISSING", "\\"}) {
            const HeldFolder other = disk->openFolder(drive + path);
            told.push_back(refusal(other.listing.error) + " " + std::to_string(other.listing.entries.size()));
            if (other.listing.error == DosError::none) disk->closeFolder(other.folder);
        }
    });
}

TEST_F(MemoryDrive, ReadsWritesAndCutsAsAFolderDrive) {
    expectTheSame([this](const std::string& drive, Transcript& told) {
        const std::string file = drive + "\\WORK\\NEW.TXT";
        HandleResult created = disk->create(file);
        disk->write(created.handle, bytesOf("abcdef"));
        disk->close(created.handle);
        // Opened for writing, a file is written over from its start, not cut.
        HandleResult writing = disk->open(file, Access::write);
        disk->write(writing.handle, bytesOf("XY"));
        told.push_back(contentsOf(file));
        // A read on a handle for writing is refused, and a write on one for reading.
        std::uint8_t byte[1];
        told.push_back(refusal(disk->read(writing.handle, byte).error));
        HandleResult reading = disk->open(file, Access::read);
        told.push_back(refusal(disk->write(reading.handle, bytesOf("z")).error));
        // A zero-byte write cuts at the position; the reader sees the cut.
        disk->write(writing.handle, {});
        told.push_back(std::to_string(disk->read(reading.handle, byte).count));
        told.push_back(refusal(disk->seekToEnd(writing.handle)));
        // A seek moves a reader anywhere, past the end too.
        for (std::uint64_t position : {1u, 0u, 40u}) {
            told.push_back(refusal(disk->seekTo(reading.handle, position)));
            told.push_back(std::to_string(disk->read(reading.handle, byte).count) + std::string(1, char(byte[0])));
        }
        disk->write(writing.handle, bytesOf("++"));
        disk->close(writing.handle);
        told.push_back(contentsOf(file));
        // A file created over is cut for a handle still open on it; a removed
        // file stays readable through its handle.
        HandleResult again = disk->open(file, Access::read);
        HandleResult over = disk->create(drive + "\\work\\new.txt");
        told.push_back(std::to_string(disk->read(again.handle, byte).count));
        disk->write(over.handle, bytesOf("last"));
        disk->close(over.handle);
        const std::vector<std::string> name{"NEW.TXT"};
        told.push_back(refusal(disk->remove(drive + "\\WORK", name).front()));
        std::uint8_t buffer[8];
        TransferResult got = disk->read(again.handle, buffer);
        told.push_back(std::string(buffer, buffer + got.count));
        told.push_back(contentsOf(file));
        disk->close(again.handle);
        disk->close(reading.handle);
    });
}

TEST_F(MemoryDrive, ListsGivesStatusAndRemovesAsAFolderDrive) {
    expectTheSame([this](const std::string& drive, Transcript& told) {
        auto listed = [&](const std::string& path) {
            DosDirectory listing = disk->list(drive + path);
            std::string text = refusal(listing.error);
            for (const DosDirectoryEntry& entry : listing.entries) {
                text += " " + entry.base + "." + entry.extension + (entry.isDirectory ? "/" : "") +
                        std::to_string(entry.size);
            }
            told.push_back(text);
        };
        for (const char* path : {"\\", "\\WORK", "\\work\\sub", "\\TOP.TXT", "\\MISSING", "\\MISSING\\SUB", "\\NUL"}) {
            listed(path);
        }
        for (const char* path :
             {"\\", "\\WORK", "\\WORK\\GAMES.DIR", "\\TOP", "\\WORK\\NUL", "\\WORK\\NONE", "\\NONE\\A", "\\TOP\\A"}) {
            FileStatus status = disk->status(drive + path);
            told.push_back(refusal(status.error) + (status.isDirectory ? " folder" : "") +
                           (status.isDevice ? " device" : "") + " " + std::to_string(status.size));
        }
        const std::vector<std::string> names{"GAMES.DIR", "sub", "NUL", "NOSUCH.ZIP", "GAMES.DIR", "readme.txt"};
        for (DosError error : disk->remove(drive + "\\WORK", names)) told.push_back(refusal(error));
        for (const char* path : {"\\MISSING", "\\MISSING\\SUB", "\\TOP.TXT"}) {
            told.push_back(refusal(disk->remove(drive + path, names).front()));
        }
        listed("\\WORK");
        told.push_back(refusal(disk->volume(drive[0]).error));
    });
}

}  // namespace
}  // namespace platform
