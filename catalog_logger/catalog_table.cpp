#include "catalog_logger/catalog_table.h"

#include "common/files/files.h"
#include "common/run/bytes.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"

#include <algorithm>

namespace raken::catalog_logger {

namespace {

constexpr int lastRow = catalogRows - 1;
constexpr std::size_t rowNameWidth = 13;

CatalogRow blankRow() {
    CatalogRow row;
    row.fill(' ');
    return row;
}

std::size_t slotOfHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash & (nameSlots - 1);
}

// The slot that holds the name, or the empty slot where it would go.
std::size_t slotOf(const CatalogTable& table, std::string_view name) {
    std::size_t slot = slotOfHash(name);
    for (;;) {
        const std::uint16_t row = table.firstRowOfSlot[slot];
        if (row == 0 || table.names[row] == name) return slot;
        slot = (slot + 1) & (nameSlots - 1);
    }
}

// Enters the newest row into the index, behind the earlier rows of its name.
void indexRow(CatalogTable& table, int row) {
    const std::size_t slot = slotOf(table, table.names[static_cast<std::size_t>(row)]);
    const std::uint16_t first = table.firstRowOfSlot[slot];
    const auto entered = static_cast<std::uint16_t>(row);
    if (first == 0) {
        table.firstRowOfSlot[slot] = entered;
    } else {
        table.nextSameName[table.lastSameName[first]] = entered;
    }
    table.lastSameName[first == 0 ? entered : first] = entered;
}

}  // namespace

std::string_view rowText(const CatalogRow& row) { return {row.data(), row.size()}; }

CatalogTable makeCatalogTable() {
    CatalogTable table;
    // The room for every row is taken here, at the start of the run; a row's
    // memory is first written when the row is loaded.
    table.lines.reserve(catalogRows);
    table.names.reserve(catalogRows);
    table.lines.push_back(blankRow());
    table.names.emplace_back();
    table.firstRowOfSlot.assign(nameSlots, 0);
    table.nextSameName.assign(catalogRows, 0);
    table.lastSameName.assign(catalogRows, 0);
    return table;
}

std::string catalogRowName(std::string_view row) {
    std::string_view field = firstChars(row, rowNameWidth);
    return std::string(field.substr(0, field.find(' ')));
}

void loadCatalog(RunContext& run, CatalogTable& table, CallSite site) {
    while (!files::atEnd(run, catalogFile, site)) {
        if (table.count == lastRow) raiseRunError(run, ErrorCode::subscriptOutOfRange, site);
        ++table.count;
        CatalogRow& row = table.lines.emplace_back(blankRow());
        std::string& name = table.names.emplace_back();
        std::string line = files::readLine(run, catalogFile, rowWidth, site);
        std::copy_n(line.begin(), rowWidth, row.begin());
        name = upperCased(catalogRowName(rowText(row)));
        indexRow(table, table.count);
    }
}

int findCatalogRow(const CatalogTable& table, int resumeIndex, std::string_view listingName) {
    // A listing name holds at most 12 characters, so its upper-cased copy
    // stays in the string's own storage.
    const std::string wanted = upperCased(listingName);
    int row = table.firstRowOfSlot[slotOf(table, wanted)];
    while (row != 0 && row < resumeIndex) row = table.nextSameName[static_cast<std::size_t>(row)];
    return row;
}

int nextCatalogMatch(const CatalogTable& table, ResumeSearch& search, std::string_view listingName) {
    const int row = findCatalogRow(table, search.resumeIndex, listingName);
    if (row != 0) search.resumeIndex = row;
    return row;
}

}  // namespace raken::catalog_logger
