#pragma once
// A terminal emulator in memory (libvterm) for tests: it takes the bytes a
// program writes to its terminal and keeps the screen cells, the cursor
// (position, visibility, shape), the bells and the DEC modes, as xterm would.
// The replies a terminal sends back (cursor position reports and the like) go
// to onReply. Rows and columns count from 1.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace tests::terminal {

enum class CursorShape { block, underline, bar };

struct CursorState {
    int row = 1;
    int column = 1;
    bool visible = true;
    CursorShape shape = CursorShape::block;
    bool blinking = true;
};

class VirtualTerminal {
public:
    VirtualTerminal(int rows, int columns);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    // Where the terminal's answers go (the program's input); dropped when unset.
    std::function<void(std::string_view)> onReply;

    // What the program wrote to the terminal, in order.
    void feed(std::string_view bytes);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The terminal's window changed its size; the cells that still fit keep
    // what they showed, as a terminal keeps them.
    void resize(int rows, int columns);

    // The glyphs of a row as code points, one per column; an empty cell is a blank.
    std::u32string rowCodePoints(int row) const;
    // The glyphs of a row in UTF-8, blanks at its end removed.
    std::string rowText(int row) const;
    // The glyphs of every column of a row in UTF-8, blanks at its end kept.
    std::string rowCells(int row) const;
    // The glyph of one cell in UTF-8 (a blank for an empty cell).
    std::string cellText(int row, int column) const;
    // Every row's text, one line each: for failure messages.
    std::string screenText() const;
    // How many times a row's cells have changed so far: a row whose count
    // stands still need not be read again.
    std::uint64_t rowChanges(int row) const { return rowChanges_.at(static_cast<std::size_t>(row - 1)); }

    CursorState cursor() const;
    int bellCount() const { return bells_; }
    // Cursor position queries (CSI 6n) the program has sent.
    int cursorQueries() const { return cursorQueries_; }
    // Whether the program ever switched to the alternate screen.
    bool alternateScreenUsed() const { return alternateScreenUsed_; }

    // The program stopped in the middle of a control sequence or character:
    // the emulator cannot be asked anything until the rest comes.
    bool midSequence() const { return state_ != Parse::ground; }

    // The bytes the terminal sends for the keypad's Enter key in the keypad
    // mode the program set: a line feed in numeric mode, as tmux sends it,
    // ESC O M in application mode.
    std::string keypadEnter();

    // A DEC private mode (7 autowrap, 25 cursor visible, ...) as set now, asked
    // of the emulator itself; none when it does not know the mode or while
    // midSequence().
    std::optional<bool> decMode(int mode);
    // The scrolling region, first and last row; none while midSequence().
    std::optional<std::pair<int, int>> scrollRegion();

private:
    enum class Parse { ground, escape, controlSequence, controlString, controlStringEscape, utf8 };

    std::string ask(std::string_view query);
    void track(std::string_view bytes);

    friend struct VirtualTerminalCallbacks;

    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_;
    int columns_;
    std::vector<std::uint64_t> rowChanges_;
    int bells_ = 0;
    int cursorQueries_ = 0;
    bool alternateScreenUsed_ = false;
    bool cursorVisible_ = true;
    bool cursorBlinking_ = true;
    CursorShape cursorShape_ = CursorShape::block;
    // Answers to the test's own questions are caught here instead of going to onReply.
    std::optional<std::string> caught_;
    Parse state_ = Parse::ground;
    std::string sequence_;
    int utf8Left_ = 0;
};

}  // namespace tests::terminal
