#include "preview/report_format.h"

#include "platform/dos/cp437.h"

namespace raken::preview {

namespace {

constexpr std::size_t statusWidth = 9;
constexpr std::size_t nameWidth = 14;

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// A name without the blanks a listing name may end in; glyphs count as one
// column each.
std::string shownName(std::string_view name) {
    const std::size_t end = name.find_last_not_of(' ');
    std::string_view kept = end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
    std::string shown = glyphsOf(kept);
    if (kept.size() < nameWidth) shown.append(nameWidth - kept.size(), ' ');
    return shown;
}

std::string textLine(const ReportLine& line, std::string_view rowWord) {
    std::string text = padded(std::string(statusWord(line.status)), statusWidth);
    if (line.status == Status::warn) return text + glyphsOf(line.reason);
    text += shownName(line.name);
    std::string detail;
    if (line.row != 0) detail = std::string(rowWord) + " " + std::to_string(line.row);
    if (!line.reason.empty() && line.status != Status::logged) {
        detail += detail.empty() ? "" : ": ";
        detail += glyphsOf(line.reason);
    }
    text += detail;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string tsvLine(const ReportLine& line) {
    return std::string(statusWord(line.status)) + "\t" + glyphsOf(line.name) + "\t" +
           (line.row != 0 ? std::to_string(line.row) : std::string()) + "\t" + glyphsOf(line.reason);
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

std::string formatReport(const Report& report, Format format, std::string_view rowWord) {
    std::string out;
    for (const auto* group : {&report.entries, &report.unused, &report.warnings}) {
        for (const ReportLine& line : *group) {
            out += format == Format::text ? textLine(line, rowWord) : tsvLine(line);
            out += '\n';
        }
    }
    const std::string totals = totalsText(totalsOf(report));
    out += format == Format::text ? totals : "TOTALS\t\t\t" + totals;
    out += '\n';
    return out;
}

}  // namespace raken::preview
