/*
 * Builds a name from a directory listing line, cutting it to 12 characters before anything else,
 * so that sizes and dates further right cannot pass for the extension.
 */
#include "catalog_logger/listing_line.h"

#include "common/run/bytes.h"

namespace raken::catalog_logger {

bool isEntryLine(std::string_view line) { return !line.empty() && line.front() != ' ' && line.front() != '.'; }

// "GO", seven blanks and "ZIP" give GO.ZIP.
std::string buildListingName(std::string_view cutLine) {
    std::string_view field = firstChars(cutLine, 8);
    std::string_view base = field.substr(0, field.find(' '));
    std::string name(base);
    name += '.';
    name += lastChars(cutLine, 3);
    return name;
}

std::optional<std::string> listingNameOfLine(std::string_view line) {
    std::string_view cut = firstChars(line, listingLineWidth);
    if (!isEntryLine(cut)) return std::nullopt;
    return buildListingName(cut);
}

}  // namespace raken::catalog_logger
