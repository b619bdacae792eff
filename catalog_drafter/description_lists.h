#pragma once
// The description lists that discs carry beside their files (FILES.BBS,
// DESCRIPT.ION, 00_INDEX.TXT, or any list of the same kinds), read line by
// line into a name and its description. A file line begins with the name in
// column 1, in quotes when it holds blanks (the long names of DESCRIPT.ION);
// what follows is the description, behind a size and a date when the line
// has them (recognised and passed over), or from column 34 as it stands when
// the line is in the catalog's own columns. Lines that begin with blanks or
// "|" continue the description before them, up to the room a catalog line
// has; an empty line ends it. Anything else is no file line: it ends the
// description before it and names no file that exists.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raken::drafter {

struct ListedDescription {
    std::string name{};  // as the list writes it, without its quotes
    bool quoted = false;
    std::string description{};  // cleaned, at most room + 1 characters
    int lineNumber = 0;         // of the file line, from 1
};

// Whether a line stands in the catalog's columns: a name in columns 1-12 and
// a blank at 13 at the latest, a size right-aligned in 14-21 (digits, maybe
// a K or an M), blanks in 22-23, a date MM-DD-YY in 24-31 and blanks in
// 32-33 when the line goes on.
bool inCatalogColumns(std::string_view line);

class ListParser {
public:
    // room: how many characters the description may fill in a catalog line.
    explicit ListParser(std::size_t room) : keep_(room + 1) {}

    // Takes the next line (without its line end); gives the description that
    // this line ends, if any.
    std::optional<ListedDescription> addLine(std::string_view line);
    // Gives the description still open at the end of the list.
    std::optional<ListedDescription> finish();

    // What the parser refused, one note a line ("line 7: a quote without its
    // closing quote").
    const std::vector<std::string>& notes() const { return notes_; }

private:
    std::optional<ListedDescription> ended();

    std::size_t keep_;
    int lineNumber_ = 0;
    std::optional<ListedDescription> open_;
    bool continuing_ = false;  // continuation lines join open_
    std::vector<std::string> notes_;
};

}  // namespace raken::drafter
