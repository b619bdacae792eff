#pragma once
// The catalog logger's login record for a matched listing name: its texts
// taken from the 79-character catalog row, and its screen line.

#include "common/records/dialogue_answers.h"

#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::catalog_logger {

// Writes the six-line record and shows the listing name with its short
// description at column 14.
void logCatalogMatch(RunContext& run, const DialogueAnswers& answers, std::string_view listingName,
                     std::string_view row);

}  // namespace raken::catalog_logger
