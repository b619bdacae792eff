// A program for the start tests: it starts the host platform as raken10 and
// raken25 do and writes what the run was given to standard output through the
// platform's own standard output, left unflushed, then ends through the
// host's endProcess with the status in PROBE_EXIT.

#include "platform/start/host_platform.h"

#include <cstdlib>
#include <string>

extern char** environ;

int main(int, char** argv) {
    std::unique_ptr<platform::HostPlatform> started = platform::HostPlatform::start(
        "probe", argv[0], environ, platform::TerminalUse::screenAndKeys);
    if (!started) return 1;
    platform::Host& host = started->host();
    std::string report;
    for (const std::string& entry : host.environment.entries) report += "env " + entry + "\n";
    const platform::DriveMap& drives = started->drives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string& root = drives.roots[static_cast<std::size_t>(letter - 'A')];
        if (!root.empty()) report += std::string("drive ") + letter + " " + root + "\n";
    }
    report += std::string("current ") + drives.currentDrive + ":" + drives.currentDirectory + "\n";
    report += "version " + std::to_string(host.version.major) + "." + std::to_string(host.version.minor) + "\n";
    report +=
        std::string("console ") + (host.inputIsConsole ? "in" : "-") + (host.outputIsConsole ? "out" : "-") + "\n";
    host.standardOutput.write({reinterpret_cast<const std::uint8_t*>(report.data()), report.size()});
    const char* status = std::getenv("PROBE_EXIT");
    host.endProcess(status != nullptr ? std::atoi(status) : 0);
    return 99;  // endProcess does not return
}
