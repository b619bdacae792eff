// The naming of a folder on any set of host names (the input cut at its
// zero bytes; the empty name and repeats left out, as a folder holds
// neither): giveDosNames gives what the plain model gives (in DIR order),
// every DOS name is a valid 8.3 name in capitals, unique in the folder and
// found again by entryNamed.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "platform/dos/dos_aliases.h"
#include "platform/testing/dos_naming_model.h"

#include <set>
#include <string>
#include <vector>

namespace raken::fuzz {
namespace {

std::vector<platform::DosDirectoryEntry> folderOf(std::string_view bytes) {
    std::set<std::string> names;
    for (std::size_t at = 0; at <= bytes.size();) {
        std::size_t end = std::min(bytes.find('\0', at), bytes.size());
        if (end > at) names.emplace(bytes.substr(at, end - at));
        at = end + 1;
    }
    std::vector<platform::DosDirectoryEntry> entries;
    // Read in an order of the host's own: the reverse of the byte order.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        platform::DosDirectoryEntry entry;
        entry.hostName = *name;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    platform::DosDirectory folder{folderOf(asText(data, size))};
    std::vector<platform::DosDirectoryEntry> plain = folder.entries;
    platform::giveDosNames(folder.entries);
    platform::testing::giveDosNamesPlainly(plain);
    require(folder.entries.size() == plain.size(), "every name is named");
    std::set<std::string> given;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const platform::DosDirectoryEntry& entry = folder.entries[i];
        require(entry.hostName == plain[i].hostName && entry.base == plain[i].base &&
                    entry.extension == plain[i].extension,
                "the same names in the same order as the plain model");
        const std::string name = platform::dosNameOf(entry);
        require(platform::dosFormOf(name) == name, "a DOS name is a valid 8.3 name in capitals");
        // In DIR order, as the model's are.
        require(given.insert(name).second, "unique names");
        require(platform::entryNamed(folder, name) == &entry, "each name found again");
    }
    return 0;
}
