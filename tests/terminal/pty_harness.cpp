#include "tests/terminal/pty_harness.h"

#include "tests/terminal/process_watch.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace tests::terminal {

namespace {

using Clock = std::chrono::steady_clock;

// argv and envp as execve wants them, made before fork so that the child only
// makes async-signal-safe calls.
struct ExecArguments {
    std::vector<std::string> strings;
    std::vector<char*> pointers;

    explicit ExecArguments(const std::vector<std::string>& from) : strings(from) {
        for (std::string& text : strings) pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
};

void childFails(const char* what) {
    const char prefix[] = "pty harness: cannot ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, what, std::strlen(what));
    (void)!write(STDERR_FILENO, "\r\n", 2);
    _exit(127);
}

void redirect(const std::string& path, int flags, int target) {
    const int descriptor = open(path.c_str(), flags, 0644);
    if (descriptor < 0) childFails(path.c_str());
    dup2(descriptor, target);
    if (descriptor != target) close(descriptor);
}

// In the child, after fork: the signals as a fresh process has them, the
// files in place, then the program.
[[noreturn]] void startProgram(const PtyOptions& options, ExecArguments& arguments, ExecArguments& environment) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU}) {
        sigaction(signal, &defaults, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
        childFails(options.workingDirectory.c_str());
    }
    // A program a test crashes on purpose leaves no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (options.fileSizeLimit > 0) {
        const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) childFails("set the file-size limit");
    }
    if (!options.standardInputFile.empty()) redirect(options.standardInputFile, O_RDONLY, STDIN_FILENO);
    if (!options.standardOutputFile.empty()) {
        redirect(options.standardOutputFile, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
    }
    execve(arguments.pointers[0], arguments.pointers.data(), environment.pointers.data());
    childFails(arguments.pointers[0]);
    _exit(127);
}

// In the child, as an interactive shell starts a job: the program in a
// process group of its own made the terminal's foreground group, this process
// holding the session until the program ends, then ending as it did. The
// program is reaped only after the harness has said (a byte on go) that it
// holds the program's pidfd, so that its number cannot pass to another
// process before.
[[noreturn]] void startAsJob(const PtyOptions& options, ExecArguments& arguments, ExecArguments& environment,
                             int pidReport, int go) {
    const pid_t program = fork();
    if (program < 0) childFails("fork the job");
    if (program == 0) {
        close(pidReport);
        close(go);
        setpgid(0, 0);
        // From a background group, taking the terminal needs SIGTTOU out of the way.
        signal(SIGTTOU, SIG_IGN);
        if (tcsetpgrp(STDERR_FILENO, getpid()) != 0) childFails("make the job the foreground");
        startProgram(options, arguments, environment);
    }
    setpgid(program, program);
    (void)!write(pidReport, &program, sizeof program);
    close(pidReport);
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) close(descriptor);
    char reap = 0;
    while (read(go, &reap, 1) < 0 && errno == EINTR) {
    }
    close(go);
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        signal(WTERMSIG(status), SIG_DFL);
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_UNBLOCK, &all, nullptr);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

void writeAllTo(int descriptor, std::string_view bytes, const std::function<void()>& whileFull) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            if (!whileFull) return;
            whileFull();
        } else {
            return;  // the program is gone
        }
    }
}

}  // namespace

std::vector<std::string> currentEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
    return entries;
}

PtyRun::PtyRun(const PtyOptions& options)
    : terminal_(options.rows, options.columns),
      answerQueries_(options.answerQueries),
      withTerminal_(!options.withoutTerminal) {
    if (options.arguments.empty()) throw std::runtime_error("PtyRun: no program given");
    ExecArguments arguments(options.arguments);
    ExecArguments environment(options.environment);
    if (withTerminal_) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(options.rows);
        size.ws_col = static_cast<unsigned short>(options.columns);
        // The child waits for a go, so that the settings the terminal was
        // made with are read first and keys typed ahead arrive before it runs.
        int go[2];
        int pidReport[2];
        if (pipe2(go, O_CLOEXEC) != 0 || pipe2(pidReport, O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
        childPid_ = forkpty(&descriptor_, nullptr, nullptr, &size);
        if (childPid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
        if (childPid_ == 0) {
            close(go[1]);
            close(pidReport[0]);
            char byte = 0;
            if (read(go[0], &byte, 1) != 1) _exit(127);
            if (options.asJob) startAsJob(options, arguments, environment, pidReport[1], go[0]);
            close(go[0]);
            startProgram(options, arguments, environment);
        }
        close(go[0]);
        close(pidReport[1]);
        childPidfd_ = openPidfd(childPid_);
        tcgetattr(descriptor_, &initialSettings_);
        fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
        if (!options.typedAhead.empty()) typeAhead(options.typedAhead);
        (void)!write(go[1], "g", 1);
        pid_ = childPid_;
        if (options.asJob) {
            pid_t program = -1;
            const bool reported = read(pidReport[0], &program, sizeof program) == sizeof program;
            close(pidReport[0]);
            if (reported) {
                pid_ = program;
                programPidfd_ = openPidfd(program);
            }
            // The holder may reap the program now.
            (void)!write(go[1], "r", 1);
            close(go[1]);
            if (!reported || programPidfd_ < 0) throw std::runtime_error("PtyRun: the job did not start");
        } else {
            close(go[1]);
            close(pidReport[0]);
            programPidfd_ = childPidfd_;
        }
    } else {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        pid_ = childPid_ = fork();
        if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
        if (pid_ == 0) {
            setsid();
            redirect(options.standardInputFile.empty() ? "/dev/null" : options.standardInputFile, O_RDONLY,
                     STDIN_FILENO);
            dup2(pipeEnds[1], STDOUT_FILENO);
            dup2(pipeEnds[1], STDERR_FILENO);
            startProgram(options, arguments, environment);
        }
        close(pipeEnds[1]);
        descriptor_ = pipeEnds[0];
        programPidfd_ = childPidfd_ = openPidfd(childPid_);
    }
    if (childPidfd_ < 0) throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(errno));
    fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
    fcntl(descriptor_, F_SETFD, FD_CLOEXEC);
    // A reply goes out at once, from inside the emulator; when the program's
    // input is full it is lost, as with a real terminal.
    terminal_.onReply = [this](std::string_view reply) {
        if (answerQueries_ && withTerminal_) writeAllTo(descriptor_, reply, nullptr);
    };
}

PtyRun::~PtyRun() {
    if (childPid_ > 0 && !status_) {
        if (programPidfd_ >= 0) signalThroughPidfd(programPidfd_, SIGKILL);
        // The harness's own child is not reaped yet: its number is still its own.
        kill(childPid_, SIGKILL);
        int status = 0;
        while (waitpid(childPid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (programPidfd_ >= 0 && programPidfd_ != childPidfd_) close(programPidfd_);
    if (childPidfd_ >= 0) close(childPidfd_);
    if (descriptor_ >= 0) close(descriptor_);
}

bool PtyRun::programEnded() const { return pidfdEnded(programPidfd_); }

bool PtyRun::sendSignal(int number) { return signalThroughPidfd(programPidfd_, number); }

void PtyRun::send(std::string_view bytes) {
    if (!withTerminal_) return;
    // While the program does not read, read its output so that it can go on.
    writeAllTo(descriptor_, bytes, [this] { pump(std::chrono::milliseconds(10)); });
}

void PtyRun::resize(int rows, int columns) {
    if (!withTerminal_) return;
    // What the program wrote for the old size is read at the old size first.
    pump(std::chrono::milliseconds(0));
    terminal_.resize(rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(descriptor_, TIOCSWINSZ, &size);
}

void PtyRun::deliver(std::string_view bytes) {
    if (!marker_.empty()) {
        heldBack_.append(bytes);
        const std::size_t at = heldBack_.find(marker_);
        if (at == std::string::npos) return;
        const std::string before = heldBack_.substr(0, at);
        const std::string after = heldBack_.substr(at + marker_.size());
        marker_.clear();
        heldBack_.clear();
        deliver(before);
        deliver(after);
        return;
    }
    output_.append(bytes);
    terminal_.feed(bytes);
}

bool PtyRun::settle(std::chrono::milliseconds deadline) {
    if (!withTerminal_ || outputEnded_ || !marker_.empty()) return true;
    const int terminal = open(ptsname(descriptor_), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (terminal < 0) return true;  // the terminal is gone: all its output is on its way to the end
    // An operating system command no program sends; it never reaches the emulator.
    marker_ = "\x1b]7777;pty-harness-settled-" + std::to_string(++settles_) + "\x07";
    writeAllTo(terminal, marker_, [this] { pump(std::chrono::milliseconds(10)); });
    close(terminal);
    const auto end = Clock::now() + deadline;
    while (!marker_.empty() && !outputEnded_ && Clock::now() < end) pump(std::chrono::milliseconds(100));
    if (!marker_.empty()) {
        // Not back (the terminal closed first): what was held back is output all the same.
        const std::string held = std::move(heldBack_);
        marker_.clear();
        heldBack_.clear();
        deliver(held);
        return false;
    }
    return true;
}

void PtyRun::reap() {
    if (status_ || childPid_ <= 0) return;
    int status = 0;
    if (waitpid(childPid_, &status, WNOHANG) != childPid_) return;
    ExitStatus ended;
    if (WIFEXITED(status)) {
        ended.exited = true;
        ended.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ended.signal = WTERMSIG(status);
    }
    status_ = ended;
}

void PtyRun::pump(std::chrono::milliseconds upTo) {
    if (outputEnded_) {
        // The terminal is closed but the harness's child may still be ending.
        reap();
        if (status_) return;
        pollfd ended{childPidfd_, POLLIN, 0};
        poll(&ended, 1, static_cast<int>(upTo.count()));
        reap();
        return;
    }
    pollfd ready{descriptor_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(upTo.count())) > 0) {
        char chunk[8192];
        const ssize_t got = read(descriptor_, chunk, sizeof chunk);
        if (got > 0) {
            deliver(std::string_view(chunk, static_cast<std::size_t>(got)));
        } else if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            // nothing more just now
        } else {
            // End of the pipe, or EIO once the last holder of the pty slave is gone.
            outputEnded_ = true;
        }
    }
    reap();
}

bool PtyRun::waitFor(const std::function<bool(PtyRun&)>& condition, std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    for (;;) {
        if (condition(*this)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            return settle(std::max(left, std::chrono::milliseconds(0))) || condition(*this);
        }
        if (finished()) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return false;
        // Short enough that a condition on something besides the output (a
        // file, the process's state) is looked at again soon.
        pump(std::min(left, std::chrono::milliseconds(100)));
    }
}

bool PtyRun::waitForText(std::string_view text, std::chrono::milliseconds deadline) {
    // Each row is read again only once its cells have changed since.
    std::vector<std::optional<std::uint64_t>> read(static_cast<std::size_t>(terminal().rows()));
    return waitFor(
        [text, read](PtyRun& run) mutable {
            for (int row = 1; row <= run.terminal().rows(); ++row) {
                const std::uint64_t changes = run.terminal().rowChanges(row);
                std::optional<std::uint64_t>& readAt = read[static_cast<std::size_t>(row - 1)];
                if (readAt == changes) continue;
                readAt = changes;
                if (run.rowCells(row).find(text) != std::string::npos) return true;
            }
            return false;
        },
        deadline);
}

bool PtyRun::waitForExit(std::chrono::milliseconds deadline) {
    waitFor([](PtyRun& run) { return run.finished(); }, deadline);
    return finished();
}

int PtyRun::unreadInput() const {
    const int terminal = open(ptsname(descriptor_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return 0;
    int waiting = 0;
    if (ioctl(terminal, FIONREAD, &waiting) != 0) waiting = 0;
    close(terminal);
    return waiting;
}

bool PtyRun::waitUntilWaitingForKey(std::chrono::milliseconds deadline) {
    if (!withTerminal_ || !maySeeSystemCalls(pid_)) return true;
    // Blocked waiting for input with nothing of its output left unread: not a
    // wait for room on the terminal (that leaves output unread), so a wait
    // for a key.
    return waitFor(
        [](PtyRun& run) {
            pollfd pending{run.descriptor_, POLLIN, 0};
            return blockedIn(run.pid_, isWaitingForInput) && poll(&pending, 1, 0) == 0;
        },
        deadline);
}

bool PtyRun::pressKeyAndWaitForExit(std::string_view key, std::chrono::milliseconds deadline) {
    if (!withTerminal_) return waitForExit(deadline);
    if (maySeeSystemCalls(pid_)) {
        // The wait after the type-ahead was thrown away.
        if (!waitUntilWaitingForKey(deadline)) return false;
        send(key);
        return waitForExit(deadline);
    }
    const auto raw = [](const PtyRun& run) { return (run.settings().c_lflag & ECHO) == 0; };
    return waitFor(
               [&](PtyRun& run) {
                   if (run.finished()) return true;
                   if (!run.programEnded() && raw(run) && run.unreadInput() == 0) run.send(key);
                   return false;
               },
               deadline) ||
           finished();
}

void PtyRun::typeAhead(std::string_view bytes) {
    send(bytes);
    // The line discipline has taken the keys once their echo is back.
    const char last = bytes.back();
    waitFor([last](PtyRun& run) { return !run.output().empty() && run.output().back() == last; });
}

termios PtyRun::settings() const {
    termios now{};
    tcgetattr(descriptor_, &now);
    return now;
}

void PtyRun::setSettings(const termios& settings) { tcsetattr(descriptor_, TCSANOW, &settings); }

void PtyRun::writeFromOutside(std::string_view bytes) {
    const int terminal = open(ptsname(descriptor_), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return;
    writeAllTo(terminal, bytes, [this] { pump(std::chrono::milliseconds(10)); });
    close(terminal);
}

char PtyRun::processState() const {
    if (programEnded()) return 0;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos || end + 2 >= text.size()) return 0;
    return text[end + 2];
}

bool PtyRun::waitForState(char state, std::chrono::milliseconds deadline) {
    return waitFor([state](PtyRun& run) { return run.processState() == state; }, deadline);
}

std::optional<bool> PtyRun::decMode(int mode, std::chrono::milliseconds deadline) {
    if (!waitFor([](PtyRun& run) { return !run.terminal().midSequence(); }, deadline)) return std::nullopt;
    return terminal_.decMode(mode);
}

std::optional<std::pair<int, int>> PtyRun::scrollRegion(std::chrono::milliseconds deadline) {
    if (!waitFor([](PtyRun& run) { return !run.terminal().midSequence(); }, deadline)) return std::nullopt;
    return terminal_.scrollRegion();
}

}  // namespace tests::terminal
