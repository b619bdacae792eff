#pragma once
// Hints for a listed file that no catalog line could match: a row that names
// it all the same, but that the logger's rule never takes for it. The name
// differs only in '-' against '_', or (ZIP logger) only in letter case; the
// line begins with a blank, or a tab follows the name; the name runs on with
// no blank within the columns a name may fill; the name follows a line feed
// without a carriage return, inside the line before; or the row names the
// file's long host name where DOS lists an alias. They are told to the operator and
// never applied. The catalog is indexed once, so a hint costs a few lookups.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace raken::preview {

struct HintIndex {
    bool ignoreCase = true;       // the catalog logger's names: letter case never counts
    std::size_t nameColumns = 13;  // where a name without a blank is cut (13; the ZIP logger 12)
    // Each key to its first row (from 1). Names with '_' made '-' (upper-cased
    // when case never counts); names upper-cased; each line's first word after
    // any blanks, ended by a blank or a byte below 32, upper-cased; names that
    // fill nameColumns, up to three characters past their point; the first
    // word behind each line feed inside a line, upper-cased.
    std::unordered_map<std::string, int> byDashFreeName;
    std::unordered_map<std::string, int> byUpperName;
    std::unordered_map<std::string, int> byFirstWord;
    std::unordered_map<std::string, int> byCutName;
    std::unordered_map<std::string, int> byJoinedWord;
};

// names[i] is line i+1's name as the logger takes it, lines[i] its text as
// read (whole); lines past the names (a catalog longer than the table) are
// left out.
HintIndex makeHintIndex(const std::vector<std::string>& names, const std::vector<std::string>& lines,
                        bool ignoreCase, std::size_t nameColumns);

struct Hint {
    int row = 0;
    std::string reason;  // "names CHESS-12.ZIP, which differs only in - and _"
};

// The hint for a listed name no line matched; hostName is the file's own
// name on the host when DOS lists it under an alias (empty otherwise).
std::optional<Hint> hintFor(const HintIndex& index, const std::vector<std::string>& names,
                            const std::vector<std::string>& lines, std::string_view listedName,
                            std::string_view hostName);

// Whether the name holds a point: a catalog name that names a file.
bool namesAFile(std::string_view name);

// Whether the name has the form of a file name: a base of 1-8 characters, a
// point and an extension of 1-3, and no blank.
bool looksLikeFileName(std::string_view name);

// Whether the listing line is a folder's: DIR shows "<DIR>" in place of a size.
bool isFolderLine(std::string_view listingLine);

}  // namespace raken::preview
