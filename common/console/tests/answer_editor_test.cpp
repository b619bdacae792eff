// The line editor as a pure step: scripted keys in, the editor record and the
// requests of each step checked.

#include "common/console/answer_editor.h"

#include <gtest/gtest.h>

#include <vector>

namespace raken::console::checks {
namespace {

using platform::KeyEvent;
namespace ext = platform::extended;

KeyEvent byteKey(std::uint8_t byte) { return {KeyEvent::Kind::character, byte}; }
KeyEvent extendedKey(std::uint8_t code) { return {KeyEvent::Kind::extended, code}; }

// An editor driven as at the keyboard with no type-ahead: the typed group is
// put in after every key, as the editor does when no further key waits.
struct Typist {
    AnswerEditor editor;
    int beeps = 0;
    int keyRowToggles = 0;
    // Holds the outcome of the latest key only, whereas the two counters above add up over the
    // whole life of the Typist.
    EditorOutcome outcome = EditorOutcome::editing;

    // One step record serves both calls, so a beep raised by a refused group is counted together
    // with those of the key itself. Returning the Typist lets keys be chained in the order they
    // are pressed.
    Typist& key(KeyEvent event) {
        EditorStep step = applyKey(editor, event);
        putTypedGroup(editor, step);
        beeps += step.beeps;
        keyRowToggles += step.keyRowToggled ? 1 : 0;
        outcome = step.outcome;
        return *this;
    }
    Typist& type(std::string_view text) {
        for (char c : text) key(byteKey(static_cast<std::uint8_t>(c)));
        return *this;
    }
    Typist& press(std::uint8_t code) { return key(extendedKey(code)); }
    Typist& control(std::uint8_t byte) { return key(byteKey(byte)); }
    std::string text() const { return answerText(editor); }
};

// Checks the rule that each byte of the buffer from length on is zero, so deleting must also wipe
// what it leaves behind. A failed ASSERT_EQ returns from this helper only; the calling test goes
// on.
void expectZeroBehind(const AnswerEditor& editor) {
    for (std::size_t i = static_cast<std::size_t>(editor.length); i < editor.text.size(); ++i)
        ASSERT_EQ(editor.text[i], 0) << i;
}

TEST(AnswerEditor, TypedCharactersOverwriteOrInsertAtTheCursor) {
    Typist overwrite;
    overwrite.type("abcdef").press(ext::home).press(ext::right).press(ext::right).type("XY");
    EXPECT_EQ(overwrite.text(), "abXYef");
    EXPECT_EQ(overwrite.editor.cursor, 4);
    EXPECT_FALSE(overwrite.editor.insertMode);

    Typist insert;
    // Insert is pressed after the cursor moves because home and the right arrow switch insert mode
    // off again. The cursor then stands at 2, so X and Y push c to f two places on.
    insert.type("abcdef").press(ext::home).press(ext::right).press(ext::right).press(ext::insert).type("XY");
    EXPECT_EQ(insert.text(), "abXYcdef");
    EXPECT_EQ(insert.editor.cursor, 4);
    EXPECT_TRUE(insert.editor.insertMode);
    insert.control(18);  // Ctrl-R switches back
    EXPECT_FALSE(insert.editor.insertMode);
    expectZeroBehind(insert.editor);
}

TEST(AnswerEditor, OverwritePastTheEndGrowsTheText) {
    Typist t;
    t.type("abc").press(ext::left).type("XYZ");
    EXPECT_EQ(t.text(), "abXYZ");
    EXPECT_EQ(t.editor.length, 5);
}

struct CursorCase {
    const char* text;
    int from;
    int wordLeft;
    int wordRight;
};

// Cursor numbers count from 0, so in "abc  def-ghi" the words start at 0, 5 and 9. Left goes to
// the nearest word start before the cursor, or to 0; right goes to the next word start, or to the
// length, 12, when none follows. The byte 0xE9 counts as a separator, so from 0 in its three-byte
// text right reaches 2.
TEST(AnswerEditor, WordLeftAndRightStopOnTheFirstCharacterOfAWord) {
    // Words are runs of letters and digits; everything else separates.
    const CursorCase cases[] = {
        {"abc  def-ghi", 12, 9, 12},
        {"abc  def-ghi", 9, 5, 12},
        {"abc  def-ghi", 7, 5, 9},
        {"abc  def-ghi", 5, 0, 9},
        {"abc  def-ghi", 4, 0, 5},
        {"abc  def-ghi", 0, 0, 5},
        {"  x1 y2", 0, 0, 2},
        {"  x1 y2", 2, 0, 5},
        {"a\xe9"
         "b",
         0, 0, 2},
        {"Z9.q", 3, 0, 4},
        {"", 0, 0, 0},
        {"...", 3, 0, 3},
    };
    for (const CursorCase& c : cases) {
        for (bool left : {true, false}) {
            Typist t;
            t.type(c.text);
            // Setting the cursor by hand works here because type() has already put each typed
            // group in, so no byte is waiting to land at the changed place.
            t.editor.cursor = c.from;
            t.key(left ? extendedKey(ext::ctrlLeft) : extendedKey(ext::ctrlRight));
            EXPECT_EQ(t.editor.cursor, left ? c.wordLeft : c.wordRight)
                << c.text << " from " << c.from << (left ? " left" : " right");
            Typist bytes;  // Ctrl-B and Ctrl-F do the same
            bytes.type(c.text);
            bytes.editor.cursor = c.from;
            bytes.control(left ? 2 : 6);
            EXPECT_EQ(bytes.editor.cursor, t.editor.cursor) << c.text;
        }
    }
}

TEST(AnswerEditor, CursorKeysMoveWithinTheAnswer) {
    Typist t;
    t.type("hello");
    t.press(ext::left).press(ext::left);
    EXPECT_EQ(t.editor.cursor, 3);
    t.control(29);
    EXPECT_EQ(t.editor.cursor, 2);
    t.press(ext::home);
    EXPECT_EQ(t.editor.cursor, 0);
    t.press(ext::left);  // nothing at the start
    EXPECT_EQ(t.editor.cursor, 0);
    t.control(14);  // Ctrl-N: end
    EXPECT_EQ(t.editor.cursor, 5);
    t.control(11);  // Ctrl-K: home
    EXPECT_EQ(t.editor.cursor, 0);
    t.control(28);
    EXPECT_EQ(t.editor.cursor, 1);
    t.press(ext::end);
    EXPECT_EQ(t.editor.cursor, 5);
    EXPECT_EQ(t.text(), "hello");
}

TEST(AnswerEditor, RightArrowAtTheEndTypesABlank) {
    Typist t;
    // Both forms of the right arrow act as a typed blank once the cursor equals the length, so two
    // of them take it from 2 to 4.
    t.type("ab").press(ext::right).control(28);
    EXPECT_EQ(t.text(), "ab  ");
    EXPECT_EQ(t.editor.cursor, 4);
}

TEST(AnswerEditor, BackspaceDeletesBeforeTheCursorAndAtTheStartUnderIt) {
    Typist t;
    // The cursor is at 3, so backspace removes c and steps back to 2. At 0 there is nothing before
    // the cursor, and the next backspace takes the a under it instead, leaving the cursor where it
    // is.
    t.type("abcd").press(ext::left).control(8);
    EXPECT_EQ(t.text(), "abd");
    EXPECT_EQ(t.editor.cursor, 2);
    t.press(ext::home).control(8);
    EXPECT_EQ(t.text(), "bd");
    EXPECT_EQ(t.editor.cursor, 0);
    t.control(8).control(8).control(8);  // down to empty, then nothing
    EXPECT_EQ(t.text(), "");
    EXPECT_EQ(t.editor.cursor, 0);
    EXPECT_EQ(t.beeps, 0);
    expectZeroBehind(t.editor);
}

TEST(AnswerEditor, DelDeletesAtTheCursorAndNothingAtTheEnd) {
    Typist t;
    t.type("abc").press(ext::home).press(ext::del);
    EXPECT_EQ(t.text(), "bc");
    EXPECT_EQ(t.editor.cursor, 0);
    t.press(ext::end).press(ext::del);
    EXPECT_EQ(t.text(), "bc");
    EXPECT_EQ(t.editor.cursor, 2);
}

struct TabCase {
    // The cursor counts from 0 and the tab fills 8 - cursor % 8 places: from 13 that is 3, up to
    // 16, and from 8 a full 8.
    int cursor;
    int blanks;
};

TEST(AnswerEditor, TabTypesBlanksUpToTheNextMultipleOfEight) {
    const TabCase cases[] = {{0, 8}, {3, 5}, {7, 1}, {8, 8}, {13, 3}};
    for (const TabCase& c : cases) {
        Typist t;
        t.type(std::string(static_cast<std::size_t>(c.cursor), 'x'));
        t.control(9);
        EXPECT_EQ(t.text(), std::string(static_cast<std::size_t>(c.cursor), 'x') +
                                std::string(static_cast<std::size_t>(c.blanks), ' '));
        EXPECT_EQ(t.editor.cursor, c.cursor + c.blanks);
    }
}

TEST(AnswerEditor, TabIsPutInAllOrNone) {
    Typist t;
    t.type(std::string(250, 'x'));
    t.control(9);  // 6 blanks would make 256
    EXPECT_EQ(t.editor.length, 250);
    EXPECT_EQ(t.beeps, 1);
    t.press(ext::left).press(ext::left).press(ext::left);  // cursor 247: one blank to 248, overwriting
    t.control(9);
    EXPECT_EQ(t.editor.length, 250);
    EXPECT_EQ(t.editor.cursor, 248);
    EXPECT_EQ(t.text().substr(245), "xx xx");
}

TEST(AnswerEditor, TheAnswerHoldsAtMost255Bytes) {
    Typist t;
    t.type(std::string(255, 'a'));
    EXPECT_EQ(t.editor.length, 255);
    EXPECT_EQ(t.beeps, 0);
    t.type("b");
    EXPECT_EQ(t.editor.length, 255);
    EXPECT_EQ(t.text(), std::string(255, 'a'));
    EXPECT_EQ(t.beeps, 1);
    t.press(ext::right);  // the blank of the right arrow is refused the same way
    EXPECT_EQ(t.beeps, 2);
    EXPECT_EQ(t.editor.text[255], 0);
    // Overwriting inside a full answer is allowed.
    t.press(ext::home).type("zz");
    EXPECT_EQ(t.text().substr(0, 3), "zza");
    EXPECT_EQ(t.beeps, 2);
}

TEST(AnswerEditor, ATypedGroupIsRefusedWhole) {
    AnswerEditor editor;
    // Typist is not used, so that keys can pile up in the typed group. A key that finds 16 bytes
    // waiting puts them in first, so after 250 keys 240 bytes are in the text and the last 10 wait
    // for putTypedGroup.
    for (int i = 0; i < 250; ++i) applyKey(editor, byteKey('x'));
    EditorStep step;
    putTypedGroup(editor, step);
    ASSERT_EQ(editor.length, 250);
    // Ten keys typed ahead form one group: 260 bytes would not fit.
    for (int i = 0; i < 10; ++i) {
        // These keys do not beep although their group can no longer fit; the refusal shows up only
        // in the step handed to putTypedGroup.
        EditorStep typed = applyKey(editor, byteKey('y'));
        EXPECT_EQ(typed.beeps, 0);
    }
    EXPECT_EQ(editor.typedCount, 10);
    EXPECT_EQ(editor.length, 250);
    EditorStep put;
    putTypedGroup(editor, put);
    EXPECT_EQ(put.beeps, 1);
    EXPECT_EQ(editor.length, 250);
    EXPECT_EQ(editor.cursor, 250);
    // A refused group is thrown away, not kept for another try.
    EXPECT_EQ(editor.typedCount, 0);
    EXPECT_EQ(answerText(editor), std::string(250, 'x'));
}

TEST(AnswerEditor, OverwriteCountsFromTheCursorAndInsertFromTheLength) {
    for (bool insert : {false, true}) {
        AnswerEditor editor;
        for (int i = 0; i < 250; ++i) applyKey(editor, byteKey('x'));
        EditorStep ignored;
        putTypedGroup(editor, ignored);
        // The room needed depends on the mode: overwriting ends at 240 + 10 = 250, which fits,
        // while inserting would make 250 + 10 = 260, over the limit of 255, so the whole group is
        // refused and the cursor stays at 240.
        editor.cursor = 240;
        editor.insertMode = insert;
        for (int i = 0; i < 10; ++i) applyKey(editor, byteKey('y'));
        EditorStep step;
        putTypedGroup(editor, step);
        EXPECT_EQ(step.beeps, insert ? 1 : 0) << insert;
        EXPECT_EQ(editor.length, 250) << insert;
        EXPECT_EQ(editor.cursor, insert ? 240 : 250) << insert;
    }
}

TEST(AnswerEditor, AGroupHoldsSixteenBytesAndAnotherKeyPutsItIn) {
    AnswerEditor editor;
    for (int i = 0; i < 16; ++i) applyKey(editor, byteKey(static_cast<std::uint8_t>('a' + i)));
    EXPECT_EQ(editor.typedCount, 16);
    EXPECT_EQ(editor.length, 0);
    applyKey(editor, byteKey('q'));  // the full group goes in first
    EXPECT_EQ(editor.length, 16);
    EXPECT_EQ(editor.typedCount, 1);
    // Putting the group in keeps the bytes in typing order: the 16 already in the text are
    // followed by the waiting q.
    applyKey(editor, extendedKey(ext::f1));  // any other key puts the group in
    EXPECT_EQ(answerText(editor), "abcdefghijklmnopq");
    EXPECT_EQ(editor.typedCount, 0);
}

TEST(AnswerEditor, EscAndCtrlUClearTheWholeAnswer) {
    for (std::uint8_t clear : {std::uint8_t{27}, std::uint8_t{21}}) {
        Typist t;
        // Insert mode is switched on first so that the check below can show that clearing ends it
        // too.
        t.type("something").press(ext::left).press(ext::insert).control(clear);
        EXPECT_EQ(t.text(), "");
        EXPECT_EQ(t.editor.cursor, 0);
        EXPECT_FALSE(t.editor.insertMode);
        expectZeroBehind(t.editor);
    }
}

TEST(AnswerEditor, CtrlEndAndCtrlEDeleteToTheEnd) {
    Typist t;
    // Three left arrows bring the cursor to 3, on the d, and byte 5 cuts the text from there on.
    // The cursor needs no move, since it already stands at the new end.
    t.type("abcdef").press(ext::left).press(ext::left).press(ext::left).control(5);
    EXPECT_EQ(t.text(), "abc");
    EXPECT_EQ(t.editor.cursor, 3);
    t.press(ext::home).press(ext::right).press(ext::ctrlEnd);
    EXPECT_EQ(t.text(), "a");
    expectZeroBehind(t.editor);
}

TEST(AnswerEditor, CtrlTAsksForTheKeyRowAndLeavesTheAnswer) {
    Typist t;
    t.type("ab").press(ext::left).control(20);
    EXPECT_EQ(t.keyRowToggles, 1);
    EXPECT_EQ(t.text(), "ab");
    EXPECT_EQ(t.editor.cursor, 1);
}

TEST(AnswerEditor, FunctionKeysAreSilentAndTheUpArrowBeeps) {
    Typist t;
    t.type("ab");
    for (std::uint8_t code = ext::f1; code <= ext::f10; ++code) t.press(code);
    t.press(ext::f11).press(ext::f12);
    EXPECT_EQ(t.beeps, 0);
    t.press(ext::up);
    EXPECT_EQ(t.beeps, 1);
    // These four control bytes are not typed as characters; they beep once each, which brings the
    // count from 1 to 5.
    t.control(7).control(12).control(30).control(31);
    EXPECT_EQ(t.beeps, 5);
    EXPECT_EQ(t.text(), "ab");
    EXPECT_EQ(t.editor.cursor, 2);
}

TEST(AnswerEditor, WhichKeysLeaveInsertMode) {
    // The second value tells whether the key ends insert mode. Moving the cursor, cutting or
    // clearing the text and ending the line do; backspace, del, tab, a typed character, the key
    // row request, F1 and the up arrow do not.
    const std::vector<std::pair<KeyEvent, bool>> keys = {
        {extendedKey(ext::left), true},
        {byteKey(29), true},
        {extendedKey(ext::right), true},
        {byteKey(28), true},
        {extendedKey(ext::home), true},
        {byteKey(11), true},
        {extendedKey(ext::end), true},
        {byteKey(14), true},
        {extendedKey(ext::ctrlLeft), true},
        {byteKey(2), true},
        {extendedKey(ext::ctrlRight), true},
        {byteKey(6), true},
        {extendedKey(ext::ctrlEnd), true},
        {byteKey(5), true},
        {byteKey(27), true},
        {byteKey(21), true},
        {byteKey(10), true},
        {byteKey(13), true},
        {byteKey(8), false},
        {extendedKey(ext::del), false},
        {byteKey(9), false},
        {byteKey(20), false},
        {extendedKey(ext::f1), false},
        {extendedKey(ext::up), false},
        {byteKey('a'), false},
    };
    for (const auto& [key, leaves] : keys) {
        Typist t;
        // Two left arrows leave the cursor at 4, inside the text, so left and right both have room
        // to move; insert comes after them because they would switch it off.
        t.type("abcdef").press(ext::left).press(ext::left).press(ext::insert).key(key);
        EXPECT_EQ(t.editor.insertMode, !leaves)
            << int{key.code} << (key.kind == KeyEvent::Kind::extended ? " extended" : "");
    }
}

TEST(AnswerEditor, InInsertModeBackspaceDelAndTabWorkOnTheInsertedText) {
    Typist t;
    // From 1 the tab inserts 7 blanks, so the cursor is at 8, on the b. Backspace then takes one
    // of those blanks and del takes the b.
    t.type("abcd").press(ext::home).press(ext::right).press(ext::insert).control(9);
    EXPECT_EQ(t.text(), "a       bcd");
    EXPECT_EQ(t.editor.cursor, 8);
    t.control(8);
    EXPECT_EQ(t.text(), "a      bcd");
    t.press(ext::del);
    EXPECT_EQ(t.text(), "a      cd");
    EXPECT_TRUE(t.editor.insertMode);
}

TEST(AnswerEditor, EnterEndsTheLineWithTheCursorAtTheEnd) {
    Typist t;
    t.type("abc").press(ext::home).control(13);
    EXPECT_EQ(t.outcome, EditorOutcome::lineEnded);
    EXPECT_EQ(t.editor.cursor, 3);
    EXPECT_EQ(t.text(), "abc");
}

TEST(AnswerEditor, CtrlCAsksForTheBreakWithTheCursorAtTheEnd) {
    AnswerEditor editor;
    applyKey(editor, byteKey('a'));
    applyKey(editor, byteKey('b'));  // still in the typed group
    // The waiting a and b are put in by applyKey itself before it returns the break request, so
    // the answer is complete without a call to putTypedGroup.
    EditorStep step = applyKey(editor, byteKey(3));
    EXPECT_EQ(step.outcome, EditorOutcome::breakRequested);
    EXPECT_EQ(answerText(editor), "ab");
    EXPECT_EQ(editor.cursor, 2);
}

TEST(AnswerEditor, CharacterKeysTypeTheirByte) {
    // Control bytes without an editing command, such as 1 and 26, are text like any other, and so
    // are 127 and the values above it listed here.
    const std::uint8_t bytes[] = {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26, 32, 127, 128, 224, 240, 253, 255};
    Typist t;
    for (std::uint8_t byte : bytes) t.control(byte);
    EXPECT_EQ(t.editor.length, static_cast<int>(std::size(bytes)));
    for (std::size_t i = 0; i < std::size(bytes); ++i) EXPECT_EQ(t.editor.text[i], bytes[i]) << int{bytes[i]};
    EXPECT_EQ(t.beeps, 0);
}

}  // namespace
}  // namespace raken::console::checks
