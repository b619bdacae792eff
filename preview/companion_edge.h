#pragma once
// The process edge that raken-preview and raken-catalog share: their text
// on the standard streams, their one-line failures and the refusal of a
// command line, the status an ending outside their own steps gives.

#include "common/run/run_ending.h"
#include "platform/start/host_services.h"
#include "preview/report_format.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace raken::preview {

// False when the stream (1 standard output, 2 standard error) could not take
// the text (a closed pipe, a full disk). Through the platform's stream, which
// writes on after a signal interrupts a write that waits for a full pipe: the
// platform's handlers restart no call.
inline bool writeToStream(int handle, std::string_view text) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return platform::makeHostStandardStream(handle)->write(bytes) == platform::DosError::none;
}

// "<program>: <message>" on standard error, the message's bytes as DOS shows
// them and then the host text in the host's own bytes; gives the status.
inline int failLine(std::string_view programName, std::string_view message, int status,
                    std::string_view hostText = {}) {
    writeToStream(2, std::string(programName) + ": " + glyphsOf(message) + std::string(hostText) + "\n");
    return status;
}

// A command line refused: why, and where to read more; status 2.
inline int refusedCommandLine(std::string_view programName, std::string_view error) {
    failLine(programName, error, 2);
    std::fprintf(stderr, "Try '%.*s --help' for more information.\n", static_cast<int>(programName.size()),
                 programName.data());
    return 2;
}

// An ending outside every step that names its own context: 128 plus the
// number for a signal, 2 for any other.
inline int endingStatus(const Ending& ending) {
    return ending.kind == EndingKind::signal ? 128 + ending.signalNumber : 2;
}

}  // namespace raken::preview
