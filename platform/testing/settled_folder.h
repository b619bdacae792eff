#pragma once
// Waiting until a host folder's times can be trusted (folder_views.h), so
// that the next view a folder drive reads of it is kept: a test or benchmark
// then sees what a kept view spares.

#include <string>

namespace platform::testing {

// Returns once the folder's stamp has settled by the coarse clock, checked
// every 0.2 ms (a tick of that clock is a few milliseconds); at once when the
// folder cannot be looked at.
void waitUntilSettled(const std::string& hostFolder);

}  // namespace platform::testing
