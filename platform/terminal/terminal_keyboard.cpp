/*
 * Turns terminal bytes into a queue of key events and hands them out one at a time. Bytes from
 * typeAhead or from a read go through decoder_ into decoded_, and moveDecoded appends the result
 * to keys_, from which waitKey takes the front. One poll watches both the terminal and the wake
 * descriptor of the signals. A key cut short stays in decoder_ between reads until more bytes, the
 * escape timeout or the end of the input settles it.
 */
#include "platform/terminal/terminal_keyboard.h"

#include "platform/host/host_calls.h"
#include "platform/interfaces/job_control.h"
#include "platform/terminal/key_decoder.h"

#include <cerrno>
#include <deque>
#include <vector>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

enum class Wakening : std::uint8_t { input, signal, timeout, interrupted };

class TerminalKeyboard : public Keyboard {
public:
    TerminalKeyboard(std::shared_ptr<TerminalControl> control, Signals& signals, Screen& screen)
        : control_(std::move(control)), signals_(signals), screen_(screen) {}

    KeyEvent waitKey() override {
        for (;;) {
            if (!keys_.empty()) return nextKey();
            if (signals_.pending() != 0) return {KeyEvent::Kind::signalled, 0};
            // A stop or a continue is carried out here, and the wait goes on.
            if (serveJobControl(signals_, screen_)) continue;
            // Looked at again after the wake descriptor was emptied, so that
            // an ending signal that came meanwhile is not slept through.
            if (signals_.pending() != 0) return {KeyEvent::Kind::signalled, 0};
            // Ahead of any read from the terminal, since these bytes arrived earlier and the keys
            // must keep their order.
            takeTypeAhead();
            if (!keys_.empty()) continue;
            // Reached only with keys_ empty, so keys decoded before the end are still delivered
            // first.
            if (closed_) return {KeyEvent::Kind::endOfInput, 0};
            // Only a half-received key limits the wait; otherwise it lasts until input or a
            // signal.
            const bool pending = decoderPending(decoder_);
            switch (waitForInput(pending ? static_cast<int>(escapeTimeout.count()) : -1)) {
            case Wakening::input: readInput(); break;
            case Wakening::signal: break;  // the notes are looked at above
            case Wakening::timeout:
                decodeTimeout(decoder_, decoded_);
                moveDecoded();
                break;
            case Wakening::interrupted: break;
            }
        }
    }

    bool keyWaiting() override {
        takeTypeAhead();
        if (!keys_.empty()) return true;
        if (closed_) return false;
        if (waitForInput(0) == Wakening::input) readInput();
        // The start of a sequence, or Esc alone: give the rest its short time.
        if (keys_.empty() && decoderPending(decoder_)) {
            // A signal or an interruption here leaves the half key in decoder_ for a later call,
            // and the answer is that no key is there yet.
            const Wakening wakening = waitForInput(static_cast<int>(escapeTimeout.count()));
            if (wakening == Wakening::input) readInput();
            if (wakening == Wakening::timeout) {
                decodeTimeout(decoder_, decoded_);
                moveDecoded();
            }
        }
        return !keys_.empty();
    }

    // Typed-ahead keys can be decoded already, kept by the cursor query, half decoded or still in
    // the kernel's queue, so all four places are emptied. A half sequence left behind would join
    // with the next key typed.
    void discardTypeAhead() override {
        keys_.clear();
        control_->typeAhead.clear();
        resetDecoder(decoder_);
        hostCalls().tcflush(control_->descriptor, TCIFLUSH);
    }

private:
    KeyEvent nextKey() {
        const KeyEvent key = keys_.front();
        keys_.pop_front();
        return key;
    }

    void takeTypeAhead() {
        if (control_->typeAhead.empty()) return;
        const std::string bytes = std::move(control_->typeAhead);
        // A moved-from string has no guaranteed content; once cleared, its bytes cannot be decoded
        // twice.
        control_->typeAhead.clear();
        decode(bytes.data(), bytes.size());
    }

    // Polls the terminal and the signal note; timeout in milliseconds, -1 for none.
    Wakening waitForInput(int timeout) {
        pollfd ready[2] = {{control_->descriptor, POLLIN, 0}, {signals_.wakeDescriptor(), POLLIN, 0}};
        const nfds_t count = ready[1].fd >= 0 ? 2 : 1;
        const int polled = hostCalls().poll(ready, count, timeout);
        // An error other than an interruption counts as input, so that readInput tries the read
        // and its result decides whether the terminal is gone.
        if (polled < 0) return errno == EINTR ? Wakening::interrupted : Wakening::input;
        if (polled == 0) return Wakening::timeout;
        // The signal goes first when both are ready; the unread bytes stay in the kernel for the
        // next poll.
        if (count == 2 && (ready[1].revents & POLLIN)) return Wakening::signal;
        return Wakening::input;
    }

    void readInput() {
        char chunk[256];
        const ssize_t got = hostCalls().read(control_->descriptor, chunk, sizeof chunk);
        if (got > 0) {
            decode(chunk, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The terminal is gone: what is pending is all there is.
            closed_ = true;
            decodeTimeout(decoder_, decoded_);
            moveDecoded();
        }
    }

    void decode(const char* bytes, std::size_t length) {
        decodeBytes(decoder_, {reinterpret_cast<const std::uint8_t*>(bytes), length}, decoded_);
        moveDecoded();
    }

    void moveDecoded() {
        keys_.insert(keys_.end(), decoded_.begin(), decoded_.end());
        // Emptied for the next round, because the decoder appends and old keys would be queued
        // again.
        decoded_.clear();
    }

    std::shared_ptr<TerminalControl> control_;
    Signals& signals_;
    Screen& screen_;
    KeyDecoder decoder_;
    std::vector<KeyEvent> decoded_;
    std::deque<KeyEvent> keys_;
    bool closed_ = false;
};

}  // namespace

std::unique_ptr<Keyboard> makeTerminalKeyboard(std::shared_ptr<TerminalControl> control, Signals& signals,
                                               Screen& screen) {
    return std::make_unique<TerminalKeyboard>(std::move(control), signals, screen);
}

}  // namespace platform
