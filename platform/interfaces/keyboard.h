#pragma once
// The PC keyboard as a service: each key is the byte it delivers, or, for a key
// that delivers none, its PC extended code (the scan code a BIOS gives with a
// zero character: 0x4B Left, 0x3B F1, 0x73 Ctrl-Left, ...).

#include <cstdint>

namespace platform {

struct KeyEvent {
    enum class Kind : std::uint8_t {
        character,   // code is the byte the key delivers (1..255)
        extended,    // code is the PC extended code
        endOfInput,  // a redirected standard input has no byte left
        signalled,   // an ending signal arrived while waiting
    };
    Kind kind = Kind::character;
    std::uint8_t code = 0;
};

// PC extended codes that the console gives a meaning.
namespace extended {
inline constexpr std::uint8_t shiftTab = 0x0F;
inline constexpr std::uint8_t f1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t f10 = 0x44;
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t pageUp = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t pageDown = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
inline constexpr std::uint8_t shiftF1 = 0x54;  // Shift-F1..F10 0x54..0x5D
inline constexpr std::uint8_t ctrlF1 = 0x5E;   // Ctrl-F1..F10 0x5E..0x67
inline constexpr std::uint8_t altF1 = 0x68;    // Alt-F1..F10 0x68..0x71
inline constexpr std::uint8_t ctrlPrintScreen = 0x72;
inline constexpr std::uint8_t ctrlLeft = 0x73;
inline constexpr std::uint8_t ctrlRight = 0x74;
inline constexpr std::uint8_t ctrlEnd = 0x75;
inline constexpr std::uint8_t ctrlPageDown = 0x76;
inline constexpr std::uint8_t ctrlHome = 0x77;
inline constexpr std::uint8_t alt1 = 0x78;  // Alt-1..Alt-0, Alt-minus, Alt-equals 0x78..0x83
inline constexpr std::uint8_t altEquals = 0x83;
inline constexpr std::uint8_t ctrlPageUp = 0x84;
inline constexpr std::uint8_t f11 = 0x85;
inline constexpr std::uint8_t f12 = 0x86;
inline constexpr std::uint8_t shiftF11 = 0x87;  // Shift/Ctrl/Alt-F11, -F12: 0x87..0x8C
inline constexpr std::uint8_t altF12 = 0x8C;
inline constexpr std::uint8_t ctrl2 = 0x03;
// Alt with a letter: 0x10..0x19 (Q..P), 0x1E..0x26 (A..L), 0x2C..0x32 (Z..M).

// Further codes the terminal keyboard delivers; the console gives them no
// meaning beyond the ranges above.
inline constexpr std::uint8_t none = 0x00;  // a key without meaning
inline constexpr std::uint8_t altEscape = 0x01;
inline constexpr std::uint8_t altBackspace = 0x0E;
inline constexpr std::uint8_t altQ = 0x10;  // first of the row Q..P
inline constexpr std::uint8_t altEnter = 0x1C;
inline constexpr std::uint8_t altA = 0x1E;  // first of the row A..L
inline constexpr std::uint8_t altZ = 0x2C;  // first of the row Z..M
inline constexpr std::uint8_t keypadCenter = 0x4C;
inline constexpr std::uint8_t altMinus = 0x82;
inline constexpr std::uint8_t shiftF12 = 0x88;
inline constexpr std::uint8_t ctrlF11 = 0x89;
inline constexpr std::uint8_t ctrlF12 = 0x8A;
inline constexpr std::uint8_t altF11 = 0x8B;
inline constexpr std::uint8_t ctrlUp = 0x8D;
inline constexpr std::uint8_t ctrlDown = 0x91;
inline constexpr std::uint8_t ctrlInsert = 0x92;
inline constexpr std::uint8_t ctrlDel = 0x93;
inline constexpr std::uint8_t ctrlTab = 0x94;
inline constexpr std::uint8_t altHome = 0x97;
inline constexpr std::uint8_t altUp = 0x98;
inline constexpr std::uint8_t altPageUp = 0x99;
inline constexpr std::uint8_t altLeft = 0x9B;
inline constexpr std::uint8_t altRight = 0x9D;
inline constexpr std::uint8_t altEnd = 0x9F;
inline constexpr std::uint8_t altDown = 0xA0;
inline constexpr std::uint8_t altPageDown = 0xA1;
inline constexpr std::uint8_t altInsert = 0xA2;
inline constexpr std::uint8_t altDel = 0xA3;
inline constexpr std::uint8_t altTab = 0xA5;
}  // namespace extended

class Keyboard {
public:
    virtual ~Keyboard() = default;

    // Waits for the next key.
    virtual KeyEvent waitKey() = 0;
    // Whether a key is already waiting; never blocks beyond the short time that
    // tells Esc alone from the start of a sequence.
    virtual bool keyWaiting() = 0;
    // Throws away the keys typed ahead.
    virtual void discardTypeAhead() = 0;
};

}  // namespace platform
