// The signals and standard output on the real host: an ending signal (every
// signal whose default action ends a process) is noted
// and wakes the self-pipe, the first one counts, job control is noted apart
// and taken with the wake, SIGPIPE and SIGXFSZ are ignored, the previous
// dispositions come back; standard output gathers until a flush or a few KiB
// and survives a reader that went away; COMMAND.COM's streams report a write
// the host refuses (injected at the host-call table) and go on after short
// ones.

#include "platform/start/host_services.h"
#include "platform/testing/host_faults.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {
namespace {

using raken::tests::TempFolder;
using testing::HostCall;
using testing::HostFault;
using testing::HostFaults;

bool readable(int descriptor) {
    pollfd wait{descriptor, POLLIN, 0};
    return poll(&wait, 1, 0) == 1 && (wait.revents & POLLIN) != 0;
}

void (*handlerOf(int signal))(int) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// Every signal whose default action ends the process is an ending signal.
TEST(HostSignals, NoteTheFirstEndingSignalAndWakeTheDescriptor) {
    for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
                       SIGXCPU, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX}) {
        std::unique_ptr<Signals> signals = makeHostSignals();
        EXPECT_EQ(signals->pending(), 0);
        ASSERT_GE(signals->wakeDescriptor(), 0);
        EXPECT_FALSE(readable(signals->wakeDescriptor()));
        raise(signal);
        EXPECT_EQ(signals->pending(), signal);
        EXPECT_TRUE(readable(signals->wakeDescriptor()));
        raise(signal == SIGTERM ? SIGHUP : SIGTERM);
        EXPECT_EQ(signals->pending(), signal);
        EXPECT_NE(fcntl(signals->wakeDescriptor(), F_GETFD) & FD_CLOEXEC, 0);
    }
}

// Every handler interrupts a blocked call, so that the run acts where it
// waits: an ending signal ends it there, and a stop is carried out there
// before the call is made again (the host disk's own test shows that).
TEST(HostSignals, EveryHandlerInterruptsABlockedCall) {
    const int cases[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMAX, SIGTSTP, SIGCONT, SIGWINCH};
    std::unique_ptr<Signals> signals = makeHostSignals();
    for (int signal : cases) {
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        EXPECT_NE(current.sa_handler, SIG_DFL) << signal;
        EXPECT_NE(current.sa_handler, SIG_IGN) << signal;
        EXPECT_EQ(current.sa_flags & SA_RESTART, 0) << signal;
    }
}

TEST(HostSignals, JobControlIsNotedApartAndTakenWithTheWake) {
    std::unique_ptr<Signals> signals = makeHostSignals();
    // With the handler in place a stop signal only takes note: nothing stops.
    raise(SIGTSTP);
    EXPECT_TRUE(readable(signals->wakeDescriptor()));
    EXPECT_EQ(signals->pending(), 0) << "a stop ends nothing";
    JobControlNotes taken = signals->takeJobControl();
    EXPECT_TRUE(taken.stopAsked);
    EXPECT_FALSE(taken.continued);
    EXPECT_FALSE(readable(signals->wakeDescriptor())) << "taking the notes empties the wake";
    // A resize of the terminal is noted apart too, and wakes a key wait.
    raise(SIGWINCH);
    EXPECT_TRUE(readable(signals->wakeDescriptor()));
    taken = signals->takeJobControl();
    EXPECT_TRUE(taken.resized);
    EXPECT_FALSE(taken.stopAsked || taken.continued);
    EXPECT_FALSE(signals->takeJobControl().resized) << "taken once";
    raise(SIGCONT);
    raise(SIGTERM);
    taken = signals->takeJobControl();
    EXPECT_FALSE(taken.stopAsked);
    EXPECT_TRUE(taken.continued);
    EXPECT_EQ(signals->pending(), SIGTERM) << "an ending signal stays noted";
    taken = signals->takeJobControl();
    EXPECT_FALSE(taken.stopAsked || taken.continued);
    // A continue that comes before the stop was carried out undoes it; a
    // stop after a continue stands.
    raise(SIGTSTP);
    raise(SIGCONT);
    taken = signals->takeJobControl();
    EXPECT_FALSE(taken.stopAsked);
    EXPECT_TRUE(taken.continued);
    raise(SIGCONT);
    raise(SIGTSTP);
    EXPECT_TRUE(signals->takeJobControl().stopAsked);
}

TEST(HostSignals, IgnoreSigpipeAndGiveBackThePreviousDispositions) {
    const int signalsHandled[] = {SIGPIPE, SIGXFSZ, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT};
    for (int signal : signalsHandled) EXPECT_EQ(handlerOf(signal), SIG_DFL) << signal;
    {
        std::unique_ptr<Signals> signals = makeHostSignals();
        EXPECT_EQ(handlerOf(SIGPIPE), SIG_IGN);
        EXPECT_EQ(handlerOf(SIGXFSZ), SIG_IGN) << "a write past the size limit is a full disk";
        EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
        EXPECT_NE(handlerOf(SIGHUP), SIG_DFL);
        EXPECT_NE(handlerOf(SIGINT), SIG_DFL);
        EXPECT_NE(handlerOf(SIGQUIT), SIG_DFL);
    }
    for (int signal : signalsHandled) EXPECT_EQ(handlerOf(signal), SIG_DFL) << signal;
}

TEST(HostSignals, WakeOnManySignalsWithoutBlockingTheHandler) {
    std::unique_ptr<Signals> signals = makeHostSignals();
    // More signals than the pipe holds bytes: the handler must never block.
    for (int i = 0; i < 70000; ++i) raise(SIGHUP);
    EXPECT_EQ(signals->pending(), SIGHUP);
    EXPECT_TRUE(readable(signals->wakeDescriptor()));
}

// Standard output pointed at a file for as long as the object lives.
class StandardOutputInto {
public:
    explicit StandardOutputInto(int descriptor) : saved_(dup(1)) { dup2(descriptor, 1); }
    ~StandardOutputInto() {
        dup2(saved_, 1);
        close(saved_);
    }
    StandardOutputInto(const StandardOutputInto&) = delete;
    StandardOutputInto& operator=(const StandardOutputInto&) = delete;

private:
    int saved_;
};

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(HostStandardOutput, GathersUntilAFlushOrAFewKilobytes) {
    TempFolder folder;
    int file = open(folder.at("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    std::string sizes;
    {
        StandardOutputInto redirected(file);
        std::unique_ptr<StandardOutput> output = makeHostStandardOutput();
        output->write(bytesOf("C:\\>"));
        output->write(bytesOf(std::string("\x00\x1a\xff\r\n", 5)));
        sizes += std::to_string(lseek(file, 0, SEEK_END)) + " ";
        output->flush();
        sizes += std::to_string(lseek(file, 0, SEEK_END)) + " ";
        output->write(bytesOf(std::string(10000, 'x')));
        sizes += std::to_string(lseek(file, 0, SEEK_END)) + " ";
        output->write(bytesOf("tail"));
    }
    close(file);
    EXPECT_EQ(sizes, "0 9 10009 ");
    EXPECT_EQ(folder.read("out"), "C:\\>" + std::string("\x00\x1a\xff\r\n", 5) + std::string(10000, 'x') + "tail");
}

TEST(HostStandardOutput, IgnoresAReaderThatWentAway) {
    std::unique_ptr<Signals> signals = makeHostSignals();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    {
        StandardOutputInto redirected(ends[1]);
        std::unique_ptr<StandardOutput> output = makeHostStandardOutput();
        output->write(bytesOf(std::string(9000, 'x')));
        output->flush();
    }
    close(ends[1]);
    EXPECT_EQ(signals->pending(), 0);
}

// COMMAND.COM's standard output into a file named "out", with faults held to
// that file; gives the refusal of one write of the text and what the file holds.
std::pair<DosError, std::string> writeToStream(const std::vector<HostFault>& faults, const std::string& text) {
    TempFolder folder;
    const int file = open(folder.at("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    DosError error = DosError::none;
    {
        StandardOutputInto redirected(file);
        std::unique_ptr<StandardStream> stream = makeHostStandardStream(1);
        HostFaults injected(faults);
        error = stream->write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        EXPECT_GT(injected.hits(), 0) << "no call met the fault";
    }
    close(file);
    return {error, folder.read("out")};
}

TEST(InjectedStreamFaults, AFailedWriteIsReportedAndAShortOneGoesOn) {
    const std::string text = "Volume in drive E is GAMES\r\n";
    const struct {
        const char* name;
        std::vector<HostFault> faults;
        DosError error;
        std::string standing;
    } cases[] = {
        {"full", {{.call = HostCall::write, .error = ENOSPC, .name = "out"}}, DosError::diskFull, ""},
        {"failing", {{.call = HostCall::write, .error = EIO, .name = "out"}}, DosError::deviceFailure, ""},
        {"fullAfterAPart",
         {{.call = HostCall::write, .error = 0, .times = 1, .shortTo = 6, .name = "out"},
          {.call = HostCall::write, .error = ENOSPC, .nth = 2, .times = 0, .name = "out"}},
         DosError::diskFull,
         "Volume"},
        {"short",
         {{.call = HostCall::write, .error = 0, .times = 0, .shortTo = 1, .name = "out"}},
         DosError::none,
         text},
        {"interrupted", {{.call = HostCall::write, .error = EINTR, .times = 5, .name = "out"}}, DosError::none, text},
    };
    for (const auto& c : cases) {
        auto [error, standing] = writeToStream(c.faults, text);
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(standing, c.standing) << c.name;
    }
}

}  // namespace
}  // namespace platform
