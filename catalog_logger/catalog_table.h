#pragma once
// The description catalog in memory: 801 rows of 79 characters (row 0 is never
// used), each with its row name taken once at load time, and the resume search
// that starts at the row of the last match and only ever moves forward. An
// index built with the rows finds, for a name, its first row and from each
// row the next row of the same name, so a search never compares a name with
// the rows of other names.

#include "common/run/call_site.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace raken {
struct RunContext;
}

namespace raken::catalog_logger {

inline constexpr int catalogRows = 801;  // rows 0..800; lines go into rows 1..800
inline constexpr int rowWidth = 79;
inline constexpr int catalogFile = 2;

using CatalogRow = std::array<char, rowWidth>;

// Slots of the name index: a power of two over twice the rows, so that a
// probe finds an empty slot or its name within a few steps.
inline constexpr std::size_t nameSlots = 2048;

struct CatalogTable {
    // Rows 0..count: row 0 blank, then the loaded lines; room for every row
    // is taken when the table is made, so loading never moves them.
    std::vector<CatalogRow> lines;
    std::vector<std::string> names;  // upper-cased, 0 to 13 characters
    // The name index: each used slot holds the first row of one name (0: an
    // empty slot); nextSameName[j] is the next row after j with j's name (0:
    // none); lastSameName[k] is the last row so far of the name of first row k.
    std::vector<std::uint16_t> firstRowOfSlot;
    std::vector<std::uint16_t> nextSameName;
    std::vector<std::uint16_t> lastSameName;
    int count = 0;
};

// The table with room for every row, none loaded; made once, before the
// dialogue, so that a run without the memory for it ends there.
CatalogTable makeCatalogTable();

// Fills rows 1..count from file 2, each line cut or filled to 79 characters. A
// catalog of more lines than the table holds ends the run before anything is
// logged, so that no described file is silently left out.
void loadCatalog(RunContext& run, CatalogTable& table, CallSite site = CallSite::here());

// The characters before the first blank among characters 1-13; all 13 when
// none of them is a blank.
std::string catalogRowName(std::string_view row);

// The first row from resumeIndex on whose name equals the listing name
// without regard to letter case; 0 when none does. The caller resumes the next
// search at the matched row itself, so rows before it are never looked at
// again: a catalog in another order than the listing loses the files it
// names too early.
int findCatalogRow(const CatalogTable& table, int resumeIndex, std::string_view listingName);

// The resume search of one pass over a listing: each match moves it to the
// matched row, where the next search starts.
struct ResumeSearch {
    int resumeIndex = 1;
};

// findCatalogRow from the resume index; a match moves the index to its row.
int nextCatalogMatch(const CatalogTable& table, ResumeSearch& search, std::string_view listingName);

// The 79 characters of a row.
std::string_view rowText(const CatalogRow& row);

}  // namespace raken::catalog_logger
