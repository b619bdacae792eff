#pragma once
// Factories of the host implementations of the disk, process, output and signal
// services, for HostPlatform, for COMMAND.COM and for tests that run on the
// real host.

#include "platform/disk.h"
#include "platform/dos_names.h"
#include "platform/processes.h"
#include "platform/signals.h"
#include "platform/standard_output.h"
#include "platform/standard_stream.h"

#include <memory>

namespace platform {

class HostDisk;

// The disk on the drives of the drive map (kept by reference): each mapped
// root made its drive here, and again when the map gives the letter another
// root; the current drive and directory read from the map when asked.
std::unique_ptr<Disk> makeHostDisk(const DriveMap& drives);
// Children found through the host disk (kept by reference), started without
// a shell; an ending signal noted while one runs is passed on to it.
std::unique_ptr<Processes> makeHostProcesses(HostDisk& disk, Signals& signals);
// The same with a host disk of its own on the drive map (kept by reference).
std::unique_ptr<Processes> makeHostProcesses(const DriveMap& drives, Signals& signals);
// File descriptor 1, gathered and written out on flush.
std::unique_ptr<StandardOutput> makeHostStandardOutput();
// Standard output (handle 1) or standard error (handle 2), each write at once.
std::unique_ptr<StandardStream> makeHostStandardStream(int handle);
// Installs the handlers for hang-up, termination, interrupt and quit (the
// ending signals) and for stop and continue (job control), and ignores
// SIGPIPE and SIGXFSZ; the handlers only take note.
std::unique_ptr<Signals> makeHostSignals();

}  // namespace platform
