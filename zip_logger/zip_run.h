#pragma once
// The ZIP logger's run from start to end: the dialogue in its own order, the
// listing command, and one pass over the listing that logs each ZIP entry the
// catalog describes. Answers are used exactly as typed.

namespace raken {
struct RunContext;
}

namespace raken::zip_logger {

inline constexpr const char* moduleName = "RAKEN25 ";

// Runs the whole sequence once; it ends the run and does not return.
[[noreturn]] void runZipLogger(RunContext& run);

}  // namespace raken::zip_logger
