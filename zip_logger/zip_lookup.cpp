#include "zip_logger/zip_lookup.h"

#include "common/files/files.h"
#include "common/run/bytes.h"

namespace raken::zip_logger {

namespace {

std::string_view wordWithin(std::string_view text, std::size_t width) {
    std::string_view field = firstChars(text, width);
    return field.substr(0, field.find(' '));
}

}  // namespace

bool isZipEntry(std::string_view listingLine) { return charsFrom(listingLine, 10, 3) == "ZIP"; }

std::string zipEntryName(std::string_view listingLine) { return std::string(wordWithin(listingLine, 8)) + ".ZIP"; }

std::string zipCatalogName(std::string_view catalogLine) { return std::string(wordWithin(catalogLine, 12)); }

ZipLookupResult lookupZipEntry(RunContext& run, std::string_view listingLine, std::string_view catalogPath) {
    ZipLookupResult result;
    result.entryName = zipEntryName(listingLine);
    const std::string_view entryStart = firstChars(result.entryName, 2);
    files::openForInput(run, catalogFile, catalogPath);
    std::string line;
    while (!files::atEnd(run, catalogFile)) {
        files::readLineInto(run, catalogFile, 0, line);
        std::string_view name = wordWithin(line, 12);
        // The two-character test spares the whole comparison for most lines.
        if (firstChars(name, 2) != entryStart) continue;
        if (name == result.entryName) {
            result.found = true;
            result.catalogLine = line;
            break;
        }
    }
    files::closeFile(run, catalogFile);
    return result;
}

}  // namespace raken::zip_logger
