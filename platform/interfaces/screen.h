#pragma once
// The PC text screen of 80 columns and 25 rows as a service: cells are written
// with code page 437 bytes in attribute 7, rows 1-24 scroll as the text window,
// row 25 stays. Rows and columns count from 1.
//
// As tmux splits its grid, the writing into it and the terminal code, the
// Screen keeps the one grid of cells (screen_grid.h), the model of what the
// PC screen shows, and changes it itself; each implementation (the terminal,
// the virtual screen, the tests' recorder) only draws or records each change,
// made already, and reads the cells when it draws. The console keeps only its
// output position and reads the cells back here. The grid is the screen's
// rather than the console's because the platform redraws from it at moments
// only it sees (a continue after a stop, carried out inside a key wait), and
// because the screen is driven without a console in its own tests.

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
    const ScreenGrid& cells() const { return cells_; }

    // Writes bytes into consecutive cells of one row, from column on; cells past
    // column 80 are not drawn.
    void putCells(int row, int column, std::span<const std::uint8_t> bytes) {
        writeGridCells(cells_, row, column, bytes);
        cellsPut(row, column, bytes);
    }
    // Blanks rows first..last (attribute 7).
    void clearRows(int firstRow, int lastRow) {
        blankGridRows(cells_, firstRow, lastRow);
        rowsCleared(firstRow, lastRow);
    }
    // Blanks rows 1-24, the text window; on a terminal larger than the PC
    // screen everything beside and below it is erased too, so that no earlier
    // text stands beside the dialogue. Row 25 keeps its cells.
    void clearWindow() {
        blankGridRows(cells_, 1, windowRows);
        windowCleared();
    }
    // Scrolls rows 1-24 up by one; row 24 becomes blank, row 25 stays.
    void scrollWindowUp() {
        scrollGridWindow(cells_);
        windowScrolled();
    }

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
    // The terminal changed its size: the whole terminal drawn afresh from the
    // cells, as after a stop. A shorter one shows the rows that fit from the
    // top (row 25 only when it has 25 rows), unless the row of an answer being
    // typed lies below them: then the rows that end with it. Nothing while the
    // screen does not own the terminal; it measures it when it takes it over.
    virtual void resized() = 0;

    // At every ending: modes, cursor visibility, default shape and scrolling
    // region as found, the cursor at the given position, everything sent.
    virtual void restore(CellPosition cursor) = 0;

protected:
    // Each change of the cells, made in cells() already, for the
    // implementation to draw or record.
    virtual void cellsPut(int row, int column, std::span<const std::uint8_t> bytes) = 0;
    virtual void rowsCleared(int firstRow, int lastRow) = 0;
    virtual void windowCleared() = 0;
    virtual void windowScrolled() = 0;

private:
    ScreenGrid cells_ = blankGrid();
};

}  // namespace platform
