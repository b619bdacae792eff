#pragma once
// The ZIP logger's lookup of one ZIP entry in the description catalog. No table
// is kept: every lookup opens the catalog anew, reads it from its first line
// until a catalog name equals the entry name exactly (letter case counts), and
// closes it again, so only one catalog line is held at a time.

#include <string>
#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::zip_logger {

inline constexpr int catalogFile = 1;

struct ZipLookupResult {
    bool found = false;
    std::string entryName;    // base name + ".ZIP", set by every lookup
    std::string catalogLine;  // the matched line as read; meaningful when found
    int lineNumber = 0;       // the matched line's number, from 1; 0 when none
};

// True when characters 10-12 of the listing line are "ZIP", capitals only.
bool isZipEntry(std::string_view listingLine);

// The base name up to the first blank within characters 1-8, then ".ZIP".
std::string zipEntryName(std::string_view listingLine);

// The word that begins the line within its first 12 characters.
std::string zipCatalogName(std::string_view catalogLine);

ZipLookupResult lookupZipEntry(RunContext& run, std::string_view listingLine, std::string_view catalogPath);

}  // namespace raken::zip_logger
