// A folder as DOS sees it: every entry under an 8.3 name. A name that
// already is a valid 8.3 name is seen in capitals; any other gets an alias
// (LONGFI~1.ZIP), numbered in the byte order of the names of the folder, so
// that the same folder always gives the same aliases and every DOS name in it
// is unique. The entries come sorted as DIR lists them.

#include "platform/dos/dos_aliases.h"

#include "platform/dos/dos_characters.h"

#include <algorithm>
#include <map>
#include <set>

namespace platform {
namespace {

bool allDosNameCharacters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), dos::isDosNameCharacter);
}

std::string validCharacters(std::string_view text, std::size_t limit) {
    std::string kept;
    for (char c : text) {
        if (kept.size() == limit) break;
        if (dos::isDosNameCharacter(c)) kept += dos::upperCase(c);
    }
    return kept;
}

std::string joined(const std::string& base, const std::string& extension) {
    return extension.empty() ? base : base + "." + extension;
}

void splitInto(DosDirectoryEntry& entry, const std::string& dosName) {
    std::size_t point = dosName.find('.');
    entry.base = dosName.substr(0, point);
    entry.extension = point == std::string::npos ? std::string() : dosName.substr(point + 1);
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

std::string aliasWithNumber(const AliasStem& stem, unsigned number) {
    std::string tail = "~" + std::to_string(number);
    std::size_t keep = tail.size() >= 8 ? 0 : std::min(stem.base.size(), 8 - tail.size());
    return joined(stem.base.substr(0, keep) + tail, stem.extension);
}

// A blank-filled field of the listing: the base padded to 8, the extension to 3.
std::string listingKey(const DosDirectoryEntry& entry) {
    std::string key = entry.base;
    key.resize(8, ' ');
    std::string extension = entry.extension;
    extension.resize(3, ' ');
    return key + extension;
}

}  // namespace

std::optional<std::string> dosFormOf(std::string_view hostName) {
    std::size_t point = hostName.find('.');
    std::string_view base = hostName.substr(0, point);
    std::string_view extension = point == std::string_view::npos ? std::string_view() : hostName.substr(point + 1);
    if (base.empty() || base.size() > 8 || !allDosNameCharacters(base)) return std::nullopt;
    if (point != std::string_view::npos &&
        (extension.empty() || extension.size() > 3 || !allDosNameCharacters(extension))) {
        return std::nullopt;
    }
    return dos::upperCased(hostName);
}

std::string dosNameOf(const DosDirectoryEntry& entry) { return joined(entry.base, entry.extension); }

const DosDirectoryEntry* entryNamed(const DosDirectory& folder, std::string_view dosName) {
    std::size_t point = dosName.find('.');
    DosDirectoryEntry wanted;
    wanted.base = dos::upperCased(dosName.substr(0, point));
    wanted.extension = point == std::string_view::npos ? std::string() : dos::upperCased(dosName.substr(point + 1));
    // No longer name is any entry's, and the key would cut it.
    if (wanted.base.size() > 8 || wanted.extension.size() > 3) return nullptr;
    const std::string key = listingKey(wanted);
    auto found =
        std::lower_bound(folder.entries.begin(), folder.entries.end(), key,
                         [](const DosDirectoryEntry& entry, const std::string& k) { return listingKey(entry) < k; });
    if (found == folder.entries.end() || found->base != wanted.base || found->extension != wanted.extension) {
        return nullptr;
    }
    return &*found;
}

void giveDosNames(std::vector<DosDirectoryEntry>& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const DosDirectoryEntry& a, const DosDirectoryEntry& b) { return a.hostName < b.hostName; });
    std::set<std::string> taken;
    std::vector<DosDirectoryEntry*> needAlias;
    for (DosDirectoryEntry& entry : entries) {
        std::optional<std::string> form = dosFormOf(entry.hostName);
        // Of two host names that differ only in case, the first keeps the name.
        if (form && taken.insert(*form).second) {
            splitInto(entry, *form);
        } else {
            needAlias.push_back(&entry);
        }
    }
    // The numbers below a stem's next one are all taken (the set only grows),
    // so each stem goes on from there: a folder of many long names with one
    // stem costs no more than one pass.
    std::map<std::string, unsigned> nextNumberOf;
    for (DosDirectoryEntry* entry : needAlias) {
        AliasStem stem = aliasStemOf(entry->hostName);
        unsigned& number = nextNumberOf.try_emplace(stem.base + "." + stem.extension, 1).first->second;
        for (;; ++number) {
            std::string alias = aliasWithNumber(stem, number);
            if (taken.insert(alias).second) {
                splitInto(*entry, alias);
                break;
            }
        }
    }
    sortInListingOrder(entries);
}

void sortInListingOrder(std::vector<DosDirectoryEntry>& entries) {
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) keys.emplace_back(listingKey(entries[i]), i);
    std::sort(keys.begin(), keys.end());
    std::vector<DosDirectoryEntry> listed;
    listed.reserve(entries.size());
    for (const auto& [key, index] : keys) listed.push_back(std::move(entries[index]));
    entries = std::move(listed);
}

}  // namespace platform
