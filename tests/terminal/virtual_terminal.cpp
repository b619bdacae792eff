/*
 * Wraps libvterm so that a test can feed it a program's output and then read back what a user
 * would see. Bytes given to feed() pass first through a small parser of its own, which counts
 * cursor queries and tracks whether a sequence is unfinished, and then into libvterm. libvterm
 * reports back through static callbacks that update the object's row counters, bells and cursor
 * properties. Modes and the scrolling region are not mirrored: the class sends the emulator a
 * query and captures the reply. Public rows and columns count from 1, libvterm's from 0, so the
 * conversion happens at each crossing.
 */
#include "tests/terminal/virtual_terminal.h"

#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tests::terminal {

namespace {

// The lead byte's high bits give the sequence length and each following byte carries six bits.
// U+20AC takes the three-byte branch: 0xE0|2, 0x80|2, 0x80|0x2C, which gives E2 82 AC.
void appendUtf8(std::string& text, char32_t codePoint) {
    if (codePoint < 0x80) {
        text.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace

// libvterm takes plain C function pointers plus a user pointer, so these are static and get the
// object back from that pointer.
struct VirtualTerminalCallbacks {
    static VirtualTerminal& self(void* user) { return *static_cast<VirtualTerminal*>(user); }

    // end_row is exclusive: a rectangle from 2 to 4 raises indexes 2 and 3, which rowChanges()
    // reports as rows 3 and 4. The clamp keeps the index inside rowChanges_.
    static int damage(VTermRect rect, void* user) {
        VirtualTerminal& terminal = self(user);
        for (int row = std::max(rect.start_row, 0); row < std::min(rect.end_row, terminal.rows_); ++row) {
            ++terminal.rowChanges_[static_cast<std::size_t>(row)];
        }
        return 1;
    }

    static int bell(void* user) {
        ++self(user).bells_;
        return 1;
    }

    static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
        VirtualTerminal& terminal = self(user);
        switch (prop) {
        case VTERM_PROP_CURSORVISIBLE: terminal.cursorVisible_ = value->boolean != 0; break;
        case VTERM_PROP_CURSORBLINK: terminal.cursorBlinking_ = value->boolean != 0; break;
        case VTERM_PROP_CURSORSHAPE:
            terminal.cursorShape_ = value->number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? CursorShape::underline
                                    : value->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::bar
                                                                                       : CursorShape::block;
            break;
        case VTERM_PROP_ALTSCREEN:
            // Only ever set, so the flag still holds after the program returns to the main screen.
            if (value->boolean) terminal.alternateScreenUsed_ = true;
            break;
        default: break;
        }
        return 1;
    }

    static void output(const char* bytes, std::size_t length, void* user) {
        VirtualTerminal& terminal = self(user);
        // While caught_ holds a string, a question from the test itself is in progress, and its
        // answer must not reach the program's input.
        if (terminal.caught_) {
            terminal.caught_->append(bytes, length);
        } else if (terminal.onReply) {
            terminal.onReply(std::string_view(bytes, length));
        }
    }
};

VirtualTerminal::VirtualTerminal(int rows, int columns)
    : rows_(rows), columns_(columns), rowChanges_(static_cast<std::size_t>(rows), 0) {
    vterm_ = vterm_new(rows, columns);
    if (!vterm_) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, &VirtualTerminalCallbacks::output, this);
    screen_ = vterm_obtain_screen(vterm_);
    // libvterm keeps the pointer to this table instead of copying it, so the table has to outlive
    // the constructor; one static copy serves every instance.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks set{};
        set.settermprop = &VirtualTerminalCallbacks::setTermProp;
        set.bell = &VirtualTerminalCallbacks::bell;
        set.damage = &VirtualTerminalCallbacks::damage;
        return set;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Damage is merged by row and may be held back, which is why feed() ends with a flush.
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_ROW);
    vterm_screen_enable_altscreen(screen_, 1);
    // The reset comes after the callbacks are registered, so the initial cursor properties it
    // announces reach this object.
    vterm_screen_reset(screen_, 1);
}

// This also frees the screen, which belongs to the VTerm.
VirtualTerminal::~VirtualTerminal() { vterm_free(vterm_); }

void VirtualTerminal::resize(int rows, int columns) {
    // The sizes and counters are replaced before libvterm is told, because it may call damage()
    // during the resize, and that indexes rowChanges_ up to rows_.
    rows_ = rows;
    columns_ = columns;
    rowChanges_.assign(static_cast<std::size_t>(rows), 0);
    vterm_set_size(vterm_, rows, columns);
    // Every row may show something else now.
    for (auto& changes : rowChanges_) ++changes;
}

void VirtualTerminal::feed(std::string_view bytes) {
    // Tracking goes first so that cursorQueries() already includes a query when libvterm answers
    // it through onReply during the write.
    track(bytes);
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

// Follows the byte stream far enough to count cursor queries and to know when
// it stands between two sequences.
void VirtualTerminal::track(std::string_view bytes) {
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state_) {
        case Parse::ground:
            if (byte == 0x1B) {
                state_ = Parse::escape;
            } else if (byte >= 0xC2 && byte <= 0xF4) {
                // Counts the continuation bytes still due: E2 sets 2, then 82 and AC bring it to 0
                // and the parser returns to ground. The state lives in members, so a character may
                // be split between two feeds.
                utf8Left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
                state_ = Parse::utf8;
            }
            break;
        case Parse::utf8:
            if ((byte & 0xC0) != 0x80 || --utf8Left_ == 0) state_ = Parse::ground;
            break;
        case Parse::escape:
            if (byte == '[') {
                state_ = Parse::controlSequence;
                sequence_.clear();
            } else if (byte == 'P' || byte == ']' || byte == 'X' || byte == '^' || byte == '_') {
                // These introducers open strings (DCS, SOS, OSC, PM, APC) whose content runs until
                // BEL or ESC \, so letters inside them end nothing.
                state_ = Parse::controlString;
            } else if (byte >= 0x20 && byte <= 0x2F) {
                // An intermediate byte: the escape sequence goes on.
            } else {
                state_ = Parse::ground;
            }
            break;
        case Parse::controlSequence:
            if (byte >= 0x40 && byte <= 0x7E) {
                // sequence_ holds everything between the bracket and the final byte, so ESC[6n
                // counts, while ESC[?6n leaves "?6" and does not.
                if (byte == 'n' && sequence_ == "6") ++cursorQueries_;
                state_ = Parse::ground;
            } else if (byte == 0x1B) {
                state_ = Parse::escape;
            } else if (byte >= 0x20) {
                sequence_.push_back(static_cast<char>(byte));
            }
            break;
        case Parse::controlString:
            if (byte == 0x1B) state_ = Parse::controlStringEscape;
            if (byte == 0x07) state_ = Parse::ground;
            break;
        case Parse::controlStringEscape: state_ = byte == '\\' ? Parse::ground : Parse::controlString; break;
        }
    }
}

std::u32string VirtualTerminal::rowCodePoints(int row) const {
    std::u32string text;
    for (int column = 1; column <= columns_; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        // Only the cell's first code point is taken, so combining marks are left out and the
        // result keeps one entry per column.
        text.push_back(cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
    }
    return text;
}

std::string VirtualTerminal::rowText(int row) const {
    std::string text = rowCells(row);
    // On a row of blanks the search returns npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string VirtualTerminal::rowCells(int row) const {
    std::string text;
    for (char32_t codePoint : rowCodePoints(row)) appendUtf8(text, codePoint);
    return text;
}

std::string VirtualTerminal::cellText(int row, int column) const {
    std::string text;
    // Indexes code points, not UTF-8 bytes, so wider characters to the left do not shift the
    // column. A column outside the row makes at() throw.
    appendUtf8(text, rowCodePoints(row).at(static_cast<std::size_t>(column - 1)));
    return text;
}

std::string VirtualTerminal::screenText() const {
    std::string text;
    for (int row = 1; row <= rows_; ++row) {
        text += rowText(row);
        text += '\n';
    }
    return text;
}

CursorState VirtualTerminal::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    // libvterm's state supplies the position; the other values are those last reported to
    // setTermProp().
    return {position.row + 1, position.col + 1, cursorVisible_, cursorShape_, cursorBlinking_};
}

// libvterm answers during the write, so the reply is complete when it returns. The query bypasses
// track() and therefore never shows in cursorQueries(). Resetting caught_ sends later replies to
// onReply again.
std::string VirtualTerminal::ask(std::string_view query) {
    caught_ = std::string();
    vterm_input_write(vterm_, query.data(), query.size());
    std::string answer = std::move(*caught_);
    caught_.reset();
    return answer;
}

std::string VirtualTerminal::keypadEnter() {
    caught_ = std::string();
    vterm_keyboard_key(vterm_, VTERM_KEY_KP_ENTER, VTERM_MOD_NONE);
    std::string sent = std::move(*caught_);
    caught_.reset();
    return sent;
}

std::optional<bool> VirtualTerminal::decMode(int mode) {
    // Inside an unfinished sequence the query's bytes would be taken as part of it, spoiling both
    // the answer and the program's output.
    if (midSequence()) return std::nullopt;
    const std::string number = std::to_string(mode);
    const std::string answer = ask("\x1b[?" + number + "$p");
    // DECRPM: CSI ? mode ; 1 $ y for set, 2 for reset, 0 when unknown.
    if (answer == "\x1b[?" + number + ";1$y") return true;
    if (answer == "\x1b[?" + number + ";2$y") return false;
    return std::nullopt;
}

std::optional<std::pair<int, int>> VirtualTerminal::scrollRegion() {
    if (midSequence()) return std::nullopt;
    // DECRQSS for DECSTBM: DCS 1 $ r top ; bottom r ST.
    const std::string answer = ask("\x1bP$qr\x1b\\");
    int top = 0;
    int bottom = 0;
    // Both numbers must be read: a reply of ESC P1$r1;24r yields 1 and 24, while a refusal or an
    // empty answer yields none.
    if (std::sscanf(answer.c_str(), "\x1bP1$r%d;%dr", &top, &bottom) != 2) return std::nullopt;
    return std::make_pair(top, bottom);
}

}  // namespace tests::terminal
