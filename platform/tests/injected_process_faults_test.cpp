// Child starts with host faults injected at the host-call table: the
// refusals a failed start gives, the waits and pipe reads that go on after an
// interruption, and a capture whose pipe cannot be read that still ends.

#include "platform/start/host_services.h"
#include "platform/testing/host_faults.h"
#include "platform/testing/stand_ins.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

namespace platform {
namespace {

using raken::tests::TempFolder;
using testing::HostCall;
using testing::HostFault;
using testing::HostFaults;

// Drive C: a folder with the recording child as CHILD.EXE.
class InjectedProcessFaults : public ::testing::Test {
protected:
    InjectedProcessFaults() {
        std::filesystem::copy_file(RECORD_CHILD_PATH, folder.at("child.exe"));
        drives.roots['C' - 'A'] = folder.path();
        processes = makeHostProcesses(drives, signals);
    }

    EnvironmentBlock block(std::vector<std::string> more = {}) {
        EnvironmentBlock environment{{"RECORD_TO=" + folder.at("record"), "RECORD_EXIT=3"}};
        environment.entries.insert(environment.entries.end(), more.begin(), more.end());
        return environment;
    }

    ChildResult run(std::vector<HostFault> faults) {
        HostFaults injected(std::move(faults));
        ChildResult result = processes->run("C:\\CHILD.EXE", "/C DIR", block());
        EXPECT_GT(injected.hits(), 0) << "no call met the fault";
        return result;
    }

    CapturedChild capture(std::vector<HostFault> faults, std::size_t outputBytes) {
        HostFaults injected(std::move(faults));
        CapturedChild captured = processes->runCapturing("C:\\CHILD.EXE", "/C DIR",
                                                         block({"RECORD_OUTPUT_BYTES=" + std::to_string(outputBytes)}));
        EXPECT_GT(injected.hits(), 0) << "no call met the fault";
        return captured;
    }

    TempFolder folder;
    DriveMap drives;
    testing::QuietSignals signals;
    std::unique_ptr<Processes> processes;
};

HostFault fault(HostCall call, int error, int times = 1, int nth = 1) {
    return {.call = call, .error = error, .nth = nth, .times = times, .name = {}};
}

TEST_F(InjectedProcessFaults, AStartTheHostRefusesIsTheRefusalDosGives) {
    const struct {
        HostFault fault;
        DosError error;
    } cases[] = {
        {fault(HostCall::spawn, EAGAIN), DosError::lackOfMemory},
        {fault(HostCall::spawn, ENOMEM), DosError::lackOfMemory},
        {fault(HostCall::spawn, EMFILE), DosError::noFreeHandle},
        {fault(HostCall::spawn, EACCES), DosError::notExecutable},
        {fault(HostCall::spawn, EPERM), DosError::notExecutable},
        {fault(HostCall::spawn, EISDIR), DosError::notExecutable},
        {fault(HostCall::spawn, ENOEXEC), DosError::notExecutable},
        {fault(HostCall::spawn, ETXTBSY), DosError::notExecutable},
        {fault(HostCall::spawn, ENFILE), DosError::noFreeHandle},
        {fault(HostCall::spawn, EIO), DosError::deviceFailure},
        {{.call = HostCall::openat2, .error = EMFILE, .name = "child.exe"}, DosError::noFreeHandle},
        {{.call = HostCall::openat2, .error = EIO, .name = "child.exe"}, DosError::deviceFailure},
        {{.call = HostCall::fstat, .error = EIO, .name = "child.exe"}, DosError::deviceFailure},
    };
    for (const auto& c : cases) {
        ChildResult result = run({c.fault});
        EXPECT_EQ(result.error, c.error) << static_cast<int>(c.fault.call) << " " << c.fault.error;
        EXPECT_FALSE(folder.exists("record")) << "no child ran";
    }
}

// An interrupted wait is a wait still to make; any other failure of the wait
// counts as a child that ran.
TEST_F(InjectedProcessFaults, AWaitGoesOnAfterInterruptionsOnly) {
    ChildResult interrupted = run({fault(HostCall::waitpid, EINTR, 20)});
    EXPECT_EQ(interrupted.error, DosError::none);
    EXPECT_EQ(interrupted.exitCode, 3);
    ChildResult failed = run({fault(HostCall::waitpid, ECHILD)});
    EXPECT_EQ(failed.error, DosError::none);
    EXPECT_EQ(failed.exitCode, 0);
}

TEST_F(InjectedProcessFaults, ACaptureWithoutPipesIsRefusedAsAStartWithoutHandles) {
    for (int nth : {1, 2}) {
        CapturedChild captured = capture({fault(HostCall::pipe2, EMFILE, 1, nth)}, 10);
        EXPECT_EQ(captured.result.error, DosError::noFreeHandle) << "pipe " << nth;
        EXPECT_FALSE(folder.exists("record"));
    }
}

TEST_F(InjectedProcessFaults, ACaptureGoesOnAfterInterruptedAndShortReads) {
    const std::size_t size = 300000;
    const std::vector<std::vector<HostFault>> faultSets = {
        {fault(HostCall::poll, EINTR, 30)},
        {fault(HostCall::read, EINTR, 30)},
        {{.call = HostCall::read, .error = 0, .nth = 1, .times = 0, .shortTo = 7, .name = {}}},
    };
    for (const std::vector<HostFault>& faults : faultSets) {
        CapturedChild captured = capture(faults, size);
        EXPECT_EQ(captured.result.error, DosError::none);
        EXPECT_EQ(captured.result.exitCode, 3);
        ASSERT_EQ(captured.output.size(), size);
        EXPECT_EQ(captured.output.substr(0, 3), "abc");
    }
}

// Far more output than a pipe holds: a pipe given up is closed, so the child
// is ended by the closed pipe rather than waiting for ever for a reader.
TEST_F(InjectedProcessFaults, ACaptureWhosePipeCannotBeReadStillEnds) {
    for (const HostFault& failure : {fault(HostCall::read, EIO), fault(HostCall::poll, ENOMEM)}) {
        CapturedChild captured = capture({failure}, 1000000);
        EXPECT_EQ(captured.result.error, DosError::none);
        EXPECT_EQ(captured.result.exitCode, 128 + SIGPIPE);
        EXPECT_LT(captured.output.size(), 1000000u);
    }
}

}  // namespace
}  // namespace platform
