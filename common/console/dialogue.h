#pragma once
// How a question is asked and the typed answer read: a line editor of the
// console's own, one key at a time, the typed line turned into an answer, and
// "Redo from start" for a malformed line.

#include "common/run/call_site.h"
#include "platform/interfaces/keyboard.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::console {

inline constexpr int answerLimit = 255;
inline constexpr int typedGroupLimit = 16;

struct AnswerEditor {
    std::array<std::uint8_t, answerLimit + 1> text{};  // always followed by a zero byte
    int length = 0;
    int cursor = 0;
    bool insertMode = false;
    std::array<std::uint8_t, typedGroupLimit> typedGroup{};
    int typedCount = 0;
};

// Shows the question with "? " behind it, reads and parses one answer line,
// and asks again after "Redo from start" until the line is well formed.
std::string askAnswer(RunContext& run, std::string_view question, CallSite site = CallSite::here());

// The typed line as an answer: nullopt when it is refused.
std::optional<std::string> parseAnswer(std::string_view line);

}  // namespace raken::console
