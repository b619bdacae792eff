#pragma once
// The factories of every host implementation of a service, in one include, for
// HostPlatform, for COMMAND.COM and for tests that run on the real host. Each
// is declared in the folder of its service.

#include "platform/disk/host_disk.h"
#include "platform/host/host_local_time.h"
#include "platform/host/standard_streams.h"
#include "platform/process/host_processes.h"
#include "platform/process/host_signals.h"
