// The editing keys as data: every byte a key can deliver and the extended
// codes checked against the roles they must have.

#include "common/console/key_table.h"

#include <gtest/gtest.h>

#include <map>

namespace raken::console::checks {
namespace {

using platform::KeyEvent;
namespace ext = platform::extended;

// The two helpers build events that differ just in their kind, because the same number has
// separate meanings: 16 as a character types itself, while 16 as an extended code is Alt-Q and
// beeps.
KeyRole roleOfByte(int byte) { return roleOfKey({KeyEvent::Kind::character, static_cast<std::uint8_t>(byte)}); }
KeyRole roleOfExtended(int code) { return roleOfKey({KeyEvent::Kind::extended, static_cast<std::uint8_t>(code)}); }

TEST(KeyTable, EveryDeliveredByteHasItsRole) {
    // Holds the exceptions alone, each with its action and whether it leaves insert mode. A byte
    // that isn't listed must type itself, so giving a new byte an editing role needs an entry
    // here.
    const std::map<int, KeyRole> editingBytes = {
        {2, {EditAction::wordLeft, true}},       {3, {EditAction::breakRun, false}},
        {5, {EditAction::deleteToEnd, true}},    {6, {EditAction::wordRight, true}},
        {7, {EditAction::beep, false}},          {8, {EditAction::backspace, false}},
        {9, {EditAction::tab, false}},           {10, {EditAction::nothing, true}},
        {11, {EditAction::home, true}},          {12, {EditAction::beep, false}},
        {13, {EditAction::endLine, true}},       {14, {EditAction::end, true}},
        {18, {EditAction::toggleInsert, false}}, {20, {EditAction::toggleKeyRow, false}},
        {21, {EditAction::clearAnswer, true}},   {27, {EditAction::clearAnswer, true}},
        {28, {EditAction::right, true}},         {29, {EditAction::left, true}},
        {30, {EditAction::beep, false}},         {31, {EditAction::beep, false}},
    };
    // The loop covers 1 to 255, so each byte outside the map is checked as well, and a role given
    // to one by mistake is found.
    for (int byte = 1; byte < 256; ++byte) {
        KeyRole role = roleOfByte(byte);
        auto editing = editingBytes.find(byte);
        if (editing != editingBytes.end()) {
            EXPECT_EQ(role.action, editing->second.action) << byte;
            EXPECT_EQ(role.leavesInsertMode, editing->second.leavesInsertMode) << byte;
        } else {
            // 1, 4, 15-17, 19, 22-26 and 32-255 (127, 224, 240, 253 too) type themselves.
            EXPECT_EQ(role.action, EditAction::typeCharacter) << byte;
            EXPECT_FALSE(role.leavesInsertMode) << byte;
        }
    }
}

TEST(KeyTable, ExtendedKeysWithAnEditingMeaning) {
    // The keys that move the cursor and Ctrl-End leave insert mode. Del keeps the mode as it is,
    // and Insert has false because switching the mode is its action already.
    const std::map<int, KeyRole> keys = {
        {ext::left, {EditAction::left, true}},
        {ext::right, {EditAction::right, true}},
        {ext::home, {EditAction::home, true}},
        {ext::end, {EditAction::end, true}},
        {ext::ctrlLeft, {EditAction::wordLeft, true}},
        {ext::ctrlRight, {EditAction::wordRight, true}},
        {ext::ctrlEnd, {EditAction::deleteToEnd, true}},
        {ext::del, {EditAction::deleteAtCursor, false}},
        {ext::insert, {EditAction::toggleInsert, false}},
    };
    for (const auto& [code, expected] : keys) {
        EXPECT_EQ(roleOfExtended(code).action, expected.action) << code;
        EXPECT_EQ(roleOfExtended(code).leavesInsertMode, expected.leavesInsertMode) << code;
    }
}

TEST(KeyTable, ExtendedKeysThatBeepOrAreIgnored) {
    std::vector<int> beeping = {ext::up,         ext::down,         ext::pageUp,   ext::pageDown, ext::ctrlHome,
                                ext::ctrlPageUp, ext::ctrlPageDown, ext::shiftTab, ext::ctrl2,    ext::ctrlPrintScreen};
    for (int code = 0x10; code <= 0x19; ++code) beeping.push_back(code);  // Alt-Q .. Alt-P
    for (int code = 0x1E; code <= 0x26; ++code) beeping.push_back(code);  // Alt-A .. Alt-L
    for (int code = 0x2C; code <= 0x32; ++code) beeping.push_back(code);  // Alt-Z .. Alt-M
    for (int code = 0x78; code <= 0x83; ++code) beeping.push_back(code);  // Alt-1 .. Alt-=
    for (int code = 0x54; code <= 0x71; ++code) beeping.push_back(code);  // Shift/Ctrl/Alt-F1..F10
    for (int code = 0x87; code <= 0x8C; ++code) beeping.push_back(code);  // Shift/Ctrl/Alt-F11, F12
    // The plain function keys are kept apart from those with Shift, Ctrl or Alt: the plain ones
    // are ignored in silence, the others beep.
    std::vector<int> functionKeys;
    for (int code = ext::f1; code <= ext::f10; ++code) functionKeys.push_back(code);
    functionKeys.push_back(ext::f11);
    functionKeys.push_back(ext::f12);

    // Both lists are merged into one map from code to action. A code found in both would end up as
    // ignore, since the function keys are entered last; the size check at the end catches that.
    std::map<int, EditAction> expected;
    for (int code : beeping) expected[code] = EditAction::beep;
    for (int code : functionKeys) expected[code] = EditAction::ignore;
    const int editing[] = {ext::left,      ext::right,   ext::home, ext::end,   ext::ctrlLeft,
                           ext::ctrlRight, ext::ctrlEnd, ext::del,  ext::insert};
    for (int code = 0; code < 256; ++code) {
        KeyRole role = roleOfExtended(code);
        // The editing keys have their roles checked in the test above and would fail here, where
        // no code may leave insert mode.
        if (std::find(std::begin(editing), std::end(editing), code) != std::end(editing)) continue;
        auto found = expected.find(code);
        // A code in neither list must be ignored. Running through all 256 values means that an
        // unlisted code which starts to beep or edit fails the test.
        EditAction wanted = found == expected.end() ? EditAction::ignore : found->second;
        EXPECT_EQ(role.action, wanted) << "extended code " << code;
        EXPECT_FALSE(role.leavesInsertMode) << code;
    }
    // The lists above stand apart: a code in two of them, or an editing key
    // among them, would leave its expected role undecided.
    EXPECT_EQ(expected.size(), beeping.size() + functionKeys.size());
    // An editing key in the map would go unnoticed otherwise, because the loop skips those codes
    // before it looks at their expected action.
    for (int code : editing) EXPECT_EQ(expected.count(code), 0u) << "editing key " << code;
}

TEST(KeyTable, EndOfInputAndSignalsAreNoKeysOfTheEditor) {
    // The numbers are chosen to mislead: as characters, 13 ends the line and 3 breaks the run. The
    // kind of the event must be looked at first, so that neither number acts as a key here.
    EXPECT_EQ(roleOfKey({KeyEvent::Kind::endOfInput, 13}).action, EditAction::ignore);
    EXPECT_EQ(roleOfKey({KeyEvent::Kind::signalled, 3}).action, EditAction::ignore);
}

}  // namespace
}  // namespace raken::console::checks
