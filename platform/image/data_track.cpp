// Only a file no larger than a cue sheet can be is read as text; a cue sheet
// is recognised by its commands, never by its name's extension.

#include "platform/image/data_track.h"

#include "platform/host/host_calls.h"
#include "platform/host/host_descriptor.h"
#include "platform/host/host_folder.h"
#include "platform/image/cue_sheet.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <fcntl.h>

namespace platform::image {
namespace {

std::optional<CueSheet> cueSheetIn(const ImageFile& file) {
    if (file.size == 0 || file.size > maxCueSheetBytes) return std::nullopt;
    std::vector<std::uint8_t> text(static_cast<std::size_t>(file.size));
    if (readImageBytes(file, 0, text) != DosError::none) return std::nullopt;
    return parseCueSheet(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

OpenedTrack trackOf(const std::shared_ptr<ImageFile>& file, std::uint64_t trackStart) {
    std::optional<SectorLayout> layout = findLayout(*file, trackStart);
    if (!layout) return {{}, DosError::unknownMedium};
    return {{file, *layout}, DosError::none};
}

// The host path of a file of the folder whose name equals `name` without
// regard to case: cue sheets made on systems whose names ignore case often
// name "DISC.BIN" for a file "disc.bin". nullopt when there is none.
std::optional<std::string> sameNameIgnoringCase(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    HostDescriptor listed(hostCalls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!listed.valid()) return std::nullopt;
    for (const HostFolderEntry& entry : readHostFolder(listed.get()).entries) {
        const std::string& candidate = entry.name;
        if (candidate.size() == name.size() &&
            std::equal(candidate.begin(), candidate.end(), name.begin(), [](char a, char b) {
                auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
                return lower(a) == lower(b);
            })) {
            return (slash == std::string::npos ? std::string() : folder) + candidate;
        }
    }
    return std::nullopt;
}

OpenedImageFile openBin(const std::string& path) {
    OpenedImageFile bin = openImageFile(path);
    if (bin.error != DosError::driveNotReady) return bin;
    std::optional<std::string> other = sameNameIgnoringCase(path);
    return other ? openImageFile(*other) : bin;
}

}  // namespace

OpenedTrack openDataTrack(const std::string& hostPath) {
    OpenedImageFile opened = openImageFile(hostPath);
    if (opened.error != DosError::none) return {{}, opened.error};
    std::optional<CueSheet> sheet = cueSheetIn(*opened.file);
    if (!sheet) return trackOf(opened.file, 0);
    OpenedImageFile bin = openBin(binPathBeside(hostPath, sheet->binName));
    if (bin.error != DosError::none) return {{}, bin.error};
    return trackOf(bin.file, trackStartByte(*sheet));
}

}  // namespace platform::image
