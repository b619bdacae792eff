#pragma once
// The keys of the line editor as data: which key (a delivered byte or a PC
// extended code) does what, and whether it switches insert mode off before it
// acts. A key the table does not name is ignored without a sound.

#include "platform/interfaces/keyboard.h"

#include <cstdint>
#include <span>

namespace raken::console {

enum class EditAction : std::uint8_t {
    typeCharacter,  // the byte joins the answer as it is
    endLine,        // Enter
    left,
    right,  // at the end of the answer it types a blank
    home,
    end,
    wordLeft,
    wordRight,
    deleteToEnd,
    clearAnswer,
    nothing,  // Ctrl-J: no effect, but insert mode is switched off
    breakRun,
    backspace,
    deleteAtCursor,
    tab,
    toggleInsert,
    toggleKeyRow,
    beep,    // one beep, nothing changes
    ignore,  // no effect and no sound
};

// Keys firstCode..lastCode of one kind.
struct KeyBinding {
    platform::KeyEvent::Kind kind;
    std::uint8_t firstCode;
    std::uint8_t lastCode;
    EditAction action;
    bool leavesInsertMode;
};

struct KeyRole {
    EditAction action = EditAction::ignore;
    bool leavesInsertMode = false;
};

// The first binding that holds the key; ignore when none does.
KeyRole roleOfKey(platform::KeyEvent key);

}  // namespace raken::console
