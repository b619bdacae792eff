// A small program that drives the terminal services as the console does, in
// stages that wait for a key, so that the tests can watch a real terminal
// through the pty harness. Modes:
//   keys   shows where it started on row 25 and every key it gets on row 24,
//          scrolling the window: "KEY n C 61" for a character, "KEY n E 4B"
//          for an extended code; q ends it.
//   draw   glyphs of all 256 bytes, row 25, scrolling, both cursor shapes,
//          beeps, writes past column 80, then the end.
//   child  hands the terminal to a stand-in child that writes past column 80
//          and reads a line, then takes it back and shows where the cursor was.
//   overflow  takes the terminal over, waits for a key, then recurses until
//          its stack runs out: a crash with no stack left to handle it on.
// A second argument "screenless" gives it the services of a program without a
// screen, which never touch the terminal, in place of the terminal's.
// Every stage line and the ending are also written to standard output when
// that is not a terminal. The host's signals are in force: an ending signal
// ends it with 128 plus the signal number, after the screen shows
// "SIGNALLED n"; a stop gives the terminal back and a continue redraws.

#include "platform/start/host_services.h"
#include "platform/terminal/terminal_services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Demo {
    platform::Screen& screen;
    platform::Keyboard& keyboard;
    platform::Signals& signals;
    bool report = !isatty(STDOUT_FILENO);
};

void put(Demo& demo, int row, int column, std::string_view text) {
    demo.screen.putCells(row, column, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void say(Demo& demo, const std::string& line) {
    if (!demo.report) return;
    const std::string withEnd = line + "\n";
    (void)!write(STDOUT_FILENO, withEnd.data(), withEnd.size());
}

std::string positionText(platform::CellPosition at) { return std::to_string(at.row) + ";" + std::to_string(at.column); }

[[noreturn]] void finish(Demo& demo, platform::CellPosition cursor, int status) {
    demo.screen.restore(cursor);
    say(demo, "END " + std::to_string(status));
    std::exit(status);
}

// Waits for a key; a signal ends the demo as a run ends on one.
platform::KeyEvent waitKey(Demo& demo) {
    demo.screen.flush();
    const platform::KeyEvent key = demo.keyboard.waitKey();
    if (key.kind == platform::KeyEvent::Kind::signalled) {
        const int signal = demo.signals.pending();
        demo.screen.hideCursor();
        demo.screen.clearRows(1, 1);
        put(demo, 1, 1, "SIGNALLED " + std::to_string(signal));
        finish(demo, {2, 1}, 128 + signal);
    }
    return key;
}

std::string keyText(int number, platform::KeyEvent key) {
    char text[40];
    const char* kind = key.kind == platform::KeyEvent::Kind::character  ? "C"
                       : key.kind == platform::KeyEvent::Kind::extended ? "E"
                                                                        : "END";
    std::snprintf(text, sizeof text, "KEY %d %s %02X", number, kind, key.code);
    return text;
}

[[noreturn]] void showKeys(Demo& demo) {
    const platform::CellPosition start = demo.screen.start();
    // On row 25, which the keys never scroll away.
    put(demo, 25, 1, "START " + positionText(start));
    say(demo, "START " + positionText(start));
    for (int number = 1;; ++number) {
        const platform::KeyEvent key = waitKey(demo);
        demo.screen.hideCursor();
        const std::string line = keyText(number, key);
        demo.screen.scrollWindowUp();
        put(demo, 24, 1, line);
        say(demo, line);
        if (key.kind == platform::KeyEvent::Kind::endOfInput) finish(demo, {24, 1}, 0);
        if (key.kind == platform::KeyEvent::Kind::character && key.code == 'q') finish(demo, {24, 1}, 0);
        demo.screen.showCursor({24, static_cast<int>(line.size()) + 1}, platform::CursorShape::underline);
    }
}

[[noreturn]] void draw(Demo& demo) {
    const platform::CellPosition start = demo.screen.start();
    demo.screen.clearRows(1, 25);
    put(demo, 1, 1, "START " + positionText(start));
    say(demo, "START " + positionText(start));
    // Rows 2-5: the bytes 0-255, 64 to a row.
    for (int row = 0; row < 4; ++row) {
        std::string bytes;
        for (int column = 0; column < 64; ++column) bytes.push_back(static_cast<char>(row * 64 + column));
        put(demo, row + 2, 1, bytes);
    }
    // Row 25 in all 80 columns.
    put(demo, 25, 1, "ROW 25" + std::string(73, '=') + "|");
    put(demo, 6, 1, "STAGE GLYPHS");
    waitKey(demo);

    for (int line = 1; line <= 30; ++line) {
        demo.screen.scrollWindowUp();
        put(demo, 24, 1, "LINE " + std::to_string(line));
    }
    demo.screen.showCursor({10, 10}, platform::CursorShape::block);
    put(demo, 1, 20, "STAGE SCROLLED");
    demo.screen.showCursor({10, 10}, platform::CursorShape::block);
    waitKey(demo);

    demo.screen.showCursor({12, 5}, platform::CursorShape::underline);
    demo.screen.beep();
    demo.screen.beep();
    put(demo, 2, 20, "STAGE BEEPED");
    demo.screen.showCursor({12, 5}, platform::CursorShape::underline);
    waitKey(demo);

    demo.screen.hideCursor();
    // Ten bytes from column 75: the last five fall off the screen.
    put(demo, 24, 75, "ABCDEFGHIJ");
    put(demo, 3, 20, "STAGE CLIPPED");
    waitKey(demo);
    say(demo, "STAGES DONE");
    finish(demo, {23, 7}, 0);
}

// What a child would find: the terminal settings the user had.
std::string settingsSeen() {
    termios settings{};
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || tcgetattr(terminal, &settings) != 0) return "NOTTY";
    close(terminal);
    const bool cooked = (settings.c_lflag & ICANON) && (settings.c_lflag & ECHO) && (settings.c_lflag & ISIG);
    return cooked ? "COOKED" : "RAW";
}

[[noreturn]] void handOver(Demo& demo) {
    const platform::CellPosition start = demo.screen.start();
    demo.screen.clearRows(1, 25);
    put(demo, 1, 1, "START " + positionText(start));
    put(demo, 25, 1, "ROW 25 STAYS");
    demo.screen.suspend({5, 3});
    // The stand-in child: writes 85 characters from column 3 of row 5, which
    // wrap when autowrap is on again, then reads a line as a program would.
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal >= 0) {
        const std::string text = "CHILD " + settingsSeen() + " " + std::string(85 - 14, 'x') + "?";
        (void)!write(terminal, text.data(), text.size());
        char line[64];
        (void)!read(terminal, line, sizeof line);
        close(terminal);
    }
    const platform::CellPosition after = demo.screen.resume();
    put(demo, 1, 1, "RESUMED " + positionText(after));
    say(demo, "RESUMED " + positionText(after));
    waitKey(demo);
    finish(demo, after, 0);
}

// One frame more each time, each with bytes of its own that the compiler
// must keep; the bound is never reached.
int deeper(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == std::numeric_limits<int>::max()) return frame[0];
    return deeper(depth + 1) + frame[0];
}

[[noreturn]] void overflow(Demo& demo) {
    demo.screen.start();
    demo.screen.clearRows(1, 25);
    put(demo, 1, 1, "STAGE OVERFLOW");
    waitKey(demo);
    std::exit(deeper(0));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const std::unique_ptr<platform::Signals> signals = platform::makeHostSignals();
    const bool screenless = argc > 2 && std::string_view(argv[2]) == "screenless";
    platform::TerminalServices services = screenless ? platform::makeServicesWithoutTerminal(*signals)
                                                     : platform::makeTerminalServices(isatty(STDIN_FILENO) == 1, *signals);
    Demo demo{*services.screen, *services.keyboard, *signals};
    if (mode == "keys") showKeys(demo);
    if (mode == "draw") draw(demo);
    if (mode == "child") handOver(demo);
    if (mode == "overflow") overflow(demo);
    std::fprintf(stderr, "usage: screen_demo keys|draw|child|overflow [screenless]\n");
    return 2;
}
