#pragma once
// The one owner of the terminal that the screen and the keyboard share: its
// descriptor, the settings the user had, raw mode, and the keys that arrived
// while the screen was waiting for a cursor position report (kept for the
// keyboard as type-ahead).

#include "platform/interfaces/screen.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <termios.h>

namespace platform {

struct TerminalControl {
    int descriptor = -1;
    bool ownsDescriptor = false;
    // Keys are read from this terminal: raw mode passes Ctrl-C on as a byte.
    // Otherwise the interrupt key keeps sending its signal.
    bool keysFromTerminal = false;
    bool userSettingsSaved = false;
    termios userSettings{};
    bool programModes = false;  // raw mode in force
    std::string typeAhead;      // bytes typed ahead of a cursor position report

    TerminalControl() = default;
    TerminalControl(const TerminalControl&) = delete;
    TerminalControl& operator=(const TerminalControl&) = delete;
    // Puts the user's settings back if an ending missed it, and closes.
    ~TerminalControl();
};

struct TerminalSize {
    int rows = 25;
    int columns = 80;
};

// The controlling terminal, /dev/tty; none when the process has no terminal.
std::shared_ptr<TerminalControl> openControllingTerminal(bool keysFromTerminal);

// Standard input as the key terminal, for a process whose standard input is a
// terminal that is not its controlling one.
std::shared_ptr<TerminalControl> adoptStandardInput();

// Raw mode, set at once so that keys typed ahead are kept. The user's settings
// are saved the first time.
void enterProgramMode(TerminalControl& control);
// The user's settings back.
void leaveProgramMode(TerminalControl& control);

// Writes everything through the host's one write loop (platform/host/host_transfer.h);
// stops quietly when the terminal is gone.
void writeAll(int descriptor, std::string_view bytes);

// The window size; 80x25 when the terminal does not tell.
TerminalSize terminalSize(const TerminalControl& control);

// Sends the cursor position query and waits for the report until the deadline.
// Bytes that come with it belong to keys typed ahead (splitCursorReply). The
// position is as reported (1-based), not clamped.
std::optional<CellPosition> askCursorPosition(TerminalControl& control, std::chrono::milliseconds deadline);

// Finds the first complete report CSI row ; column R in the bytes and removes
// it from them; none while no complete report is there. reportAt, when given,
// gets where the report began.
std::optional<CellPosition> takeCursorReport(std::string& bytes, std::size_t* reportAt = nullptr);

// What came from the terminal with a cursor position query, taken apart: the
// report (none when it never came) and the keys typed ahead, the report taken
// out. Ahead of the report (all of them without one) the keys were typed
// before the takeover, when the line discipline turned Enter into a line
// feed: such a line feed is the carriage return of the Enter key.
struct CursorReply {
    std::optional<CellPosition> position;
    std::string typedAhead;
};
CursorReply splitCursorReply(std::string received);

}  // namespace platform
