/*
 * Renders the head of the catalog as text under a ruler. rulerText builds the two ruler lines from
 * the marked columns, and catalogRuler puts them between a heading and up to rulerLines catalog
 * lines, then adds a legend whose column numbers repeat those of markedColumns by hand.
 */
#include "preview/catalog_ruler.h"

#include "preview/report_format.h"

#include <array>

namespace raken::preview {

namespace {

// Each column is 1-based and must not pass shownColumns, since column - 1 indexes the marks.
constexpr std::array<std::size_t, 5> markedColumns{13, 24, 34, 73, 79};
constexpr std::size_t shownColumns = 79;

}  // namespace

std::string rulerText() {
    // One place wider than the marks: the 79 starts at index 78 and its second digit needs index
    // 79.
    std::string numbers(shownColumns + 1, ' ');
    std::string marks(shownColumns, ' ');
    for (std::size_t column : markedColumns) {
        const std::string number = std::to_string(column);
        numbers.replace(column - 1, number.size(), number);
        marks[column - 1] = 'v';
    }
    while (numbers.back() == ' ') numbers.pop_back();
    return numbers + "\n" + marks + "\n";
}

std::string catalogRuler(const PreviewInputs& inputs) {
    const std::size_t count = inputs.catalogLines.size();
    std::string out = "The catalog " + inputs.catalogPath + " as " + loggerName(inputs.rules) + " reads it (" +
                      (count > rulerLines ? "lines 1-" + std::to_string(rulerLines) + " of " + std::to_string(count)
                                          : std::to_string(count) + (count == 1 ? " line" : " lines")) +
                      "):\n";
    out += rulerText();
    for (std::size_t i = 0; i < count && i < rulerLines; ++i) {
        std::string_view line = inputs.catalogLines[i];
        out += glyphsOf(line.substr(0, std::min(line.size(), shownColumns))) + "\n";
    }
    out += "13: a name ends at a blank by here (raken25: by 12); 24: LONG= text from here;\n"
           "34: SHORT= text from here; 73: raken25 stops here; 79: raken10 stops here.\n";
    return out;
}

}  // namespace raken::preview
