#pragma once
// The login script both programs write: six-line records (seven for the ZIP
// logger) written to file 3, and the screen line shown for each.

#include "common/records/dialogue_answers.h"

#include <string>
#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::records {

inline constexpr int loginScriptFile = 3;

struct LoginRecord {
    std::string libName;
    std::string fileName;
    std::string shortText;
    std::string longText;
    std::string uploader;
    std::string keyword;
};

// Writes lines 1-6 to file 3, and "KEYWORD=CDROM" as line 7 when asked.
void writeLoginRecord(RunContext& run, const LoginRecord& record, bool withCdromKeyword);

// The catalog logger's form: texts from the 79-character row, the listing name
// and its short description on the screen, one more in loggedCount.
void logCatalogMatch(RunContext& run, const DialogueAnswers& answers, std::string_view listingName,
                     std::string_view row, int& loggedCount);

// The ZIP logger's form: texts from the catalog line as read, line 7, the
// whole catalog line in capitals on the screen.
void logZipMatch(RunContext& run, const DialogueAnswers& answers, std::string_view entryName,
                 std::string_view catalogLine);

}  // namespace raken::records
