// Turning a typed line into an answer, on any bytes: the answer is never
// longer than the line, holds a comma only when the line was quoted, and a
// line is refused only for a comma or for text after the closing quote. An
// unquoted line without a comma is the answer with its outer blanks cut.

#include "common/console/dialogue.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

#include <string>

namespace raken::fuzz {
namespace {

bool hasNonBlankAfterClosingQuote(std::string_view line) {
    std::size_t opening = line.find('"');
    if (opening == std::string_view::npos) return false;
    std::size_t closing = line.find('"', opening + 1);
    return closing != std::string_view::npos && line.find_first_not_of(' ', closing + 1) != std::string_view::npos;
}

std::string_view withoutOuterBlanks(std::string_view line) {
    std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    const std::string_view line = asText(data, size);
    const bool quoted = line.find('"') != std::string_view::npos;
    const bool hasComma = line.find(',') != std::string_view::npos;
    std::optional<std::string> answer = raken::console::parseAnswer(line);
    if (!answer) {
        require(hasComma || hasNonBlankAfterClosingQuote(line),
                "a refused line holds a comma or text after its closing quote");
        return 0;
    }
    require(answer->size() <= line.size(), "the answer is no longer than the line");
    require(quoted || answer->find(',') == std::string::npos, "a comma only in a quoted answer");
    require(line.find(*answer) != std::string_view::npos, "the answer is a piece of the line");
    if (!quoted) {
        require(!hasComma, "an unquoted line with a comma is refused");
        require(*answer == withoutOuterBlanks(line), "an unquoted answer is the line without its outer blanks");
    }
    return 0;
}
