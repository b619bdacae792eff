/*
 * Matches the names in a description list to the listed files and keeps one description for a
 * file. ListedNames sorts three indexes once, then fileOf searches them by DOS name, exact host
 * name and folded host name. readDescriptionList feeds each line to the parser and passes what
 * comes back through one filter, which asks fileOf for the file and marks it in the caller's
 * described flags. Those flags are shared between lists, so the order in which lists are read
 * decides which description stays.
 */
#include "catalog_drafter/list_source.h"

#include "catalog_drafter/bounded_lines.h"
#include "catalog_drafter/description_lists.h"
#include "catalog_drafter/description_text.h"
#include "catalog_drafter/not_regular_files.h"
#include "common/run/bytes.h"
#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_characters.h"

#include <algorithm>
#include <numeric>

namespace raken::drafter {

namespace {

// Bounds the notes on overlong lines; an eleventh such line gets no note but is still parsed.
constexpr std::size_t maxCutNotes = 10;

// The order of two names with a-z taken as A-Z.
int compareFolded(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(platform::dos::upperCase(a[i]));
        const auto y = static_cast<unsigned char>(platform::dos::upperCase(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one name is the start of the other, the shorter comes first: "ab" against "ABC" gives
    // -1.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::vector<std::uint32_t> sortedIndex(std::size_t count, auto less) {
    std::vector<std::uint32_t> index(count);
    std::iota(index.begin(), index.end(), 0u);
    std::ranges::sort(index, less);
    return index;
}

}  // namespace

// Only a reference to files is kept, and the indexes hold positions in it, so the vector must
// outlive this object and keep its order and names.
ListedNames::ListedNames(const std::vector<platform::DosDirectoryEntry>& files) : files_(files) {
    // A DOS name is made once per file for the sort, not once per comparison.
    std::vector<std::string> dosNames;
    dosNames.reserve(files.size());
    for (const platform::DosDirectoryEntry& file : files) dosNames.push_back(platform::dosNameOf(file));
    byDosName_ = sortedIndex(files.size(), [&](std::uint32_t a, std::uint32_t b) { return dosNames[a] < dosNames[b]; });
    byHostName_ = sortedIndex(
        files.size(), [&](std::uint32_t a, std::uint32_t b) { return files[a].hostName < files[b].hostName; });
    byFoldedHostName_ = sortedIndex(files.size(), [&](std::uint32_t a, std::uint32_t b) {
        return compareFolded(files[a].hostName, files[b].hostName) < 0;
    });
}

long ListedNames::fileOf(std::string_view name) const {
    const std::string dosName = upperCased(name);
    auto byDos = std::ranges::lower_bound(byDosName_, std::string_view(dosName), std::less{},
                                          [&](std::uint32_t f) { return platform::dosNameOf(files_[f]); });
    // lower_bound gives the first name not less than the wanted one, which may be a different
    // name, so equality is tested before the index is returned.
    if (byDos != byDosName_.end() && platform::dosNameOf(files_[*byDos]) == dosName) return *byDos;
    auto byHost = std::ranges::lower_bound(byHostName_, name, std::less{},
                                           [&](std::uint32_t f) { return std::string_view(files_[f].hostName); });
    if (byHost != byHostName_.end() && files_[*byHost].hostName == name) return *byHost;
    auto foldedBefore = [&](std::uint32_t f, std::string_view wanted) {
        return compareFolded(files_[f].hostName, wanted) < 0;
    };
    auto byFolded = std::lower_bound(byFoldedHostName_.begin(), byFoldedHostName_.end(), name, foldedBefore);
    if (byFolded == byFoldedHostName_.end() || compareFolded(files_[*byFolded].hostName, name) != 0) return -1;
    // Two files whose host names differ only in letter case: the list's name stands for neither.
    const auto next = byFolded + 1;
    // Equal folded names stand next to each other in the index, so looking at one neighbour is
    // enough to find a second match.
    if (next != byFoldedHostName_.end() && compareFolded(files_[*next].hostName, name) == 0) return -1;
    return *byFolded;
}

// The described flags must have an element for each listed file, as they are indexed by what
// fileOf returns.
ReadList readDescriptionList(platform::Disk& disk, const std::string& dosPath, const ListedNames& names,
                             std::size_t room, std::vector<bool>& described) {
    ReadList list;
    platform::HandleResult opened = disk.openRegular(dosPath);
    if (opened.error == platform::DosError::notRegularFile) {
        list.special = notRegularText(disk, dosPath);
        return list;
    }
    if (opened.error != platform::DosError::none) {
        list.error = opened.error;
        return list;
    }
    ListParser parser(room);
    auto take = [&](std::optional<ListedDescription> found) {
        if (!found) return;
        const long file = names.fileOf(found->name);
        if (file < 0 || described[static_cast<std::size_t>(file)]) return;
        // This test comes before the marking, so a file with an empty or placeholder text stays
        // open to a later line or a later list.
        if (found->description.empty() || isPlaceholder(found->description)) return;
        described[static_cast<std::size_t>(file)] = true;
        list.found.push_back({static_cast<std::uint32_t>(file), found->lineNumber, std::move(found->description)});
    };
    BoundedLines lines(disk, opened.handle);
    std::string line;
    std::size_t cutLines = 0;
    for (int number = 1; lines.next(line); ++number) {
        if (lines.lastWasCut() && cutLines++ < maxCutNotes) {
            list.notes.push_back("line " + std::to_string(number) + " is longer than " + std::to_string(listLineBound) +
                                 " bytes; only its start is read");
        }
        take(parser.addLine(line));
    }
    // The parser can still hand over a description after the last line, and it goes through the
    // same filter.
    take(parser.finish());
    // A read that fails midway ends the loop; the descriptions found up to then are returned along
    // with the error.
    list.error = lines.error();
    disk.close(opened.handle);
    for (const std::string& note : parser.notes()) list.notes.push_back(note);
    return list;
}

}  // namespace raken::drafter
