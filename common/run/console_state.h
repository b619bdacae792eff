#pragma once
// The console's output position and redirection flags. Rows and columns count
// from 1; column 81 means the line is full and the move to the next row waits
// for the next printable byte. The cells themselves are the screen service's.

#include <cstdint>

namespace raken::console {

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
