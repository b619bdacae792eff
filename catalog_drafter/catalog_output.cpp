/*
 * Checks a typed output name, then creates the file and appends to it block by block. The
 * constructor settles path_ without creating anything; create() must come next, since write() and
 * finish() do nothing while handle_ is negative. handle_ carries the state: it is negative before
 * creation, after a failed write and after finish().
 */
#include "catalog_drafter/catalog_output.h"

#include "catalog_drafter/draft_failure.h"
#include "common/files/files.h"
#include "common/run/run_context.h"
#include "platform/dos/dos_names.h"
#include "preview/ordered_catalog.h"
#include "preview/refusal_words.h"
#include "preview/run_stop.h"

#include <utility>

namespace raken::drafter {

namespace {

// Why a part of the typed name is no 8.3 name as it stands (which the DOS
// rules would cut or refuse), or nothing; "." and ".." step as DOS steps.
std::optional<std::string> whyNoDosPath(std::string_view name) {
    // A colon in second place marks a drive, so C:\BBS\GAM.CAT is checked as an empty part, BBS
    // and GAM.CAT.
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        const bool last = end == name.size();
        if (part.empty() && last) return "it names a folder, not a file";
        if (!part.empty() && part != "." && part != "..") {
            if (std::optional<std::string> why = preview::whyNoDosNamePart(part)) {
                return "\"" + std::string(part) + "\" is no 8.3 name as typed: " + *why;
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

NewCatalogFile::NewCatalogFile(RunContext& run, std::string_view name)
    : run_(run), shown_("--write=" + std::string(name)) {
    if (std::optional<std::string> why = whyNoDosPath(name)) {
        throw DraftFailure{shown_ + ": " + *why + "; nothing was written"};
    }
    path_ = preview::during(shown_ + ": no valid DOS name",
                            [&] { return files::resolveFileName(run, name, CallSite::here()); });
    if (const platform::Device device = platform::deviceOf(path_); device != platform::Device::none) {
        throw DraftFailure{shown_ + ": " + path_ + " names " + std::string(preview::deviceWords(device)) +
                           ", not a file; nothing was written"};
    }
}

void NewCatalogFile::create() { handle_ = preview::createNewDosFile(run_, shown_, path_); }

void NewCatalogFile::write(std::string_view bytes) {
    if (handle_ < 0) return;
    try {
        preview::writeToNewDosFile(run_, shown_, path_, handle_, bytes, false);
    } catch (...) {
        // A later write() or finish() then does nothing instead of using a closed handle.
        handle_ = -1;  // closed by the failure
        throw;
    }
}

void NewCatalogFile::finish() {
    if (handle_ < 0) return;
    // Cleared before the call, so the handle is given up even if closing throws, and a second
    // finish() does nothing.
    const int handle = std::exchange(handle_, -1);
    preview::writeToNewDosFile(run_, shown_, path_, handle, {}, true);
}

}  // namespace raken::drafter
