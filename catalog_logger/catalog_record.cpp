/*
 * Turns a matched catalog row into an upper-cased login record, writes it, and then shows the
 * listing name with the short text on the screen.
 */
#include "catalog_logger/catalog_record.h"

#include "common/console/console.h"
#include "common/records/login_record.h"
#include "common/run/bytes.h"

namespace raken::catalog_logger {

// Both texts run to the row's end, 34 + 46 - 1 = 79 and 24 + 56 - 1 = 79, so the short text is the
// tail of the long one.
void logCatalogMatch(RunContext& run, const DialogueAnswers& answers, std::string_view listingName,
                     std::string_view row) {
    // The row is always 79 characters, so both texts have their full width,
    // trailing blanks included.
    const records::LoginRecord record{
        .libName = answers.libName,
        .fileName = std::string(listingName),
        .shortText = upperCased(charsFrom(row, 34, 46)),
        .longText = upperCased(charsFrom(row, 24, 56)),
        .uploader = answers.uploader,
        .keyword = answers.keyword,
    };
    records::writeLoginRecord(run, record, false);

    console::printText(run, listingName);
    console::tabToColumn(run, 14);
    console::printText(run, " ");
    console::printLine(run, record.shortText);
}

}  // namespace raken::catalog_logger
