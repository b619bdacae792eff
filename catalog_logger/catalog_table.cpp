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

}  // namespace

std::string_view rowText(const CatalogRow& row) { return {row.data(), row.size()}; }

CatalogTable makeCatalogTable() {
    CatalogTable table;
    CatalogRow blank;
    blank.fill(' ');
    table.lines.assign(catalogRows, blank);
    table.names.assign(catalogRows, std::string());
    table.nameStarts.assign(catalogRows, nameStart(""));
    return table;
}

std::uint32_t nameStart(std::string_view upperCasedName) {
    std::string_view start = firstChars(upperCasedName, 3);
    std::uint32_t packed = static_cast<std::uint32_t>(start.size()) << 24;
    for (std::size_t i = 0; i < start.size(); ++i) {
        packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(start[i])) << (8 * i);
    }
    return packed;
}

std::string catalogRowName(std::string_view row) {
    std::string_view field = firstChars(row, rowNameWidth);
    return std::string(field.substr(0, field.find(' ')));
}

void loadCatalog(RunContext& run, CatalogTable& table, CallSite site) {
    while (!files::atEnd(run, catalogFile, site)) {
        if (table.count == lastRow) raiseRunError(run, ErrorCode::subscriptOutOfRange, site);
        ++table.count;
        std::string line = files::readLine(run, catalogFile, rowWidth, site);
        CatalogRow& row = table.lines[static_cast<std::size_t>(table.count)];
        std::copy_n(line.begin(), rowWidth, row.begin());
        std::string& name = table.names[static_cast<std::size_t>(table.count)];
        name = upperCased(catalogRowName(rowText(row)));
        table.nameStarts[static_cast<std::size_t>(table.count)] = nameStart(name);
    }
}

int findCatalogRow(const CatalogTable& table, int resumeIndex, std::string_view listingName) {
    const std::string wanted = upperCased(listingName);
    const std::uint32_t wantedStart = nameStart(wanted);
    for (int j = resumeIndex; j <= table.count; ++j) {
        // The three-character test ends the work on most rows early.
        if (table.nameStarts[static_cast<std::size_t>(j)] != wantedStart) continue;
        if (table.names[static_cast<std::size_t>(j)] == wanted) return j;
    }
    return 0;
}

}  // namespace raken::catalog_logger
