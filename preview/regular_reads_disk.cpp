/*
 * Diverts openings for reading to the inner disk's openRegular, and rebuilds a host around another
 * disk.
 */
#include "preview/regular_reads_disk.h"

namespace raken::preview {

platform::HandleResult RegularReadsDisk::open(std::string_view dosPath, platform::Access access) {
    if (access != platform::Access::read) return inner_.open(dosPath, access);
    platform::HandleResult opened = inner_.openRegular(dosPath);
    // Other errors, a missing file for one, go back to the caller as results.
    if (opened.error == platform::DosError::notRegularFile) notRegular_(dosPath);
    return opened;
}

platform::Host withDisk(const platform::Host& host, platform::Disk& disk) {
    // Given by position, so the order must follow Host's.
    return {disk,        host.processes,      host.screen,          host.keyboard,
            host.standardOutput, host.signals, host.environment, host.version,
            host.inputIsConsole, host.outputIsConsole, host.endProcess};
}

}  // namespace raken::preview
