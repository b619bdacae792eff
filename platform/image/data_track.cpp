// Only a file no larger than a cue sheet can be is read as text; a cue sheet
// is recognised by its commands, never by its name's extension.

#include "platform/image/data_track.h"

#include "platform/image/cue_sheet.h"

#include <optional>
#include <vector>

namespace platform::image {
namespace {

std::optional<CueSheet> cueSheetIn(const ImageFile& file) {
    if (file.size == 0 || file.size > maxCueSheetBytes) return std::nullopt;
    std::vector<std::uint8_t> text(static_cast<std::size_t>(file.size));
    if (readImageBytes(file, 0, text) != DosError::none) return std::nullopt;
    return parseCueSheet(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

}  // namespace

OpenedTrack trackAt(std::shared_ptr<const ImageFile> file, std::uint64_t trackStart) {
    std::optional<SectorLayout> layout = findLayout(*file, trackStart);
    if (!layout) return {{}, DosError::unknownMedium};
    return {{std::move(file), *layout}, DosError::none};
}

OpenedTrack openDataTrack(std::shared_ptr<const ImageFile> image, const OpenBelowSheet& openBelowSheet) {
    std::optional<CueSheet> sheet = cueSheetIn(*image);
    if (!sheet) return trackAt(std::move(image), 0);
    OpenedImageFile bin = openBelowSheet(binNameBelowSheet(sheet->binName));
    if (bin.error != DosError::none) return {{}, bin.error};
    return trackAt(std::move(bin.file), trackStartByte(*sheet));
}

}  // namespace platform::image
