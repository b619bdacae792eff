#pragma once
// The one way a test sets up a program run over the test stand-ins: drive C
// is a folder on the real host file system (a fresh temporary one unless
// given), or for the fuzz targets files in memory; the screen, keyboard, standard output, processes and signals are
// the stand-ins of platform/testing, and the fatal report is the run's ending
// routine. An ending comes back to the test as the status it would have
// exited with.

#include "common/run/call_site.h"
#include "common/run/run_context.h"
#include "platform/testing/stand_ins.h"
#include "tests/support/temp_folder.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace raken::tests {

struct StandInOptions {
    bool inputIsConsole = false;   // standard input is the terminal
    bool outputIsConsole = false;  // standard output is the terminal
    std::string moduleName{"RAKEN10 "};
    platform::CellPosition start{1, 1};  // where the screen's cursor stands at the start
    std::string driveC{};                // drive C's host folder; empty: the run's own temporary folder
    // Drive C in memory on these files (kept by reference), in place of a host folder.
    platform::testing::MemoryFiles* memoryDriveC = nullptr;
    bool startConsole = true;  // the console started as the programs start it
    // The real host's processes over the run's drive map, in place of the
    // stand-in that only records the calls.
    bool hostProcesses = false;
};

class StandInRun {
public:
    // Both standard input and output redirected by default, so that
    // everything the run writes lands in the captured standard output.
    explicit StandInRun(StandInOptions options = {});
    StandInRun(const StandInRun&) = delete;
    StandInRun& operator=(const StandInRun&) = delete;

    const std::string& output() const { return testHost.output.bytes; }
    platform::testing::FaultyDisk& disk() { return testHost.disk; }
    int diskCalls(platform::testing::FaultyDisk::Operation operation) const {
        return testHost.disk.counts[static_cast<std::size_t>(operation)];
    }

    tests::TempFolder folder;  // drive C unless another drive was given; none is made then
    platform::testing::TestHost testHost;
    platform::testing::ScriptedKeyboard& keyboard;
    platform::testing::RecordingScreen& screen;
    std::unique_ptr<platform::Processes> realProcesses;
    platform::Host host;
    RunContext run;
};

// Runs the action and gives the exit status when the run ended inside it.
template <class Action>
std::optional<int> endStatusOf(Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const platform::testing::RunEnded& ended) {
        return ended.status;
    }
    return std::nullopt;
}

// The report line of a numbered error as it must appear on standard output.
std::string reportLine(std::string_view text, CallSite site, std::string_view moduleName = "RAKEN10 ");

}  // namespace raken::tests
