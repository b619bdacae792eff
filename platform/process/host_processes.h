#pragma once
// The process service on the host: children found through the host disk, as
// any file is, and started from the descriptor it opened, without a shell.

#include "platform/disk/drive_map.h"
#include "platform/disk/host_disk.h"
#include "platform/interfaces/processes.h"
#include "platform/interfaces/signals.h"

#include <memory>

namespace platform {

// Children found through the host disk (kept by reference), started without
// a shell; an ending signal noted while one runs is passed on to it.
std::unique_ptr<Processes> makeHostProcesses(HostDisk& disk, Signals& signals);

// The same with a host disk of its own on the drive map (kept by reference).
std::unique_ptr<Processes> makeHostProcesses(const DriveMap& drives, Signals& signals);

}  // namespace platform
