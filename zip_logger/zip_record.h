#pragma once
// The ZIP logger's login record for a ZIP entry its catalog describes: its
// texts taken from the catalog line as read, the fixed seventh line, and the
// whole catalog line in capitals on the screen.

#include "common/records/dialogue_answers.h"

#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::zip_logger {

void logZipMatch(RunContext& run, const DialogueAnswers& answers, std::string_view entryName,
                 std::string_view catalogLine);

}  // namespace raken::zip_logger
