#include "catalog_drafter/catalog_output.h"

#include "catalog_drafter/draft_failure.h"
#include "common/files/files.h"
#include "common/run/run_context.h"
#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_names.h"
#include "preview/run_stop.h"

#include <span>

namespace raken::drafter {

namespace {

// The first part of the typed name that is no 8.3 name as it stands (which
// the DOS rules would cut or refuse), or nothing.
std::optional<std::string> partNoDosName(std::string_view name) {
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        const bool last = end == name.size();
        if ((part.empty() && last) || (!part.empty() && part != "." && part != ".." && !platform::dosFormOf(part))) {
            return std::string(part);
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::string writeNewCatalog(RunContext& run, std::string_view name, std::string_view bytes) {
    const std::string shown = "--write=" + std::string(name);
    if (std::optional<std::string> part = partNoDosName(name)) {
        throw DraftFailure{shown + ": \"" + *part +
                           "\" is no 8.3 name as typed (at most 8 characters, a point and 3 more, none of them a "
                           "blank or a character DOS forbids); nothing was written"};
    }
    const std::string path =
        preview::during(shown + ": no valid DOS name", [&] { return files::resolveFileName(run, name, CallSite::here()); });
    if (platform::deviceOf(path) != platform::Device::none) {
        throw DraftFailure{shown + ": " + path + " names a device, not a file; nothing was written"};
    }
    platform::Disk& disk = run.host.disk;
    const platform::HandleResult created = disk.createNew(path);
    if (created.error == platform::DosError::fileExists) {
        throw DraftFailure{shown + ": " + path + " exists already; nothing was written"};
    }
    if (created.error != platform::DosError::none) {
        throw DraftFailure{shown + ": " + path + " cannot be created: " + refusalText(created.error)};
    }
    const platform::TransferResult written =
        disk.write(created.handle, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const platform::DosError closed = disk.close(created.handle);
    if (written.error != platform::DosError::none || written.count != bytes.size()) {
        const platform::DosError why =
            written.error != platform::DosError::none ? written.error : platform::DosError::diskFull;
        throw DraftFailure{shown + ": " + path + " is incomplete: " + refusalText(why)};
    }
    if (closed != platform::DosError::none) {
        throw DraftFailure{shown + ": " + path + " may be incomplete: " + refusalText(closed)};
    }
    return path;
}

}  // namespace raken::drafter
