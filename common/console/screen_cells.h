#pragma once
// The console's screen layer. Every cell the console changes goes to the
// screen service, which keeps the one model of the screen's cells and draws
// the change; reading a cell back reads that model. Rows and columns count
// from 1; rows 1-24 are the text window, row 25 the key-label row.

#include "common/console/console_state.h"
#include "platform/interfaces/screen.h"

#include <array>
#include <cstdint>
#include <span>

namespace raken {
struct RunContext;
}

namespace raken::console {

using platform::screenColumns;
using platform::screenRows;
using platform::windowRows;

// Stores bytes into consecutive cells of one row from column on and draws
// them as one run; cells past column 80 are dropped.
void storeCells(RunContext& run, int row, int column, std::span<const std::uint8_t> bytes);

// Scrolls rows 1-24 up by one; row 24 becomes blank, row 25 keeps its content.
void scrollWindow(RunContext& run);

// Blanks rows first..last.
void blankRows(RunContext& run, int firstRow, int lastRow);

// Blanks the text window, rows 1-24; on a larger terminal everything beside
// and below the PC screen goes too.
void blankWindow(RunContext& run);

// Row 25 as keyRowShown says: the empty labels of the function keys 1-10, or blank.
void drawKeyLabelRow(RunContext& run);

// The ten fields of 8 columns: "1" and seven blanks ... "10" and six blanks.
std::array<std::uint8_t, screenColumns> keyLabelRow();

// Where the system cursor stands for an output position: a full line
// (column 81) shows it in column 80.
platform::CellPosition cursorCellOf(const ConsoleState& console);

}  // namespace raken::console
