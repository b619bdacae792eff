// The record writers of both programs with fuzzed answers, listing lines and
// catalog lines, on a login script opened as file 3 on drive C: after closeAll the
// script is exactly six lines per record (seven for the ZIP logger), each
// ending in CR LF and holding no other line-end byte, with the fixed texts and
// the values in their places.
//
// Input: a byte choosing the form and the record count, the LIB name, keyword
// and uploader, then a listing line and a catalog line per record. Answers are
// kept to what the line editor can hold (no byte 0, 10 or 13), lines to what
// reading a text file can deliver (no byte 0 or 26, a carriage return only
// right after a line feed).

#include "catalog_logger/catalog_record.h"
#include "catalog_logger/catalog_table.h"
#include "catalog_logger/listing_line.h"
#include "common/files/files.h"
#include "common/records/login_record.h"
#include "common/run/bytes.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_run.h"
#include "zip_logger/zip_lookup.h"
#include "zip_logger/zip_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace raken::fuzz {
namespace {

std::string asTypedAnswer(std::string text) {
    std::erase_if(text, [](char c) { return c == '\0' || c == '\n' || c == '\r'; });
    return text;
}

std::string asDeliveredLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        if (c == '\0' || c == '\x1a') continue;
        if (c == '\r' && (line.empty() || line.back() != '\n')) continue;
        line += c;
    }
    return line;
}

// A value as the script must hold it: a line-end byte would break the record.
std::string lineSafe(std::string_view text) {
    std::string safe(text);
    for (char& c : safe) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return safe;
}

// The lines of the script, in place.
std::vector<std::string_view> scriptLines(std::string_view script) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < script.size()) {
        std::size_t end = script.find("\r\n", at);
        require(end != std::string_view::npos, "every line of the script ends in CR LF");
        lines.push_back(script.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

const std::string& readScript(const platform::testing::MemoryFiles& driveC) {
    const std::string* script = platform::testing::memoryFileBytes(driveC, "LOGIN.LOG");
    require(script != nullptr, "the login script exists");
    return *script;
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    FuzzInput input{asText(data, size)};
    const std::uint8_t choice = takeByte(input);
    const bool zipForm = (choice & 1) != 0;
    const int recordCount = 1 + (choice >> 1) % 4;
    raken::DialogueAnswers answers;
    answers.libName = asTypedAnswer(takePiece(input));
    if (!zipForm) answers.libName = raken::upperCased(answers.libName);
    answers.keyword = asTypedAnswer(takePiece(input));
    answers.uploader = asTypedAnswer(takePiece(input));

    std::vector<std::string> expected;
    expected.reserve(7 * static_cast<std::size_t>(recordCount));
    platform::testing::MemoryFiles driveC;
    FuzzRun fuzzRun(driveC);
    try {
        raken::files::openForOutput(fuzzRun.run, raken::records::loginScriptFile, "LOGIN.LOG");
        for (int i = 0; i < recordCount; ++i) {
            const std::string listingLine = asDeliveredLine(takePiece(input));
            const std::string catalogLine = asDeliveredLine(takePiece(input));
            std::string fileName, shortText, longText;
            if (zipForm) {
                fileName = raken::zip_logger::zipEntryName(listingLine);
                raken::zip_logger::logZipMatch(fuzzRun.run, answers, fileName, catalogLine);
                shortText = raken::charsFrom(catalogLine, 34, 40);
                longText = raken::charsFrom(catalogLine, 24, 50);
            } else {
                fileName = raken::catalog_logger::buildListingName(raken::firstChars(listingLine, 12));
                std::string row = catalogLine.substr(0, raken::catalog_logger::rowWidth);
                row.resize(raken::catalog_logger::rowWidth, ' ');
                raken::catalog_logger::logCatalogMatch(fuzzRun.run, answers, fileName, row);
                shortText = row.substr(33, 46);
                longText = row.substr(23, 56);
            }
            expected.push_back("LOGIN " + lineSafe(answers.libName) + "\\" + lineSafe(fileName));
            expected.push_back("SHORT=" + lineSafe(raken::upperCased(shortText)));
            expected.push_back("LONG=" + lineSafe(raken::upperCased(longText)));
            expected.push_back("STATUS=A");
            expected.push_back("FROM=" + lineSafe(answers.uploader));
            expected.push_back("KEYWORD=" + lineSafe(answers.keyword));
            if (zipForm) expected.push_back("KEYWORD=CDROM");
        }
        raken::files::closeAll(fuzzRun.run);
    } catch (const platform::testing::RunEnded&) {
        propertyBroken("writing records never ends the run");
    }

    const std::vector<std::string_view> lines = scriptLines(readScript(driveC));
    const std::size_t perRecord = zipForm ? 7 : 6;
    require(lines.size() == perRecord * static_cast<std::size_t>(recordCount), "six or seven lines per record");
    for (std::string_view line : lines) {
        require(line.find_first_of("\r\n") == std::string_view::npos, "no line-end byte inside a line");
    }
    for (std::size_t i = 0; i < lines.size(); i += perRecord) {
        require(lines[i].starts_with("LOGIN "), "line 1 begins LOGIN");
        require(lines[i + 1].starts_with("SHORT="), "line 2 begins SHORT=");
        require(lines[i + 2].starts_with("LONG="), "line 3 begins LONG=");
        require(lines[i + 3] == "STATUS=A", "line 4 is STATUS=A");
        require(lines[i + 4].starts_with("FROM="), "line 5 begins FROM=");
        require(lines[i + 5].starts_with("KEYWORD="), "line 6 begins KEYWORD=");
        if (zipForm) require(lines[i + 6] == "KEYWORD=CDROM", "line 7 is KEYWORD=CDROM");
        if (!zipForm) require(lines[i + 1].size() == 6 + 46 && lines[i + 2].size() == 5 + 56, "full-width texts");
    }
    for (std::size_t i = 0; i < lines.size(); ++i) require(lines[i] == expected[i], "each record holds its values");
    return 0;
}
