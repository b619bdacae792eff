// The names the programs build from listing and catalog lines, on any bytes:
// the listing name (a point, at most 12 characters), the entry test, the row
// name of a 79-character catalog row (0 to 13 characters, no blank), and the
// ZIP logger's entry name (".ZIP" at its end, 4 to 12 characters), catalog
// name (0 to 12, no blank) and ZIP entry test, each against its rule.

#include "catalog_logger/catalog_table.h"
#include "catalog_logger/listing_line.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "zip_logger/zip_lookup.h"

#include <string>

namespace raken::fuzz {
namespace {

// The word that begins the text within its first width characters.
void checkLeadingWord(std::string_view word, std::string_view text, std::size_t width, const char* what) {
    require(word.size() <= width, what);
    require(word.find(' ') == std::string_view::npos, what);
    require(text.starts_with(word), what);
    std::size_t field = std::min(width, text.size());
    require(word.size() == field || text[word.size()] == ' ', what);
}

void checkListingName(std::string_view line) {
    const std::string_view cut = line.substr(0, catalog_logger::listingLineWidth);
    const std::string name = catalog_logger::buildListingName(cut);
    require(name.find('.') != std::string::npos, "a listing name holds a point");
    require(name.size() <= 12, "a listing name has at most 12 characters");
    // The base may hold points of its own; the point put in stands before the last three.
    const std::string_view lastThree = cut.substr(cut.size() - std::min<std::size_t>(3, cut.size()));
    require(name.size() > lastThree.size() && name.ends_with(lastThree),
            "the listing name ends in the last three characters");
    const std::size_t point = name.size() - lastThree.size() - 1;
    require(name[point] == '.', "a point before the last three characters");
    checkLeadingWord(std::string_view(name).substr(0, point), cut, 8, "the listing base is the first word of 1-8");

    const bool entry = !cut.empty() && cut.front() != ' ' && cut.front() != '.';
    require(catalog_logger::isEntryLine(cut) == entry, "an entry line neither empty nor begun by a blank or a point");
}

void checkRowName(std::string_view line) {
    std::string row(line.substr(0, catalog_logger::rowWidth));
    row.resize(catalog_logger::rowWidth, ' ');
    const std::string name = catalog_logger::catalogRowName(row);
    require(name.size() <= 13, "a row name has at most 13 characters");
    checkLeadingWord(name, row, 13, "the row name is the first word of 1-13");
}

void checkZipNames(std::string_view line) {
    const std::string entry = zip_logger::zipEntryName(line);
    require(entry.size() >= 4 && entry.size() <= 12, "an entry name of 4 to 12 characters");
    require(entry.ends_with(".ZIP"), "an entry name ends in .ZIP");
    checkLeadingWord(std::string_view(entry).substr(0, entry.size() - 4), line, 8,
                     "the entry base is the first word of 1-8");

    const std::string catalogName = zip_logger::zipCatalogName(line);
    checkLeadingWord(catalogName, line, 12, "the catalog name is the first word of 1-12");

    const bool zip = line.size() >= 12 && line.substr(9, 3) == "ZIP";
    require(zip_logger::isZipEntry(line) == zip, "a ZIP entry has ZIP in characters 10-12");
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    const std::string_view line = asText(data, size);
    checkListingName(line);
    checkRowName(line);
    checkZipNames(line);
    return 0;
}
