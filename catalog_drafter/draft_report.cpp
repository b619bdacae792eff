/*
 * Formats each file, note and total of a draft as one line and adds it to the block writer at
 * once, keeping nothing between calls. The lines therefore stand in the order of the calls.
 */
#include "catalog_drafter/draft_report.h"

#include "preview/report_format.h"

namespace raken::drafter {

namespace {

// A DOS name has at most 12 characters, so at least two blanks follow it.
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
    // Padding to one less than the width and adding a blank keeps a long source, which is not cut,
    // apart from the description. An empty description leaves that padding at the end, which the
    // loop below strips.
    line += padded(source, sourceWidth - 1) + " " + glyphsOf(file.description);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string tsvSource(const DraftedFile& file) {
    if (file.origin == Origin::none) return "none";
    return std::string(originWord(file.origin)) + ":" + glyphsOf(file.where);
}

std::string totalsLine(const DraftTotals& totals) {
    // The counts are indexed by Origin's numeric values, so a new origin needs a larger array and
    // a change to files() as well as to this sentence.
    const std::size_t none = totals.byOrigin[static_cast<int>(Origin::none)];
    return std::to_string(totals.files()) + " files: " + std::to_string(totals.files() - none) + " described (" +
           std::to_string(totals.byOrigin[static_cast<int>(Origin::merge)]) + " merge, " +
           std::to_string(totals.byOrigin[static_cast<int>(Origin::diz)]) + " diz, " +
           std::to_string(totals.byOrigin[static_cast<int>(Origin::list)]) + " list), " + std::to_string(none) +
           " without a description";
}

}  // namespace

void ReportWriter::file(const DraftedFile& file) {
    std::string line = format_ == preview::Format::text
                           ? textLine(file)
                           : glyphsOf(file.name) + "\t" + tsvSource(file) + "\t" + glyphsOf(file.description);
    line += '\n';
    out_.add(line);
}

void ReportWriter::note(const DraftNote& note) {
    std::string line;
    if (format_ == preview::Format::text) {
        line = note.kind == NoteKind::warn ? "WARN " : "NOTE ";
        line += note.name.empty() ? glyphsOf(note.text) : glyphsOf(note.name) + ": " + glyphsOf(note.text);
    } else {
        // A note on the whole draft leaves the first field empty but keeps its tab, so that the
        // row still has three fields.
        line = glyphsOf(note.name) + "\t" + (note.kind == NoteKind::warn ? "warn" : "note") + "\t" + glyphsOf(note.text);
    }
    line += '\n';
    out_.add(line);
}

void ReportWriter::totals(const DraftTotals& totals) {
    if (format_ == preview::Format::text) out_.add(totalsLine(totals) + "\n");
}

}  // namespace raken::drafter
