// A whole disc image of fuzzed bytes (seeded with small sound images): opening
// it gives a refusal for the whole drive or a volume whose folders, each read
// when first named, are sound or refused: names without version, point at the
// end, control characters or separators; at most as many entries as the
// per-folder limit allows records. Every file then reads, in pieces, exactly
// the image bytes its extents name, or is refused, never reading outside the
// image file. DOS's view names every folder in 8.3 names found again by their
// paths, and a folder is read once.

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
const ReadLimits limits{.maxFolderRecords = 2000, .maxDepth = 8, .maxDescriptors = 8};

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

void checkFolder(const DosDiscFolder& folder) {
    const platform::DosDirectory& listing = folder.listing;
    require(listing.error == DosError::none || listing.entries.empty(), "a damaged folder lists nothing");
    require(listing.error == DosError::none || listing.error == DosError::unknownMedium ||
                listing.error == DosError::deviceFailure,
            "a folder is sound or unreadable");
    require(listing.entries.size() + 2 <= limits.maxFolderRecords, "entries within the limit");
    require(folder.places.size() == listing.entries.size(), "a place behind each listed entry");
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        checkName(listing.entries[i].hostName);
        const DiscPlace& place = folder.places[i];
        require(std::uint64_t{place.moreAt} + place.moreCount <= folder.moreExtents.size(), "extents in range");
    }
}

// Reads some bytes of a file and checks them against the image bytes at its
// extents (the image is cooked when the file holds the descriptor at byte 32769).
void checkRead(const SectorReader& reader, const DiscFile& file, std::string_view image, FuzzInput& input) {
    bool cooked = reader.layout.sectorSize == 2048 && reader.layout.trackStart == 0;
    std::uint64_t sum = 0;
    for (const DiscExtent& extent : file.extents) sum += extent.size;
    require(sum == file.size, "a file's size is the sum of its extents");
    std::uint64_t offset = file.size == 0 ? 0 : takeByte(input) * std::uint64_t{977} % (file.size + 16);
    std::vector<std::uint8_t> into(1 + takeByte(input) * 23);
    platform::TransferResult read = readDiscFile(reader, file, offset, into);
    require(read.count <= into.size(), "no more than asked");
    require(read.error == DosError::none || read.error == DosError::unknownMedium, "read or unreadable");
    require(read.error != DosError::none ||
                read.count == std::min<std::uint64_t>(into.size(), file.size - std::min(offset, file.size)),
            "a sound read gives what the file holds");
    if (!cooked) return;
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

// DOS's view walked by DOS paths from the root: each folder's names are 8.3
// names in capitals, each once, each found again by its path as the entry
// listed; each file reads the bytes of its extents.
void checkDosView(DosDisc& disc, std::vector<std::string>& path, std::string_view image, FuzzInput& input,
                  std::size_t& budget) {
    std::vector<std::string_view> folderParts(path.begin(), path.end());
    FolderLookup folder = folderOnDisc(disc, folderParts);
    if (folder.error != DosError::none) return;
    checkFolder(*folder.folder);
    const platform::DosDirectory& listing = folder.folder->listing;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < listing.entries.size() && budget > 0; ++i, --budget) {
        const platform::DosDirectoryEntry& entry = listing.entries[i];
        std::string dosName = platform::dosNameOf(entry);
        require(platform::dosFormOf(dosName) == dosName, "a listed name is a valid 8.3 name in capitals");
        require(seen.insert(dosName).second, "each name once in a folder");
        path.push_back(dosName);
        std::vector<std::string_view> parts(path.begin(), path.end());
        DiscLookup found = findOnDisc(disc, parts);
        require(found.error == DosError::none && found.entry == &entry && found.folder == folder.folder,
                "a listed name is found by its path");
        if (entry.isDirectory) {
            if (path.size() < limits.maxDepth) checkDosView(disc, path, image, input, budget);
        } else {
            checkRead(disc.disc.reader, fileOf(*found.folder, entry, *found.place), image, input);
        }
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
    OpenedImageFile file = openImageFile(imageFile.path);
    require(file.error == DosError::none, "the scratch image opens");
    // A cue sheet of fuzzed bytes names nothing to open.
    OpenedDisc opened = openDisc(openDataTrack(file.file,
                                               [](const std::string&) {
                                                   return OpenedImageFile{nullptr, DosError::driveNotReady};
                                               }),
                                 limits);
    if (opened.error != DosError::none) {
        require(opened.error == DosError::unknownMedium || opened.error == DosError::driveNotReady,
                "a file that is no image is an unreadable medium");
        return 0;
    }
    DosDisc disc = makeDosDisc(std::move(opened), limits);
    FuzzInput input{asText(data, std::min<std::size_t>(size, 4096))};
    std::vector<std::string> path;
    std::size_t budget = 4000;
    checkDosView(disc, path, image, input, budget);
    // The folders are kept: looking again reads none anew.
    std::size_t folders = disc.folders.size();
    folderOnDisc(disc, {});
    require(disc.folders.size() == folders, "a folder is read once");
    return 0;
}
