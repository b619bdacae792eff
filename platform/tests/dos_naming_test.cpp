// The naming of a folder held to the plain way of doing it (the model in
// platform/testing/dos_naming_model.h) on many made-up folders whose names
// meet in every way: forms equal apart from case, long names of one stem,
// real names that look like aliases, numbers past nine; and every DOS name
// found again by entryNamed in any letter case.

#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_characters.h"
#include "platform/testing/dos_naming_model.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace platform {
namespace {

// A host name put together from pieces that make names collide.
std::string madeUpName(std::mt19937& random) {
    static const char* const bases[] = {"a", "A", "readme", "README", "longfilename", "LongFileName", "longfi~1",
                                        "LONGFI~2", "long f", ".hidden", "x", "my file", "ab+cd", "", "...",
                                        "caf\xc3\xa9", "LONGNAME", "longname0"};
    static const char* const extensions[] = {"", ".zip", ".ZIP", ".txt", ".tar.gz", ".", ".markdown", ".z", ".~1"};
    auto pick = [&random](auto& table) { return table[random() % std::size(table)]; };
    std::string name = std::string(pick(bases)) + pick(extensions);
    if (random() % 3 == 0) name += std::to_string(random() % 14);
    if (name.empty()) name = "e";
    return name;
}

std::vector<DosDirectoryEntry> folderOf(const std::set<std::string>& hostNames, std::mt19937& random) {
    std::vector<DosDirectoryEntry> entries;
    for (const std::string& name : hostNames) {
        DosDirectoryEntry entry;
        entry.hostName = name;
        entries.push_back(std::move(entry));
    }
    // The order a folder is read in is the host's; the naming must not depend on it.
    std::shuffle(entries.begin(), entries.end(), random);
    return entries;
}

TEST(DosNaming, NamesEveryFolderAsThePlainWayDoes) {
    std::mt19937 random(24);
    for (int folder = 0; folder < 400; ++folder) {
        std::set<std::string> hostNames;
        const int count = 1 + static_cast<int>(random() % 60);
        while (static_cast<int>(hostNames.size()) < count) hostNames.insert(madeUpName(random));
        std::vector<DosDirectoryEntry> fast = folderOf(hostNames, random);
        std::vector<DosDirectoryEntry> plain = folderOf(hostNames, random);
        giveDosNames(fast);
        testing::giveDosNamesPlainly(plain);
        ASSERT_EQ(fast.size(), plain.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].hostName, plain[i].hostName) << "folder " << folder << ", entry " << i;
            ASSERT_EQ(fast[i].base, plain[i].base) << fast[i].hostName;
            ASSERT_EQ(fast[i].extension, plain[i].extension) << fast[i].hostName;
        }
    }
}

TEST(DosNaming, FindsEveryNameInAnyCaseAndNoOther) {
    std::mt19937 random(7);
    std::set<std::string> hostNames;
    while (hostNames.size() < 300) hostNames.insert(madeUpName(random));
    DosDirectory folder{folderOf(hostNames, random)};
    giveDosNames(folder.entries);
    for (const DosDirectoryEntry& entry : folder.entries) {
        std::string name = dosNameOf(entry);
        std::string small = name;
        for (char& c : small) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        for (const std::string& asked : {name, small}) {
            const DosDirectoryEntry* found = entryNamed(folder, asked);
            ASSERT_NE(found, nullptr) << asked;
            EXPECT_EQ(found->hostName, entry.hostName);
        }
    }
    for (const char* missing : {"NOSUCH.ZIP", "A.ZI", "LONGFILENAME.ZIP", "A.ZIPX", "", "."}) {
        EXPECT_EQ(entryNamed(folder, missing), nullptr) << missing;
    }
}

TEST(DosNaming, SortsNamedEntriesByTheirBlankFilledFieldsKeepingTheOrderOfEqualOnes) {
    std::vector<DosDirectoryEntry> entries{
        {.hostName = "1", .base = "AB", .extension = ""},   {.hostName = "2", .base = "A", .extension = "B"},
        {.hostName = "3", .base = "A-B", .extension = ""},  {.hostName = "4", .base = "A", .extension = ""},
        {.hostName = "5", .base = "AB", .extension = ""},   {.hostName = "6", .base = "\xe9", .extension = ""},
    };
    sortInListingOrder(entries);
    std::string order;
    for (const DosDirectoryEntry& entry : entries) order += entry.hostName;
    // Blanks sort before '-', bytes from 128 after every letter.
    EXPECT_EQ(order, "423156");
}

}  // namespace
}  // namespace platform
