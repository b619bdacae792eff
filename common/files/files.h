#pragma once
// DOS text files by number: opening by name, reading lines through the
// 512-byte buffer with the DOS line-end rules, writing lines, closing. Every
// failure ends the run with its error number; nothing returns an error.

#include "common/run/call_site.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::files {

void openForInput(RunContext& run, int number, std::string_view name, CallSite site = CallSite::here());
void openForOutput(RunContext& run, int number, std::string_view name, CallSite site = CallSite::here());
bool atEnd(RunContext& run, int number, CallSite site = CallSite::here());
// width 0: the line as read; width > 0: cut or filled with blanks to width.
std::string readLine(RunContext& run, int number, int width, CallSite site = CallSite::here());
// readLine into a string whose memory is kept from one line to the next, so a
// pass over a file allocates nothing per line once it has held its longest.
void readLineInto(RunContext& run, int number, int width, std::string& line, CallSite site = CallSite::here());
// Reads lines as atEnd and readLineInto at width 0 do, until one begins with
// start, and copies that one into line: the lines before it are passed over
// in the buffer, their bytes never copied. Gives how many lines it read, that
// one included; 0 when the file ended first. The disk reads are those of
// atEnd and readLine over the same lines.
int readUntilLineBegins(RunContext& run, int number, std::string_view start, std::string& line,
                        CallSite site = CallSite::here());
void writeText(RunContext& run, int number, std::string_view text, CallSite site = CallSite::here());
void writeLine(RunContext& run, int number, std::string_view text, CallSite site = CallSite::here());
void closeFile(RunContext& run, int number, CallSite site = CallSite::here());
void closeAll(RunContext& run, CallSite site = CallSite::here());
// Whether any number is open.
bool anyFileOpen(const RunContext& run);

// The full DOS path a name stands for, or the run ends with 52, 64 or 68.
std::string resolveFileName(RunContext& run, std::string_view name, CallSite site);

// Whether a name stands for a device (CON or NUL, in any folder, with any
// extension) by the DOS name rules. A name those rules refuse names none: its
// opening refuses it later.
bool namesADevice(RunContext& run, std::string_view name);

// The programs' own files (listing, login script, catalog) are never devices:
// the run ends with 64 "Bad file name" at the first name that stands for one.
// Called as soon as the names are made, before the listing command runs, so
// that nothing is created.
void refuseDeviceNames(RunContext& run, std::initializer_list<std::string_view> names,
                       CallSite site = CallSite::here());

}  // namespace raken::files
