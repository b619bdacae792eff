#pragma once
// The cells of the PC text screen: 25 rows of 80 code page 437 bytes, all in
// attribute 7. Rows 1-24 are the text window that scrolls; row 25 stays. Rows
// and columns count from 1. This is the one model of the screen: the console
// writes it through the screen service, and the renderer draws from it.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

inline constexpr int screenColumns = 80;
inline constexpr int screenRows = 25;
inline constexpr int windowRows = 24;  // rows 1-24 scroll; row 25 is the key-label row

struct ScreenGrid {
    std::array<std::array<std::uint8_t, screenColumns>, screenRows> rows;
};

// A grid of blanks.
ScreenGrid blankGrid();

// Stores bytes into consecutive cells of one row from column on; what falls
// outside the screen is dropped.
void writeGridCells(ScreenGrid& grid, int row, int column, std::span<const std::uint8_t> bytes);

// Blanks rows first..last.
void blankGridRows(ScreenGrid& grid, int firstRow, int lastRow);

// Rows 1-24 up by one; row 24 becomes blank, row 25 stays.
void scrollGridWindow(ScreenGrid& grid);

// Row r as text, trailing blanks kept.
std::string gridRowText(const ScreenGrid& grid, int row);

}  // namespace platform
