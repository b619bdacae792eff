#include "platform/terminal/terminal_screen.h"

#include "platform/dos/cp437.h"
#include "platform/terminal/terminal_rescue.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace platform {

namespace {

// The sequences, in one place.
namespace sequence {
constexpr std::string_view saveMetaMode = "\x1b[?1036s";
constexpr std::string_view metaSendsEscape = "\x1b[?1036h";
constexpr std::string_view restoreMetaMode = "\x1b[?1036r";
constexpr std::string_view autowrapOff = "\x1b[?7l";
constexpr std::string_view autowrapOn = "\x1b[?7h";
constexpr std::string_view plainAttributes = "\x1b[0m";  // attribute 7, light grey on black
constexpr std::string_view wholeScreenRegion = "\x1b[r";
constexpr std::string_view eraseDisplay = "\x1b[2J";  // every row and column; the cursor stays
constexpr std::string_view hideCursor = "\x1b[?25l";
constexpr std::string_view showCursor = "\x1b[?25h";
constexpr std::string_view underlineCursor = "\x1b[3 q";
constexpr std::string_view blockCursor = "\x1b[1 q";
constexpr std::string_view defaultCursor = "\x1b[0 q";
constexpr std::string_view bell = "\a";
constexpr std::string_view keypadApplication = "\x1b=";  // keypad Enter as ESC O M, told from Ctrl-J
constexpr std::string_view keypadNumeric = "\x1b>";      // every shell's default, sent at release
constexpr std::string_view saveCursor =
    "\x1b"
    "7";
constexpr std::string_view restoreCursor =
    "\x1b"
    "8";
}  // namespace sequence

// What a crash writes to give the terminal back, with no screen to ask: the
// user's modes, the cursor shown in its default shape and a fresh line for
// the shell's message. Resetting the region moves the cursor home, so it is
// saved around that.
std::string crashRescueBytes() {
    std::string bytes;
    bytes += sequence::saveCursor;
    bytes += sequence::wholeScreenRegion;
    bytes += sequence::restoreCursor;
    bytes += sequence::autowrapOn;
    bytes += sequence::restoreMetaMode;
    bytes += sequence::keypadNumeric;
    bytes += sequence::defaultCursor;
    bytes += sequence::showCursor;
    bytes += "\r\n";
    return bytes;
}

class TerminalScreen : public Screen {
public:
    TerminalScreen(std::shared_ptr<TerminalControl> control, MonotonicClock clock)
        : control_(std::move(control)), clock_(std::move(clock)), lastSent_(clock_()) {}

    CellPosition start() override {
        started_ = true;
        return takeOver(CellPosition{1, 1});
    }

protected:
    // The changes of the cells, drawn as they come.
    void cellsPut(int row, int column, std::span<const std::uint8_t> bytes) override {
        if (row < 1 || row > screenRows) return;
        if (!shows(row)) return;
        const int first = std::max(column, 1);
        const long last = std::min<long>(column + static_cast<long>(bytes.size()) - 1, visibleColumns());
        if (last >= first) drawCells(row, first, static_cast<int>(last));
        sendIfDue();
    }

    void rowsCleared(int firstRow, int lastRow) override {
        for (int row = std::max(firstRow, 1); row <= std::min(lastRow, screenRows); ++row) {
            if (!shows(row)) continue;
            moveTo(row, 1);
            appendNumbered("\x1b[", visibleColumns(), "X");  // erase characters, the cursor stays
        }
        sendIfDue();
    }

    void windowCleared() override {
        // What follows begins at the top: the view goes back there.
        setView(0);
        output_ += sequence::eraseDisplay;
        const CellPosition resting = lastDrawnEnd_;
        if (shows(screenRows)) drawCells(screenRows, 1, visibleColumns());
        lastDrawnEnd_ = resting;
        sendIfDue();
    }

    void windowScrolled() override {
        const int bottom = regionBottom();
        const int lastShownWindowRow = viewTop_ + bottom;
        if (bottom >= 2) {
            // A line feed on the last row of the scrolling region scrolls it.
            moveTo(lastShownWindowRow, 1);
            output_ += '\n';
        }
        // A terminal that shows less than the window shows on its last row
        // of it what scrolled up from below.
        if (bottom >= 1 && (bottom < 2 || lastShownWindowRow < windowRows)) {
            drawCells(lastShownWindowRow, 1, visibleColumns());
        }
        sendIfDue();
    }

public:
    void showCursor(CellPosition at, CursorShape shape) override {
        programCursor_ = ProgramCursor{true, at, shape};
        // An answer typed below what a short terminal shows brings its row into view.
        if (owning_ && !shows(at.row) && setView(chosenView())) redrawCells();
        if (shape_ != shape) {
            output_ += shape == CursorShape::underline ? sequence::underlineCursor : sequence::blockCursor;
            shape_ = shape;
        }
        cursorWanted_ = true;
        moveTo(visible(at));
        if (!cursorShown_) output_ += sequence::showCursor;
        cursorShown_ = true;
    }

    // The hiding is sent only when the cursor would be seen to jump: before
    // the first move elsewhere, or at the flush. A glyph typed at the cursor
    // and the cursor shown behind it again is then the glyph alone.
    void hideCursor() override {
        programCursor_.shown = false;
        cursorWanted_ = false;
    }

    void beep() override { output_ += sequence::bell; }

    void flush() override {
        sendPendingHide();
        send();
    }

    void suspend(CellPosition cursor) override {
        if (!owning_) return;
        giveBack();
        cursorAt(cursor, sequence::underlineCursor);
        shape_ = CursorShape::underline;
        flush();
        leaveProgramMode(*control_);
        suspendedCursor_ = cursor;
    }

    CellPosition resume() override {
        if (owning_) return suspendedCursor_;
        return takeOver(suspendedCursor_);
    }

    void stepAside() override {
        if (!owning_) return;
        giveBack();
        cursorAt(restingCursor(), sequence::defaultCursor);
        shape_.reset();
        flush();
        leaveProgramMode(*control_);
        steppedAside_ = true;
    }

    void comeBack() override {
        if (!owning_ && !steppedAside_) return;
        // Stopped from outside, the program still owned the terminal: the
        // user's meta setting is saved already.
        const bool saveMeta = steppedAside_;
        steppedAside_ = false;
        enterProgramMode(*control_);
        armRescue();
        size_ = terminalSize(*control_);
        viewTop_ = chosenView();
        appendProgramModes(saveMeta);
        owning_ = true;
        drawEverything();
    }

    void resized() override {
        // Given back, the terminal is measured again when it is taken over.
        if (!owning_) return;
        size_ = terminalSize(*control_);
        viewTop_ = chosenView();
        // A terminal may reset its scrolling region on a resize (tmux does).
        appendWindowRegion();
        drawEverything();
    }

    void restore(CellPosition cursor) override {
        if (!started_ || restored_) return;
        restored_ = true;
        steppedAside_ = false;
        if (owning_) giveBack();
        cursorAt(cursor, sequence::defaultCursor);
        flush();
        leaveProgramMode(*control_);
    }

private:
    void send() {
        if (output_.empty()) return;
        writeAll(control_->descriptor, output_);
        output_.clear();
        lastSent_ = clock_();
    }

    // What was gathered goes out once it has waited long enough, as it
    // stands: a cursor hiding still put off stays so, so that a typed key
    // costs the same bytes whenever it comes.
    void sendIfDue() {
        if (!output_.empty() && clock_() - lastSent_ >= timedSendInterval) send();
    }

    // From here until the terminal is given back, a crash gives it back too.
    void armRescue() {
        if (control_->userSettingsSaved) rescue_.arm(control_->descriptor, control_->userSettings, crashRescueBytes());
    }

    // Raw mode, the cursor report, then the program's modes; the cursor stays
    // where it stood, hidden.
    // A terminal that let one query pass unanswered is not asked again in
    // the run: each question would cost the whole deadline.
    CellPosition takeOver(CellPosition fallback) {
        enterProgramMode(*control_);
        size_ = terminalSize(*control_);
        std::optional<CellPosition> reported;
        if (terminalAnswers_) {
            reported = askCursorPosition(*control_, cursorReportDeadline);
            terminalAnswers_ = reported.has_value();
        }
        // The terminal reports its own rows; the view may begin further down.
        if (reported) reported->row += viewTop_;
        viewTop_ = size_.rows >= screenRows ? 0 : std::min(viewTop_, std::max(0, windowRows - size_.rows));
        const CellPosition at = reported ? clampToScreen(*reported) : fallback;
        appendProgramModes(true);
        lastDrawnEnd_ = at;
        output_ += sequence::hideCursor;
        cursorShown_ = false;
        cursorWanted_ = false;
        moveTo(visible(at));
        armRescue();
        flush();
        owning_ = true;
        return at;
    }

    // Meta sends Escape, the keypad in application mode (so that its Enter
    // comes as ESC O M where a terminal would send a line feed, as tmux
    // does), autowrap off, plain attributes, the scrolling region.
    void appendProgramModes(bool saveMeta) {
        if (saveMeta) output_ += sequence::saveMetaMode;
        output_ += sequence::metaSendsEscape;
        output_ += sequence::keypadApplication;
        output_ += sequence::autowrapOff;
        output_ += sequence::plainAttributes;
        appendWindowRegion();
    }

    // The scrolling region over the window's rows the terminal shows. Setting
    // it moves the cursor home; with one row there is nothing to scroll by
    // the terminal.
    void appendWindowRegion() {
        if (regionBottom() >= 2) {
            appendRegion(regionBottom());
        } else {
            output_ += sequence::wholeScreenRegion;
        }
        terminalCursor_.reset();
    }

    // The view: the PC row shown on the terminal's first row is viewTop_ + 1.
    // A terminal of 25 rows or more shows them all; a shorter one the rows
    // that fit from the top, unless the row of an answer being typed lies
    // below them: then the view ends with that row. It never reaches row 25,
    // the key-label row, which only a terminal of 25 rows shows.
    int chosenView() const {
        if (size_.rows >= screenRows || !programCursor_.shown) return 0;
        return std::clamp(programCursor_.at.row - size_.rows, 0, std::max(0, windowRows - size_.rows));
    }

    int lastShownRow() const { return std::min(screenRows, viewTop_ + size_.rows); }
    bool shows(int row) const { return row > viewTop_ && row <= lastShownRow(); }
    // The terminal row that shows the last row of the window it shows.
    int regionBottom() const { return std::min(size_.rows, windowRows - viewTop_); }

    // A new view, with its scrolling region; false when it is the one in force.
    bool setView(int top) {
        if (top == viewTop_) return false;
        viewTop_ = top;
        appendWindowRegion();
        return true;
    }

    // Every shown row drawn afresh from the cells, the cursor hidden meanwhile.
    void redrawCells() {
        output_ += sequence::hideCursor;
        cursorShown_ = false;
        cursorWanted_ = false;
        output_ += sequence::eraseDisplay;
        const CellPosition resting = lastDrawnEnd_;
        for (int row = viewTop_ + 1; row <= lastShownRow(); ++row) drawCells(row, 1, visibleColumns());
        lastDrawnEnd_ = resting;
    }

    // The whole terminal drawn afresh, the cursor then shown as the program
    // had it, and sent.
    void drawEverything() {
        redrawCells();
        shape_.reset();
        const ProgramCursor wanted = programCursor_;
        if (wanted.shown) showCursor(wanted.at, wanted.shape);
        flush();
    }

    // Where the cursor stands for the user while the program is stopped: the
    // answer's cursor while one is typed, else just behind the last text drawn.
    CellPosition restingCursor() const { return programCursor_.shown ? programCursor_.at : lastDrawnEnd_; }

    // The terminal as the user had it, apart from the cursor.
    void giveBack() {
        rescue_.disarm();
        output_ += sequence::wholeScreenRegion;
        output_ += sequence::autowrapOn;
        output_ += sequence::restoreMetaMode;
        output_ += sequence::keypadNumeric;
        terminalCursor_.reset();
        owning_ = false;
    }

    void cursorAt(CellPosition cursor, std::string_view shape) {
        moveTo(visible(cursor));
        output_ += shape;
        output_ += sequence::showCursor;
        cursorShown_ = true;
        cursorWanted_ = true;
    }

    void sendPendingHide() {
        if (cursorShown_ && !cursorWanted_) {
            output_ += sequence::hideCursor;
            cursorShown_ = false;
        }
    }

    void drawCells(int row, int first, int last) {
        moveTo(row, first);
        const auto& cells = this->cells().rows[static_cast<std::size_t>(row - 1)];
        for (int column = first; column <= last; ++column) {
            cp437::appendGlyph(output_, cells[static_cast<std::size_t>(column - 1)]);
        }
        // In the last column of the terminal the cursor stays or waits to
        // wrap, depending on the terminal: place it again before the next write.
        lastDrawnEnd_ = CellPosition{row, std::min(last + 1, screenColumns)};
        if (last < size_.columns) {
            terminalCursor_ = CellPosition{row, last + 1};
        } else {
            terminalCursor_.reset();
        }
    }

    void moveTo(CellPosition at) { moveTo(at.row, at.column); }

    // To a PC cell the view shows.
    void moveTo(int row, int column) {
        if (terminalCursor_ && terminalCursor_->row == row && terminalCursor_->column == column) return;
        sendPendingHide();
        char text[32];
        std::snprintf(text, sizeof text, "\x1b[%d;%dH", row - viewTop_, column);
        output_ += text;
        terminalCursor_ = CellPosition{row, column};
    }

    void appendRegion(int bottom) {
        char text[32];
        std::snprintf(text, sizeof text, "\x1b[1;%dr", bottom);
        output_ += text;
    }

    void appendNumbered(std::string_view before, int number, std::string_view after) {
        output_ += before;
        output_ += std::to_string(number);
        output_ += after;
    }

    int visibleColumns() const { return std::min(size_.columns, screenColumns); }

    // The nearest cell the terminal shows.
    CellPosition visible(CellPosition at) const {
        return {std::clamp(at.row, viewTop_ + 1, lastShownRow()), std::clamp(at.column, 1, visibleColumns())};
    }

    static CellPosition clampToScreen(CellPosition at) {
        return {std::clamp(at.row, 1, screenRows), std::clamp(at.column, 1, screenColumns)};
    }

    std::shared_ptr<TerminalControl> control_;
    MonotonicClock clock_;
    MonotonicTime lastSent_;
    CrashRescue rescue_;
    std::string output_;
    TerminalSize size_;
    bool started_ = false;
    bool owning_ = false;
    bool restored_ = false;
    bool cursorShown_ = true;   // as the terminal shows it
    bool cursorWanted_ = true;  // as the program last asked
    std::optional<CursorShape> shape_;
    std::optional<CellPosition> terminalCursor_;  // where the terminal's cursor stands, when known
    CellPosition suspendedCursor_{1, 1};
    // The cursor as the program last asked for it, to show again after a stop.
    struct ProgramCursor {
        bool shown = false;
        CellPosition at{1, 1};
        CursorShape shape = CursorShape::underline;
    };
    ProgramCursor programCursor_;
    CellPosition lastDrawnEnd_{1, 1};
    bool steppedAside_ = false;    // gave the terminal back for a stop
    bool terminalAnswers_ = true;  // no cursor query has gone unanswered
    int viewTop_ = 0;              // PC rows above the terminal's first row
};

}  // namespace

std::unique_ptr<Screen> makeTerminalScreen(std::shared_ptr<TerminalControl> control, MonotonicClock clock) {
    return std::make_unique<TerminalScreen>(std::move(control), std::move(clock));
}

}  // namespace platform
