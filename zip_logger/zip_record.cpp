/*
 * Turns one matched catalog line into a login record in the script, then shows that line on the
 * screen.
 */
#include "zip_logger/zip_record.h"

#include "common/console/console.h"
#include "common/records/login_record.h"
#include "common/run/bytes.h"

namespace raken::zip_logger {

void logZipMatch(RunContext& run, const DialogueAnswers& answers, std::string_view entryName,
                 std::string_view catalogLine) {
    const records::LoginRecord record{
        .libName = answers.libName,
        .fileName = std::string(entryName),
        .shortText = upperCased(charsFrom(catalogLine, 34, 40)),
        .longText = upperCased(charsFrom(catalogLine, 24, 50)),
        .uploader = answers.uploader,
        .keyword = answers.keyword,
    };
    records::writeLoginRecord(run, record, true);
    console::printLine(run, upperCased(catalogLine));
}

}  // namespace raken::zip_logger
