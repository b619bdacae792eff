// Questions with standard input or output redirected: bytes of the input as
// keys, the transcript written to standard output, the screen showing the
// typing only while someone types, and the end of the input.

#include "common/console/console_state.h"
#include "common/console/dialogue.h"
#include "console_rig.h"

#include <gtest/gtest.h>

namespace raken::console::checks {
namespace {

using platform::testing::RunEnded;
namespace ext = platform::extended;

// The three ways to redirect, named by the stream that is not the console. Input that isn't the
// console delivers its bytes as keys, and output that isn't receives the transcript.
RigOptions outputRedirected() { return {.inputIsConsole = true, .outputIsConsole = false}; }
RigOptions inputRedirected() { return {.inputIsConsole = false, .outputIsConsole = true}; }
RigOptions bothRedirected() { return {.inputIsConsole = false, .outputIsConsole = false}; }

TEST(RedirectedOutputDialogue, TheQuestionAndTheFinishedAnswerGoToStandardOutput) {
    ConsoleRig rig(outputRedirected());
    rig.keyboard.typeText("E\r");
    // Both answers are waiting before the first question is asked. The first ask must stop at its
    // own Enter and leave "games" for the second.
    rig.keyboard.typeText("games\r");
    EXPECT_EQ(ask(rig, "CD-ROM drive").answer, "E");
    EXPECT_EQ(ask(rig, "Subdirectory: ").answer, "games");
    // The transcript has the questions with their answers, while the screen rows checked below
    // have the typing alone.
    EXPECT_EQ(rig.testHost.output.bytes, "CD-ROM drive? E\r\nSubdirectory: ? games\r\n");
    // The typing stayed on the screen, one row each, with a line end there too.
    EXPECT_EQ(rig.rowTrimmed(1), "E");
    EXPECT_EQ(rig.rowTrimmed(2), "games");
    EXPECT_EQ(console::stateOf(rig.run).row, 3);
    EXPECT_EQ(console::stateOf(rig.run).redirectedColumn, 1);
}

TEST(RedirectedOutputDialogue, RedoFromStartGoesToStandardOutputToo) {
    ConsoleRig rig(outputRedirected());
    // The refused line is written to the output as it was typed, followed by its line end, an
    // empty line and the message, before the question is repeated.
    rig.keyboard.typeText("a,b\rab\r");
    EXPECT_EQ(ask(rig, "Q").answer, "ab");
    EXPECT_EQ(rig.testHost.output.bytes, "Q? a,b\r\n\r\nRedo from start\r\nQ? ab\r\n");
}

TEST(RedirectedOutputDialogue, EnterBeforeTheEndWritesTheAnswerOnce) {
    ConsoleRig rig(outputRedirected());
    rig.keyboard.typeText("abcdef");
    rig.keyboard.press(ext::home);
    rig.keyboard.press(ext::right);
    // Enter comes with the cursor on the "b". The output can't take back what it has been given,
    // so the answer must be written once and in full, wherever the cursor is.
    rig.keyboard.typeText("\r");
    EXPECT_EQ(ask(rig, "Q").answer, "abcdef");
    EXPECT_EQ(rig.testHost.output.bytes, "Q? abcdef\r\n");
}

TEST(RedirectedOutputDialogue, CtrlCWritesBreakToStandardOutputBehindTheQuestion) {
    ConsoleRig rig(outputRedirected());
    rig.keyboard.typeText("abc\x03");
    Asked asked = ask(rig, "Q");
    EXPECT_EQ(asked.status, 130);
    // The answer goes to the output when it is finished. "abc" never was, so the break text
    // follows the question directly and the three letters are seen on the screen alone.
    EXPECT_EQ(rig.testHost.output.bytes, "Q? *Break*");  // no key prompt when redirected
    EXPECT_EQ(rig.rowTrimmed(1), "abc");
}

TEST(RedirectedInputDialogue, EachLineOfTheInputAnswersOneQuestion) {
    ConsoleRig rig(inputRedirected());
    // Enter is the "\r". The "\n" behind it is then the first byte the next question reads, and it
    // must do nothing there, or it would spoil the second answer.
    rig.keyboard.typeText("E\r\ngames\r\n");
    EXPECT_EQ(ask(rig, "Drive").answer, "E");
    EXPECT_EQ(ask(rig, "Subdirectory").answer, "games");
    EXPECT_EQ(rig.rowTrimmed(1), "Drive? E");
    EXPECT_EQ(rig.rowTrimmed(2), "Subdirectory? games");
    EXPECT_EQ(console::stateOf(rig.run).row, 3);
    EXPECT_EQ(rig.keyboard.waitingChecks, 0);  // no type-ahead check with redirected input
}

TEST(RedirectedInputDialogue, BytesActAsTheirKeys) {
    ConsoleRig rig(inputRedirected());
    // The "c" starts a new literal because it would otherwise be read as a hex digit of "\x08".
    // The backspace removes the "X" and Esc clears "abc". The tab after "new" fills up to 8
    // characters with five blanks, counted from the start of the answer and not from the screen
    // column. The "\n" adds nothing.
    rig.keyboard.typeText(
        "abX\x08"
        "c\x1b"
        "new\t|\n\r");
    EXPECT_EQ(ask(rig, "Q").answer, "new     |");
}

TEST(RedirectedInputDialogue, TheTypedGroupIsPutInOnlyWhenFullOrWhenAnotherKeyComes) {
    ConsoleRig rig(inputRedirected());
    rig.keyboard.typeText("abc\r");
    ask(rig, "Q");
    const auto& waits = rig.waits;
    ASSERT_EQ(waits.size(), 4u);
    // Index 3 is the wait before Enter. With redirected input nobody watches the typing, and the
    // three letters are drawn together once Enter has come.
    EXPECT_EQ(trimmed(waits[3].rows[0]), "Q?");  // "abc" still in the group before Enter
    EXPECT_EQ(rig.rowTrimmed(1), "Q? abc");
}

TEST(RedirectedInputDialogue, TheEndOfTheInputEndsTheRunWithInputPastEndOfFile) {
    ConsoleRig rig(inputRedirected());
    rig.keyboard.typeText("E\r\n");
    EXPECT_EQ(ask(rig, "Drive").answer, "E");
    // What is left of the input is the "\n" of the first line, which answers nothing. The question
    // is therefore shown and the report begins on the row below it.
    Asked asked = ask(rig, "Subdirectory");
    EXPECT_EQ(asked.status, 62);
    EXPECT_EQ(rig.rowTrimmed(2), "Subdirectory?");
    EXPECT_EQ(rig.rowTrimmed(3).substr(0, 53), "Input past end of file in module RAKEN10  at address ");
    EXPECT_EQ(rig.rowTrimmed(4), "");  // no key prompt when input is redirected
    EXPECT_EQ(rig.rowTrimmed(5), "");
}

TEST(BothRedirectedDialogue, NothingIsShownAndTheTranscriptHoldsQuestionsAndAnswers) {
    ConsoleRig rig(bothRedirected());
    // Four lines serve three questions, since "x,y" is refused and "last" answers the repeated
    // one. In the transcript "a,b" keeps the quotes that the returned answer has lost.
    rig.keyboard.typeText("E\r\n\"a,b\"\r\nx,y\r\nlast\r\n");
    EXPECT_EQ(ask(rig, "Drive").answer, "E");
    EXPECT_EQ(ask(rig, "LIB").answer, "a,b");
    EXPECT_EQ(ask(rig, "Keyword").answer, "last");
    EXPECT_EQ(rig.testHost.output.bytes,
              "Drive? E\r\nLIB? \"a,b\"\r\nKeyword? x,y\r\n\r\nRedo from start\r\nKeyword? last\r\n");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.row(row), blanks(80)) << row;
    EXPECT_FALSE(rig.screen.cursorShown);
    for (const KeyWait& wait : rig.waits) EXPECT_FALSE(wait.cursorShown);
}

TEST(BothRedirectedDialogue, TheEndOfTheInputIsReportedOnStandardOutput) {
    ConsoleRig rig(bothRedirected());
    Asked asked = ask(rig, "Drive");
    EXPECT_EQ(asked.status, 62);
    const std::string& out = rig.testHost.output.bytes;
    // "Drive? " and its line end make 9 bytes, so the report starts on a line of its own, followed
    // by 53 bytes of fixed text.
    EXPECT_EQ(out.substr(0, 9 + 53), "Drive? \r\nInput past end of file in module RAKEN10  at address ");
    // The 9 bytes of the question, 53 of text, 9 of address and 2 of line end make 73. A key
    // prompt or anything else behind the report would make the output longer.
    EXPECT_EQ(out.size(), 9u + 53u + 9u + 2u);
    EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
}

}  // namespace
}  // namespace raken::console::checks
