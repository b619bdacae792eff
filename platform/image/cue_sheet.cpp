// The cue sheet parser. Each line is split into words (a quoted word may hold
// blanks); the first word is the command. The FILE before a data track names
// its BIN; the track's INDEX 01 gives its start. Audio tracks, and a FILE or
// TRACK line that cannot be read, make no data track and are passed over;
// only an INDEX 01 of the data track that cannot be read refuses the sheet,
// since where its data start is then unknown.

#include "platform/image/cue_sheet.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform::image {
namespace {

std::string upper(std::string_view word) {
    std::string text(word);
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The words of one line; a word in double quotes keeps its blanks. nullopt
// for a quote that is not closed.
std::optional<std::vector<std::string>> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        if (isBlank(line[at])) {
            ++at;
            continue;
        }
        if (line[at] == '"') {
            std::size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) return std::nullopt;
            words.emplace_back(line.substr(at + 1, close - at - 1));
            at = close + 1;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && !isBlank(line[end])) ++end;
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// "mm:ss:ff" as a frame count; nullopt unless seconds < 60 and frames < 75.
std::optional<std::uint32_t> framesOf(std::string_view text) {
    std::array<std::uint32_t, 3> parts{};
    std::size_t part = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (c == ':') {
            if (digits == 0 || ++part == parts.size()) return std::nullopt;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 3) {
            parts[part] = parts[part] * 10 + static_cast<std::uint32_t>(c - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits == 0 || parts[1] >= 60 || parts[2] >= 75) return std::nullopt;
    return (parts[0] * 60 + parts[1]) * 75 + parts[2];
}

std::optional<TrackMode> dataModeOf(const std::string& type) {
    if (type == "MODE1/2352") return TrackMode::mode1Raw;
    if (type == "MODE2/2352") return TrackMode::mode2Raw;
    if (type == "MODE1/2048") return TrackMode::mode1Cooked;
    return std::nullopt;
}

struct ParseState {
    std::optional<std::string> binaryFile;  // the last FILE, when BINARY
    bool inDataTrack = false;
    std::optional<CueSheet> sheet;  // the first data track, once its INDEX 01 is read
    std::optional<TrackMode> trackMode;
};

// The command of a line; the empty word for an empty line.
std::string commandOf(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    std::size_t end = at;
    while (end < line.size() && !isBlank(line[end])) ++end;
    return upper(line.substr(at, end - at));
}

// One line; false when it refuses the sheet (a data track's INDEX 01 that
// cannot be read).
bool takeLine(ParseState& state, std::string_view line) {
    std::string command = commandOf(line);
    if (command != "FILE" && command != "TRACK" && command != "INDEX") return true;
    std::optional<std::vector<std::string>> words = wordsOf(line);
    if (command == "FILE") {
        bool binary = words && words->size() == 3 && !(*words)[1].empty() && upper((*words)[2]) == "BINARY";
        state.binaryFile = binary ? std::optional<std::string>((*words)[1]) : std::nullopt;
        state.inDataTrack = false;
        return true;
    }
    if (command == "TRACK") {
        state.trackMode = words && words->size() == 3 ? dataModeOf(upper((*words)[2])) : std::nullopt;
        state.inDataTrack = state.trackMode.has_value() && state.binaryFile.has_value();
        return true;
    }
    bool startsTrack = words && words->size() >= 2 && ((*words)[1] == "01" || (*words)[1] == "1");
    if (!state.inDataTrack || state.sheet || !startsTrack) return true;
    std::optional<std::uint32_t> frames = words->size() == 3 ? framesOf((*words)[2]) : std::nullopt;
    if (!frames) return false;
    std::string name = *state.binaryFile;
    std::replace(name.begin(), name.end(), '\\', '/');
    state.sheet = CueSheet{name, *state.trackMode, *frames};
    return true;
}

std::string lastPart(const std::string& name) {
    std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool leavesFolder(const std::string& name) {
    if (name.empty() || name[0] == '/' || (name.size() >= 2 && name[1] == ':')) return true;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::optional<CueSheet> parseCueSheet(std::string_view text) {
    if (text.size() > maxCueSheetBytes || text.find('\0') != std::string_view::npos) return std::nullopt;
    text = text.substr(0, text.find('\x1a'));
    if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
    ParseState state;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (!takeLine(state, text.substr(start, end - start))) return std::nullopt;
        start = end + 1;
    }
    return state.sheet;
}

std::string binNameBelowSheet(const std::string& binName) {
    return leavesFolder(binName) ? lastPart(binName) : binName;
}

std::uint64_t trackStartByte(const CueSheet& sheet) {
    std::uint64_t sectorSize = sheet.mode == TrackMode::mode1Cooked ? 2048 : 2352;
    return std::uint64_t{sheet.startFrame} * sectorSize;
}

}  // namespace platform::image
