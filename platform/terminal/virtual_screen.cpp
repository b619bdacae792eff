/*
 * Stands in for a drawn screen: the drawing hooks do nothing, and the cursor is only a remembered
 * position that showCursor, suspend and restore set and start and resume hand back. What it does
 * act on is the key terminal, if there is one, whose program mode is entered and left as owning_
 * turns true and false.
 */
#include "platform/terminal/virtual_screen.h"

namespace platform {

namespace {

class VirtualScreen : public Screen {
public:
    explicit VirtualScreen(std::shared_ptr<TerminalControl> keyTerminal) : keyTerminal_(std::move(keyTerminal)) {}

    CellPosition start() override {
        owning_ = true;
        if (keyTerminal_) enterProgramMode(*keyTerminal_);
        return cursor_;
    }
    void showCursor(CellPosition at, CursorShape) override { cursor_ = at; }
    void hideCursor() override {}
    void beep() override {}
    void flush() override {}
    void suspend(CellPosition cursor) override {
        cursor_ = cursor;
        owning_ = false;
        if (keyTerminal_) leaveProgramMode(*keyTerminal_);
    }
    CellPosition resume() override {
        owning_ = true;
        if (keyTerminal_) enterProgramMode(*keyTerminal_);
        return cursor_;
    }
    // Only the key terminal's modes go and come back; there is nothing to draw.
    void stepAside() override {
        // A terminal given back already, as to a child, is left alone and not marked, so that
        // comeBack does not take it over.
        if (!owning_) return;
        owning_ = false;
        steppedAside_ = true;
        if (keyTerminal_) leaveProgramMode(*keyTerminal_);
    }
    void comeBack() override {
        // After a stop from outside owning_ is still true, and the mode is entered once more. With
        // both flags false, as after restore, the terminal stays the user's.
        if (!owning_ && !steppedAside_) return;
        owning_ = true;
        steppedAside_ = false;
        if (keyTerminal_) enterProgramMode(*keyTerminal_);
    }
    void resized() override {}
    void restore(CellPosition cursor) override {
        cursor_ = cursor;
        owning_ = false;
        steppedAside_ = false;
        if (keyTerminal_) leaveProgramMode(*keyTerminal_);
    }

protected:
    // The cells are all there is of this screen: nothing to draw.
    void cellsPut(int, int, std::span<const std::uint8_t>) override {}
    void rowsCleared(int, int) override {}
    void windowCleared() override {}
    void windowScrolled() override {}

private:
    std::shared_ptr<TerminalControl> keyTerminal_;
    CellPosition cursor_{1, 1};
    bool owning_ = false;
    bool steppedAside_ = false;
};

}  // namespace

std::unique_ptr<Screen> makeVirtualScreen(std::shared_ptr<TerminalControl> keyTerminal) {
    return std::make_unique<VirtualScreen>(std::move(keyTerminal));
}

}  // namespace platform
