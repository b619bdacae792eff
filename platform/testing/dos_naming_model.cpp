/*
 * Gives the entries their DOS names in two passes over the host names in sorted order, both
 * drawing on one set of taken names: first the names that have a DOS form of their own, then the
 * rest with numbered aliases. The final sort puts them in listing order.
 */
#include "platform/testing/dos_naming_model.h"

#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_characters.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace platform::testing {
namespace {

// The limit counts the characters kept, not those read: invalid ones are skipped and take no room.
std::string validCharacters(std::string_view text, std::size_t limit) {
    std::string kept;
    for (char c : text) {
        if (kept.size() == limit) break;
        if (dos::isDosNameCharacter(c)) kept += dos::upperCase(c);
    }
    return kept;
}

void splitInto(DosDirectoryEntry& entry, const std::string& dosName) {
    std::size_t point = dosName.find('.');
    entry.base = dosName.substr(0, point);
    entry.extension = point == std::string::npos ? std::string() : dosName.substr(point + 1);
}

// "~" and a number after as much of the stem's base as leaves room, then its extension.
std::string aliasOf(std::string_view hostName, unsigned number) {
    // Leading dots are dropped first, so that the point found below starts an extension and not
    // the whole name.
    std::size_t first = hostName.find_first_not_of('.');
    std::string_view name = first == std::string_view::npos ? std::string_view() : hostName.substr(first);
    std::size_t point = name.rfind('.');
    std::string base = validCharacters(name.substr(0, point), 6);
    std::string extension = point == std::string_view::npos ? std::string() : validCharacters(name.substr(point + 1), 3);
    std::string tail = "~" + std::to_string(number);
    // The base gives way to a longer number: LONGNAME.TEXT becomes LONGNA~1.TEX, and with number
    // 10 LONGN~10.TEX.
    std::string alias = base.substr(0, std::min(base.size(), 8 - tail.size())) + tail;
    return extension.empty() ? alias : alias + "." + extension;
}

// Without the filling, A.BC and AB.C would have the same key.
std::string listingKey(const DosDirectoryEntry& entry) {
    std::string base = entry.base;
    base.resize(8, ' ');
    std::string extension = entry.extension;
    extension.resize(3, ' ');
    return base + extension;
}

}  // namespace

void giveDosNamesPlainly(std::vector<DosDirectoryEntry>& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const DosDirectoryEntry& a, const DosDirectoryEntry& b) { return a.hostName < b.hostName; });
    std::set<std::string> taken;
    // These pointers hold because the vector is neither resized nor sorted until the aliases are
    // given.
    std::vector<DosDirectoryEntry*> needAlias;
    for (DosDirectoryEntry& entry : entries) {
        std::optional<std::string> form = dosFormOf(entry.hostName);
        // A form claimed already by an earlier host name sends this one to the aliases.
        if (form && taken.insert(*form).second) {
            splitInto(entry, *form);
        } else {
            needAlias.push_back(&entry);
        }
    }
    // Aliases wait until the first pass is over, so that none takes a name that a later entry has
    // as its own form.
    for (DosDirectoryEntry* entry : needAlias) {
        for (unsigned number = 1;; ++number) {
            std::string alias = aliasOf(entry->hostName, number);
            if (taken.insert(alias).second) {
                splitInto(*entry, alias);
                break;
            }
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const DosDirectoryEntry& a, const DosDirectoryEntry& b) {
        return listingKey(a) < listingKey(b);
    });
}

}  // namespace platform::testing
