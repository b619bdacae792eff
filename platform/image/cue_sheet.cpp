// The cue sheet parser. Each line is split into words (a quoted word may hold
// blanks); the first word is the command. The FILE before a data track names
// its BIN; the track's INDEX 01 gives its start. Audio tracks are passed over.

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

// The commands a cue sheet may hold besides FILE, TRACK and INDEX.
bool isOtherCommand(const std::string& command) {
    static const std::array<const char*, 10> others{"REM",       "CATALOG", "CDTEXTFILE", "FLAGS",      "ISRC",
                                                    "PERFORMER", "POSTGAP", "PREGAP",     "SONGWRITER", "TITLE"};
    return std::any_of(others.begin(), others.end(), [&](const char* other) { return command == other; });
}

struct ParseState {
    std::optional<std::string> binaryFile;  // the last FILE, when BINARY
    bool inDataTrack = false;
    std::optional<CueSheet> sheet;  // the first data track, once its INDEX 01 is read
    std::optional<TrackMode> trackMode;
};

// One line's command; false when the line is no part of a cue sheet.
bool takeLine(ParseState& state, const std::vector<std::string>& words) {
    if (words.empty()) return true;
    std::string command = upper(words[0]);
    if (command == "FILE") {
        if (words.size() != 3 || words[1].empty()) return false;
        state.binaryFile = upper(words[2]) == "BINARY" ? std::optional<std::string>(words[1]) : std::nullopt;
        state.inDataTrack = false;
        return true;
    }
    if (command == "TRACK") {
        if (words.size() != 3) return false;
        state.trackMode = dataModeOf(upper(words[2]));
        state.inDataTrack = state.trackMode.has_value() && state.binaryFile.has_value();
        return true;
    }
    if (command == "INDEX") {
        if (words.size() != 3) return false;
        std::optional<std::uint32_t> frames = framesOf(words[2]);
        if (!frames) return false;
        if (state.inDataTrack && !state.sheet && (words[1] == "01" || words[1] == "1")) {
            std::string name = *state.binaryFile;
            std::replace(name.begin(), name.end(), '\\', '/');
            state.sheet = CueSheet{name, *state.trackMode, *frames};
        }
        return true;
    }
    return isOtherCommand(command);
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
    if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
    ParseState state;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::optional<std::vector<std::string>> words = wordsOf(line);
        if (!words || !takeLine(state, *words)) return std::nullopt;
        start = end + 1;
    }
    if (state.sheet && state.sheet->binName.empty()) return std::nullopt;
    return state.sheet;
}

std::string binPathBeside(const std::string& cuePath, const std::string& binName) {
    std::size_t slash = cuePath.rfind('/');
    std::string path = slash == std::string::npos ? std::string("./") : cuePath.substr(0, slash + 1);
    path.append(leavesFolder(binName) ? lastPart(binName) : binName);
    return path;
}

std::uint64_t trackStartByte(const CueSheet& sheet) {
    std::uint64_t sectorSize = sheet.mode == TrackMode::mode1Cooked ? 2048 : 2352;
    return std::uint64_t{sheet.startFrame} * sectorSize;
}

}  // namespace platform::image
