#pragma once
// Console output when standard output is not the screen: the bytes go to
// standard output as they are, a line end (and a line-feed byte of a text) as
// 13 10, and redirectedColumn counts what was written so that the fit rule
// and the column tab work without a screen. Nothing wraps at column 80.

#include <cstdint>

namespace raken {
struct RunContext;
}

namespace raken::console {

void redirectedPutChar(RunContext& run, std::uint8_t byte);
void redirectedNewLine(RunContext& run);

}  // namespace raken::console
