// raken-preview's reading of a catalog's text, on any catalog lines and any
// listed name (length-led pieces of the fuzz bytes): a hint names a row that
// exists and that the logger would not take for the name; a misaligned line
// is told by columns 32-34 and its description starts after the name, by
// column 33; the column and duplicate warnings name rows that exist; and the
// text form's wrapping keeps every line within its width, every word in
// order, and each line after the first behind its indent.

#include "common/run/bytes.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "preview/catalog_columns.h"
#include "preview/name_hints.h"
#include "preview/report_format.h"
#include "zip_logger/zip_lookup.h"

#include "catalog_logger/catalog_table.h"

#include <sstream>
#include <string>
#include <vector>

namespace raken::fuzz {
namespace {

// The words of a text in order: its runs of bytes other than the blank.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The text form's lines back in code page 437 bytes: each glyph of the
// wrapped text is one of the input's bytes, so only ASCII input is compared.
void checkWrapping(std::string_view text, std::size_t width, std::size_t indent) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return;
    }
    const std::string out = preview::wrapped(text, width, indent);
    require(!out.empty() && out.back() == '\n', "wrapped text ends its last line");
    std::istringstream lines(out);
    std::string joined;
    bool first = true;
    for (std::string line; std::getline(lines, line); first = false) {
        require(line.size() <= width, "a wrapped line fits its width");
        if (!first) {
            require(line.compare(0, indent, std::string(indent, ' ')) == 0, "a line after the first is indented");
        }
        joined += line + " ";
    }
    // Words cut where no blank fits come back as pieces: compare the bytes.
    std::string inWords, outWords;
    for (const std::string& word : wordsOf(text)) inWords += word;
    for (const std::string& word : wordsOf(joined)) outWords += word;
    require(inWords == outWords, "wrapping keeps every byte but blanks, in order");
}

void checkHints(const std::vector<std::string>& lines, const std::string& listed, bool catalogRules) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        std::string row = line.substr(0, std::min<std::size_t>(line.size(), catalog_logger::rowWidth));
        row.resize(catalog_logger::rowWidth, ' ');
        names.push_back(catalogRules ? catalog_logger::catalogRowName(row) : zip_logger::zipCatalogName(line));
    }
    auto same = [&](const std::string& name) {
        return catalogRules ? upperCased(name) == upperCased(listed) : name == listed;
    };
    // The preview asks only for a name no row matches.
    for (const std::string& name : names) {
        if (same(name)) return;
    }
    const preview::HintIndex index = preview::makeHintIndex(names, lines, catalogRules, catalogRules ? 13 : 12);
    if (auto hint = preview::hintFor(index, names, lines, listed, listed.size() > 3 ? listed.substr(1) : "")) {
        require(hint->row >= 1 && static_cast<std::size_t>(hint->row) <= lines.size(), "a hint names a row");
        require(!same(names[static_cast<std::size_t>(hint->row - 1)]), "a hint's row is one the run never takes");
        require(!hint->reason.empty(), "a hint says why");
    }
}

void checkColumns(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) names.push_back(zip_logger::zipCatalogName(line));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t start = preview::misalignedStart(lines[i], names[i].size());
        if (start == 0) continue;
        require(lines[i].size() >= 34 && (lines[i][31] != ' ' || lines[i][32] != ' '),
                "a misaligned line runs on past non-blank columns 32-33");
        require(start > names[i].size() && start <= 33, "a description starts after the name, by column 33");
    }
    if (auto warned = preview::columnWarning(lines, names, 73, "line")) {
        require(warned->row >= 1 && static_cast<std::size_t>(warned->row) <= lines.size(), "the warning names a line");
    }
    for (const preview::ReportLine& warned : preview::duplicateWarnings(names, names, {}, false, "line")) {
        require(warned.row >= 1 && static_cast<std::size_t>(warned.row) <= lines.size(), "a duplicate is a line");
    }
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    FuzzInput input{asText(data, size)};
    const std::uint8_t choice = takeByte(input);
    const std::string listed = takePiece(input);
    std::vector<std::string> lines;
    while (input.at < input.bytes.size() && lines.size() < 16) lines.push_back(takePiece(input));
    checkHints(lines, listed, (choice & 1) != 0);
    checkColumns(lines);
    const std::size_t width = 10 + choice % 80;
    for (const std::string& line : lines) checkWrapping(line, width, choice % 8);
    return 0;
}
