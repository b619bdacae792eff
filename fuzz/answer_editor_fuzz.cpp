// The line editor's pure step fed any key sequence: each fuzz byte is a
// character key, except that a byte 0 makes the byte after it an extended
// code. After every key the editor record must hold: at most 255 bytes, the
// cursor within them, a zero byte behind the text and none inside it, a typed
// group within its limit; a line end leaves the cursor at the end.

#include "common/console/answer_editor.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

#include <cstring>

namespace raken::fuzz {
namespace {

void checkEditor(const console::AnswerEditor& editor) {
    require(editor.length >= 0 && editor.length <= console::answerLimit, "at most 255 bytes");
    require(editor.cursor >= 0 && editor.cursor <= editor.length, "the cursor within the text");
    require(editor.text[static_cast<std::size_t>(editor.length)] == 0, "a zero byte behind the text");
    // memchr, not an instrumented loop: the checks must not cost more than the step.
    require(std::memchr(editor.text.data(), 0, static_cast<std::size_t>(editor.length)) == nullptr,
            "no byte 0 in the text");
    require(editor.typedCount >= 0 && editor.typedCount <= console::typedGroupLimit,
            "the typed group within its limit");
}

// The answer taken at a line end, and at the end of the keys.
void checkAnswer(const console::AnswerEditor& editor) {
    require(console::answerText(editor).size() == static_cast<std::size_t>(editor.length), "the answer is the text");
}

platform::KeyEvent nextKey(FuzzInput& input) {
    std::uint8_t byte = takeByte(input);
    if (byte != 0) return {platform::KeyEvent::Kind::character, byte};
    return {platform::KeyEvent::Kind::extended, takeByte(input)};
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    FuzzInput input{asText(data, size)};
    raken::console::AnswerEditor editor;
    while (input.at < input.bytes.size()) {
        raken::console::EditorStep step = raken::console::applyKey(editor, nextKey(input));
        require(step.beeps >= 0 && step.beeps <= 2, "a key beeps at most twice");
        if (step.outcome != raken::console::EditorOutcome::editing) {
            require(editor.cursor == editor.length && editor.typedCount == 0, "an ended line has everything put in");
            checkAnswer(editor);
        }
        checkEditor(editor);
    }
    raken::console::EditorStep last;
    raken::console::putTypedGroup(editor, last);
    require(editor.typedCount == 0, "the typed group is emptied");
    checkEditor(editor);
    checkAnswer(editor);
    return 0;
}
