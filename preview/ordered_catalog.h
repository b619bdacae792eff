#pragma once
// The catalog put into listing order for the catalog logger's resume search:
// the rows that match listed files change places among themselves, in
// listing order, within the places those rows held; every other line stays
// where it stood, and each line keeps all its bytes (past column 79 too).

#include <string>
#include <string_view>
#include <vector>

namespace raken {
struct RunContext;
}

namespace raken::preview {

// rowsInListingOrder: the rows (from 1) of each listed name in listing order;
// a row given twice counts once, where it first stands.
std::vector<std::string> orderedLines(const std::vector<std::string>& lines,
                                      const std::vector<int>& rowsInListingOrder);

// Writes the lines with CR LF ends (a line ended by LF alone kept as it is
// when it stays last, its closing line feeds dropped elsewhere), then the unread tail as it stood, as the
// DOS file name in the current directory. A name with a drive or a folder, a
// device, or a file that exists already is refused and nothing is written.
void writeOrderedCatalog(RunContext& run, std::string_view name, const std::vector<std::string>& lines,
                         std::string_view unreadTail);

}  // namespace raken::preview
