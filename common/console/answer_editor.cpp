/*
 * Applies one key at a time to the answer record. applyKey looks up the key's role: characters
 * wait in the typed group, while another key first has the group put into the text and then goes
 * to act. Changes to the text pass through putBytes and eraseBytes, which keep length within the
 * limit; what the caller must do besides, such as beeping or ending the line, comes back in
 * EditorStep.
 */
#include "common/console/answer_editor.h"

#include "common/console/key_table.h"

#include <algorithm>
#include <array>

namespace raken::console {

namespace {

// Puts n bytes in at the cursor as one group: all of them or, past the
// 255-byte limit, none with one beep.
void putBytes(AnswerEditor& editor, const std::uint8_t* bytes, int count, EditorStep& step) {
    if (count == 0) return;
    auto* text = editor.text.data();
    if (editor.insertMode) {
        if (editor.length + count > answerLimit) {
            ++step.beeps;
            return;
        }
        // The tail moves right over itself, so it is copied from its end; a forward copy would
        // overwrite bytes not yet moved.
        std::copy_backward(text + editor.cursor, text + editor.length, text + editor.length + count);
        editor.length += count;
    } else {
        // Overwriting is limited by the cursor, not the length: in a full answer with the cursor
        // at 250, five bytes still fit, where inserting even one would beep.
        if (editor.cursor + count > answerLimit) {
            ++step.beeps;
            return;
        }
        editor.length = std::max(editor.length, editor.cursor + count);
    }
    std::copy(bytes, bytes + count, text + editor.cursor);
    editor.cursor += count;
    // A zero follows the text. With 255 bytes it lands at index 255, so the array needs room
    // beyond the limit.
    text[editor.length] = 0;
}

// Closes the gap and zeroes the freed end: "ABCD" from 1, count 2, becomes "AD". The range must
// lie within the text, and the cursor is left to the caller.
void eraseBytes(AnswerEditor& editor, int from, int count) {
    auto* text = editor.text.data();
    std::copy(text + from + count, text + editor.length, text + from);
    std::fill(text + editor.length - count, text + editor.length, std::uint8_t{0});
    editor.length -= count;
}

void addToGroup(AnswerEditor& editor, std::uint8_t byte, EditorStep& step) {
    if (editor.typedCount == typedGroupLimit) putTypedGroup(editor, step);
    editor.typedGroup[static_cast<std::size_t>(editor.typedCount++)] = byte;
}

// Skips separators first, then the word: in "AB, CD" from 4 it goes to 0. wordRight works in the
// opposite order, so from 0 it goes to 4 and also stops at a word's start.
void wordLeft(AnswerEditor& editor) {
    while (editor.cursor > 0 && !isWordByte(editor.text[static_cast<std::size_t>(editor.cursor - 1)])) --editor.cursor;
    while (editor.cursor > 0 && isWordByte(editor.text[static_cast<std::size_t>(editor.cursor - 1)])) --editor.cursor;
}

void wordRight(AnswerEditor& editor) {
    while (editor.cursor < editor.length && isWordByte(editor.text[static_cast<std::size_t>(editor.cursor)]))
        ++editor.cursor;
    while (editor.cursor < editor.length && !isWordByte(editor.text[static_cast<std::size_t>(editor.cursor)]))
        ++editor.cursor;
}

void act(AnswerEditor& editor, EditAction action, EditorStep& step) {
    switch (action) {
    case EditAction::typeCharacter:
    case EditAction::ignore:
    case EditAction::nothing: break;
    case EditAction::endLine:
        // The output position follows the cursor, so moving to the end keeps later output from
        // landing inside the answer.
        editor.cursor = editor.length;
        step.outcome = EditorOutcome::lineEnded;
        break;
    case EditAction::breakRun:
        editor.cursor = editor.length;
        step.outcome = EditorOutcome::breakRequested;
        break;
    case EditAction::left:
        if (editor.cursor > 0) --editor.cursor;
        break;
    case EditAction::right:
        if (editor.cursor < editor.length) {
            ++editor.cursor;
        } else {
            // At the end the key types a blank. It waits in the group, which applyKey has just
            // emptied, until a later key puts it in.
            addToGroup(editor, ' ', step);
        }
        break;
    case EditAction::home: editor.cursor = 0; break;
    case EditAction::end: editor.cursor = editor.length; break;
    case EditAction::wordLeft: wordLeft(editor); break;
    case EditAction::wordRight: wordRight(editor); break;
    case EditAction::deleteToEnd: eraseBytes(editor, editor.cursor, editor.length - editor.cursor); break;
    case EditAction::clearAnswer:
        eraseBytes(editor, 0, editor.length);
        editor.cursor = 0;
        break;
    case EditAction::backspace:
        if (editor.length == 0) break;
        if (editor.cursor == 0) {
            eraseBytes(editor, 0, 1);  // at the start it deletes the byte under the cursor
        } else {
            eraseBytes(editor, --editor.cursor, 1);
        }
        break;
    case EditAction::deleteAtCursor:
        if (editor.cursor < editor.length) eraseBytes(editor, editor.cursor, 1);
        break;
    case EditAction::tab: {
        static constexpr std::array<std::uint8_t, 8> blanks{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        // Fills up to the next multiple of 8: three blanks from 5, eight from 8. At 250 in a
        // 250-byte answer the six needed would make 256, so none go in and it beeps.
        putBytes(editor, blanks.data(), 8 - editor.cursor % 8, step);
        break;
    }
    case EditAction::toggleInsert: editor.insertMode = !editor.insertMode; break;
    case EditAction::toggleKeyRow: step.keyRowToggled = true; break;
    case EditAction::beep: ++step.beeps; break;
    }
}

}  // namespace

bool isWordByte(std::uint8_t byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}

void putTypedGroup(AnswerEditor& editor, EditorStep& step) {
    putBytes(editor, editor.typedGroup.data(), editor.typedCount, step);
    // The group is emptied even when it did not fit, so it is not tried again.
    editor.typedCount = 0;
}

EditorStep applyKey(AnswerEditor& editor, platform::KeyEvent key) {
    EditorStep step;
    KeyRole role = roleOfKey(key);
    if (role.action == EditAction::typeCharacter) {
        addToGroup(editor, key.code, step);
        return step;
    }
    // This comes before the insert mode can change, so characters go in under the mode they were
    // typed in.
    putTypedGroup(editor, step);
    if (role.leavesInsertMode) editor.insertMode = false;
    act(editor, role.action, step);
    return step;
}

// Bytes still waiting in the typed group are not included; putTypedGroup has to run first if they
// should be.
std::string answerText(const AnswerEditor& editor) {
    return std::string(editor.text.begin(), editor.text.begin() + editor.length);
}

}  // namespace raken::console
