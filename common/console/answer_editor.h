#pragma once
// The line editor of an answer as a pure step: one key in, the AnswerEditor
// record changed, and what else the key asks of the console (beeps, the
// key-label row, the end of the line, a break). No I/O happens here; the
// screen is brought up to date from the record afterwards.

#include "common/console/dialogue.h"
#include "platform/interfaces/keyboard.h"

#include <cstdint>
#include <string>

namespace raken::console {

enum class EditorOutcome : std::uint8_t { editing, lineEnded, breakRequested };

struct EditorStep {
    int beeps = 0;
    bool keyRowToggled = false;
    EditorOutcome outcome = EditorOutcome::editing;
};

// Puts the typed group into the text at the cursor, inserted or overwriting;
// a group that would pass 255 bytes is dropped whole with one beep.
void putTypedGroup(AnswerEditor& editor, EditorStep& step);

// One key: a character joins the typed group (a full group is put in first);
// any other key puts the group in and then acts as the key table says.
EditorStep applyKey(AnswerEditor& editor, platform::KeyEvent key);

// The letters A-Z, a-z and the digits; every other byte separates words.
bool isWordByte(std::uint8_t byte);

std::string answerText(const AnswerEditor& editor);

}  // namespace raken::console
