/*
 * Turns a report into plain text or tab-separated lines: entries, unused and warnings in that
 * order, then the totals. For plain text, textOf lays a record out in code page 437, where a byte
 * is a column, and wrapped breaks it before turning each piece into UTF-8, whose byte counts would
 * no longer match the columns. For tab-separated output, tsvLine converts the fields at once and
 * nothing is wrapped.
 */
#include "preview/report_format.h"

#include "platform/dos/cp437.h"

namespace raken::preview {

namespace {

constexpr std::size_t statusWidth = 9;
constexpr std::size_t nameWidth = 14;

std::string padded(std::string_view text, std::size_t width) {
    std::string padded(text);
    // A text that fills the column or exceeds it is kept whole, with no blank after it, and pushes
    // what follows to the right.
    if (padded.size() < width) padded.resize(width, ' ');
    return padded;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// One record as code page 437 bytes: the status word, then the name column
// and the detail, or the warning's text.
std::string textOf(const ReportLine& line, std::string_view rowWord) {
    std::string text = padded(statusWord(line.status), statusWidth);
    if (line.status == Status::warn) return text + line.reason;
    text += padded(withoutTrailingBlanks(line.name), nameWidth);
    std::string detail;
    if (line.row != 0) detail = std::string(rowWord) + " " + std::to_string(line.row);
    // A logged record's reason is left out here, though tsvLine keeps it. Row 3 with a reason
    // gives "row 3: " and the reason; row 0 means no row and gives the reason alone.
    if (!line.reason.empty() && line.status != Status::logged) {
        detail += detail.empty() ? "" : ": ";
        detail += line.reason;
    }
    return std::string(withoutTrailingBlanks(text + detail));
}

std::string tsvLine(const ReportLine& line) {
    return std::string(statusWord(line.status)) + "\t" + glyphsOf(line.name) + "\t" +
           (line.row != 0 ? std::to_string(line.row) : std::string()) + "\t" + glyphsOf(line.reason) + "\n";
}

}  // namespace

std::string_view statusWord(Status status) {
    switch (status) {
    case Status::logged: return "LOGGED";
    case Status::skipped: return "SKIPPED";
    case Status::noLine: return "NO LINE";
    case Status::unused: return "UNUSED";
    case Status::warn: return "WARN";
    }
    return "?";
}

std::string glyphsOf(std::string_view bytes) {
    std::string utf8;
    for (char byte : bytes) platform::cp437::appendGlyph(utf8, static_cast<std::uint8_t>(byte));
    return utf8;
}

std::string wrapped(std::string_view text, std::size_t width, std::size_t indent) {
    std::string out;
    for (bool first = true;; first = false) {
        if (!first) out.append(indent, ' ');
        // The indent must stay below the width, as the subtraction is unsigned and a room of 0
        // would never use up the text.
        const std::size_t room = first ? width : width - indent;
        if (text.size() <= room) return out + glyphsOf(text) + "\n";
        // Break at the last blank that fits, past the columns the first line
        // begins with; a word longer than the room is cut.
        std::size_t cut = text.substr(0, room + 1).find_last_of(' ');
        // The search covers one byte past the room, so in a room of 57 a blank at index 57 still
        // allows a full line. On the first line a blank at or before the indent lies in the
        // leading columns and is no place to break.
        const bool atBlank = cut != std::string_view::npos && cut > (first ? indent : 0);
        if (!atBlank) cut = room;
        out += glyphsOf(withoutTrailingBlanks(text.substr(0, cut)));
        out += '\n';
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        if (text.empty()) return out;
    }
}

std::string quotedPart(std::string_view text, std::size_t width) {
    text = withoutTrailingBlanks(text);
    if (text.size() <= width) return std::string(text);
    // The width must be at least 3, for the dots: a width of 10 keeps up to 7 characters.
    return std::string(withoutTrailingBlanks(text.substr(0, width - 3))) + "...";
}

std::string formatReport(const Report& report, Format format, std::string_view rowWord) {
    std::string out;
    for (const auto* group : {&report.entries, &report.unused, &report.warnings}) {
        for (const ReportLine& line : *group) {
            if (format == Format::tsv) {
                out += tsvLine(line);
                continue;
            }
            // Continuation lines start under the detail, at 9 + 14 = 23 blanks, or under a
            // warning's text, at 9.
            const std::size_t indent = line.status == Status::warn ? statusWidth : statusWidth + nameWidth;
            out += wrapped(textOf(line, rowWord), textWidth, indent);
        }
    }
    const std::string totals = totalsText(totalsOf(report));
    out += format == Format::text ? totals + "\n" : "TOTALS\t\t\t" + totals + "\n";
    return out;
}

}  // namespace raken::preview
