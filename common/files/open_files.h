#pragma once
// What the file operations share among themselves: finding the record open
// under a number, giving a file up, writing a buffer out and turning a disk
// refusal into the end of the run. Not for callers outside this folder.

#include "common/files/file_table.h"
#include "common/run/call_site.h"
#include "platform/interfaces/dos_error.h"

namespace raken {
struct RunContext;
}

namespace raken::files {

// The record open under number; nullptr when none is (or number is outside 1..255).
TextFile* findOpenFile(RunContext& run, int number);

// The record open under number; the run ends with 52 when none is.
TextFile& openFileOrFail(RunContext& run, int number, CallSite site);

// Closes the handle and frees the number, writing nothing out: for a file the
// run gives up on before it reports why. A refusal of the close is not reported.
void dropFile(RunContext& run, int number);

// Writes the collected bytes of a file for writing out, first cutting the file
// when its cut is pending. When closing, any failure closes the file before it
// is reported, so that the ending goes on with the others.
void writeOut(RunContext& run, int number, CallSite site, bool closing);

// Ends the run for a refused read or write; any collected bytes are lost.
[[noreturn]] void failTransfer(RunContext& run, platform::DosError error, CallSite site);

}  // namespace raken::files
