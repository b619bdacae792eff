// A folder as DOS sees it: every entry under an 8.3 name. A name that
// already is a valid 8.3 name is seen in capitals; any other gets an alias
// (LONGFI~1.ZIP), numbered in the byte order of the names of the folder, so
// that the same folder always gives the same aliases and every DOS name in it
// is unique. The entries come sorted as DIR lists them.
//
// Each name is turned once into the eleven bytes DIR orders by, packed into
// two numbers, and the folder is sorted once by them: a folder of valid
// names (a CD-ROM's) needs nothing more. Names that share a form (equal apart
// from case) meet in that sort, the first in byte order keeping it; only the
// names left over are sorted again, by host name, to be numbered, and merged
// in.

#include "platform/dos/dos_aliases.h"

#include "platform/dos/dos_characters.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <set>

namespace platform {
namespace {

constexpr std::size_t baseWidth = 8;
constexpr std::size_t extensionWidth = 3;
// Which bytes may stand in an 8.3 name, looked up rather than tested: a
// folder of thousands of names asks for every byte of each.
constexpr std::array<bool, 256> dosNameBytes = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[static_cast<std::size_t>(byte)] = dos::isDosNameCharacter(static_cast<char>(byte));
    return table;
}();

bool allDosNameCharacters(std::string_view text) {
    for (char c : text) {
        if (!dosNameBytes[static_cast<unsigned char>(c)]) return false;
    }
    return true;
}

// A valid 8.3 host name split at its point; false for one that needs an alias.
bool splitValidName(std::string_view hostName, std::string_view& base, std::string_view& extension) {
    std::size_t point = hostName.find('.');
    base = hostName.substr(0, point);
    extension = point == std::string_view::npos ? std::string_view() : hostName.substr(point + 1);
    if (base.empty() || base.size() > baseWidth || !allDosNameCharacters(base)) return false;
    if (point != std::string_view::npos &&
        (extension.empty() || extension.size() > extensionWidth || !allDosNameCharacters(extension))) {
        return false;
    }
    return true;
}

std::string validCharacters(std::string_view text, std::size_t limit) {
    std::string kept;
    for (char c : text) {
        if (kept.size() == limit) break;
        if (dos::isDosNameCharacter(c)) kept += dos::upperCase(c);
    }
    return kept;
}

// The base and extension an alias is made of: leading points are no part of
// the name; the extension is what follows the last point.
struct AliasStem {
    std::string base;       // up to six characters
    std::string extension;  // up to three characters
};

AliasStem aliasStemOf(std::string_view hostName) {
    std::size_t first = hostName.find_first_not_of('.');
    std::string_view name = first == std::string_view::npos ? std::string_view() : hostName.substr(first);
    std::size_t point = name.rfind('.');
    if (point == std::string_view::npos) return {validCharacters(name, 6), std::string()};
    return {validCharacters(name.substr(0, point), 6), validCharacters(name.substr(point + 1), 3)};
}

// The largest number an alias can carry: "~9999999" fills the eight bytes of
// the base alone.
constexpr unsigned largestAliasNumber = 9'999'999;

// The key of the stem's alias with the number: the base cut so that "~" and
// the number fit its eight bytes.
DosNameKey aliasKey(const AliasStem& stem, unsigned number) {
    std::string tail = "~" + std::to_string(number);
    std::size_t keep = std::min(stem.base.size(), baseWidth - tail.size());
    return dosNameKey(stem.base.substr(0, keep) + tail, stem.extension);
}

bool keyBefore(const DosNamed& a, const DosNamed& b) { return a.name < b.name; }

bool sameKey(const DosNamed& a, const DosNamed& b) { return a.name == b.name; }

// Gives every name that needs one an alias, in the byte order of the host
// names: each the first number of its stem that no name of the folder holds.
// taken is sorted by key; the aliases come back sorted by key too. A stem
// whose numbers have all been given leaves its further names unnamed.
std::vector<DosNamed> aliasesFor(std::span<const std::string_view> hostNames, std::vector<std::uint32_t>& needAlias,
                                 const std::vector<DosNamed>& taken) {
    std::sort(needAlias.begin(), needAlias.end(),
              [hostNames](std::uint32_t a, std::uint32_t b) { return hostNames[a] < hostNames[b]; });
    std::set<DosNameKey> given;
    // The numbers below a stem's next one are all taken (the names only
    // grow), so each stem goes on from there: a folder of many long names
    // with one stem costs no more than one pass.
    std::map<std::string, unsigned> nextNumberOf;
    std::vector<DosNamed> aliased;
    aliased.reserve(needAlias.size());
    for (std::uint32_t index : needAlias) {
        AliasStem stem = aliasStemOf(hostNames[index]);
        unsigned& number = nextNumberOf.try_emplace(stem.base + "." + stem.extension, 1).first->second;
        for (; number <= largestAliasNumber; ++number) {
            DosNamed alias{aliasKey(stem, number), index};
            if (std::binary_search(taken.begin(), taken.end(), alias, keyBefore)) continue;
            if (!given.insert(alias.name).second) continue;
            aliased.push_back(alias);
            break;
        }
    }
    std::sort(aliased.begin(), aliased.end(), keyBefore);
    return aliased;
}

// The first count bytes of the packed field up to its first blank.
std::string fieldOf(std::uint64_t bytes, std::size_t count) {
    char field[baseWidth];
    std::size_t length = 0;
    for (; length < count; ++length) {
        field[length] = static_cast<char>((bytes >> (56 - 8 * length)) & 0xFF);
        if (field[length] == ' ') break;
    }
    return std::string(field, length);
}

DosNameKey keyOfEntry(const DosDirectoryEntry& entry) { return dosNameKey(entry.base, entry.extension); }

}  // namespace

DosNameKey dosNameKey(std::string_view base, std::string_view extension) {
    unsigned char bytes[baseWidth + extensionWidth + 1];
    std::fill(std::begin(bytes), std::end(bytes), static_cast<unsigned char>(' '));
    for (std::size_t i = 0; i < std::min(base.size(), baseWidth); ++i) {
        bytes[i] = static_cast<unsigned char>(dos::upperCase(base[i]));
    }
    for (std::size_t i = 0; i < std::min(extension.size(), extensionWidth); ++i) {
        bytes[baseWidth + i] = static_cast<unsigned char>(dos::upperCase(extension[i]));
    }
    DosNameKey key;
    for (std::size_t i = 0; i < baseWidth; ++i) key.high = key.high << 8 | bytes[i];
    for (std::size_t i = baseWidth; i < baseWidth + extensionWidth + 1; ++i) key.low = key.low << 8 | bytes[i];
    key.low &= ~0xFFU;
    return key;
}

std::string baseOf(const DosNameKey& key) { return fieldOf(key.high, baseWidth); }

std::string extensionOf(const DosNameKey& key) { return fieldOf(std::uint64_t{key.low} << 32, extensionWidth); }

std::optional<std::string> dosFormOf(std::string_view hostName) {
    std::string_view base;
    std::string_view extension;
    if (!splitValidName(hostName, base, extension)) return std::nullopt;
    return dos::upperCased(hostName);
}

std::string dosNameOf(const DosDirectoryEntry& entry) {
    return entry.extension.empty() ? entry.base : entry.base + "." + entry.extension;
}

const DosDirectoryEntry* entryNamed(const DosDirectory& folder, std::string_view dosName) {
    std::size_t point = dosName.find('.');
    std::string_view base = dosName.substr(0, point);
    std::string_view extension = point == std::string_view::npos ? std::string_view() : dosName.substr(point + 1);
    // No longer name is any entry's, and the key would cut it.
    if (base.size() > baseWidth || extension.size() > extensionWidth) return nullptr;
    const DosNameKey wanted = dosNameKey(base, extension);
    auto found = std::lower_bound(
        folder.entries.begin(), folder.entries.end(), wanted,
        [](const DosDirectoryEntry& entry, const DosNameKey& key) { return keyOfEntry(entry) < key; });
    if (found == folder.entries.end() || !dos::equalIgnoringCase(found->base, base) ||
        !dos::equalIgnoringCase(found->extension, extension)) {
        return nullptr;
    }
    return &*found;
}

std::vector<DosNamed> dosNamesInOrder(std::span<const std::string_view> hostNames) {
    std::vector<DosNamed> named;
    std::vector<std::uint32_t> needAlias;
    named.reserve(hostNames.size());
    for (std::uint32_t i = 0; i < hostNames.size(); ++i) {
        std::string_view base;
        std::string_view extension;
        if (splitValidName(hostNames[i], base, extension)) {
            named.push_back({dosNameKey(base, extension), i});
        } else {
            needAlias.push_back(i);
        }
    }
    // Of names that share a form, the first in byte order keeps it.
    std::sort(named.begin(), named.end(), [hostNames](const DosNamed& a, const DosNamed& b) {
        if (!sameKey(a, b)) return keyBefore(a, b);
        return hostNames[a.index] < hostNames[b.index];
    });
    auto kept = named.begin();
    for (auto at = named.begin(); at != named.end(); ++at) {
        if (kept != named.begin() && sameKey(*std::prev(kept), *at)) {
            needAlias.push_back(at->index);
        } else {
            *kept++ = *at;
        }
    }
    named.erase(kept, named.end());
    if (needAlias.empty()) return named;
    std::vector<DosNamed> aliased = aliasesFor(hostNames, needAlias, named);
    std::vector<DosNamed> merged;
    merged.reserve(named.size() + aliased.size());
    std::merge(named.begin(), named.end(), aliased.begin(), aliased.end(), std::back_inserter(merged), keyBefore);
    return merged;
}

std::vector<DosNamed> giveDosNames(std::vector<DosDirectoryEntry>& entries) {
    std::vector<std::string_view> hostNames;
    hostNames.reserve(entries.size());
    for (const DosDirectoryEntry& entry : entries) hostNames.push_back(entry.hostName);
    std::vector<DosNamed> order = dosNamesInOrder(hostNames);
    std::vector<DosDirectoryEntry> listed;
    listed.reserve(order.size());
    for (const DosNamed& named : order) {
        DosDirectoryEntry& entry = listed.emplace_back(std::move(entries[named.index]));
        entry.base = baseOf(named.name);
        entry.extension = extensionOf(named.name);
    }
    entries = std::move(listed);
    return order;
}

void sortInListingOrder(std::vector<DosDirectoryEntry>& entries) {
    std::vector<DosNamed> order;
    order.reserve(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i) order.push_back({keyOfEntry(entries[i]), i});
    std::stable_sort(order.begin(), order.end(), keyBefore);
    std::vector<DosDirectoryEntry> listed;
    listed.reserve(entries.size());
    for (const DosNamed& named : order) listed.push_back(std::move(entries[named.index]));
    entries = std::move(listed);
}

}  // namespace platform
