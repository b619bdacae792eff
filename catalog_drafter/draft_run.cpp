#include "catalog_drafter/draft_run.h"

#include "catalog_drafter/archive_diz.h"
#include "catalog_drafter/catalog_layout.h"
#include "catalog_drafter/description_text.h"
#include "catalog_drafter/draft_failure.h"
#include "catalog_drafter/draft_listing.h"
#include "catalog_drafter/list_source.h"
#include "catalog_drafter/merged_catalog.h"
#include "catalog_drafter/special_files.h"
#include "common/files/files.h"
#include "common/run/bytes.h"
#include "common/run/run_context.h"
#include "platform/dos/dos_names.h"
#include "platform/libarchive/archive_library.h"
#include "preview/refusal_words.h"
#include "preview/run_stop.h"

#include <memory>
#include <optional>

namespace raken::drafter {

namespace {

// The catalog logger's table holds 800 rows; its run ends before its pass on more.
constexpr std::size_t catalogTableRows = 800;

// Extensions of archives: one that libarchive cannot open is worth a note.
constexpr std::string_view archiveExtensions[] = {"ZIP", "LZH", "LHA", "RAR", "7Z", "CAB", "ARJ"};

struct Described {
    Origin origin = Origin::none;
    std::string where;
    std::string description;
    std::optional<std::string> keptLine{};  // a merged line, byte for byte
};

struct DraftState {
    RunContext& run;
    const DraftOptions& options;
    const FolderListing& listing;
    std::size_t room;
    std::vector<Described> described;
    Draft draft;

    void note(std::string name, std::string text, NoteKind kind = NoteKind::note) {
        draft.notes.push_back({kind, std::move(name), std::move(text)});
    }

    bool lacking(std::size_t file) const { return described[file].origin == Origin::none; }

    bool anyLacking() const {
        for (std::size_t f = 0; f < described.size(); ++f) {
            if (lacking(f)) return true;
        }
        return false;
    }
};

void fromOldCatalog(DraftState& state) {
    if (!state.options.mergeCatalog) return;
    const OldCatalog old =
        readOldCatalog(state.run, *state.options.mergeCatalog, state.listing.files, state.options.logger);
    for (std::size_t f = 0; f < old.lines.size(); ++f) {
        if (!old.lines[f] || !state.lacking(f)) continue;
        state.described[f] = {.origin = Origin::merge,
                              .where = old.path + " line " + std::to_string(old.lineNumbers[f]),
                              .description = std::string(charsFrom(*old.lines[f], descriptionColumn)),
                              .keptLine = old.lines[f]};
    }
    for (const std::string& line : old.notCarried) state.note("", old.path + ": not carried over: " + line);
    if (old.notCarriedCount > static_cast<int>(old.notCarried.size())) {
        state.note("", old.path + ": " + std::to_string(old.notCarriedCount - static_cast<int>(old.notCarried.size())) +
                           " more lines not carried over");
    }
}

bool hasArchiveExtension(const ListedFile& file) {
    for (std::string_view extension : archiveExtensions) {
        if (file.extension == extension) return true;
    }
    return false;
}

void fromArchives(DraftState& state) {
    if (!state.anyLacking()) return;
    // libarchive is loaded here, for the first archive, and only then.
    std::unique_ptr<platform::libarchive::ArchiveLibrary> library;
    std::unique_ptr<ArchiveReader> reader;
    for (std::size_t f = 0; f < state.listing.files.size(); ++f) {
        if (!state.lacking(f)) continue;
        const ListedFile& file = state.listing.files[f];
        if (file.special != platform::SpecialFile::none) {
            state.note(file.dosName, "cannot be read: " + specialFileText(file.special) + ", never opened");
            continue;
        }
        if (!library) {
            library = std::make_unique<platform::libarchive::ArchiveLibrary>();
            if (!library->loaded()) {
                state.note("", "libarchive cannot be loaded (" + library->failure() + "): no DIZ is read");
                return;
            }
            reader = std::make_unique<ArchiveReader>(*library, state.run.host.disk);
        }
        const ArchiveDiz found = reader->read(file.dosPath, file.size);
        switch (found.outcome) {
        case ArchiveOutcome::found: {
            std::string text = cleanedText(found.text, state.room + 1);
            if (text.empty() || isPlaceholder(text)) {
                state.note(file.dosName, found.member + " holds no description");
                break;
            }
            state.described[f] = {.origin = Origin::diz, .where = found.member, .description = std::move(text)};
            break;
        }
        case ArchiveOutcome::none:
            if (!found.why.empty()) state.note(file.dosName, found.why);
            break;
        case ArchiveOutcome::notArchive:
            if (file.extension == "ARJ") {
                state.note(file.dosName, "an ARJ archive, which libarchive cannot read");
            } else if (hasArchiveExtension(file)) {
                state.note(file.dosName, "not an archive libarchive reads (" + found.why + ")");
            }
            break;
        case ArchiveOutcome::damaged: state.note(file.dosName, "a damaged archive: " + found.why); break;
        case ArchiveOutcome::unreadable: state.note(file.dosName, "cannot be read: " + found.why); break;
        }
    }
}

// The lists to read: the one the options name, then the folder's own.
std::vector<std::string> listPaths(DraftState& state) {
    std::vector<std::string> paths;
    if (state.options.listPath) {
        const std::string shown = "--list=" + *state.options.listPath;
        std::string path = preview::during(shown + ": no valid DOS name", [&] {
            return files::resolveFileName(state.run, *state.options.listPath, CallSite::here());
        });
        if (platform::deviceOf(path) != platform::Device::none) {
            throw DraftFailure{shown + ": " + path + " names a device, not a list"};
        }
        paths.push_back(std::move(path));
    }
    paths.insert(paths.end(), state.listing.lists.begin(), state.listing.lists.end());
    return paths;
}

void fromLists(DraftState& state) {
    const std::vector<std::string> paths = listPaths(state);
    for (std::size_t p = 0; p < paths.size() && state.anyLacking(); ++p) {
        const bool named = p == 0 && state.options.listPath;
        const ReadList list = readDescriptionList(state.run.host.disk, paths[p], state.listing.files, state.room);
        if (list.error != platform::DosError::none || !list.special.empty()) {
            const std::string why = list.special.empty() ? paths[p] + " cannot be read: " + preview::describedRefusal(list.error)
                                                         : paths[p] + " is " + list.special + ", not read";
            if (named) throw DraftFailure{"--list=" + *state.options.listPath + ": " + why};
            state.note("", why);
        }
        for (const std::string& note : list.notes) state.note("", paths[p] + ": " + note);
        for (std::size_t f = 0; f < list.found.size(); ++f) {
            if (!list.found[f] || !state.lacking(f)) continue;
            state.described[f] = {.origin = Origin::list,
                                  .where = paths[p] + " line " + std::to_string(list.found[f]->lineNumber),
                                  .description = list.found[f]->description};
        }
    }
}

void noteWhatNoRunLogs(DraftState& state) {
    if (state.listing.files.empty()) {
        state.note("", state.listing.dosFolder + " lists no file the logger would take", NoteKind::warn);
    }
    for (const std::string& folder : state.listing.folders) {
        state.note(folder, "a folder: no line");
    }
    if (state.options.logger != Logger::catalog) return;
    for (const ListedFile& file : state.listing.files) {
        if (file.extension.size() != 3) {
            state.note(file.dosName,
                       "raken10 logs only names with a three-letter extension; its line is drafted "
                       "for the review");
        }
    }
}

}  // namespace

int exitStatusOf(const Draft& draft) {
    for (const DraftedFile& file : draft.files) {
        if (file.origin == Origin::none) return 1;
    }
    return 0;
}

Draft draftCatalog(RunContext& run, const DraftOptions& options, platform::LocalTimeOf localTime) {
    const FolderListing listing = listFolder(run.host.disk, options.drive, options.subdir, options.logger);
    const std::size_t lastColumn = options.logger == Logger::zip ? zipLastColumn : catalogLastColumn;
    DraftState state{.run = run,
                     .options = options,
                     .listing = listing,
                     .room = descriptionRoom(lastColumn),
                     .described = std::vector<Described>(listing.files.size()),
                     .draft = {}};
    noteWhatNoRunLogs(state);
    for (Source source : options.sources) {
        switch (source) {
        case Source::merge: fromOldCatalog(state); break;
        case Source::diz: fromArchives(state); break;
        case Source::list: fromLists(state); break;
        }
    }

    Draft& draft = state.draft;
    draft.lines.push_back(titleLine(listing.volumeLabel, listing.dosFolder, lastColumn));
    for (std::size_t f = 0; f < listing.files.size(); ++f) {
        const ListedFile& file = listing.files[f];
        Described& described = state.described[f];
        if (described.keptLine) {
            draft.lines.push_back(*described.keptLine);
        } else {
            const std::string_view cut = cutAtWord(described.description, state.room);
            draft.lines.push_back(catalogLine(
                {.name = file.dosName, .size = file.size, .modified = localTime(file.modified), .description = cut},
                lastColumn));
            described.description = std::string(cut);
        }
        draft.files.push_back({file.dosName, described.origin, described.where, described.description});
    }
    if (options.logger == Logger::catalog && draft.lines.size() > catalogTableRows) {
        state.note("",
                   "the draft has " + std::to_string(draft.lines.size()) + " lines: raken10's table holds " +
                       std::to_string(catalogTableRows) + " rows, and its run ends before its pass on more",
                   NoteKind::warn);
    }
    return std::move(state.draft);
}

}  // namespace raken::drafter
