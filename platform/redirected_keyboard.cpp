/*
 * Turns the bytes of a descriptor into key events, one read per key. waitKey sleeps on the input
 * and the signals' wake descriptor together, so an ending signal interrupts the wait. Once the
 * input ends or fails, ended_ stays set and each later call reports the end again.
 */
#include "platform/redirected_keyboard.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

class RedirectedKeyboard : public Keyboard {
public:
    RedirectedKeyboard(int descriptor, Signals& signals) : descriptor_(descriptor), signals_(signals) {}

    KeyEvent waitKey() override {
        while (!ended_) {
            if (signals_.pending() != 0) return {KeyEvent::Kind::signalled, 0};
            pollfd ready[2] = {{descriptor_, POLLIN, 0}, {signals_.wakeDescriptor(), POLLIN, 0}};
            // Without a wake descriptor (-1) only the input is polled; a signal then shows through
            // EINTR and the pending check on the next turn.
            const nfds_t count = ready[1].fd >= 0 ? 2 : 1;
            if (poll(ready, count, -1) < 0) {
                if (errno == EINTR) continue;
                ended_ = true;
                break;
            }
            // The wake is looked at before the input, so no byte is consumed when both are ready.
            if (count == 2 && (ready[1].revents & POLLIN)) return {KeyEvent::Kind::signalled, 0};
            std::uint8_t byte = 0;
            const ssize_t got = read(descriptor_, &byte, 1);
            if (got == 1) {
                // A zero byte types nothing.
                if (byte == 0) return {KeyEvent::Kind::extended, extended::none};
                return {KeyEvent::Kind::character, byte};
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            ended_ = true;
        }
        return {KeyEvent::Kind::endOfInput, 0};
    }

    bool keyWaiting() override {
        // An ended input counts as a waiting key, since waitKey then answers at once with
        // endOfInput.
        if (ended_) return true;
        pollfd ready{descriptor_, POLLIN, 0};
        return poll(&ready, 1, 0) > 0 && (ready.revents & (POLLIN | POLLHUP)) != 0;
    }

    // The bytes of a redirected input are the answers themselves, not keys
    // typed ahead of a question: none is thrown away.
    void discardTypeAhead() override {}

private:
    int descriptor_;
    Signals& signals_;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<Keyboard> makeRedirectedKeyboard(int descriptor, Signals& signals) {
    return std::make_unique<RedirectedKeyboard>(descriptor, signals);
}

}  // namespace platform
