#pragma once
// The output side of the console: the print operations the run sequences and
// the record writers use, over the cell model and the platform's screen, or
// standard output when that is redirected.

#include <cstdint>
#include <string>
#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::console {

// Fixes the redirection flags and takes the output position from the screen's
// start position. Nothing is shown.
void startConsole(RunContext& run);

// Writes one byte as the console writes it (control codes act, others show).
void putChar(RunContext& run, std::uint8_t byte);
// A line end: column 1 of the next row, scrolling the text window on row 24.
void newLine(RunContext& run);

void printText(RunContext& run, std::string_view text);
void printLine(RunContext& run, std::string_view text);
void printNumberLine(RunContext& run, float value);
// The console text of a number: " 800", "-3", " 1E+07", " .5".
std::string formatNumber(float value);
void tabToColumn(RunContext& run, std::int16_t column);
void clearScreen(RunContext& run);

// The system's character output (the error report, "*Break*", the key
// prompt): to standard output when redirected, else to the screen at the
// output position; CR goes to column 1 and LF one row down.
void writeSystemText(RunContext& run, std::string_view text);

// Sends what the screen and a redirected standard output gathered, so that it
// is seen before a step that may take long (the first catalog opening).
void sendOutput(RunContext& run);

// Around a command: the cursor shown at the output position before, the
// output position taken from where the command left the cursor after.
void beforeCommand(RunContext& run);
void afterCommand(RunContext& run);

// Puts the terminal back at every ending: key-label row blanked, cursor at the
// output position in the shape found at start, everything sent.
void restoreConsole(RunContext& run);

}  // namespace raken::console
