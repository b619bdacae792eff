#pragma once
// The primary volume descriptor of a disc: its label, the serial number DOS
// shows for it, and the root directory's record. It is found in the
// descriptor set that begins at logical sector 16, read directly.

#include "platform/image/directory_record.h"
#include "platform/image/sector_reader.h"
#include "platform/interfaces/dos_error.h"

#include <cstdint>
#include <span>
#include <string>

namespace platform::image {

struct PrimaryVolume {
    std::string label;         // the volume identifier, trailing blanks removed
    std::uint32_t serial = 0;  // FNV-1a over the descriptor's 2048 bytes
    DirectoryRecord root;      // the root directory's record
    std::uint32_t volumeSectors = 0;
};

struct FoundVolume {
    PrimaryVolume volume;
    DosError error = DosError::none;  // unknownMedium: no primary descriptor that can be read
};

// A type-1 descriptor's sector as the volume; nullopt when it is none (wrong
// type or identifier, a logical block other than 2048 bytes, a root record
// that is no directory).
std::optional<PrimaryVolume> parsePrimaryVolume(std::span<const std::uint8_t> sector);

// The first primary descriptor of the set from sector 16 on, stopping at the
// set terminator (type 255), at a sector that is no descriptor, and after
// maxDescriptors sectors.
FoundVolume findPrimaryVolume(const SectorReader& reader, std::size_t maxDescriptors);

// The serial number of a descriptor's bytes: the same bytes in an ISO and in
// its BIN copy give the same number.
std::uint32_t volumeSerial(std::span<const std::uint8_t> descriptor);

}  // namespace platform::image
