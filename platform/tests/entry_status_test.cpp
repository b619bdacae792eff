// The looks at a large folder's entries spread over threads, on real
// folders: the same statuses, in the same places, as one thread gives, for
// every entry, an entry that is not there among them; and a whole folder read
// with its sizes, times, kinds, links and DOS names the same either way.

#include "platform/disk/entry_status.h"
#include "platform/disk/host_folders.h"
#include "platform/host/host_descriptor.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace platform {
namespace {

using raken::tests::TempFolder;

// A folder of count files of varied sizes and times (every seventh name long,
// every hundredth a folder, a link inside and a dangling one).
void makeLargeFolder(const TempFolder& folder, int count) {
    for (int i = 0; i < count; ++i) {
        std::string name = i % 7 == 0 ? "a long file name " + std::to_string(i) + ".txt" : "F" + std::to_string(i) + ".ZIP";
        if (i % 100 == 0) {
            folder.makeFolder("SUB" + std::to_string(i));
            continue;
        }
        folder.write(name, std::string(static_cast<std::size_t>(i % 97), 'x'));
        const timeval times[2] = {{1000000000 + i * 61, 0}, {1000000000 + i * 61, 0}};
        ASSERT_EQ(utimes(folder.at(name).c_str(), times), 0);
    }
    ASSERT_EQ(symlink("F1.ZIP", folder.at("linked").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", folder.at("dangling").c_str()), 0);
}

// The folder held open by a descriptor of the test's own, as the disk holds one.
HostDescriptor heldFolder(const std::string& path) {
    return HostDescriptor(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

TEST(EntryLooks, PutEachStatusInItsEntrysPlaceWhicheverThreadLooked) {
    TempFolder folder;
    makeLargeFolder(folder, 3000);
    const HostDescriptor held = heldFolder(folder.path());
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        names.push_back("F" + std::to_string(i) + ".ZIP");
        // Names that are not there (never made, or made as long names) look like entries gone since.
        if (i % 500 == 0) names.push_back("GONE" + std::to_string(i));
    }
    for (const StatSpread spread : {StatSpread{.threads = 1}, StatSpread{.threads = 4, .from = 1},
                                    StatSpread{.threads = 4, .from = 1024}, StatSpread{.threads = 3, .from = 2999}}) {
        EntryLooks looks(held.get(), spread);
        for (const std::string& name : names) looks.add(name);
        std::vector<EntryStatus> statuses = looks.finish();
        ASSERT_EQ(statuses.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            struct stat expected {};
            bool there = fstatat(held.get(), names[i].c_str(), &expected, AT_SYMLINK_NOFOLLOW) == 0;
            ASSERT_EQ(statuses[i].found, there) << names[i] << " with " << spread.threads << " threads";
            if (!there) continue;
            EXPECT_EQ(statuses[i].mode, expected.st_mode) << names[i];
            EXPECT_EQ(statuses[i].size, static_cast<std::uint64_t>(expected.st_size)) << names[i];
            EXPECT_EQ(statuses[i].modified, expected.st_mtime) << names[i];
        }
    }
}

TEST(EntryLooks, OfNoEntryGiveNothing) {
    TempFolder folder;
    const HostDescriptor held = heldFolder(folder.path());
    EntryLooks looks(held.get(), {.threads = 4, .from = 0});
    EXPECT_TRUE(looks.finish().empty());
}

void expectSameFolder(const DosDirectory& spread, const DosDirectory& alone) {
    ASSERT_EQ(spread.error, alone.error);
    ASSERT_EQ(spread.entries.size(), alone.entries.size());
    for (std::size_t i = 0; i < alone.entries.size(); ++i) {
        const DosDirectoryEntry& a = spread.entries[i];
        const DosDirectoryEntry& b = alone.entries[i];
        ASSERT_EQ(a.hostName, b.hostName) << i;
        EXPECT_EQ(a.base, b.base) << b.hostName;
        EXPECT_EQ(a.extension, b.extension) << b.hostName;
        EXPECT_EQ(a.isDirectory, b.isDirectory) << b.hostName;
        EXPECT_EQ(a.size, b.size) << b.hostName;
        EXPECT_EQ(a.modified, b.modified) << b.hostName;
    }
}

TEST(ReadDosFolderAt, GivesTheSameFolderOverThreadsAsOnOne) {
    TempFolder folder;
    makeLargeFolder(folder, 2500);
    const HostDescriptor held = heldFolder(folder.path());
    LinkTarget followed = [&held](const std::string& hostName, struct stat& status) {
        struct stat target {};
        if (fstatat(held.get(), hostName.c_str(), &target, 0) == 0) status = target;
        return true;
    };
    for (bool withDetails : {true, false}) {
        DosDirectory alone = readDosFolderAt(held.get(), withDetails, followed, {.threads = 1});
        ASSERT_EQ(alone.entries.size(), 2502u);
        DosDirectory spread = readDosFolderAt(held.get(), withDetails, followed, {.threads = 4, .from = 1});
        expectSameFolder(spread, alone);
    }
    // The link to F1.ZIP is listed as F1.ZIP is, the dangling one as itself.
    DosDirectory listing = readDosFolderAt(held.get(), true, followed, {.threads = 4, .from = 1});
    for (const DosDirectoryEntry& entry : listing.entries) {
        if (entry.hostName == "linked") {
            EXPECT_EQ(entry.size, 1u);
        }
        if (entry.hostName == "dangling") {
            EXPECT_FALSE(entry.isDirectory);
        }
    }
}

}  // namespace
}  // namespace platform
