#include "preview/ordered_catalog.h"

#include "common/files/files.h"
#include "common/run/run_context.h"
#include "platform/dos/dos_names.h"
#include "preview/preview_inputs.h"
#include "preview/run_stop.h"

#include <algorithm>
#include <set>

namespace raken::preview {

namespace {

// A line can end in line feeds only where the data end behind it (a last line
// ended by LF alone). Written last it stands as it was, its line feed its
// end; anywhere else a CR LF behind that line feed would not end it but join
// it to the next line, so the feeds go, as the line end they stood for.
std::string_view withoutClosingFeeds(std::string_view line) {
    while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

}  // namespace

std::vector<std::string> orderedLines(const std::vector<std::string>& lines,
                                      const std::vector<int>& rowsInListingOrder) {
    std::vector<int> rows;
    std::set<int> seen;
    for (int row : rowsInListingOrder) {
        if (row >= 1 && static_cast<std::size_t>(row) <= lines.size() && seen.insert(row).second) rows.push_back(row);
    }
    std::vector<int> places = rows;
    std::ranges::sort(places);
    std::vector<std::string> ordered = lines;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        ordered[static_cast<std::size_t>(places[k] - 1)] = lines[static_cast<std::size_t>(rows[k] - 1)];
    }
    return ordered;
}

void writeOrderedCatalog(RunContext& run, std::string_view name, const std::vector<std::string>& lines,
                         std::string_view unreadTail) {
    const std::string shown = "--write-ordered=" + std::string(name);
    if (name.find_first_of(":\\/") != std::string_view::npos) {
        throw PreviewFailure{shown +
                             ": the ordered catalog goes into the current directory; give a name without "
                             "a drive or a folder"};
    }
    const std::string path =
        during(shown + ": no valid DOS name", [&] { return files::resolveFileName(run, name, CallSite::here()); });
    if (platform::deviceOf(path) != platform::Device::none) {
        throw PreviewFailure{shown + ": " + path + " names a device, not a file"};
    }
    platform::HandleResult existing = run.host.disk.open(path, platform::Access::read);
    if (existing.error == platform::DosError::none) {
        run.host.disk.close(existing.handle);
        throw PreviewFailure{shown + ": " + path + " exists already; nothing was written"};
    }
    during(shown + ": writing " + path, [&] {
        files::openForOutput(run, orderedCatalogFile, name);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i + 1 == lines.size() && lines[i].ends_with('\n')) {
                files::writeText(run, orderedCatalogFile, lines[i]);
            } else {
                files::writeLine(run, orderedCatalogFile, withoutClosingFeeds(lines[i]));
            }
        }
        if (!unreadTail.empty()) files::writeText(run, orderedCatalogFile, unreadTail);
        files::closeFile(run, orderedCatalogFile);
    });
}

}  // namespace raken::preview
