#pragma once
// The login script both programs write: six-line records (seven for the ZIP
// logger) written to the login script's file number.

#include <string>

namespace raken {
struct RunContext;
}

namespace raken::records {

// The file number under which both programs keep their login script open.
inline constexpr int loginScriptFile = 3;

struct LoginRecord {
    std::string libName;
    std::string fileName;
    std::string shortText;
    std::string longText;
    std::string uploader;
    std::string keyword;
};

// Writes lines 1-6 to the login script, and "KEYWORD=CDROM" as line 7 when asked.
void writeLoginRecord(RunContext& run, const LoginRecord& record, bool withCdromKeyword);

}  // namespace raken::records
