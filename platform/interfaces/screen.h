#pragma once
// The PC text screen of 80 columns and 25 rows as a service: cells are written
// with code page 437 bytes in attribute 7, rows 1-24 scroll as the text window,
// row 25 stays. Rows and columns count from 1. The service holds the screen's
// cells (screen_grid.h), the one model of what the PC screen shows, and draws
// each change; the console keeps only its output position.

#include "platform/interfaces/screen_grid.h"

#include <cstdint>
#include <span>

namespace platform {

enum class CursorShape : std::uint8_t { underline, block };

struct CellPosition {
    int row = 1;     // 1..25
    int column = 1;  // 1..80
};

class Screen {
public:
    virtual ~Screen() = default;

    // Takes over the terminal (modes, autowrap off, scrolling region) and tells
    // where its cursor stood, clamped to 80x25; row 1 column 1 when the terminal
    // does not answer in time.
    virtual CellPosition start() = 0;

    // What the screen's cells hold now.
    virtual const ScreenGrid& cells() const = 0;

    // Writes bytes into consecutive cells of one row, from column on; cells past
    // column 80 are not drawn.
    virtual void putCells(int row, int column, std::span<const std::uint8_t> bytes) = 0;
    // Blanks rows first..last (attribute 7).
    virtual void clearRows(int firstRow, int lastRow) = 0;
    // Blanks rows 1-24, the text window; on a terminal larger than the PC
    // screen everything beside and below it is erased too, so that no earlier
    // text stands beside the dialogue. Row 25 keeps its cells.
    virtual void clearWindow() = 0;
    // Scrolls rows 1-24 up by one; row 24 becomes blank, row 25 stays.
    virtual void scrollWindowUp() = 0;

    virtual void showCursor(CellPosition at, CursorShape shape) = 0;
    virtual void hideCursor() = 0;
    virtual void beep() = 0;

    // Sends what was gathered, in one write.
    virtual void flush() = 0;

    // Before a child runs: the terminal as the user had it, the cursor shown at
    // the given position in the underline shape.
    virtual void suspend(CellPosition cursor) = 0;
    // After the child: the program's modes again; gives where the child left the
    // cursor (row 25 possible), clamped to 80x25.
    virtual CellPosition resume() = 0;

    // Before the process stops for job control: the terminal as the user had
    // it (modes, autowrap, scrolling region, the cursor shown in its default
    // shape where the screen's cursor stood), sent at once. Nothing while the
    // screen does not own the terminal (before its start, around a child,
    // after the end).
    virtual void stepAside() = 0;
    // When the process goes on after a stop: the program's modes again and
    // the whole terminal drawn afresh from the cells, the cursor shown or
    // hidden where it was, in its shape. Nothing while the screen neither owns
    // the terminal nor stepped aside.
    virtual void comeBack() = 0;

    // At every ending: modes, cursor visibility, default shape and scrolling
    // region as found, the cursor at the given position, everything sent.
    virtual void restore(CellPosition cursor) = 0;
};

}  // namespace platform
