/*
 * Splits list lines into a name and a cleaned description, holding one entry open at a time.
 * addLine() sorts each line as empty, continuation, quoted name, catalog columns or free form. The
 * entry stays in open_ while continuation lines add to it and is handed out by the line that ends
 * it, so results come late and finish() must be called after the last line. The helpers above
 * judge single words by shape alone, without checking that a date or time can exist.
 */
#include "catalog_drafter/description_lists.h"

#include "catalog_drafter/description_text.h"

namespace raken::drafter {

namespace {

// 4DOS ends a DESCRIPT.ION description with byte 4 when its own data follow.
constexpr char fourDosData = 4;
// Bounds the memory that a list full of refused lines can take; further ones are refused without a
// note.
constexpr std::size_t maxNotes = 100;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view withoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

// The next word of text (up to a blank), and text moved past it.
std::string_view takeWord(std::string_view& text) {
    text = withoutLeadingBlanks(text);
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end])) ++end;
    std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

bool allDigits(std::string_view text) {
    // The callers pass slices that may be empty, such as what follows the colon in "12:", and
    // these must not pass as numbers.
    if (text.empty()) return false;
    for (char c : text) {
        if (!isDigit(c)) return false;
    }
    return true;
}

// 12345, 1,234,567, 1.234, 120K, 1.2M, 0b
bool isSize(std::string_view word) {
    if (!word.empty() && (word.back() == 'K' || word.back() == 'k' || word.back() == 'M' || word.back() == 'b')) {
        word.remove_suffix(1);
    }
    // A digit at both ends keeps out words such as "1," or "K" alone, which is empty once its
    // letter is gone.
    if (word.empty() || !isDigit(word.front()) || !isDigit(word.back())) return false;
    for (char c : word) {
        if (!isDigit(c) && c != ',' && c != '.') return false;
    }
    return true;
}

// Three groups of digits split by "-", "/" or ".": 03-15-95, 3/15/1995,
// 1995-03-15, 15.03.95.
bool isDate(std::string_view word) {
    int groups = 0;
    std::size_t start = 0;
    char separator = 0;
    // Runs one step past the last character so that the end closes the last group: 03-15-95 closes
    // groups at 2, 5 and 8 and gives three.
    for (std::size_t at = 0; at <= word.size(); ++at) {
        if (at < word.size() && isDigit(word[at])) continue;
        std::string_view group = word.substr(start, at - start);
        if (group.empty() || group.size() > 4) return false;
        ++groups;
        if (at == word.size()) break;
        if (separator == 0) separator = word[at];
        if (word[at] != separator || (separator != '-' && separator != '/' && separator != '.')) return false;
        start = at + 1;
    }
    return groups == 3;
}

// 2:30p, 14:30, 14:30:05
bool isTime(std::string_view word) {
    if (!word.empty() && (word.back() == 'a' || word.back() == 'p')) word.remove_suffix(1);
    const std::size_t colon = word.find(':');
    // For 14:30:05 the text after the first colon is not all digits, so the second form applies:
    // 30, a colon, then 05.
    return colon != std::string_view::npos && colon > 0 && allDigits(word.substr(0, colon)) &&
           (allDigits(word.substr(colon + 1)) || (word.size() > colon + 3 && allDigits(word.substr(colon + 1, 2)) &&
                                                  word[colon + 3] == ':' && allDigits(word.substr(colon + 4))));
}

// A download counter as some BBS lists keep it: [0], [12].
bool isCounter(std::string_view word) {
    return word.size() >= 3 && word.front() == '[' && word.back() == ']' && allDigits(word.substr(1, word.size() - 2));
}

// The description after the name: behind a counter, a size and a date (with
// its time), or a date alone, when they stand there.
std::string_view descriptionAfterName(std::string_view rest) {
    // rest marks where the description would begin if no size or date is recognised, while at runs
    // ahead. " [12] 120K 03-15-95 2:30p Chess" gives "Chess".
    std::string_view at = rest;
    std::string_view word = takeWord(at);
    if (isCounter(word)) {
        // The counter is dropped for good here, even when no size or date follows it.
        rest = at;
        word = takeWord(at);
    }
    if (isSize(word)) {
        std::string_view date = takeWord(at);
        // A number counts as a size only when a date follows, so "2 players" keeps its 2.
        if (!isDate(date)) return withoutLeadingBlanks(rest);
    } else if (!isDate(word)) {
        return withoutLeadingBlanks(rest);
    }
    // Tried on a copy, so that a word that is no time stays in the description.
    std::string_view afterDate = at;
    if (isTime(takeWord(afterDate))) at = afterDate;
    return withoutLeadingBlanks(at);
}

}  // namespace

bool inCatalogColumns(std::string_view line) {
    // The length test comes first because the fixed positions below reach index 30; column n is
    // index n - 1.
    if (line.size() < 31 || line[0] == ' ' || line.substr(0, 13).find(' ') == std::string_view::npos) return false;
    if (line[21] != ' ' || line[22] != ' ') return false;
    if (line.size() > 31 && (line[31] != ' ' || (line.size() > 32 && line[32] != ' '))) return false;
    std::string_view size = line.substr(13, 8);
    std::size_t digits = size.find_first_not_of(' ');
    if (digits == std::string_view::npos) return false;
    size.remove_prefix(digits);
    if (size.back() == 'K' || size.back() == 'M') size.remove_suffix(1);
    // A blank between digits fails here too, so the size has to be one unbroken run up to column
    // 21.
    if (!allDigits(size)) return false;
    std::string_view date = line.substr(23, 8);
    return allDigits(date.substr(0, 2)) && date[2] == '-' && allDigits(date.substr(3, 2)) && date[5] == '-' &&
           allDigits(date.substr(6, 2));
}

std::optional<ListedDescription> ListParser::ended() {
    continuing_ = false;
    std::optional<ListedDescription> done = std::move(open_);
    // Moving from an optional leaves it engaged, so without the reset the next call would hand out
    // an emptied entry again.
    open_.reset();
    return done;
}

std::optional<ListedDescription> ListParser::addLine(std::string_view line) {
    ++lineNumber_;
    // Without a byte 4, find gives npos and the whole line stays; a line that begins with it
    // becomes empty and ends the open entry.
    line = line.substr(0, line.find(fourDosData));
    if (line.empty()) return ended();
    if (isBlank(line.front()) || line.front() == '|') {
        // After an empty or refused line continuing_ is false, so indented text there is dropped
        // rather than joined to an earlier entry.
        if (continuing_ && open_) {
            std::string_view text = withoutLeadingBlanks(line);
            if (!text.empty() && text.front() == '|') text.remove_prefix(1);
            appendPiece(open_->description, cleanedLine(text, true), keep_);
        }
        return std::nullopt;
    }
    // Taken out before open_ is replaced below, so the entry before this line is returned even
    // when this line is refused.
    std::optional<ListedDescription> done = ended();
    ListedDescription next{.lineNumber = lineNumber_};
    std::string_view description;
    if (line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) {
            if (notes_.size() < maxNotes) {
                notes_.push_back("line " + std::to_string(lineNumber_) + ": a quote without its closing quote");
            }
            return done;
        }
        next.name = std::string(line.substr(1, close - 1));
        next.quoted = true;
        description = descriptionAfterName(line.substr(close + 1));
        next.description = cleanedLine(description, true);
    } else if (inCatalogColumns(line)) {
        next.name = std::string(line.substr(0, line.find(' ')));
        // Index 33 is column 34; a line that stops at its date gives an empty description.
        next.description = cleanedLine(line.substr(33 < line.size() ? 33 : line.size()), false);
    } else {
        std::string_view rest = line;
        next.name = std::string(takeWord(rest));
        next.description = cleanedLine(descriptionAfterName(rest), true);
    }
    // keep_ is one more than the room, so that cutAtWord can tell text that just fills the room
    // from text that goes on: with a room of 45, a blank as character 46 shows that the first 45
    // end at a word.
    if (next.description.size() > keep_) next.description.resize(keep_);
    open_ = std::move(next);
    continuing_ = true;
    return done;
}

std::optional<ListedDescription> ListParser::finish() { return ended(); }

}  // namespace raken::drafter
