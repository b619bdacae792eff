#include "common/console/key_table.h"

namespace raken::console {

namespace {

using Kind = platform::KeyEvent::Kind;
namespace ext = platform::extended;

constexpr KeyBinding byteKey(std::uint8_t code, EditAction action, bool leavesInsertMode) {
    return {Kind::character, code, code, action, leavesInsertMode};
}

constexpr KeyBinding extendedKey(std::uint8_t code, EditAction action, bool leavesInsertMode) {
    return {Kind::extended, code, code, action, leavesInsertMode};
}

constexpr KeyBinding extendedRange(std::uint8_t first, std::uint8_t last, EditAction action) {
    return {Kind::extended, first, last, action, false};
}

// Bytes 253, 224 and 240 type their byte like every byte from 32 on: they are
// characters of code page 437 (the squared sign, alpha, the identity sign),
// and an operator who types one means it.
constexpr KeyBinding bindings[] = {
    // Control bytes with an editing meaning.
    byteKey(13, EditAction::endLine, true),
    byteKey(29, EditAction::left, true),
    byteKey(28, EditAction::right, true),
    byteKey(11, EditAction::home, true),
    byteKey(14, EditAction::end, true),
    byteKey(2, EditAction::wordLeft, true),
    byteKey(6, EditAction::wordRight, true),
    byteKey(5, EditAction::deleteToEnd, true),
    byteKey(27, EditAction::clearAnswer, true),
    byteKey(21, EditAction::clearAnswer, true),
    byteKey(10, EditAction::nothing, true),
    byteKey(3, EditAction::breakRun, false),
    byteKey(8, EditAction::backspace, false),
    byteKey(9, EditAction::tab, false),
    byteKey(18, EditAction::toggleInsert, false),
    byteKey(20, EditAction::toggleKeyRow, false),
    byteKey(7, EditAction::beep, false),
    byteKey(12, EditAction::beep, false),
    byteKey(30, EditAction::beep, false),
    byteKey(31, EditAction::beep, false),
    // Control bytes that type themselves, and every byte from 32 on.
    byteKey(1, EditAction::typeCharacter, false),
    byteKey(4, EditAction::typeCharacter, false),
    {Kind::character, 15, 17, EditAction::typeCharacter, false},
    byteKey(19, EditAction::typeCharacter, false),
    {Kind::character, 22, 26, EditAction::typeCharacter, false},
    {Kind::character, 32, 255, EditAction::typeCharacter, false},

    // Extended keys with an editing meaning.
    extendedKey(ext::left, EditAction::left, true),
    extendedKey(ext::right, EditAction::right, true),
    extendedKey(ext::home, EditAction::home, true),
    extendedKey(ext::end, EditAction::end, true),
    extendedKey(ext::ctrlLeft, EditAction::wordLeft, true),
    extendedKey(ext::ctrlRight, EditAction::wordRight, true),
    extendedKey(ext::ctrlEnd, EditAction::deleteToEnd, true),
    extendedKey(ext::del, EditAction::deleteAtCursor, false),
    extendedKey(ext::insert, EditAction::toggleInsert, false),
    // The function keys alone are ignored without a sound.
    extendedRange(ext::f1, ext::f10, EditAction::ignore),
    extendedRange(ext::f11, ext::f12, EditAction::ignore),
    // Keys that beep and change nothing.
    extendedKey(ext::up, EditAction::beep, false),
    extendedKey(ext::down, EditAction::beep, false),
    extendedKey(ext::pageUp, EditAction::beep, false),
    extendedKey(ext::pageDown, EditAction::beep, false),
    extendedKey(ext::ctrlHome, EditAction::beep, false),
    extendedKey(ext::ctrlPageUp, EditAction::beep, false),
    extendedKey(ext::ctrlPageDown, EditAction::beep, false),
    extendedKey(ext::shiftTab, EditAction::beep, false),
    extendedKey(ext::ctrl2, EditAction::beep, false),
    extendedKey(ext::ctrlPrintScreen, EditAction::beep, false),
    extendedRange(0x10, 0x19, EditAction::beep),                  // Alt-Q .. Alt-P
    extendedRange(0x1E, 0x26, EditAction::beep),                  // Alt-A .. Alt-L
    extendedRange(0x2C, 0x32, EditAction::beep),                  // Alt-Z .. Alt-M
    extendedRange(ext::alt1, ext::altEquals, EditAction::beep),   // Alt-1 .. Alt-0, Alt--, Alt-=
    extendedRange(ext::shiftF1, 0x71, EditAction::beep),          // Shift/Ctrl/Alt-F1 .. F10
    extendedRange(ext::shiftF11, ext::altF12, EditAction::beep),  // Shift/Ctrl/Alt-F11, F12
};

}  // namespace

KeyRole roleOfKey(platform::KeyEvent key) {
    for (const KeyBinding& binding : bindings) {
        if (binding.kind == key.kind && key.code >= binding.firstCode && key.code <= binding.lastCode) {
            return {binding.action, binding.leavesInsertMode};
        }
    }
    return {};
}

}  // namespace raken::console
