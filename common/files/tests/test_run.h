#pragma once
// One program run for a test: drive C is a fresh folder on the real host file
// system, the other services are the stand-ins, and the end of the run comes
// back to the test as the status it would have exited with.

#include "common/console/console.h"
#include "common/errors/call_site.h"
#include "common/errors/run_error.h"
#include "common/run_context.h"
#include "platform/testing/stand_ins.h"
#include "tests/support/temp_folder.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace raken::testing {

// A keyboard that counts the waits, for checking that exactly one key is awaited.
class CountingKeyboard : public platform::testing::ScriptedKeyboard {
public:
    int waits = 0;
    platform::KeyEvent waitKey() override {
        ++waits;
        return ScriptedKeyboard::waitKey();
    }
};

struct Console {
    bool input = false;   // standard input is the terminal
    bool output = false;  // standard output is the terminal
};

class TestRun {
public:
    // Both redirected by default, so that everything the run writes lands in
    // the captured standard output.
    explicit TestRun(Console console = {}, std::string moduleName = "RAKEN10 ")
        : host{testHost.host.disk,
               testHost.host.processes,
               testHost.host.screen,
               keyboard,
               testHost.host.standardOutput,
               testHost.host.signals,
               testHost.host.environment,
               testHost.host.version,
               console.input,
               console.output,
               testHost.host.endProcess},
          run{host, std::move(moduleName)} {
        console::startConsole(run);
    }

    platform::testing::FaultyDisk& disk() { return testHost.disk; }
    int diskCalls(platform::testing::FaultyDisk::Operation operation) const {
        return testHost.disk.counts[static_cast<std::size_t>(operation)];
    }
    const std::string& output() const { return testHost.output.bytes; }

    tests::TempFolder folder;
    platform::testing::TestHost testHost{folder.path()};
    CountingKeyboard keyboard;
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
inline std::string reportLine(std::string_view text, CallSite site, std::string_view moduleName = "RAKEN10 ") {
    return "\r\n" + std::string(text) + " in module " + std::string(moduleName) + " at address " +
           errors::siteAddress(site) + "\r\n";
}

}  // namespace raken::testing
