/*
 * Switches a terminal between the user's settings and raw mode, and asks it for its size and
 * cursor position. The cursor query writes its request, collects what comes back until a complete
 * report or the deadline, then splits the report from the keys around it. Those keys go into
 * typeAhead when this terminal also serves as the keyboard. The query needs raw mode, since in
 * line mode a report would not be readable before a line end.
 */
#include "platform/terminal/terminal_control.h"

#include "platform/host/host_calls.h"
#include "platform/host/host_transfer.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

TerminalControl::~TerminalControl() {
    // Before the close, because the settings are put back through the same descriptor.
    if (programModes) leaveProgramMode(*this);
    if (ownsDescriptor && descriptor >= 0) hostCalls().close(descriptor);
}

std::shared_ptr<TerminalControl> openControllingTerminal(bool keysFromTerminal) {
    const int descriptor = hostCalls().open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC, 0);
    if (descriptor < 0) return nullptr;
    auto control = std::make_shared<TerminalControl>();
    control->descriptor = descriptor;
    control->ownsDescriptor = true;
    control->keysFromTerminal = keysFromTerminal;
    return control;
}

// ownsDescriptor stays false, so the destructor leaves standard input open.
std::shared_ptr<TerminalControl> adoptStandardInput() {
    auto control = std::make_shared<TerminalControl>();
    control->descriptor = STDIN_FILENO;
    control->keysFromTerminal = true;
    return control;
}

void enterProgramMode(TerminalControl& control) {
    // Saved once only, so that a second entry while raw mode is in force does not take raw
    // settings for the user's. When they cannot be read, the terminal is left as it is.
    if (!control.userSettingsSaved) {
        if (hostCalls().tcgetattr(control.descriptor, &control.userSettings) != 0) return;
        control.userSettingsSaved = true;
    }
    termios raw = control.userSettings;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (!control.keysFromTerminal) raw.c_lflag |= ISIG;
    if (hostCalls().tcsetattr(control.descriptor, TCSANOW, &raw) == 0) control.programModes = true;
}

void leaveProgramMode(TerminalControl& control) {
    if (control.userSettingsSaved) hostCalls().tcsetattr(control.descriptor, TCSANOW, &control.userSettings);
    control.programModes = false;
}

void writeAll(int descriptor, std::string_view bytes) {
    writeFully(descriptor, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TerminalSize terminalSize(const TerminalControl& control) {
    unsigned short rows = 0;
    unsigned short columns = 0;
    if (hostCalls().windowSize(control.descriptor, &rows, &columns) != 0 || rows == 0 || columns == 0) return {};
    return {rows, columns};
}

namespace {

// Reads the digits at the position; none when there are none or too many.
std::optional<int> numberAt(const std::string& bytes, std::size_t& at) {
    int value = 0;
    const std::size_t start = at;
    // At most five digits, so the value stays within 99999 and cannot overflow. A sixth digit is
    // left standing and fails the caller's check for ; or R.
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 5) {
        value = value * 10 + (bytes[at] - '0');
        ++at;
    }
    if (at == start) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CellPosition> takeCursorReport(std::string& bytes, std::size_t* reportAt) {
    // A failed match resumes at the next ESC: in ESC [ A ESC [ 12;40 R the first fails at A, the
    // second gives row 12, column 40, and its 8 bytes are erased.
    for (std::size_t start = bytes.find('\x1b'); start != std::string::npos; start = bytes.find('\x1b', start + 1)) {
        std::size_t at = start + 1;
        if (at >= bytes.size() || bytes[at] != '[') continue;
        ++at;
        const auto row = numberAt(bytes, at);
        if (!row || at >= bytes.size() || bytes[at] != ';') continue;
        ++at;
        const auto column = numberAt(bytes, at);
        if (!column || at >= bytes.size() || bytes[at] != 'R') continue;
        if (*row < 1 || *column < 1) continue;
        bytes.erase(start, at + 1 - start);
        if (reportAt != nullptr) *reportAt = start;
        return CellPosition{*row, *column};
    }
    return std::nullopt;
}

CursorReply splitCursorReply(std::string received) {
    CursorReply reply;
    std::size_t reportAt = std::string::npos;
    reply.position = takeCursorReport(received, &reportAt);
    // Without a report reportAt is still npos, and min turns that into the whole length. In a LF
    // ESC [ 5;7 R b LF the report begins at 2, so only the first LF changes and a CR b LF remains.
    const std::size_t typedBefore = std::min(reportAt, received.size());
    std::replace(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(typedBefore), '\n', '\r');
    reply.typedAhead = std::move(received);
    return reply;
}

std::optional<CellPosition> askCursorPosition(TerminalControl& control, std::chrono::milliseconds deadline) {
    using Clock = std::chrono::steady_clock;
    writeAll(control.descriptor, "\x1b[6n");
    const auto end = Clock::now() + deadline;
    std::string received;
    for (;;) {
        // Rounded up, so that 0.4 ms left polls for 1 ms instead of ending the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        pollfd ready{control.descriptor, POLLIN, 0};
        const int polled = hostCalls().poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0 || !(ready.revents & POLLIN)) break;
        char chunk[256];
        const ssize_t got = hostCalls().read(control.descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        received.append(chunk, static_cast<std::size_t>(got));
        // Tried on a copy, because a match erases the report, and splitCursorReply must still find
        // it in received to know which keys came before it.
        std::string probe = received;
        if (takeCursorReport(probe)) break;
    }
    CursorReply reply = splitCursorReply(std::move(received));
    if (control.keysFromTerminal) control.typeAhead += reply.typedAhead;
    return reply.position;
}

}  // namespace platform
