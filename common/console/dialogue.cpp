// Asking a question and reading its answer: the question and "? " written
// like any console output, the line editor fed one key at a time with the
// screen brought up to date after every change, the line parsed, and "Redo
// from start" after a malformed line. Redirected standard input gives its
// bytes as keys; redirected standard output gets the question and the
// finished answer, while the typing itself stays on the screen.

#include "common/console/dialogue.h"

#include "common/console/answer_display.h"
#include "common/console/answer_editor.h"
#include "common/console/console.h"
#include "common/console/console_state.h"
#include "common/console/redirected_output.h"
#include "common/console/screen_cells.h"
#include "common/console/screen_output.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"

namespace raken::console {

namespace {

void writeBytes(RunContext& run, std::string_view text) {
    for (char byte : text) putChar(run, static_cast<std::uint8_t>(byte));
}

// With both standard input and output redirected nothing is shown while an
// answer is read.
bool answerShownOnScreen(const RunContext& run) {
    return !(stateOf(run).inputRedirected && stateOf(run).outputRedirected);
}

// Beeps of the editor go to the screen's bell, also with standard output
// redirected: the operator typing is at the terminal, and a bell byte would
// only spoil the transcript.
void beep(RunContext& run, int count) {
    for (int i = 0; i < count; ++i) run.host.screen.beep();
}

// Ctrl-C or Ctrl-Break: the cursor to the end of the answer, the type-ahead
// thrown away, and the break ending writes "*Break*" behind the answer.
[[noreturn]] void breakRun(RunContext& run, AnswerView& view, AnswerEditor& editor, bool shown) {
    editor.cursor = editor.length;
    if (shown) showAnswer(run, view, editor);
    run.host.keyboard.discardTypeAhead();
    breakEnding(run);
}

platform::KeyEvent waitForKey(RunContext& run, const AnswerEditor& editor, bool shown, CallSite site) {
    if (shown) {
        platform::CursorShape shape =
            editor.insertMode ? platform::CursorShape::block : platform::CursorShape::underline;
        run.host.screen.showCursor(cursorCellOf(stateOf(run)), shape);
    }
    run.host.screen.flush();
    run.host.standardOutput.flush();
    platform::KeyEvent key = run.host.keyboard.waitKey();
    if (shown) run.host.screen.hideCursor();
    if (key.kind == platform::KeyEvent::Kind::endOfInput) {
        // An ending signal that came first wins over the end of the input.
        checkSignals(run);
        raiseRunError(run, ErrorCode::inputPastEnd, site);
    }
    if (key.kind == platform::KeyEvent::Kind::signalled) signalEnding(run, run.host.signals.pending());
    return key;
}

// The line editor: keys until Enter, the typed group put in whenever no
// further key is waiting (with redirected input only when full or when
// another key comes), the screen updated after every change.
std::string editAnswerLine(RunContext& run, CallSite site) {
    bool shown = answerShownOnScreen(run);
    AnswerEditor editor;
    AnswerView view = shown ? beginAnswerView(run) : AnswerView{};
    for (;;) {
        if (!stateOf(run).inputRedirected && !run.host.keyboard.keyWaiting()) {
            EditorStep groupStep;
            putTypedGroup(editor, groupStep);
            beep(run, groupStep.beeps);
        }
        if (shown) showAnswer(run, view, editor);

        platform::KeyEvent key = waitForKey(run, editor, shown, site);
        EditorStep step = applyKey(editor, key);
        beep(run, step.beeps);
        if (step.keyRowToggled) {
            stateOf(run).keyRowShown = !stateOf(run).keyRowShown;
            drawKeyLabelRow(run);
        }
        if (step.outcome == EditorOutcome::breakRequested) breakRun(run, view, editor, shown);
        if (step.outcome == EditorOutcome::lineEnded) {
            if (shown) showAnswer(run, view, editor);
            return answerText(editor);
        }
    }
}

// The line end behind a finished answer. Enter moves the cursor to the end of
// the answer first, so the line end is made from its last row even when Enter
// was pressed on an earlier one. A redirected standard output gets the answer
// once, whole, behind the question; the screen makes its own line end while it
// shows the typing.
void endAnswerLine(RunContext& run, std::string_view answer) {
    if (!stateOf(run).outputRedirected) {
        screenNewLine(run);
        return;
    }
    for (char byte : answer) redirectedPutChar(run, static_cast<std::uint8_t>(byte));
    redirectedNewLine(run);
    if (answerShownOnScreen(run)) screenNewLine(run);
}

}  // namespace

std::string askAnswer(RunContext& run, std::string_view question, CallSite site) {
    for (;;) {
        // The question is not a print item: no line end in front of it, and it
        // simply continues on the next row where it reaches column 80.
        writeBytes(run, question);
        writeBytes(run, "? ");
        std::string line = editAnswerLine(run, site);
        endAnswerLine(run, line);
        if (std::optional<std::string> answer = parseAnswer(line)) return *answer;
        newLine(run);
        writeBytes(run, "Redo from start");
        newLine(run);
    }
}

}  // namespace raken::console
