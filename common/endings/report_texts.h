#pragma once
// The texts of the report line: the fixed text of each error number, the
// failures that have a text but no number, and the address by which the
// report names the failing call.

#include "common/run/call_site.h"
#include "common/run/error_code.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace raken::endings {

// Failures that have a text but no number.
enum class Unnumbered : std::uint8_t { requiresDos210, memoryArenaError, farHeapCorrupt };

// The fixed text of an error number; "Unprintable error" for a number without one.
std::string_view errorText(ErrorCode code);
std::string_view unnumberedText(Unnumbered failure);

// The site as "SSSS:OOOO", upper-case hexadecimal, the same for the same place
// in every run.
std::string siteAddress(CallSite site);

}  // namespace raken::endings
