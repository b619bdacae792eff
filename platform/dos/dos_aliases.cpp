// A folder as DOS sees it: every entry under an 8.3 name. A name that
// already is a valid 8.3 name is seen in capitals; any other gets an alias
// (LONGFI~1.ZIP), numbered in the byte order of the names of the folder, so
// that the same folder always gives the same aliases and every DOS name in it
// is unique. The entries come sorted as DIR lists them.
//
// Each name is turned once into the eleven bytes DIR orders by, and the
// folder is sorted once by them: a folder of valid names (a CD-ROM's) needs
// nothing more. Names that share a form (equal apart from case) meet in
// that sort, the first in byte order keeping it; only the names left over
// are sorted again, by host name, to be numbered, and merged in.

#include "platform/dos/dos_aliases.h"

#include "platform/dos/dos_characters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>

namespace platform {
namespace {

// The base blank-filled to eight bytes, then the extension to three: DIR's
// order is the byte order of these (unsigned, as strings compare).
using ListingKey = std::array<unsigned char, 11>;

constexpr std::size_t baseWidth = 8;
constexpr std::size_t extensionWidth = 3;

bool allDosNameCharacters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), dos::isDosNameCharacter);
}

// The key of a base and extension in capitals, each cut to its field.
ListingKey keyOf(std::string_view base, std::string_view extension) {
    ListingKey key;
    key.fill(' ');
    for (std::size_t i = 0; i < std::min(base.size(), baseWidth); ++i) {
        key[i] = static_cast<unsigned char>(dos::upperCase(base[i]));
    }
    for (std::size_t i = 0; i < std::min(extension.size(), extensionWidth); ++i) {
        key[baseWidth + i] = static_cast<unsigned char>(dos::upperCase(extension[i]));
    }
    return key;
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

// A key's base or extension field without its filling blanks (no DOS name
// holds a blank).
std::string fieldOf(const ListingKey& key, std::size_t from, std::size_t width) {
    std::size_t length = width;
    while (length > 0 && key[from + length - 1] == ' ') --length;
    return std::string(reinterpret_cast<const char*>(key.data()) + from, length);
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
ListingKey aliasKey(const AliasStem& stem, unsigned number) {
    std::string tail = "~" + std::to_string(number);
    std::size_t keep = std::min(stem.base.size(), baseWidth - tail.size());
    return keyOf(stem.base.substr(0, keep) + tail, stem.extension);
}

// An entry's place in a folder, by its key.
struct Keyed {
    ListingKey key;
    std::uint32_t index;
};

bool keyBefore(const Keyed& a, const Keyed& b) { return a.key < b.key; }

// Gives every entry that needs one an alias, in the byte order of their host
// names: each the first number of its stem that no name of the folder holds.
// taken is sorted by key; the aliases come back sorted by key too. A stem
// whose numbers have all been given leaves its further names unnamed.
std::vector<Keyed> aliasesFor(const std::vector<DosDirectoryEntry>& entries, std::vector<std::uint32_t>& needAlias,
                              const std::vector<Keyed>& taken) {
    std::sort(needAlias.begin(), needAlias.end(),
              [&entries](std::uint32_t a, std::uint32_t b) { return entries[a].hostName < entries[b].hostName; });
    std::set<ListingKey> given;
    // The numbers below a stem's next one are all taken (the names only
    // grow), so each stem goes on from there: a folder of many long names
    // with one stem costs no more than one pass.
    std::map<std::string, unsigned> nextNumberOf;
    std::vector<Keyed> aliased;
    aliased.reserve(needAlias.size());
    for (std::uint32_t index : needAlias) {
        AliasStem stem = aliasStemOf(entries[index].hostName);
        unsigned& number = nextNumberOf.try_emplace(stem.base + "." + stem.extension, 1).first->second;
        for (; number <= largestAliasNumber; ++number) {
            Keyed alias{aliasKey(stem, number), index};
            if (std::binary_search(taken.begin(), taken.end(), alias, keyBefore)) continue;
            if (!given.insert(alias.key).second) continue;
            aliased.push_back(alias);
            break;
        }
    }
    std::sort(aliased.begin(), aliased.end(), keyBefore);
    return aliased;
}

// Puts the entries in the order given by position (entry order[k] goes to
// place k) in place, one cycle of the permutation at a time, so that a large
// folder is not copied into a second vector.
void permute(std::vector<DosDirectoryEntry>& entries, const std::vector<Keyed>& order) {
    std::vector<bool> placed(entries.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start]) continue;
        DosDirectoryEntry held = std::move(entries[start]);
        std::size_t at = start;
        for (;;) {
            placed[at] = true;
            const std::size_t from = order[at].index;
            if (from == start) break;
            entries[at] = std::move(entries[from]);
            at = from;
        }
        entries[at] = std::move(held);
    }
}

// The entries in the order of their keys, each given its key's base and
// extension; an entry left without a name (its stem's numbers all given)
// is dropped.
void placeInOrder(std::vector<DosDirectoryEntry>& entries, const std::vector<Keyed>& order) {
    for (const Keyed& keyed : order) {
        DosDirectoryEntry& entry = entries[keyed.index];
        entry.base = fieldOf(keyed.key, 0, baseWidth);
        entry.extension = fieldOf(keyed.key, baseWidth, extensionWidth);
    }
    if (order.size() == entries.size()) {
        permute(entries, order);
        return;
    }
    std::vector<DosDirectoryEntry> named;
    named.reserve(order.size());
    for (const Keyed& keyed : order) named.push_back(std::move(entries[keyed.index]));
    entries = std::move(named);
}

ListingKey keyOfEntry(const DosDirectoryEntry& entry) { return keyOf(entry.base, entry.extension); }

}  // namespace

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
    const ListingKey wanted = keyOf(base, extension);
    auto found = std::lower_bound(
        folder.entries.begin(), folder.entries.end(), wanted,
        [](const DosDirectoryEntry& entry, const ListingKey& key) { return keyOfEntry(entry) < key; });
    if (found == folder.entries.end() || !dos::equalIgnoringCase(found->base, base) ||
        !dos::equalIgnoringCase(found->extension, extension)) {
        return nullptr;
    }
    return &*found;
}

void giveDosNames(std::vector<DosDirectoryEntry>& entries) {
    std::vector<Keyed> named;
    std::vector<std::uint32_t> needAlias;
    named.reserve(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        std::string_view base;
        std::string_view extension;
        if (splitValidName(entries[i].hostName, base, extension)) {
            named.push_back({keyOf(base, extension), i});
        } else {
            needAlias.push_back(i);
        }
    }
    // Of names that share a form, the first in byte order keeps it.
    std::sort(named.begin(), named.end(), [&entries](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key < b.key;
        return entries[a.index].hostName < entries[b.index].hostName;
    });
    auto kept = named.begin();
    for (auto at = named.begin(); at != named.end(); ++at) {
        if (kept != named.begin() && std::prev(kept)->key == at->key) {
            needAlias.push_back(at->index);
        } else {
            *kept++ = *at;
        }
    }
    named.erase(kept, named.end());
    if (!needAlias.empty()) {
        std::vector<Keyed> aliased = aliasesFor(entries, needAlias, named);
        std::vector<Keyed> merged;
        merged.reserve(named.size() + aliased.size());
        std::merge(named.begin(), named.end(), aliased.begin(), aliased.end(), std::back_inserter(merged), keyBefore);
        named = std::move(merged);
    }
    placeInOrder(entries, named);
}

void sortInListingOrder(std::vector<DosDirectoryEntry>& entries) {
    std::vector<Keyed> order;
    order.reserve(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i) order.push_back({keyOfEntry(entries[i]), i});
    std::stable_sort(order.begin(), order.end(), keyBefore);
    permute(entries, order);
}

}  // namespace platform
