#include "platform/terminal/redirected_keyboard.h"

#include "platform/host/host_calls.h"
#include "platform/interfaces/job_control.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

class RedirectedKeyboard : public Keyboard {
public:
    RedirectedKeyboard(int descriptor, Signals& signals, Screen& screen)
        : descriptor_(descriptor), signals_(signals), screen_(screen) {}

    KeyEvent waitKey() override {
        while (!ended_) {
            if (signals_.pending() != 0) return {KeyEvent::Kind::signalled, 0};
            if (serveJobControl(signals_, screen_)) continue;
            // Again after the wake descriptor was emptied: a signal that came
            // meanwhile is not slept through.
            if (signals_.pending() != 0) return {KeyEvent::Kind::signalled, 0};
            pollfd ready[2] = {{descriptor_, POLLIN, 0}, {signals_.wakeDescriptor(), POLLIN, 0}};
            const nfds_t count = ready[1].fd >= 0 ? 2 : 1;
            if (hostCalls().poll(ready, count, -1) < 0) {
                if (errno == EINTR) continue;
                ended_ = true;
                break;
            }
            if (count == 2 && (ready[1].revents & POLLIN)) continue;  // the notes are looked at above
            std::uint8_t byte = 0;
            const ssize_t got = hostCalls().read(descriptor_, &byte, 1);
            if (got == 1) {
                // A zero byte types nothing.
                if (byte == 0) return {KeyEvent::Kind::extended, extended::none};
                return {KeyEvent::Kind::character, byte};
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            ended_ = true;
        }
        // A signal that arrived before the end was read wins over it.
        if (signals_.pending() != 0) return {KeyEvent::Kind::signalled, 0};
        return {KeyEvent::Kind::endOfInput, 0};
    }

    bool keyWaiting() override {
        if (ended_) return true;
        pollfd ready{descriptor_, POLLIN, 0};
        return hostCalls().poll(&ready, 1, 0) > 0 && (ready.revents & (POLLIN | POLLHUP)) != 0;
    }

    // The bytes of a redirected input are the answers themselves, not keys
    // typed ahead of a question: none is thrown away.
    void discardTypeAhead() override {}

private:
    int descriptor_;
    Signals& signals_;
    Screen& screen_;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<Keyboard> makeRedirectedKeyboard(int descriptor, Signals& signals, Screen& screen) {
    return std::make_unique<RedirectedKeyboard>(descriptor, signals, screen);
}

}  // namespace platform
