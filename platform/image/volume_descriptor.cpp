// Volume descriptors: a type byte, "CD001", a version byte, then the type's
// fields. Only the primary descriptor (type 1) is read: Joliet's
// supplementary descriptor is passed over, as DOS saw the ISO names.

#include "platform/image/volume_descriptor.h"

#include <array>
#include <cstring>

namespace platform::image {
namespace {

constexpr std::uint32_t firstDescriptor = 16;
constexpr std::uint8_t primaryType = 1;
constexpr std::uint8_t terminatorType = 255;

// The length of 7 covers type, identifier and version, so sector[6] may be read after this; the
// version itself is not checked here.
bool isDescriptor(std::span<const std::uint8_t> sector) {
    return sector.size() >= 7 && std::memcmp(sector.data() + 1, "CD001", 5) == 0;
}

std::string labelOf(std::span<const std::uint8_t> field) {
    std::string label(reinterpret_cast<const char*>(field.data()), field.size());
    // The length 2 is needed: without it the string would end at the NUL and only spaces would be
    // trimmed. A field of nothing but padding gives an empty label.
    std::size_t end = label.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string() : label.substr(0, end + 1);
}

}  // namespace

// Each byte is mixed in by xor and a multiplication that wraps at 32 bits, so order matters.
// Changing either constant would change the serial of every disc.
std::uint32_t volumeSerial(std::span<const std::uint8_t> descriptor) {
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t byte : descriptor) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

std::optional<PrimaryVolume> parsePrimaryVolume(std::span<const std::uint8_t> sector) {
    // The size is tested first, as all the fixed offsets below rely on a full sector.
    if (sector.size() != logicalSectorSize || !isDescriptor(sector) || sector[0] != primaryType || sector[6] != 1) {
        return std::nullopt;
    }
    // Low byte first: 2048 is stored as 0, 8.
    std::uint32_t blockSize = std::uint32_t{sector[128]} | std::uint32_t{sector[129]} << 8;
    if (blockSize != logicalSectorSize) return std::nullopt;
    std::optional<DirectoryRecord> root = parseDirectoryRecord(sector.subspan(156, 34));
    if (!root || !(root->flags & recordFlag::directory)) return std::nullopt;
    PrimaryVolume volume;
    volume.label = labelOf(sector.subspan(40, 32));
    volume.serial = volumeSerial(sector);
    volume.root = std::move(*root);
    // Each byte is widened before its shift; as a plain int, a high byte shifted by 24 could reach
    // the sign bit.
    volume.volumeSectors = std::uint32_t{sector[80]} | std::uint32_t{sector[81]} << 8 |
                           std::uint32_t{sector[82]} << 16 | std::uint32_t{sector[83]} << 24;
    return volume;
}

FoundVolume findPrimaryVolume(const SectorReader& reader, std::size_t maxDescriptors) {
    std::array<std::uint8_t, logicalSectorSize> sector{};
    // The limit ends the search on an image without a terminator; a limit of 0 reads nothing and
    // gives unknownMedium.
    for (std::size_t index = 0; index < maxDescriptors; ++index) {
        std::uint64_t offset = (firstDescriptor + index) * std::uint64_t{logicalSectorSize};
        DosError error = readLogicalBytes(reader, offset, sector);
        // A failed read is passed on as it is, so a host failure stays distinct from a disc
        // without a volume.
        if (error != DosError::none) return {{}, error};
        if (!isDescriptor(sector) || sector[0] == terminatorType) break;
        if (sector[0] != primaryType) continue;
        std::optional<PrimaryVolume> volume = parsePrimaryVolume(sector);
        if (volume) return {std::move(*volume), DosError::none};
        // The first primary descriptor decides: if it does not parse, no later one is tried.
        break;
    }
    return {{}, DosError::unknownMedium};
}

}  // namespace platform::image
