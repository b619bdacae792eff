#pragma once
// The host's standard streams as the two output services: the programs'
// standard output, gathered and never reporting a failure
// (platform/interfaces/standard_output.h), and COMMAND.COM's streams, each
// write at once with its refusal (platform/interfaces/standard_stream.h).

#include "platform/interfaces/standard_output.h"
#include "platform/interfaces/standard_stream.h"

#include <memory>

namespace platform {

// File descriptor 1, gathered and written out on flush.
std::unique_ptr<StandardOutput> makeHostStandardOutput();

// Standard output (handle 1) or standard error (handle 2), each write at once.
std::unique_ptr<StandardStream> makeHostStandardStream(int handle);

}  // namespace platform
