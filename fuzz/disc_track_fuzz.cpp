// The cue sheet parser and the sector reader on any bytes: the fuzz input is
// a cue sheet (a length-led piece) and the bytes of the file it names. Opening
// either file finds a track or refuses; a track reads exactly the bytes a model
// of the layout places at each logical offset, and refuses every range that
// would reach outside the file, without reading it.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_run.h"
#include "platform/disk/sheet_folder.h"
#include "platform/image/cue_sheet.h"
#include "platform/image/data_track.h"

#include <cstdio>
#include <vector>

namespace raken::fuzz {
namespace {

using namespace platform::image;

void checkSheet(const CueSheet& sheet) {
    require(!sheet.binName.empty(), "a cue sheet names its file");
    require(sheet.binName.find('\\') == std::string::npos, "folders in the name are separated by '/'");
    require(sheet.startFrame < 1000u * 60 * 75, "the track starts within 999 minutes");
}

// Where the model puts logical byte `offset`: the file byte, or none. A raw
// sector is read whole or not at all: its byte is there only when all of its
// user data is.
std::optional<std::uint64_t> modelByte(const SectorLayout& layout, std::uint64_t fileSize, std::uint64_t offset) {
    std::uint64_t sectorData = layout.trackStart + offset / 2048 * layout.sectorSize + layout.dataOffset;
    std::uint64_t at = sectorData + offset % 2048;
    if (at >= fileSize || (layout.sectorSize != 2048 && sectorData + 2048 > fileSize)) return std::nullopt;
    return at;
}

void checkTrack(const OpenedTrack& track, const std::string& fileBytes, FuzzInput& input) {
    if (track.error != platform::DosError::none) {
        require(track.reader.file == nullptr, "a refused track has no file");
        require(track.error == platform::DosError::unknownMedium || track.error == platform::DosError::driveNotReady,
                "a track is refused as no image or as a missing file");
        return;
    }
    const SectorLayout& layout = track.reader.layout;
    require(layout.sectorSize == 2048 || layout.sectorSize == 2352, "a sector of 2048 or 2352 bytes");
    require(layout.dataOffset == (layout.sectorSize == 2048 ? 0u : layout.dataOffset), "cooked data at byte 0");
    require(layout.dataOffset == 0 || layout.dataOffset == 16 || layout.dataOffset == 24, "data at 0, 16 or 24");
    require(track.reader.file->size == fileBytes.size(), "the size of the file as written");
    std::uint64_t size = logicalSize(track.reader);
    require(size >= 16 * 2048, "the sectors before the descriptor lie inside the track");
    for (int i = 0; i < 4; ++i) {
        std::uint64_t offset =
            (std::uint64_t{takeByte(input)} << 16 | std::uint64_t{takeByte(input)} << 8 | takeByte(input)) %
            (size + 4096);
        std::size_t length = std::size_t{takeByte(input)} << 5;
        std::vector<std::uint8_t> into(length);
        platform::DosError error = readLogicalBytes(track.reader, offset, into);
        bool inside = length > 0 || offset <= size;
        for (std::size_t k = 0; k < length && inside; ++k)
            inside = modelByte(layout, fileBytes.size(), offset + k).has_value();
        require(inside == (error == platform::DosError::none), "a range reads when and only when it lies in the file");
        require(!inside || offset + length <= size, "what reads lies within the logical size");
        for (std::size_t k = 0; inside && k < length; ++k) {
            std::uint64_t at = *modelByte(layout, fileBytes.size(), offset + k);
            require(into[k] == static_cast<std::uint8_t>(fileBytes[at]), "each byte comes from its place in the file");
        }
    }
}

// The track of an image file as a drive opens it: a cue sheet's BIN beneath
// the sheet's folder.
OpenedTrack openTrack(const std::string& path) {
    OpenedImageFile file = openImageFile(path);
    if (file.error != platform::DosError::none) return {{}, file.error};
    return openDataTrack(file.file, platform::openerBelowSheet(file.file, path));
}

bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (!plain) return false;
    }
    return name != "." && name != "..";
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    FuzzInput input{asText(data, size)};
    std::string cue = takePiece(input);
    std::string probes = takePiece(input);
    std::string bin(takeRest(input));
    std::optional<CueSheet> sheet = parseCueSheet(cue);
    if (sheet) checkSheet(*sheet);
    const raken::tests::TempFolder& folder = scratchFolder();
    putScratchFile("disc.cue", cue);
    putScratchFile("disc.bin", bin);
    // The BIN also goes where the sheet names it, when that is a plain name.
    std::string named;
    if (sheet) {
        std::string binName = binNameBelowSheet(sheet->binName);
        require(!binName.empty() && binName[0] != '/', "the BIN is named below the cue sheet's folder");
        std::string binPath = folder.at(binName);
        if (isPlainName(sheet->binName) && sheet->binName != "disc.cue" && sheet->binName != "disc.bin") {
            named = sheet->binName;
            putScratchFile(named, bin);
        }
        FuzzInput probeInput{probes};
        std::optional<std::string> binBytes = regularFileBytes(binPath);
        OpenedTrack viaCue = openTrack(folder.at("disc.cue"));
        if (binBytes) {
            checkTrack(viaCue, *binBytes, probeInput);
        } else {
            require(viaCue.error != platform::DosError::none, "a BIN that is no file is refused");
        }
    } else {
        FuzzInput probeInput{probes};
        checkTrack(openTrack(folder.at("disc.cue")), cue, probeInput);
    }
    FuzzInput probeInput{probes};
    checkTrack(openTrack(folder.at("disc.bin")), bin, probeInput);
    if (!named.empty()) std::remove(folder.at(named).c_str());
    return 0;
}
