#include "catalog_drafter/draft_report.h"

#include "preview/report_format.h"

namespace raken::drafter {

namespace {

constexpr std::size_t nameWidth = 14;
constexpr std::size_t sourceWidth = 14;

using preview::glyphsOf;

std::string_view originWord(Origin origin) {
    switch (origin) {
    case Origin::none: return "none";
    case Origin::merge: return "merge";
    case Origin::diz: return "diz";
    case Origin::list: return "list";
    }
    return "none";
}

// The last part of a path: the member or the list's own name.
std::string_view shortWhere(std::string_view where) {
    const std::size_t line = where.find(" line ");
    std::string_view path = where.substr(0, line);
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string textLine(const DraftedFile& file) {
    std::string line = padded(file.name, nameWidth);
    if (file.origin == Origin::none) return line + "none";
    std::string source = file.origin == Origin::merge ? "merge" : std::string(shortWhere(file.where));
    line += padded(source, sourceWidth - 1) + " " + glyphsOf(file.description);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string tsvSource(const DraftedFile& file) {
    if (file.origin == Origin::none) return "none";
    return std::string(originWord(file.origin)) + ":" + glyphsOf(file.where);
}

std::string totalsLine(const Draft& draft) {
    int counts[4] = {0, 0, 0, 0};
    for (const DraftedFile& file : draft.files) ++counts[static_cast<int>(file.origin)];
    const int described = static_cast<int>(draft.files.size()) - counts[0];
    return std::to_string(draft.files.size()) + " files: " + std::to_string(described) + " described (" +
           std::to_string(counts[static_cast<int>(Origin::merge)]) + " merge, " +
           std::to_string(counts[static_cast<int>(Origin::diz)]) + " diz, " +
           std::to_string(counts[static_cast<int>(Origin::list)]) + " list), " + std::to_string(counts[0]) +
           " without a description";
}

}  // namespace

std::string formatReport(const Draft& draft, ReportFormat format) {
    std::string out;
    for (const DraftedFile& file : draft.files) {
        if (format == ReportFormat::text) {
            out += textLine(file);
        } else {
            out += glyphsOf(file.name) + "\t" + tsvSource(file) + "\t" + glyphsOf(file.description);
        }
        out += '\n';
    }
    for (const DraftNote& note : draft.notes) {
        const std::string_view kind = note.kind == NoteKind::warn ? "warn" : "note";
        if (format == ReportFormat::text) {
            out += note.kind == NoteKind::warn ? "WARN " : "NOTE ";
            out += note.name.empty() ? glyphsOf(note.text) : glyphsOf(note.name) + ": " + glyphsOf(note.text);
        } else {
            out += glyphsOf(note.name) + "\t" + std::string(kind) + "\t" + glyphsOf(note.text);
        }
        out += '\n';
    }
    if (format == ReportFormat::text) out += totalsLine(draft) + "\n";
    return out;
}

std::string catalogBytes(const Draft& draft) {
    std::string bytes;
    for (const std::string& line : draft.lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace raken::drafter
