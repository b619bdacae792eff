#pragma once
// The screen service of a process without a terminal: an 80x25 screen that
// nobody sees. It keeps the cells and draws nothing; its cursor starts in row 1, column 1 and a
// child leaves it where it was shown last.

#include "platform/interfaces/screen.h"
#include "platform/terminal/terminal_control.h"

#include <memory>

namespace platform {

// keyTerminal, when given, is a terminal the keys come from although it is not
// the controlling one: the screen puts it in raw mode and back, as the
// terminal screen would.
std::unique_ptr<Screen> makeVirtualScreen(std::shared_ptr<TerminalControl> keyTerminal);

}  // namespace platform
