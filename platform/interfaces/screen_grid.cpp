/*
 * Edits and reads the cell array in place, turning callers' 1-based rows and columns into 0-based
 * indexes.
 */
#include "platform/interfaces/screen_grid.h"

#include <algorithm>

namespace platform {

ScreenGrid blankGrid() {
    ScreenGrid grid;
    for (auto& row : grid.rows) row.fill(' ');
    return grid;
}

void writeGridCells(ScreenGrid& grid, int row, int column, std::span<const std::uint8_t> bytes) {
    if (row < 1 || row > screenRows) return;
    auto& cells = grid.rows[static_cast<std::size_t>(row - 1)];
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // The column may start below 1 or run past 80: four bytes from column 79 fill 79 and 80,
        // and two are dropped without wrapping.
        const long cellColumn = column + static_cast<long>(at);
        if (cellColumn >= 1 && cellColumn <= screenColumns) cells[static_cast<std::size_t>(cellColumn - 1)] = bytes[at];
    }
}

void blankGridRows(ScreenGrid& grid, int firstRow, int lastRow) {
    for (int row = std::max(firstRow, 1); row <= std::min(lastRow, screenRows); ++row) {
        grid.rows[static_cast<std::size_t>(row - 1)].fill(' ');
    }
}

void scrollGridWindow(ScreenGrid& grid) {
    // Copying from the top down suits the overlapping ranges; index 23 keeps its old cells until
    // the fill.
    std::move(grid.rows.begin() + 1, grid.rows.begin() + windowRows, grid.rows.begin());
    grid.rows[windowRows - 1].fill(' ');
}

std::string gridRowText(const ScreenGrid& grid, int row) {
    // Row 0 wraps to a huge index, so at() throws for it as for row 26.
    const auto& cells = grid.rows.at(static_cast<std::size_t>(row - 1));
    return std::string(cells.begin(), cells.end());
}

}  // namespace platform
