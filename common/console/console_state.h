#pragma once
// The console's records: the 80x25 cell model of the PC text screen and the
// output position. Rows and columns count from 1; column 81 means the line is
// full and the move to the next row waits for the next printable byte.

#include <array>
#include <cstdint>

namespace raken::console {

inline constexpr int screenColumns = 80;
inline constexpr int screenRows = 25;
inline constexpr int windowRows = 24;  // rows 1-24 scroll; row 25 is the key-label row
inline constexpr std::uint8_t normalAttribute = 7;

struct Cell {
    std::uint8_t byte = ' ';
    std::uint8_t attribute = normalAttribute;
};

// What the PC screen holds, as the console wrote it.
struct ScreenCells {
    std::array<std::array<Cell, screenColumns>, screenRows> rows{};
};

struct ConsoleState {
    std::uint8_t row = 1;     // 1..25, in practice 1..24
    std::uint8_t column = 1;  // 1..81
    bool inputRedirected = false;
    bool outputRedirected = false;
    std::uint8_t redirectedColumn = 1;
    bool keyRowShown = false;
    bool scrollBeforeFirstWrite = false;  // the start cursor stood on row 25
};

}  // namespace raken::console
