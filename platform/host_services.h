#pragma once
// Factories of the host implementations of the disk, process, output and signal
// services, for HostPlatform and for tests that run on the real host.

#include "platform/disk.h"
#include "platform/dos_names.h"
#include "platform/processes.h"
#include "platform/signals.h"
#include "platform/standard_output.h"

#include <memory>

namespace platform {

// The disk on the host folders of the drive map (kept by reference).
std::unique_ptr<Disk> makeHostDisk(const DriveMap& drives);
// Children found through the drive map, started without a shell.
std::unique_ptr<Processes> makeHostProcesses(const DriveMap& drives);
// File descriptor 1, gathered and written out on flush.
std::unique_ptr<StandardOutput> makeHostStandardOutput();
// Installs the handlers for hang-up, termination and interrupt, and ignores
// SIGPIPE; the handlers only take note.
std::unique_ptr<Signals> makeHostSignals();

}  // namespace platform
