/*
 * Drafts the catalog in one pass over the listed files. The folder listing, the old catalog and
 * the description lists are read whole before any output, while archives are opened file by file
 * as the pass reaches them. For each file the sources are tried in the order of the options until
 * one gives a description; then its catalog line, its report line and its notes go out. Finds from
 * the catalog and the lists carry the file's index in the listing, which is what joins them to the
 * pass.
 */
#include "catalog_drafter/draft_run.h"

#include "catalog_drafter/archive_diz.h"
#include "catalog_drafter/catalog_layout.h"
#include "catalog_drafter/description_text.h"
#include "catalog_drafter/draft_failure.h"
#include "catalog_drafter/draft_listing.h"
#include "catalog_drafter/draft_report.h"
#include "catalog_drafter/list_source.h"
#include "catalog_drafter/merged_catalog.h"
#include "catalog_logger/catalog_table.h"
#include "common/files/files.h"
#include "common/run/bytes.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"
#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_names.h"
#include "platform/libarchive/archive_library.h"
#include "preview/listing_outlook.h"
#include "preview/refusal_words.h"
#include "preview/run_stop.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace raken::drafter {

namespace {

// The catalog logger's table holds 800 rows; its run ends before its pass on more.
constexpr std::size_t catalogTableRows = catalog_logger::catalogRows - 1;

// Extensions of archives: one that libarchive cannot open is worth a note.
constexpr std::string_view archiveExtensions[] = {"ZIP", "LZH", "LHA", "RAR", "7Z", "CAB", "ARJ"};

bool uses(const DraftOptions& options, Source source) {
    return std::ranges::find(options.sources, source) != options.sources.end();
}

// Decides whether a failed opening is reported: a ZIP that is no archive gets a note, a TXT passes
// in silence.
bool hasArchiveExtension(const platform::DosDirectoryEntry& file) {
    return std::ranges::find(archiveExtensions, std::string_view(file.extension)) != std::end(archiveExtensions);
}

// Finds kept in listing order, taken file by file as the pass goes.
template <typename Find>
class InListingOrder {
public:
    explicit InListingOrder(std::vector<Find>& finds) : finds_(finds) {
        // Sorts the caller's own vector and keeps a reference to it, so the vector must outlive
        // this object and stay unchanged while the pass runs.
        std::ranges::sort(finds_, {}, &Find::file);
    }
    // The find for the file, taken out; null when there is none.
    Find* take(std::size_t file) {
        while (next_ < finds_.size() && finds_[next_].file < file) ++next_;
        // Calls must come with rising file numbers, since next_ does not go back. With finds for
        // files 2 and 5, take(2) gives the first, take(3) steps past it and gives null, and
        // take(5) gives the second. Files settled by an earlier source are not asked for, and
        // their finds are skipped by the loop above.
        return next_ < finds_.size() && finds_[next_].file == file ? &finds_[next_] : nullptr;
    }

private:
    std::vector<Find>& finds_;
    std::size_t next_ = 0;
};

struct ListFind {
    std::uint32_t file = 0;
    // An index into ListFinds::paths, so the path is stored once and not with each find.
    std::size_t list = 0;  // which of the paths read
    int lineNumber = 0;
    std::string description;
};

// The descriptions every list gives, the first list's first for each file.
struct ListFinds {
    std::vector<std::string> paths;
    std::vector<ListFind> found;
    std::vector<DraftNote> notes;
};

// The lists to read: the one the options name, then the folder's own.
std::vector<std::string> listPaths(RunContext& run, const DraftOptions& options, const FolderListing& listing) {
    std::vector<std::string> paths;
    // The named list goes in first; readLists relies on that when it takes index 0 for the list of
    // --list.
    if (options.listPath) {
        const std::string shown = "--list=" + *options.listPath;
        std::string path = preview::during(shown + ": no valid DOS name", [&] {
            return files::resolveFileName(run, *options.listPath, CallSite::here());
        });
        // Checked on the resolved path, before the reading step gets to open anything.
        if (platform::deviceOf(path) != platform::Device::none) {
            throw DraftFailure{shown + ": " + path + " names a device, not a list"};
        }
        paths.push_back(std::move(path));
    }
    paths.insert(paths.end(), listing.lists.begin(), listing.lists.end());
    return paths;
}

ListFinds readLists(RunContext& run, const DraftOptions& options, const FolderListing& listing, std::size_t room) {
    ListFinds lists;
    lists.paths = listPaths(run, options, listing);
    // Without files there is nothing to match, so no list is opened, not even the one named by
    // --list.
    if (lists.paths.empty() || listing.files.empty()) return lists;
    const ListedNames names(listing.files);
    // One flag per listed file, shared by all the lists. Made anew inside the loop, it would
    // forget which files an earlier list has described.
    std::vector<bool> described(listing.files.size(), false);
    for (std::size_t p = 0; p < lists.paths.size(); ++p) {
        const std::string& path = lists.paths[p];
        ReadList list = readDescriptionList(run.host.disk, path, names, room, described);
        if (list.error != platform::DosError::none || !list.special.empty()) {
            const std::string why = list.special.empty()
                                        ? path + " cannot be read: " + preview::describedRefusal(list.error)
                                        : path + " is " + list.special + ", not read";
            // A list the user named must be readable, or the run ends; a list merely found in the
            // folder costs a note and the next one is tried.
            if (p == 0 && options.listPath) throw DraftFailure{"--list=" + *options.listPath + ": " + why};
            lists.notes.push_back({NoteKind::note, "", why});
        }
        // This also runs after a failed read, so any notes and descriptions returned with the
        // error are still taken over.
        for (const std::string& note : list.notes) lists.notes.push_back({NoteKind::note, "", path + ": " + note});
        for (ListDescription& found : list.found) {
            lists.found.push_back({found.file, p, found.lineNumber, std::move(found.description)});
        }
    }
    return lists;
}

// What one source found for one file. An origin of none means that no source had anything, and the
// line is then drafted without a description.
struct Described {
    Origin origin = Origin::none;
    std::string where;
    std::string description;
    // Points into the old catalog's kept lines, so those must stay in place until the line is
    // written.
    const std::string* keptLine = nullptr;  // a merged line, byte for byte
};

// The DIZ of each file's archive, libarchive loaded for the first file that
// needs it, and only then.
class ArchiveSource {
public:
    ArchiveSource(platform::Disk& disk, std::size_t room) : disk_(disk), room_(room) {}

    // Gives nullopt whenever there is no usable text, so that the next source gets its turn. The
    // reason, where one is worth telling, is added to notes and stays there even if a later source
    // succeeds.
    std::optional<Described> describe(const FolderListing& listing, const platform::DosDirectoryEntry& file,
                                      std::vector<DraftNote>& notes) {
        const std::string name = platform::dosNameOf(file);
        // This test comes before the opening, because opening a FIFO can block until something
        // writes to it.
        if (file.special != platform::SpecialFile::none) {
            notes.push_back({NoteKind::note, name, "cannot be read: " + preview::specialWords(file.special) + ", never opened"});
            return std::nullopt;
        }
        if (!load(notes)) return std::nullopt;
        const ArchiveDiz found = reader_->read(listing.folder.openRegular(file), file.size);
        switch (found.outcome) {
        case ArchiveOutcome::found: {
            // One character beyond the room shows whether a word ends there. With a room of 10,
            // "Space game two" is kept as "Space game" and fits, while "Space gamers" is kept as
            // "Space gamer", whose 11 characters show that the last word must be cut.
            std::string text = cleanedText(found.text, room_ + 1);
            if (text.empty() || isPlaceholder(text)) {
                // A DIZ that says nothing counts as no find, so a list may still describe the
                // file.
                notes.push_back({NoteKind::note, name, found.member + " holds no description"});
                break;
            }
            return Described{.origin = Origin::diz, .where = found.member, .description = std::move(text)};
        }
        case ArchiveOutcome::none:
            if (!found.why.empty()) notes.push_back({NoteKind::note, name, found.why});
            break;
        case ArchiveOutcome::notArchive:
            // ARJ is also among the archive extensions, so it must be tested first to get its own
            // wording.
            if (file.extension == "ARJ") {
                notes.push_back({NoteKind::note, name, "an ARJ archive, which libarchive cannot read"});
            } else if (hasArchiveExtension(file)) {
                notes.push_back({NoteKind::note, name, "not an archive libarchive reads (" + found.why + ")"});
            }
            break;
        case ArchiveOutcome::damaged: notes.push_back({NoteKind::note, name, "a damaged archive: " + found.why}); break;
        case ArchiveOutcome::unreadable: notes.push_back({NoteKind::note, name, "cannot be read: " + found.why}); break;
        case ArchiveOutcome::needsMoreMemory: notes.push_back({NoteKind::note, name, "no DIZ read: " + found.why}); break;
        }
        return std::nullopt;
    }

private:
    // Whether libarchive is there; the first look tries to load it.
    bool load(std::vector<DraftNote>& notes) {
        if (reader_) return true;
        // A library without a reader means that an earlier attempt failed. Returning here keeps it
        // to one attempt and one note for the whole run.
        if (library_) return false;
        library_ = std::make_unique<platform::libarchive::ArchiveLibrary>();
        if (!library_->loaded()) {
            notes.push_back({NoteKind::note, "", "libarchive cannot be loaded (" + library_->failure() + "): no DIZ is read"});
            return false;
        }
        reader_ = std::make_unique<ArchiveReader>(*library_, disk_);
        // A warning and no refusal: archives are still read. The note names no file, but it goes
        // into the list of the file that caused the loading and is reported behind that file's
        // line.
        if (!reader_->memoryBoundFailure().empty()) {
            notes.push_back({NoteKind::warn, "",
                             "libarchive's memory cannot be bounded on this host (" + reader_->memoryBoundFailure() +
                                 "): a damaged archive may take what its headers claim"});
        }
        return true;
    }

    platform::Disk& disk_;
    std::size_t room_;
    // Declared before reader_, so it is destroyed after it: the reader is built on this library
    // and must not outlive it.
    std::unique_ptr<platform::libarchive::ArchiveLibrary> library_;
    std::unique_ptr<ArchiveReader> reader_;
};

void noteTheListing(const FolderListing& listing, ReportWriter& report) {
    // An empty listing is a warning, not a failure; the draft then consists of the title line
    // alone.
    if (listing.files.empty()) {
        report.note({NoteKind::warn, "", listing.dosFolder + " lists no file the logger would take"});
    }
    for (const std::string& folder : listing.folders) report.note({NoteKind::note, folder, "a folder: no line"});
}

void noteTheOldCatalog(const OldCatalog& old, ReportWriter& report) {
    for (const std::string& line : old.notCarried) report.note({NoteKind::note, "", old.path + ": not carried over: " + line});
    // The old catalog may count more lines than it keeps the text of. With 25 counted and 10 kept,
    // the note speaks of 15 more.
    if (old.notCarriedCount > static_cast<int>(old.notCarried.size())) {
        report.note({NoteKind::note, "",
                     old.path + ": " + std::to_string(old.notCarriedCount - static_cast<int>(old.notCarried.size())) +
                         " more lines not carried over"});
    }
}

}  // namespace

// A folder without files has none undescribed and so gives 0.
int exitStatusOf(const DraftTotals& totals) { return totals.byOrigin[static_cast<int>(Origin::none)] > 0 ? 1 : 0; }

DraftTotals draftCatalog(RunContext& run, const DraftOptions& options, platform::LocalTimeOf localTime,
                         DraftOutput& output) {
    // The listing comes first because the old catalog and the lists are matched against its files.
    // It also holds the folder open for the archives, so it must live until the pass ends.
    FolderListing listing = listFolder(run.host.disk, options.drive, options.subdir, options.logger);
    const std::size_t lastColumn = options.logger == Logger::zip ? zipLastColumn : catalogLastColumn;
    const std::size_t room = descriptionRoom(lastColumn);
    OldCatalog old;
    // Merge is among the default sources even when no catalog is named; old then stays empty and
    // the source finds nothing.
    if (uses(options, Source::merge) && options.mergeCatalog) {
        old = readOldCatalog(run, *options.mergeCatalog, listing.files, options.logger);
    }
    ListFinds lists;
    if (uses(options, Source::list)) lists = readLists(run, options, listing, room);

    // The steps above can throw, so a source that cannot be read ends the run before a new catalog
    // file is made.
    output.begin();
    ReportWriter& report = output.report;
    noteTheListing(listing, report);
    noteTheOldCatalog(old, report);
    for (const DraftNote& note : lists.notes) report.note(note);

    DraftTotals totals;
    // Title and file lines both go through here, so the count used for the table check below
    // includes the title.
    auto writeLine = [&](std::string_view line) {
        output.catalog.add(line);
        output.catalog.add("\r\n");
        ++totals.lines;
    };
    writeLine(titleLine(listing.volumeLabel, listing.dosFolder, lastColumn));
    // Both are built once, outside the loop, because their positions must carry over from file to
    // file.
    InListingOrder merged(old.kept);
    InListingOrder listed(lists.found);
    ArchiveSource archives(run.host.disk, room);
    std::vector<DraftNote> notes;
    for (std::size_t f = 0; f < listing.files.size(); ++f) {
        // An ending signal ends the draft between two whole lines.
        checkSignals(run);
        const platform::DosDirectoryEntry& file = listing.files[f];
        const std::string name = platform::dosNameOf(file);
        // Notes are gathered while the sources are tried and reported after the file's own line,
        // so they cannot go straight to the report.
        notes.clear();
        // For example README or MAIN.C. The rule is the catalog logger's, so the ZIP logger's
        // drafts get no such note.
        if (options.logger == Logger::catalog && file.extension.size() != 3) {
            notes.push_back({NoteKind::note, name,
                             "raken10 logs only names with a three-letter extension; its line is drafted for the "
                             "review"});
        }
        Described described;
        for (Source source : options.sources) {
            if (source == Source::merge) {
                if (KeptLine* kept = merged.take(f)) {
                    // The description cut out here serves the report; the catalog gets the whole
                    // kept line.
                    described = {.origin = Origin::merge,
                                 .where = old.path + " line " + std::to_string(kept->lineNumber),
                                 .description = std::string(charsFrom(kept->line, descriptionColumn)),
                                 .keptLine = &kept->line};
                }
            } else if (source == Source::diz) {
                if (std::optional<Described> diz = archives.describe(listing, file, notes)) described = std::move(*diz);
            } else if (ListFind* found = listed.take(f)) {
                described = {.origin = Origin::list,
                             .where = lists.paths[found->list] + " line " + std::to_string(found->lineNumber),
                             .description = std::move(found->description)};
            }
            // Stopping at the first find also saves work: an archive is not opened when an earlier
            // source has described the file.
            if (described.origin != Origin::none) break;
        }
        // A kept line is neither rebuilt nor cut to the room, so the size, date and wording it
        // holds stay as they were.
        if (described.keptLine != nullptr) {
            writeLine(*described.keptLine);
        } else {
            // The cut is stored back, so the report below shows the same text as the catalog line.
            described.description = std::string(cutAtWord(described.description, room));
            writeLine(catalogLine(
                {.name = name, .size = file.size, .modified = localTime(file.modified), .description = described.description},
                lastColumn));
        }
        ++totals.byOrigin[static_cast<int>(described.origin)];
        // The strings are moved out, so this must come after the catalog line, and described is
        // not used again in this turn.
        report.file({name, described.origin, std::move(described.where), std::move(described.description)});
        for (const DraftNote& note : notes) report.note(note);
    }
    // With 800 rows the title and 799 files just fit; one more file brings the warning. The draft
    // is already written by then and stays whole.
    if (options.logger == Logger::catalog && totals.lines > catalogTableRows) {
        report.note({NoteKind::warn, "",
                     "the draft has " + std::to_string(totals.lines) + " lines: raken10's table holds " +
                         std::to_string(catalogTableRows) + " rows, and its run ends before its pass on more"});
    }
    // The block writers are not flushed here, so the last lines may still be waiting in them until
    // the caller flushes.
    return totals;
}

}  // namespace raken::drafter
