#pragma once
// The catalog put into listing order for the catalog logger's resume search:
// the rows that match listed files change places among themselves, in
// listing order, within the places those rows held; every other line stays
// where it stood, and each line keeps all its bytes (past column 79 too; a
// byte 0, which reading drops, is gone).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace raken {
struct RunContext;
}

namespace raken::preview {

// A catalog line as the text-file rules read it, without the line feeds
// that a last line ended by LF alone keeps: written with CR LF behind them,
// they would join it to the next line.
std::string_view withoutClosingFeeds(std::string_view line);

// rowsInListingOrder: the rows (from 1) of each listed name in listing order;
// a row given twice counts once, where it first stands.
std::vector<std::string> orderedLines(const std::vector<std::string>& lines,
                                      const std::vector<int>& rowsInListingOrder);

// Why one part of a DOS path as typed ("GAM.CAT") is no 8.3 name, or nullopt
// when it is one: nothing that DOS would cut or change, no blank, no
// wildcard, one point at most.
std::optional<std::string> whyNoDosNamePart(std::string_view part);

// Why the name cannot be the ordered catalog's, or nullopt when it can: it
// must be a DOS 8.3 name exactly as typed (as above, and no drive or folder)
// and no device, so that the file written is the one named.
std::optional<std::string> whyNoOrderedCatalogName(std::string_view name);

// Writes the bytes as a new file at the full DOS path through the disk's
// create-new, so that a name that exists in any form is refused and nothing
// is written or changed; a failure is a PreviewFailure beginning with shown.
void writeNewDosFile(RunContext& run, std::string_view shown, const std::string& path, std::string_view bytes);

// The same in its parts, for a writer that writes as it goes: the new file
// made (its handle), then bytes written to it, the handle closed with the
// last of them (closing) or at a failure, which says that the file holds the
// part written.
int createNewDosFile(RunContext& run, std::string_view shown, const std::string& path);
void writeToNewDosFile(RunContext& run, std::string_view shown, const std::string& path, int handle,
                       std::string_view bytes, bool closing);

// A file that the run writes (its listing file, its login script), which
// the ordered catalog must not be: the run would write over it.
struct FileOfTheRun {
    std::string what;  // "the listing file"
    std::string path;  // its full DOS path; empty where the run has none
};

// Writes the lines with CR LF ends (a line ended by LF alone kept as it is
// when it stays last, its closing line feeds dropped elsewhere), then the
// unread tail as it stood, as the new DOS file name (checked as above) in
// the current directory, and gives its full DOS path. A name that is one of
// the run's files (by its DOS name without regard to case, in the same
// folder by its path or as the host's one folder) is refused. The file is
// made by the disk's create-new: a name that exists in any form is refused
// and nothing is written or changed.
std::string writeOrderedCatalog(RunContext& run, std::string_view name, const std::vector<std::string>& lines,
                                std::string_view unreadTail, std::span<const FileOfTheRun> runsFiles);

}  // namespace raken::preview
