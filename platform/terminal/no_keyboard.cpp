#include "platform/terminal/no_keyboard.h"

namespace platform {

namespace {

class NoKeyboard : public Keyboard {
public:
    explicit NoKeyboard(Signals& signals) : signals_(signals) {}

    KeyEvent waitKey() override {
        if (signals_.pending() != 0) return {KeyEvent::Kind::signalled, 0};
        return {KeyEvent::Kind::endOfInput, 0};
    }
    // The end of the input is there at once, as a key of its own.
    bool keyWaiting() override { return true; }
    void discardTypeAhead() override {}

private:
    Signals& signals_;
};

}  // namespace

std::unique_ptr<Keyboard> makeNoKeyboard(Signals& signals) { return std::make_unique<NoKeyboard>(signals); }

}  // namespace platform
