// Closing numbered files: a file for writing is written out (its cut made if
// still pending) and moved to its end before its handle is closed. Whatever
// fails while a file is closed, that file is closed and its number free before
// the failure is reported, so the closing of the others goes on.

#include "common/files/file_table.h"
#include "common/files/files.h"
#include "common/files/open_files.h"
#include "common/files/refusal_codes.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"

namespace raken::files {

void closeFile(RunContext& run, int number, CallSite site) {
    TextFile* file = findOpenFile(run, number);
    if (!file) return;
    platform::Disk& disk = run.host.disk;
    if (file->mode == FileMode::writing) {
        writeOut(run, number, site, true);
        file = findOpenFile(run, number);
        // Devices have no end to move to.
        if (file->bufferLimit != 1) {
            if (platform::DosError moved = disk.seekToEnd(file->handle); moved != platform::DosError::none) {
                dropFile(run, number);
                failTransfer(run, moved, site);
            }
        }
    }
    const int handle = file->handle;
    tableOf(run).open[static_cast<std::size_t>(number)].reset();
    if (platform::DosError closed = disk.close(handle); closed != platform::DosError::none) {
        failTransfer(run, closed, site);
    }
}

// In number order, passing over the free numbers without a call each: a run
// holds a few files among its 255 numbers.
void closeAll(RunContext& run, CallSite site) {
    const auto& slots = tableOf(run).open;
    for (auto slot = slots.begin() + 1; slot != slots.end(); ++slot) {
        if (slot->has_value()) closeFile(run, static_cast<int>(slot - slots.begin()), site);
    }
}

bool anyFileOpen(const RunContext& run) {
    for (const auto& file : tableOf(run).open) {
        if (file) return true;
    }
    return false;
}

}  // namespace raken::files
