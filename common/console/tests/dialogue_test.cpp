// Whole questions at the console: the question and its answer on the screen,
// "Redo from start", the answer at column 80, the cursor while waiting, the
// key-label row, the cost of a typed key, the break and the end of input.

#include "common/console/dialogue.h"
#include "common/console/console_state.h"
#include "console_rig.h"

#include <gtest/gtest.h>

namespace raken::console::checks {
namespace {

using platform::testing::RunEnded;
namespace ext = platform::extended;

TEST(AskAnswer, ShowsTheQuestionWithQuestionMarkAndBlankAndTheAnswerBehindIt) {
    ConsoleRig rig;
    // The keys are scripted before the question is asked, because ask reads them from the rig's
    // keyboard while it runs. "\r" is the Enter key.
    rig.keyboard.typeText("games\r");
    Asked asked = ask(rig, "Enter the subdirectory: ");
    EXPECT_EQ(asked.answer, "games");
    EXPECT_EQ(rig.rowTrimmed(1), "Enter the subdirectory: ? games");
    EXPECT_EQ(console::stateOf(rig.run).row, 2);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
    EXPECT_FALSE(rig.screen.cursorShown);
}

TEST(AskAnswer, ARefusedLineGivesAnEmptyRowRedoFromStartAndTheQuestionAgain) {
    ConsoleRig rig;
    // The comma outside quotes makes the first line refused. The second line has the same text in
    // quotes and is accepted; the quotes stay on the screen but are not part of the answer.
    rig.keyboard.typeText("a,b\r\"a,b\"\r");
    Asked asked = ask(rig, "LIB name");
    EXPECT_EQ(asked.answer, "a,b");
    EXPECT_EQ(rig.rowTrimmed(1), "LIB name? a,b");
    EXPECT_EQ(rig.rowTrimmed(2), "");
    // The refused line ends row 1, a further line end leaves row 2 empty, and the message takes
    // row 3, so the question comes back on row 4.
    EXPECT_EQ(rig.rowTrimmed(3), "Redo from start");
    EXPECT_EQ(rig.rowTrimmed(4), "LIB name? \"a,b\"");
    EXPECT_EQ(console::stateOf(rig.run).row, 5);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
}

TEST(AskAnswer, TheEditorIsEmptyAgainAfterRedoFromStart) {
    // The comma is there to have this line refused, and Insert is pressed before Enter so that
    // both the text and the mode have something to be reset from.
    ConsoleRig rig;
    rig.keyboard.typeText("x,y");
    rig.keyboard.press(ext::insert);
    rig.keyboard.typeText("\r");
    rig.keyboard.press(ext::right);  // at the end of an empty answer: a blank
    rig.keyboard.typeText("z\r");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.answer, "z");  // " z" with the leading blank skipped
    // "Q? " ends with one blank and the Right key has typed another, so two blanks stand in front
    // of the "z". The screen keeps the blank that the answer loses.
    EXPECT_EQ(rig.rowTrimmed(4), "Q?  z");
    // Insert mode was on when Enter came; the second round starts in overwrite.
    // Wait i comes before key i of the script.
    enum : std::size_t { beforeX, beforeComma, beforeY, beforeInsert, beforeFirstEnter, beforeRight };
    // Stops the test before the indexing below could run past the recorded waits.
    ASSERT_GT(rig.waits.size(), beforeRight);
    EXPECT_EQ(rig.waits[beforeFirstEnter].shape, platform::CursorShape::block);
    EXPECT_EQ(rig.waits[beforeRight].shape, platform::CursorShape::underline);
}

// A typed line without its Enter, and the answer that must come back after blanks and quotes have
// been dealt with.
struct ParsedCase {
    std::string typed;
    std::string answer;
};

TEST(AskAnswer, ReturnsTheParsedAnswer) {
    const ParsedCase cases[] = {
        {"  abc  ", "abc"}, {" x", "x"}, {"\"a,b\"", "a,b"}, {"\"abc", "abc"},
        {"\"\"", ""},       {"", ""},    {"   ", ""},        {"MiXeD", "MiXeD"},
    };
    for (const ParsedCase& c : cases) {
        ConsoleRig rig;
        rig.keyboard.typeText(c.typed + "\r");
        Asked asked = ask(rig, "Q");
        // A status of -1 means that ask came back with an answer and the run did not end.
        EXPECT_EQ(asked.status, -1) << c.typed;
        EXPECT_EQ(asked.answer, c.answer) << c.typed;
        // A refused line would have put "Redo from start" on row 3.
        EXPECT_EQ(rig.rowTrimmed(3), "") << c.typed;  // accepted at once
    }
}

TEST(AskAnswer, AQuotedAnswerFollowedByMoreIsRefused) {
    ConsoleRig rig;
    // After a closing quote further text is not allowed, so this line is refused although it has
    // no comma. The "ok" then answers the repeated question.
    rig.keyboard.typeText("\"abc\" x\rok\r");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.answer, "ok");
    EXPECT_EQ(rig.rowTrimmed(3), "Redo from start");
}

TEST(AskAnswer, AQuestionEndingInColumn80PutsTheAnswerInColumn1OfTheNextRow) {
    ConsoleRig rig;
    // 78 letters and the "? " behind them fill the 80 columns of row 1 exactly. The answer must
    // then start in column 1 of row 2, without an empty row in between.
    std::string question(78, 'q');
    rig.keyboard.typeText("abc\r");
    Asked asked = ask(rig, question);
    EXPECT_EQ(asked.answer, "abc");
    EXPECT_EQ(rig.row(1), question + "? ");
    EXPECT_EQ(rig.rowTrimmed(2), "abc");
    EXPECT_EQ(console::stateOf(rig.run).row, 3);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
    // The first wait already had the cursor in column 1 of the second row.
    EXPECT_EQ(rig.waits.front().cursor.row, 2);
    EXPECT_EQ(rig.waits.front().cursor.column, 1);
}

TEST(AskAnswer, ALongQuestionContinuesOnTheNextRowWithoutALineEndInFront) {
    ConsoleRig rig;
    printText(rig.run, "prompt:");
    rig.keyboard.typeText("\r");
    // "prompt:" takes 7 columns, so 73 of the 90 letters still fit on row 1. The other 17 and the
    // question mark go on in row 2.
    ask(rig, std::string(90, 'l'));
    EXPECT_EQ(rig.row(1), "prompt:" + std::string(73, 'l'));
    EXPECT_EQ(rig.rowTrimmed(2), std::string(17, 'l') + "?");
}

TEST(AskAnswer, AnAnswerEndingInColumn80LeavesTheCursorOnABlankInColumn1) {
    ConsoleRig rig;
    std::string answer(77, 'a');  // "Q? " takes columns 1-3
    // This makes each key go in before the next wait. With type-ahead, the wait before Enter would
    // still show the question without the answer, and the cursor position at column 80 couldn't be
    // seen.
    rig.keyboard.keysArriveOneByOne = true;
    rig.keyboard.typeText(answer + "\r");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.answer, answer);
    const KeyWait& beforeEnter = rig.waits.back();
    EXPECT_TRUE(beforeEnter.cursorShown);
    EXPECT_EQ(beforeEnter.cursor.row, 2);
    EXPECT_EQ(beforeEnter.cursor.column, 1);
    EXPECT_EQ(rig.row(1), "Q? " + answer);
    EXPECT_EQ(rig.row(2), blanks(80));
    EXPECT_EQ(console::stateOf(rig.run).row, 3);  // the next output begins one row lower
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
    printLine(rig.run, "next");
    EXPECT_EQ(rig.rowTrimmed(3), "next");
}

TEST(AskAnswer, TheCursorIsShownWhileWaitingInTheShapeOfTheModeAndHiddenAfter) {
    ConsoleRig rig;
    rig.keyboard.keysArriveOneByOne = true;
    rig.keyboard.typeText("ab");
    rig.keyboard.press(ext::insert);
    rig.keyboard.typeText("c\r");
    ask(rig, "Q");
    const auto& waits = rig.waits;
    // Wait i comes before key i of the script.
    enum : std::size_t { beforeA, beforeB, beforeInsert, beforeC, beforeEnter, keys };
    // The last enumerator equals the number of scripted keys, five. The check thus asks for
    // exactly one wait for each key and also keeps the indexes below in range.
    ASSERT_EQ(waits.size(), keys);
    for (const KeyWait& wait : waits) EXPECT_TRUE(wait.cursorShown);
    // "Q? " takes columns 1 to 3, so typing starts in column 4. "ab" moves the cursor to 6, the
    // Insert key changes only its shape, and "c" moves it to 7.
    EXPECT_EQ(waits[beforeA].cursor.column, 4);
    EXPECT_EQ(waits[beforeA].shape, platform::CursorShape::underline);
    EXPECT_EQ(waits[beforeInsert].cursor.column, 6);
    EXPECT_EQ(waits[beforeInsert].shape, platform::CursorShape::underline);
    EXPECT_EQ(waits[beforeC].shape, platform::CursorShape::block);
    EXPECT_EQ(waits[beforeC].cursor.column, 6);
    EXPECT_EQ(waits[beforeEnter].cursor.column, 7);
    EXPECT_FALSE(rig.screen.cursorShown);
    // Output is sent before every key wait.
    for (std::size_t i = 1; i < waits.size(); ++i) EXPECT_GT(waits[i].screenFlushes, waits[i - 1].screenFlushes);
}

TEST(AskAnswer, TypingACharacterAtTheEndCostsOneCell) {
    ConsoleRig rig;
    rig.keyboard.keysArriveOneByOne = true;
    rig.keyboard.typeText("hello world\r");
    ask(rig, "Q");
    const auto& waits = rig.waits;
    // Eleven characters and Enter give twelve waits, the last of them after the whole text has
    // been drawn.
    ASSERT_EQ(waits.size(), 12u);
    // A blank typed where the screen already shows one costs nothing.
    const std::string typed = "hello world";
    for (std::size_t i = 1; i < waits.size(); ++i) {
        // The difference between two neighbouring waits is the cost of the key between them. For i
        // = 6 that key is the blank in "hello world", whose cell is already blank, so nothing is
        // drawn; the other ten characters cost one cell each.
        EXPECT_EQ(waits[i].cellsDrawn - waits[i - 1].cellsDrawn, typed[i - 1] == ' ' ? 0 : 1) << i;
    }
    EXPECT_EQ(trimmed(waits.back().rows[0]), "Q? hello world");
}

TEST(AskAnswer, TypeAheadIsPutInAsOneGroupAndDrawnInOneRun) {
    ConsoleRig rig;
    const std::string typedAhead = "abcdefghij";
    rig.keyboard.typeText(typedAhead);
    Asked asked = ask(rig, "Q");  // the script runs out: the end of input
    EXPECT_NE(asked.status, -1);
    // The group went in when no key was waiting any more: ten cells at once,
    // seen at the wait after the last key; the waits before each key showed
    // the question alone.
    ASSERT_GT(rig.waits.size(), typedAhead.size());
    const KeyWait& afterTheGroup = rig.waits[typedAhead.size()];
    const KeyWait& beforeTheLastKey = rig.waits[typedAhead.size() - 1];
    EXPECT_EQ(trimmed(afterTheGroup.rows[0]), "Q? abcdefghij");
    EXPECT_EQ(afterTheGroup.cellsDrawn - beforeTheLastKey.cellsDrawn, 10);
    EXPECT_EQ(afterTheGroup.runsDrawn - beforeTheLastKey.runsDrawn, 1);
    for (std::size_t key = 1; key < typedAhead.size(); ++key) EXPECT_EQ(trimmed(rig.waits[key].rows[0]), "Q?") << key;
}

TEST(AskAnswer, RedoFromStartLayoutAfterTheWindowScrolls) {
    ConsoleRig rig({.start = {23, 1}});
    rig.keyboard.typeText("1,2\r3\r");
    // Starting on row 23, the window scrolls three times: for the empty row, after "Redo from
    // start", and at the last Enter. The first question therefore moves from row 23 to row 20.
    Asked asked = ask(rig, "Count");
    EXPECT_EQ(asked.answer, "3");
    EXPECT_EQ(rig.rowTrimmed(20), "Count? 1,2");
    EXPECT_EQ(rig.rowTrimmed(21), "");
    EXPECT_EQ(rig.rowTrimmed(22), "Redo from start");
    EXPECT_EQ(rig.rowTrimmed(23), "Count? 3");
    EXPECT_EQ(rig.rowTrimmed(24), "");
    EXPECT_EQ(console::stateOf(rig.run).row, 24);
}

TEST(AskAnswer, ALongAnswerOnRow24ScrollsTheWindowAsItGrows) {
    ConsoleRig rig({.start = {24, 1}});
    std::string answer(100, 'w');
    rig.keyboard.typeText(answer + "\r");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.answer, answer);
    // 77 letters fit behind "Q? " and 23 go on in the next row. One scroll comes from that wrap
    // and a second from Enter, so the question ends two rows above row 24.
    EXPECT_EQ(rig.row(22), "Q? " + answer.substr(0, 77));
    EXPECT_EQ(rig.rowTrimmed(23), answer.substr(77));
    EXPECT_EQ(rig.rowTrimmed(24), "");
    EXPECT_EQ(console::stateOf(rig.run).row, 24);
}

TEST(AskAnswer, EditingShowsTheCurrentTextWithBlanksWhereItShrank) {
    ConsoleRig rig;
    rig.keyboard.typeText("abcdef");
    rig.keyboard.press(ext::home);
    // Home and Del turn "abcdef" into "bcdef"; End and the backspace then take the "f" away.
    rig.keyboard.press(ext::del);
    rig.keyboard.press(ext::end);
    rig.keyboard.typeText("\x08\r");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.answer, "bcde");
    // The answer shrank from six characters to four, so the two cells behind it must have been
    // blanked again.
    EXPECT_EQ(rig.row(1), fullRow("Q? bcde"));
}

TEST(AskAnswer, EscBlanksTheAnswerAndTheCursorReturnsToItsStart) {
    ConsoleRig rig;
    rig.keyboard.keysArriveOneByOne = true;
    const std::string first = "something";
    rig.keyboard.typeText(first + "\x1b");
    rig.keyboard.typeText("ok\r");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.answer, "ok");
    EXPECT_EQ(rig.row(1), fullRow("Q? ok"));
    // Wait i comes before key i of the script: Esc is key 9, the "o" key 10.
    const std::size_t beforeEsc = first.size();
    const std::size_t afterEsc = beforeEsc + 1;
    ASSERT_GT(rig.waits.size(), afterEsc);
    EXPECT_EQ(trimmed(rig.waits[beforeEsc].rows[0]), "Q? something");
    // Right after Esc the answer is gone but the question is still there, and the cursor is back
    // in column 4, the first column of the answer.
    EXPECT_EQ(rig.waits[afterEsc].rows[0], fullRow("Q? "));
    EXPECT_EQ(rig.waits[afterEsc].cursor.column, 4);
}

TEST(AskAnswer, CtrlTShowsTheKeyLabelsOnRow25AndAgainBlanksThem) {
    ConsoleRig rig;
    rig.keyboard.keysArriveOneByOne = true;
    // The literal is split behind "\x14" because a hex escape takes in all hex digits that follow,
    // and the "c" would be read as part of the number.
    rig.keyboard.typeText(
        "ab\x14"
        "c\x14\r");
    ask(rig, "Q");
    const auto& waits = rig.waits;
    // Wait i comes before key i of the script.
    enum : std::size_t { beforeA, beforeB, beforeFirstCtrlT, beforeC, beforeSecondCtrlT, beforeEnter, keys };
    ASSERT_EQ(waits.size(), keys);
    const std::string labels = "1       2       3       4       5       6       7       8       9       10      ";
    // The rows of a wait count from 0, so index 24 is screen row 25. The ten labels are 8 columns
    // wide each and fill all 80.
    EXPECT_EQ(waits[beforeC].rows[24], labels);
    EXPECT_EQ(waits[beforeC].cursor.column, 6);  // the answer and its cursor stay
    EXPECT_EQ(waits[beforeSecondCtrlT].rows[24], labels);
    EXPECT_EQ(trimmed(waits[beforeSecondCtrlT].rows[0]), "Q? abc");
    EXPECT_EQ(waits[beforeEnter].rows[24], blanks(80));
    EXPECT_EQ(rig.row(25), blanks(80));
    EXPECT_FALSE(console::stateOf(rig.run).keyRowShown);
}

TEST(AskAnswer, FunctionKeysAreSilentAndTheUpArrowBeeps) {
    ConsoleRig rig;
    rig.keyboard.typeText("x");
    rig.keyboard.press(ext::f1);
    rig.keyboard.press(ext::f12);
    rig.keyboard.press(ext::up);
    rig.keyboard.typeText("\r");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.answer, "x");
    // With one beep in total, the two function keys can't have sounded if the Up arrow did, and
    // the typed "x" is untouched by all three.
    EXPECT_EQ(rig.screen.beeps, 1);
    EXPECT_EQ(rig.row(1), fullRow("Q? x"));
}

TEST(AskAnswer, The256thByteIsRefusedWithOneBeep) {
    ConsoleRig rig;
    std::string answer(255, 'k');
    rig.keyboard.keysArriveOneByOne = true;
    // The extra byte is a capital letter so that it would show up in the answer if it had been
    // taken in or had replaced another.
    rig.keyboard.typeText(answer + "K\r");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.answer, answer);
    EXPECT_EQ(rig.screen.beeps, 1);
    // Row 1 holds 77 bytes behind "Q? ", rows 2 and 3 hold 80 each. Row 4 thus begins with byte
    // 237, counted from 0, and shows the remaining 18.
    EXPECT_EQ(rig.row(4), fullRow(answer.substr(237)));
}

TEST(AskAnswer, ATypedAheadGroupThatWouldPass255BytesIsRefusedWhole) {
    ConsoleRig rig;
    rig.keyboard.typeText(std::string(250, 'g'));
    rig.keyboard.press(ext::end);  // puts the last ten g's in
    // With 250 bytes in the answer, five of these ten digits would still fit. The group is checked
    // as a whole, 260 against 255, so none of them goes in and there is a single beep.
    rig.keyboard.typeText("0123456789\r");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.answer, std::string(250, 'g'));
    EXPECT_EQ(rig.screen.beeps, 1);
}

TEST(AskAnswer, EnterOnAnEarlierRowEndsTheLineBehindTheWholeAnswer) {
    ConsoleRig rig;
    std::string answer(100, 'm');
    rig.keyboard.typeText(answer);
    // Home puts the cursor on row 1 while the answer reaches into row 2. The line end must be made
    // behind the answer's last byte, or the next output would overwrite row 2.
    rig.keyboard.press(ext::home);
    rig.keyboard.typeText("\r");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.answer, answer);
    EXPECT_EQ(rig.rowTrimmed(2), answer.substr(77));
    EXPECT_EQ(console::stateOf(rig.run).row, 3);
    EXPECT_EQ(console::stateOf(rig.run).column, 1);
}

TEST(AskAnswer, CtrlCWritesBreakDirectlyBehindTheTypedText) {
    ConsoleRig rig;
    rig.keyboard.typeText("abc");
    // The cursor is on the "a" when Ctrl-C comes. The break text must still go behind "abc" and
    // not over it.
    rig.keyboard.press(ext::home);
    rig.keyboard.typeText(
        "\x03"
        "typed ahead\r");
    Asked asked = ask(rig, "Q");
    // 130 is 128 + 2, the status shells give for a run ended by an interrupt.
    EXPECT_EQ(asked.status, 130);
    EXPECT_EQ(rig.rowTrimmed(1), "Q? abc*Break*");
    EXPECT_EQ(rig.rowTrimmed(2), "Hit any key to return to system");
    EXPECT_GE(rig.keyboard.discards, 1);
    EXPECT_TRUE(rig.screen.restored);
    EXPECT_EQ(rig.testHost.output.bytes, "");
}

TEST(AskAnswer, CtrlCAfterAnAnswerEndingInColumn80BreaksOnTheNextRow) {
    ConsoleRig rig;
    // "Q? " and 77 letters fill row 1, so the end of the answer is already column 1 of row 2. The
    // break text goes there without a further line end.
    rig.keyboard.typeText(std::string(77, 'a') + "\x03");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.status, 130);
    EXPECT_EQ(rig.rowTrimmed(2), "*Break*");
}

TEST(AskAnswer, TheEndOfInputIsTheErrorInputPastEndOfFile) {
    ConsoleRig rig;
    rig.keyboard.typeText("partial");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.status, 62);
    EXPECT_EQ(rig.rowTrimmed(1), "Q? partial");
    EXPECT_EQ(rig.rowTrimmed(2).substr(0, 53), "Input past end of file in module RAKEN10  at address ");
    // The fixed part of the message has 53 characters and the address behind it 9. For the address
    // only its length is checked, not its digits.
    EXPECT_EQ(rig.rowTrimmed(2).size(), 53u + 9u);
    EXPECT_TRUE(rig.screen.restored);
}

TEST(AskAnswer, AnEndingSignalNotedBeforeTheEndOfInputWinsOverIt) {
    ConsoleRig rig;
    rig.keyboard.typeText("partial");
    // The signal is already noted when the script runs out, so both reasons to end hold at once.
    // The status must be that of the signal, 128 + 15 = 143.
    rig.testHost.signals.signal = 15;
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.status, 128 + 15);
    EXPECT_EQ(rig.rowTrimmed(2), "") << "no report of the end of input";
    EXPECT_TRUE(rig.screen.restored);
}

TEST(AskAnswer, ASignalWhileWaitingEndsTheRunWithItsStatus) {
    ConsoleRig rig;
    rig.keyboard.typeText("x");
    // The signal comes as an event of the keyboard behind the "x", so it ends a wait for a key
    // instead of being noticed at the end of input. The number for the status is taken from the
    // noted signal, as the event itself carries 0.
    rig.keyboard.keys.push_back({platform::KeyEvent::Kind::signalled, 0});
    rig.testHost.signals.signal = 15;
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.status, 128 + 15);
    EXPECT_TRUE(rig.screen.restored);
}

}  // namespace
}  // namespace raken::console::checks
