/*
 * Looks for descriptions that start in the wrong column and for names given by several rows, and
 * words a warning for each finding. Lines, names and keys come in as parallel lists, where index i
 * stands for row i + 1. The column check measures each line, groups the rows by the start it finds
 * and reports the commonest. The duplicate check also reads the report's entries, so those must
 * have their final status before it is called.
 */
#include "preview/catalog_columns.h"

#include "common/run/bytes.h"
#include "preview/catalog_checks.h"
#include "preview/name_hints.h"
#include "preview/report_format.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace raken::preview {

namespace {

// How much of a record's text a warning quotes.
constexpr std::size_t quotedWidth = 30;

// Columns count from 1, and those past the line's end are blank. Column 0 would index before the
// text, which is why the callers test their bounds before stepping back.
bool isBlank(std::string_view line, std::size_t column) { return column > line.size() || line[column - 1] == ' '; }

// A word of digits and marks only: a size or a date, no description.
bool isNumberOrDate(std::string_view word) {
    // "12,345" and "01-02-90" pass, but a word with a letter such as "3D" does not. An empty word
    // is refused, as all_of would accept it.
    return !word.empty() && std::ranges::all_of(word, [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '/' || c == '.' || c == ',' || c == ':';
    });
}

// Rows 3, 5 and 9 become "rows 3, 5 and 9", and two rows are joined by "and" alone.
std::string rowsText(const std::vector<int>& rows, std::string_view rowWord) {
    std::string text = std::string(rowWord) + "s ";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text += i + 1 == rows.size() ? " and " : ", ";
        text += std::to_string(rows[i]);
    }
    return text;
}

}  // namespace

// For "CHESS.ZIP  Chess for two players and more", column 32 ends "players", which starts in 26.
// Single blanks lead back over "two" (22) and "for" (18) to "Chess" (12), where two blanks stop
// the walk, so the result is 12.
std::size_t misalignedStart(std::string_view line, std::size_t nameLength) {
    if (line.size() < shortTextColumn || (isBlank(line, 32) && isBlank(line, 33))) return 0;
    // The word that reaches column 32 or 33.
    std::size_t start = isBlank(line, 33) ? 32 : 33;
    while (start > 1 && !isBlank(line, start - 1)) --start;
    // Back over single blanks, word by word, while the word before is text.
    while (start > 2 && isBlank(line, start - 1) && !isBlank(line, start - 2)) {
        // Column start - 1 is the single blank, so the word before it ends at start - 2.
        std::size_t before = start - 2;
        while (before > 1 && !isBlank(line, before - 1)) --before;
        const std::string_view word = line.substr(before - 1, start - 1 - before);
        // A word that begins within the name is the name itself, and a size or date is a column of
        // its own, so the description starts after either.
        if (before <= nameLength || isNumberOrDate(word)) break;
        start = before;
    }
    // Text that touches the name without a blank would lead the start back into it. The result is
    // then the first column behind the name.
    return std::max(start, nameLength + 1);
}

std::optional<ReportLine> columnWarning(const std::vector<std::string>& lines, const std::vector<std::string>& names,
                                        std::size_t lastColumn, std::string_view rowWord) {
    // The map is sorted by column and max_element returns the first of equal maxima, so a tie goes
    // to the leftmost column.
    std::map<std::size_t, std::vector<int>> rowsByStart;
    int affected = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines that are no file lines, or do not begin with their name, have no column to measure
        // from.
        if (!looksLikeFileName(names[i]) || !lines[i].starts_with(names[i])) continue;
        const std::size_t start = misalignedStart(lines[i], names[i].size());
        if (start == 0) continue;
        ++affected;
        rowsByStart[start].push_back(static_cast<int>(i + 1));
    }
    if (affected == 0) return std::nullopt;
    // The column most of them start at; of two as common, the first.
    auto most = std::ranges::max_element(rowsByStart, [](const auto& a, const auto& b) {
        return a.second.size() < b.second.size();
    });
    // Rows were added in ascending order, so the front one is the first line with that start.
    const int row = most->second.front();
    const std::string& line = lines[static_cast<std::size_t>(row - 1)];
    // With 79 as the last column this takes up to 46 characters from column 34. The chess line
    // above would give "and more", quoted in capitals.
    const std::string shortText =
        line.size() >= shortTextColumn ? line.substr(shortTextColumn - 1, lastColumn - shortTextColumn + 1) : "";
    const std::string count = std::to_string(affected) + (affected == 1 ? " file line has" : " file lines have");
    return warning(count + " a description that does not start in column " + std::to_string(shortTextColumn) +
                       ", where the short text is taken from; most start in column " + std::to_string(most->first) +
                       ", and " + std::string(rowWord) + " " + std::to_string(row) + "'s record would hold SHORT=" +
                       quotedPart(upperCased(shortText), quotedWidth),
                   row);
}

std::vector<ReportLine> duplicateWarnings(const std::vector<std::string>& keys, const std::vector<std::string>& shown,
                                          const Report& report, bool ignoreCase, std::string_view rowWord) {
    std::unordered_map<std::string, std::vector<int>> rowsOf;
    // The unordered map keeps no order, so this list gives the warnings theirs. A name enters at
    // its second row, and therefore once: rows A, B, B, A put B before A.
    std::vector<std::string> order;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!looksLikeFileName(keys[i])) continue;
        std::vector<int>& rows = rowsOf[keys[i]];
        if (rows.size() == 1) order.push_back(keys[i]);
        rows.push_back(static_cast<int>(i + 1));
    }
    if (order.empty()) return {};
    // Of the names given twice, whether they are listed and the row logged (0: none).
    std::unordered_map<std::string, int> usedRow;
    for (const ReportLine& entry : report.entries) {
        // The keys arrive already upper-cased when case is ignored, so the entry's name must be
        // changed the same way to be found.
        const std::string key = ignoreCase ? upperCased(entry.name) : entry.name;
        auto rows = rowsOf.find(key);
        if (rows == rowsOf.end() || rows->second.size() < 2) continue;
        // A name that is absent here was never listed, 0 means listed but not logged, and another
        // value is the row used. The first logged row stays, since later entries find it set.
        int& row = usedRow.try_emplace(key, 0).first->second;
        if (entry.status == Status::logged && row == 0) row = entry.row;
    }
    std::vector<ReportLine> warnings;
    for (const std::string& key : order) {
        const std::vector<int>& rows = rowsOf[key];
        const std::string& name = shown[static_cast<std::size_t>(rows.front() - 1)];
        std::string text = rowsText(rows, rowWord) + (rows.size() == 2 ? " both" : " all") + " name " + name + ": ";
        auto used = usedRow.find(key);
        if (used == usedRow.end()) {
            text += "no listed file has that name";
        } else if (used->second == 0) {
            text += "the run logs the file from none of them";
        } else {
            text += "the run uses " + std::string(rowWord) + " " + std::to_string(used->second);
        }
        warnings.push_back(warning(std::move(text), rows.front()));
    }
    return warnings;
}

}  // namespace raken::preview
