// A whole disc image of fuzzed bytes (seeded with small sound images): opening
// it gives a refusal for the whole drive or a tree whose every part is well
// formed: names without version, point at the end, control characters or
// separators; folder and file indices in range, each folder reached once;
// results within the reading limits. Every file then reads, in pieces, exactly
// the image bytes its extents name, or is refused, never reading outside the
// image file. DOS's view of the tree names every folder in 8.3 names found
// again by their paths.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_run.h"
#include "platform/dos/dos_aliases.h"
#include "platform/image/disc.h"
#include "platform/image/dos_disc.h"

#include <set>
#include <string_view>

#include <vector>

namespace raken::fuzz {
namespace {

using namespace platform::image;
using platform::DosError;

// Small limits, so that the fuzzer reaches them.
const ReadLimits limits{.maxRecords = 2000, .maxDirectoryBytes = 256 * 1024, .maxDepth = 8, .maxDescriptors = 8};

void checkName(const std::string& name) {
    require(!name.empty(), "no empty name");
    require(name.find(';') == std::string::npos, "no version in a name");
    require(name.back() != '.', "no point at the end of a name");
    require(name != "." && name != "..", "no name . or ..");
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        require(byte >= 0x20 && byte != 0x7f && c != '/' && c != '\\', "no control character or separator");
    }
}

void checkTree(const DiscTree& tree) {
    require(!tree.folders.empty(), "a root folder");
    require(tree.folders.size() <= limits.maxRecords + 1, "folders within the limit");
    std::vector<bool> reached(tree.folders.size(), false);
    reached[0] = true;
    std::size_t entries = 0;
    for (const DiscFolder& folder : tree.folders) {
        require(folder.error == DosError::none || folder.entries.empty(), "a damaged folder lists nothing");
        require(folder.error == DosError::none || folder.error == DosError::unknownMedium ||
                    folder.error == DosError::deviceFailure,
                "a folder is sound or unreadable");
        entries += folder.entries.size();
        for (const DiscEntry& entry : folder.entries) {
            checkName(entry.name);
            if (entry.isDirectory) {
                require(entry.folder > 0 && entry.folder < tree.folders.size(), "a folder index in range");
                require(!reached[entry.folder], "each folder reached once");
                reached[entry.folder] = true;
            } else {
                require(entry.file < tree.files.size(), "a file index in range");
                require(entry.size == tree.files[entry.file].size, "the entry's size is its file's");
            }
        }
    }
    require(entries <= limits.maxRecords, "entries within the limit");
}

// Reads the first bytes of each file in pieces and checks them against the
// image bytes at the extents (the image is cooked when the file holds the
// descriptor at byte 32769).
void checkReads(const OpenedDisc& disc, std::string_view image, FuzzInput& input) {
    bool cooked = disc.reader.layout.sectorSize == 2048 && disc.reader.layout.trackStart == 0;
    for (std::uint32_t index = 0; index < disc.tree.files.size() && index < 64; ++index) {
        const DiscFile& file = disc.tree.files[index];
        std::uint64_t offset = file.size == 0 ? 0 : takeByte(input) * std::uint64_t{977} % (file.size + 16);
        std::vector<std::uint8_t> into(1 + takeByte(input) * 23);
        platform::TransferResult read = readDiscFile(disc, index, offset, into);
        require(read.count <= into.size(), "no more than asked");
        require(read.error == DosError::none || read.error == DosError::unknownMedium, "read or unreadable");
        require(read.error != DosError::none ||
                    read.count == std::min<std::uint64_t>(into.size(), file.size - std::min(offset, file.size)),
                "a sound read gives what the file holds");
        if (!cooked) continue;
        // The model: the image byte at the extent holding each file offset.
        for (std::size_t k = 0; k < read.count; ++k) {
            std::uint64_t at = offset + k;
            std::uint64_t start = 0;
            for (const DiscExtent& extent : file.extents) {
                if (at < start + extent.size) {
                    std::uint64_t byte = std::uint64_t{extent.sector} * 2048 + (at - start);
                    require(byte < image.size(), "nothing read outside the image");
                    require(into[k] == static_cast<std::uint8_t>(image[byte]), "the bytes of the extent");
                    break;
                }
                start += extent.size;
            }
        }
    }
}

// DOS's view of the tree, walked by DOS paths from the root: each folder's
// names are 8.3 names in capitals, each once, and each is found again by its
// path, as the entry listed.
void checkDosView(const DosDisc& named, std::vector<std::string>& path, std::uint32_t folder, std::size_t& budget) {
    const DosDiscFolder& listed = named.folders[folder];
    require(listed.listing.entries.size() == listed.entries.size(), "a disc entry behind each listed one");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < listed.listing.entries.size() && budget > 0; ++i, --budget) {
        const platform::DosDirectoryEntry& entry = listed.listing.entries[i];
        std::string dosName = platform::dosNameOf(entry);
        require(platform::dosFormOf(dosName) == dosName, "a listed name is a valid 8.3 name in capitals");
        require(seen.insert(dosName).second, "each name once in a folder");
        path.push_back(dosName);
        std::vector<std::string_view> parts(path.begin(), path.end());
        DiscLookup found = findOnDisc(named, parts);
        require(found.error == DosError::none && found.entry != nullptr && found.folder == folder,
                "a listed name is found by its path");
        require(found.entry->isDirectory == entry.isDirectory && found.entry->size == entry.size,
                "the entry found is the one listed");
        if (entry.isDirectory && path.size() < limits.maxDepth) checkDosView(named, path, found.entry->folder, budget);
        path.pop_back();
    }
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    const std::string_view image = asText(data, size);
    static HeldScratchFile imageFile = holdScratchFile("disc.iso");
    rewriteScratchFile(imageFile, image);
    OpenedDisc disc = openDisc(imageFile.path, limits);
    if (disc.tree.error != DosError::none) {
        require(disc.tree.error == DosError::unknownMedium, "a file that is no image is an unreadable medium");
        require(disc.tree.folders.empty(), "no tree without a volume");
        return 0;
    }
    checkTree(disc.tree);
    FuzzInput input{asText(data, std::min<std::size_t>(size, 4096))};
    checkReads(disc, image, input);
    std::shared_ptr<const DosDisc> named = makeDosDisc(disc);
    std::vector<std::string> path;
    std::size_t budget = 4000;
    checkDosView(*named, path, 0, budget);
    return 0;
}
