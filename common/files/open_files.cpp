// The lookups and the giving-up that every file operation shares.

#include "common/files/open_files.h"

#include "common/files/file_table.h"
#include "common/files/refusal_codes.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"

namespace raken::files {

// Turns a file number into its record in the run's table. The range is checked before the table is
// indexed, so 0, 256 or a negative number gives nullptr just as a free number does. openFileOrFail
// ends the run on that nullptr, while dropFile returns quietly.
TextFile* findOpenFile(RunContext& run, int number) {
    if (number < 1 || number > highestFileNumber) return nullptr;
    auto& slot = tableOf(run).open[static_cast<std::size_t>(number)];
    return slot ? &*slot : nullptr;
}

TextFile& openFileOrFail(RunContext& run, int number, CallSite site) {
    TextFile* file = findOpenFile(run, number);
    if (!file) raiseRunError(run, ErrorCode::badFileNameOrNumber, site);
    return *file;
}

void dropFile(RunContext& run, int number) {
    TextFile* file = findOpenFile(run, number);
    if (!file) return;
    // Copied first, because reset destroys the record that file points to.
    const int handle = file->handle;
    tableOf(run).open[static_cast<std::size_t>(number)].reset();
    run.host.disk.close(handle);
}

void failTransfer(RunContext& run, platform::DosError error, CallSite site) {
    raiseRunError(run, transferErrorCode(error), site);
}

}  // namespace raken::files
