/*
 * Explains why a listed file found no catalog line, by looking the name up under looser keys than
 * the logger's own. makeHintIndex goes through the catalog once and fills maps from key to row;
 * hintFor then tries those maps in a fixed order and words the first match as a reason. Both must
 * see the same names and lines, since the index holds row numbers and the texts are fetched again
 * through them. The small predicates at the end classify names and listing lines.
 */
#include "preview/name_hints.h"

#include "common/run/bytes.h"
#include "preview/report_format.h"

namespace raken::preview {

namespace {

// How much of a host name a hint quotes.
constexpr std::size_t quotedWidth = 40;

// Index and lookup both build their keys here with the same ignoreCase, otherwise they would never
// meet. With case ignored, chess_12.zip becomes CHESS-12.ZIP.
std::string dashFree(std::string_view name, bool ignoreCase) {
    std::string key = ignoreCase ? upperCased(name) : std::string(name);
    for (char& c : key) {
        if (c == '_') c = '-';
    }
    return key;
}

// The line's first word after any leading blanks, up to a blank or a byte below 32.
std::string_view firstWord(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    std::size_t end = start;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32) ++end;
    return line.substr(start, end - start);
}

// A name that fills its columns, up to three characters past its point: the
// file name it begins with.
std::optional<std::string> cutNameKey(std::string_view name, std::size_t nameColumns) {
    // A name shorter than the columns was ended by something and is no cut name. With 13 columns,
    // CHESS.ZIP1234 fills them, its point is at index 5, and the first 9 characters give the key
    // CHESS.ZIP.
    if (name.size() != nameColumns) return std::nullopt;
    const std::size_t point = name.find('.');
    if (point == std::string_view::npos || point + 4 > name.size()) return std::nullopt;
    return upperCased(name.substr(0, point + 4));
}

// try_emplace leaves an existing entry alone, so with duplicate names the lowest row wins, as rows
// arrive in ascending order. Empty keys, such as the first word of a blank line, are dropped.
void keepFirst(std::unordered_map<std::string, int>& map, std::string key, int row) {
    if (!key.empty()) map.try_emplace(std::move(key), row);
}

const int* found(const std::unordered_map<std::string, int>& map, const std::string& key) {
    auto at = map.find(key);
    return at == map.end() ? nullptr : &at->second;
}

// Why a line whose first word is the listed name still names nothing.
std::string whyTheWordIsNoName(std::string_view line, std::string_view word) {
    // The leading blank is tested first because it explains the failure whatever follows the word.
    // Past that test the word starts the line, so the byte at after is the one that ended it.
    if (!line.empty() && line.front() == ' ') return "begins with a blank, so its name is empty";
    const std::size_t after = line.find(word) + word.size();
    if (after >= line.size()) return "names it past the columns a name may fill";
    if (line[after] == '\t') return "has a tab after the name; only a blank ends a name";
    return "has the byte " + std::to_string(static_cast<unsigned char>(line[after])) +
           " after the name; only a blank ends a name";
}

}  // namespace

HintIndex makeHintIndex(const std::vector<std::string>& names, const std::vector<std::string>& lines,
                        bool ignoreCase, std::size_t nameColumns) {
    HintIndex index;
    index.ignoreCase = ignoreCase;
    index.nameColumns = nameColumns;
    // The shorter of the two vectors sets the end, so every stored row is valid in both.
    for (std::size_t i = 0; i < names.size() && i < lines.size(); ++i) {
        const int row = static_cast<int>(i + 1);
        const std::string_view line = lines[i];
        // This runs before the test for a point below, so a line whose own name names no file
        // still gives up the names hidden behind its line feeds.
        for (std::size_t feed = line.find('\n'); feed != std::string_view::npos; feed = line.find('\n', feed + 1)) {
            const std::string_view joined = firstWord(line.substr(feed + 1));
            if (namesAFile(joined)) keepFirst(index.byJoinedWord, upperCased(joined), row);
        }
        // Either one with a point is enough: a line that begins with a blank can have an empty
        // name while its first word is a file name.
        if (!namesAFile(names[i]) && !namesAFile(firstWord(line))) continue;
        keepFirst(index.byDashFreeName, dashFree(names[i], ignoreCase), row);
        keepFirst(index.byUpperName, upperCased(names[i]), row);
        keepFirst(index.byFirstWord, upperCased(firstWord(line)), row);
        if (auto key = cutNameKey(names[i], nameColumns)) keepFirst(index.byCutName, *key, row);
    }
    return index;
}

std::optional<Hint> hintFor(const HintIndex& index, const std::vector<std::string>& names,
                            const std::vector<std::string>& lines, std::string_view listedName,
                            std::string_view hostName) {
    // Rows count from 1 and vectors from 0. Only rows taken from the index may be passed, as
    // nothing checks the range.
    auto nameOf = [&names](int row) { return names[static_cast<std::size_t>(row - 1)]; };
    auto lineOf = [&lines](int row) { return std::string_view(lines[static_cast<std::size_t>(row - 1)]); };
    if (const int* row = found(index.byDashFreeName, dashFree(listedName, index.ignoreCase))) {
        return Hint{*row, "names " + nameOf(*row) + ", which differs only in - and _"};
    }
    const std::string upper = upperCased(listedName);
    // With case ignored the dash-free keys are already upper-cased, so a name differing in case
    // alone would have been found above.
    if (!index.ignoreCase) {
        if (const int* row = found(index.byUpperName, upper)) {
            return Hint{*row, "names " + nameOf(*row) + ", which differs only in letter case"};
        }
    }
    if (const int* row = found(index.byFirstWord, upper)) {
        return Hint{*row, whyTheWordIsNoName(lineOf(*row), firstWord(lineOf(*row)))};
    }
    if (const int* row = found(index.byCutName, upper)) {
        return Hint{*row, "has no blank within columns 1-" + std::to_string(index.nameColumns) + ", so its name " +
                              nameOf(*row) + " matches nothing"};
    }
    if (const int* row = found(index.byJoinedWord, upper)) {
        return Hint{*row, "holds the name behind a line feed without a carriage return, which ends no line"};
    }
    // The host name comes last, so a row that holds the DOS name itself is preferred. It is looked
    // up among first words, not cut names.
    if (!hostName.empty()) {
        if (const int* row = found(index.byFirstWord, upperCased(hostName))) {
            return Hint{*row, "names the file's host name " + quotedPart(firstWord(lineOf(*row)), quotedWidth) +
                                  ", but DOS lists it as " + std::string(listedName)};
        }
    }
    return std::nullopt;
}

bool namesAFile(std::string_view name) { return name.find('.') != std::string_view::npos; }

bool looksLikeFileName(std::string_view name) {
    const std::size_t point = name.find('.');
    // The point's index equals the length of the base: GAMES.DIR has 5 and passes, while 0 means
    // no base and 9 a base too long.
    if (point == 0 || point == std::string_view::npos || point > 8) return false;
    const std::size_t extension = name.size() - point - 1;
    return extension >= 1 && extension <= 3 && name.find_first_of(". ", point + 1) == std::string_view::npos;
}

bool isFolderLine(std::string_view listingLine) { return listingLine.find("<DIR>") != std::string_view::npos; }

}  // namespace raken::preview
