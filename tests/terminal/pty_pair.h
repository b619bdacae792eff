#pragma once
// A pseudo-terminal made inside the test process: the screen and keyboard
// services work on its slave side as on a real terminal, the test types on the
// master side and reads there what was drawn into an emulator.

#include "platform/terminal/terminal_control.h"
#include "tests/terminal/virtual_terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tests::terminal {

class PtyPair {
public:
    PtyPair(int rows, int columns, bool keysFromTerminal) : emulator(rows, columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        int slave = -1;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        control = std::make_shared<platform::TerminalControl>();
        control->descriptor = slave;
        control->ownsDescriptor = true;
        control->keysFromTerminal = keysFromTerminal;
    }
    ~PtyPair() {
        control.reset();
        if (master >= 0) close(master);
    }

    int slave() const { return control->descriptor; }

    // Typed on the terminal.
    void type(std::string_view bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Waits, with a deadline, until the slave side holds at least count bytes
    // of typed input.
    bool waitForInput(int count) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            int waiting = 0;
            if (ioctl(slave(), FIONREAD, &waiting) == 0 && waiting >= count) return true;
            pollfd ready{slave(), POLLIN, 0};
            poll(&ready, 1, 10);
        }
        return false;
    }

    // Reads all that was written to the terminal up to now into the emulator:
    // a marker written behind it tells where "now" is.
    void settle() {
        static constexpr std::string_view marker = "\x1b]7777;settled\x07";
        ASSERT_EQ(write(slave(), marker.data(), marker.size()), static_cast<ssize_t>(marker.size()));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string received;
        while (std::chrono::steady_clock::now() < end) {
            const auto at = received.find(marker);
            if (at != std::string::npos) {
                output += received.substr(0, at);
                emulator.feed(received.substr(0, at));
                return;
            }
            pollfd ready{master, POLLIN, 0};
            poll(&ready, 1, 100);
            char chunk[8192];
            const ssize_t got = read(master, chunk, sizeof chunk);
            if (got > 0) received.append(chunk, static_cast<std::size_t>(got));
        }
        FAIL() << "the terminal output did not settle";
    }

    int master = -1;
    std::shared_ptr<platform::TerminalControl> control;
    VirtualTerminal emulator;
    std::string output;  // everything drawn, in order
};

}  // namespace tests::terminal
