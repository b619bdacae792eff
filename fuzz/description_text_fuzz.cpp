// The DIZ text cleaner and the catalog line on any bytes: the cleaned text
// holds no control byte, no run of blanks and no blank at either end, only
// bytes that stand in the input before its first byte 26, and a letter
// whenever it is not empty; kept to fewer characters it is a start of the
// whole text, no longer than asked for; every line it cuts
// into a catalog line ends by its last column with a blank at column 13 and
// the description from column 34 a start of the cleaned text.

#include "catalog_drafter/catalog_layout.h"
#include "catalog_drafter/description_text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

#include <array>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    using namespace raken::drafter;
    const std::string_view bytes = asText(data, size);
    const std::size_t keep = size == 0 ? 0 : data[0] % 128;
    const std::string text = cleanedText(bytes, bytes.size());
    const std::string kept = cleanedText(bytes, keep);
    require(kept.size() <= keep, "no more than the characters asked for");
    require(text.starts_with(kept), "kept to fewer characters, a start of the whole text");
    std::array<bool, 256> present{};
    for (char c : bytes.substr(0, bytes.find('\x1a'))) present[static_cast<unsigned char>(c)] = true;
    bool letter = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        require(byte >= 32 && byte != 127, "no control byte");
        require(byte == ' ' || present[byte], "only bytes of the input before its byte 26");
        require(!(byte == ' ' && i > 0 && text[i - 1] == ' '), "no run of blanks");
        letter = letter || isLetter(byte);
    }
    require(text.empty() || (text.front() != ' ' && text.back() != ' '), "no blank at either end");
    require(text.empty() || letter, "a text holds a letter");
    (void)isPlaceholder(text);

    for (std::size_t lastColumn : {catalogLastColumn, zipLastColumn}) {
        const std::string line =
            catalogLine({.name = "NAME.EXT", .size = size, .modified = {}, .description = text}, lastColumn);
        require(line.size() <= lastColumn, "a line ends by its last column");
        require(line[12] == ' ', "a blank at column 13");
        const std::string_view shown = line.size() > 33 ? std::string_view(line).substr(33) : std::string_view();
        require(std::string_view(text).starts_with(shown), "the description is a start of the text");
        require(shown.size() == text.size() || shown.empty() || text[shown.size()] == ' ' ||
                    shown.size() == descriptionRoom(lastColumn),
                "cut at a word boundary, or a word longer than the room cut at the room");
    }
    return 0;
}
