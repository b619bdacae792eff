// The primary volume descriptor on any bytes: the fuzz input is the sectors
// of the descriptor set from sector 16 on, in an image file. What is found is
// a type-1 descriptor with "CD001", 2048-byte blocks and a root that is a
// folder; its label has at most 32 bytes and no trailing blank; its serial is
// the descriptor's hash; the search stops at the terminator and at its bound.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_run.h"
#include "platform/image/data_track.h"
#include "platform/image/volume_descriptor.h"

#include <cstring>

namespace raken::fuzz {
namespace {

using namespace platform::image;

constexpr std::size_t maxDescriptors = 8;

void checkVolume(const PrimaryVolume& volume, std::span<const std::uint8_t> sector) {
    require(sector[0] == 1 && std::memcmp(sector.data() + 1, "CD001", 5) == 0, "a primary descriptor");
    require(sector[128] == 0x00 && sector[129] == 0x08, "logical blocks of 2048 bytes");
    require(volume.label.size() <= 32, "a label of at most 32 bytes");
    require(volume.label.empty() || (volume.label.back() != ' ' && volume.label.back() != '\0'),
            "no trailing blank in the label");
    require(std::memcmp(volume.label.data(), sector.data() + 40, volume.label.size()) == 0,
            "the label is the volume identifier");
    require(volume.serial == volumeSerial(sector), "the serial is the descriptor's hash");
    require(volume.root.flags & recordFlag::directory, "the root is a folder");
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    std::string set(asText(data, size));
    if (set.size() < 2048) set.resize(2048, '\0');
    auto sectorAt = [&](std::size_t index) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(set.data()) + index * 2048, 2048);
    };
    std::optional<PrimaryVolume> first = parsePrimaryVolume(sectorAt(0));
    if (first) checkVolume(*first, sectorAt(0));

    // The same bytes as the descriptor set of an image: 16 empty sectors first.
    putScratchFile("disc.iso", std::string(16 * 2048, '\0') + set);
    OpenedImageFile image = openImageFile(scratchFolder().at("disc.iso"));
    require(image.error == platform::DosError::none, "the scratch image opens");
    OpenedTrack track = trackAt(image.file, 0);
    require(track.error == platform::DosError::none || std::memcmp(set.data() + 1, "CD001", 5) != 0,
            "a set that begins with CD001 has a track");
    if (track.error != platform::DosError::none) return 0;
    FoundVolume found = findPrimaryVolume(track.reader, maxDescriptors);
    // The model: the first primary descriptor before a terminator, a sector
    // that is no descriptor, or the bound.
    std::optional<std::size_t> expected;
    for (std::size_t index = 0; index < maxDescriptors && (index + 1) * 2048 <= set.size(); ++index) {
        std::span<const std::uint8_t> sector = sectorAt(index);
        if (std::memcmp(sector.data() + 1, "CD001", 5) != 0 || sector[0] == 255) break;
        if (sector[0] == 1) {
            if (parsePrimaryVolume(sector)) expected = index;
            break;
        }
    }
    require(found.error == platform::DosError::none || !expected.has_value(), "a primary descriptor is found");
    require(found.error == platform::DosError::none || found.error == platform::DosError::unknownMedium,
            "no descriptor is an unreadable medium");
    if (found.error == platform::DosError::none) {
        require(expected.has_value(), "only a primary descriptor is found");
        checkVolume(found.volume, sectorAt(*expected));
    }
    return 0;
}
