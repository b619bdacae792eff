// The host platform of one run: the start folder, the system folder that holds
// COMMAND.COM, the environment block and drive map made from them, and every
// host service, bundled into the Host the programs are given.

#include "platform/start/host_platform.h"
#include "platform/disk/host_disk.h"
#include "platform/host/host_calls.h"
#include "platform/interfaces/job_control.h"
#include "platform/start/host_services.h"
#include "platform/start/host_start.h"
#include "platform/terminal/terminal_services.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The folder of the running executable when COMMAND.COM lies beside it (the
// build tree), else <that folder>/../libexec/raken (the installed layout).
std::string systemFolder(const char* programPath) {
    std::filesystem::path folder = executableFolder(programPath);
    if (folder.empty()) folder = hostStartFolder();
    struct stat status {};
    if (hostCalls().stat((folder / "COMMAND.COM").c_str(), &status) == 0) return folder.string();
    return (folder.parent_path() / "libexec" / "raken").lexically_normal().string();
}

class RunningHostPlatform : public HostPlatform {
public:
    RunningHostPlatform(DriveMap drives, EnvironmentBlock environment, TerminalUse terminal)
        : drives_(std::move(drives)),
          signals_(makeHostSignals()),
          disk_(makeHostDrives(drives_)),
          processes_(makeHostProcesses(*disk_, *signals_)),
          output_(makeHostStandardOutput()),
          inputIsTerminal_(hostCalls().isatty(0) == 1),
          terminal_(terminal == TerminalUse::none ? makeServicesWithoutTerminal(*signals_)
                                                  : makeTerminalServices(inputIsTerminal_, *signals_)),
          host_{*disk_,
                *processes_,
                *terminal_.screen,
                *terminal_.keyboard,
                *output_,
                *signals_,
                std::move(environment),
                DosVersion{},
                inputIsTerminal_,
                hostCalls().isatty(1) == 1,
                [this](int status) {
                    output_->flush();
                    std::exit(status);
                }} {
        host_.version = systemVersion(host_.environment);
        // What the screen gathered is seen while an opening, a read or a
        // write waits long (a FIFO, a remote drive), so the delay never grows
        // with it.
        disk_->callBeforeWaiting([this] {
            terminal_.screen->flush();
            output_->flush();
        });
        // A stop (or a continue, a resize) is carried out while an opening, a
        // read or a write waits, which then goes on; an ending signal ends the
        // run.
        disk_->callWhenInterrupted([this] {
            serveJobControl(*signals_, *terminal_.screen);
            return signals_->pending() == 0;
        });
    }

    Host& host() override { return host_; }
    const DriveMap& drives() const override { return drives_; }

private:
    DriveMap drives_;
    std::unique_ptr<Signals> signals_;
    std::unique_ptr<HostDisk> disk_;
    std::unique_ptr<Processes> processes_;
    std::unique_ptr<StandardOutput> output_;
    bool inputIsTerminal_;  // asked of the host once, for the keyboard and the run alike
    TerminalServices terminal_;
    Host host_;
};

}  // namespace

std::unique_ptr<HostPlatform> HostPlatform::start(std::string_view programName, const char* programPath,
                                                  const char* const* envp, TerminalUse terminal) {
    RunStart start = startRun(envp, systemFolder(programPath));
    if (!start.drives) {
        const std::string folder = start.startFolder.empty() ? "(which the host cannot name)" : start.startFolder;
        const char* why =
            start.driveCIsImage ? ": drive C: is a disc image, and the current drive cannot be an image" : "";
        std::fprintf(stderr,
                     "%.*s: the start folder %s lies on no mapped drive%s; set RAKEN_DRIVE_C to a folder that "
                     "holds it\n",
                     static_cast<int>(programName.size()), programName.data(), folder.c_str(), why);
        return nullptr;
    }
    return std::make_unique<RunningHostPlatform>(std::move(*start.drives), std::move(start.environment), terminal);
}

}  // namespace platform
