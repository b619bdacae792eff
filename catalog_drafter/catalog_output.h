#pragma once
// The drafted catalog written as a new DOS file: NAME as the operator typed
// it (GAM.CAT, \RAKEN\GAM.CAT, C:\BBS\GAM.CAT), refused unless every part is
// a valid 8.3 name exactly as typed, and never a device; made through the
// drive's create-new operation, so an existing file of that name in any
// letter case, alias or link is refused and nothing is written or changed.

#include <string>
#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::drafter {

// Writes the bytes and gives the full DOS path written, or throws a
// DraftFailure saying why nothing (or, for a disk that filled, not all) was
// written.
std::string writeNewCatalog(RunContext& run, std::string_view name, std::string_view bytes);

}  // namespace raken::drafter
