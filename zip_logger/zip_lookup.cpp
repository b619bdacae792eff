/*
 * Picks the ZIP lines out of a listing and finds the catalog line for one of them. Listing name
 * and catalog name are both cut at the first blank within a fixed width, so they can be compared
 * whole.
 */
#include "zip_logger/zip_lookup.h"

#include "common/files/files.h"
#include "common/run/bytes.h"

#include <utility>

namespace raken::zip_logger {

namespace {

std::string_view wordWithin(std::string_view text, std::size_t width) {
    std::string_view field = firstChars(text, width);
    // With no blank in the field, find gives npos and the whole field is kept; a leading blank
    // gives an empty word.
    return field.substr(0, field.find(' '));
}

}  // namespace

bool isZipEntry(std::string_view listingLine) { return charsFrom(listingLine, 10, 3) == "ZIP"; }

std::string zipEntryName(std::string_view listingLine) { return std::string(wordWithin(listingLine, 8)) + ".ZIP"; }

std::string zipCatalogName(std::string_view catalogLine) { return std::string(wordWithin(catalogLine, 12)); }

ZipLookupResult lookupZipEntry(RunContext& run, std::string_view listingLine, std::string_view catalogPath) {
    ZipLookupResult result;
    result.entryName = zipEntryName(listingLine);
    files::openForInput(run, catalogFile, catalogPath);
    std::string line;
    int lineNumber = 0;
    // Only the lines that begin with the entry name are copied out of the
    // buffer; the others are counted and passed over.
    while (int linesRead = files::readUntilLineBegins(run, catalogFile, result.entryName, line)) {
        lineNumber += linesRead;
        // The same beginning is not enough: for A.ZIP, a line starting A.ZIPX also stops the read,
        // but its word differs and the search goes on.
        if (wordWithin(line, 12) == result.entryName) {
            result.found = true;
            result.catalogLine = std::move(line);
            result.lineNumber = lineNumber;
            break;
        }
    }
    files::closeFile(run, catalogFile);
    return result;
}

}  // namespace raken::zip_logger
