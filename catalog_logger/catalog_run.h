#pragma once
// The catalog logger's run from start to end: the dialogue, the listing
// command, the catalog load, the listing pass, the summary and the deletion of
// the listing file.

namespace raken {
struct RunContext;
}

namespace raken::catalog_logger {

inline constexpr const char* moduleName = "RAKEN10 ";

// Runs the whole sequence once; it ends the run and does not return.
[[noreturn]] void runCatalogLogger(RunContext& run);

}  // namespace raken::catalog_logger
