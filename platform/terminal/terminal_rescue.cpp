#include "platform/terminal/terminal_rescue.h"
#include "platform/host/host_calls.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include <unistd.h>

namespace platform {
namespace {

constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::size_t crashCount = std::size(crashSignals);

// Room for the handlers when the stack itself is what ran out (a recursion
// without end): far above what a signal frame takes on this machine
// (MINSIGSTKSZ), and what the rescue's few calls need.
constexpr std::size_t stackRoom = 64 * 1024;

// What the handler may touch, in one place: it has no other way to reach the
// screen. The record is filled while armed is false, so the handler never
// sees it half written.
struct RescueNotes {
    std::atomic<bool> armed{false};
    int descriptor = -1;
    termios settings{};
    char bytes[256]{};
    std::size_t length = 0;
    struct sigaction previous[crashCount] {};
    int holders = 0;
    // The alternate stack the handlers run on, and the one it replaced
    // (none, as a rule); ownStack false when another one was there already.
    alignas(16) char stack[stackRoom];
    stack_t previousStack{};
    bool ownStack = false;
};
static_assert(std::atomic<bool>::is_always_lock_free);
RescueNotes notes;

void writeFully(int descriptor, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(descriptor, bytes, length);  // host call of a signal handler
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Calls the host directly, never through the host-call table: a crash may
// come while a test swaps it.
extern "C" void rescueOnCrash(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (notes.armed.exchange(false)) {
        writeFully(notes.descriptor, notes.bytes, notes.length);
        tcsetattr(notes.descriptor, TCSANOW, &notes.settings);  // host call of a signal handler
    }
    // The action that was there before ours takes over. A fault happens
    // again when the handler returns; a signal that was sent is sent again,
    // and waits, blocked, until then.
    for (std::size_t at = 0; at < crashCount; ++at) {
        if (crashSignals[at] == signal) sigaction(signal, &notes.previous[at], nullptr);  // host call of a signal handler
    }
    if (info == nullptr || info->si_code <= 0) raise(signal);  // host call of a signal handler
    errno = savedErrno;
}

}  // namespace

namespace {

// The handlers' own stack for this thread, unless one is there already (a
// sanitizer sets up its own, which then serves ours as well).
void setUpStack() {
    notes.ownStack = false;
    if (hostCalls().signalStack(nullptr, &notes.previousStack) != 0) return;
    if ((notes.previousStack.ss_flags & SS_DISABLE) == 0) return;
    stack_t ours{};
    ours.ss_sp = notes.stack;
    ours.ss_size = sizeof notes.stack;
    notes.ownStack = hostCalls().signalStack(&ours, nullptr) == 0;
}

void takeDownStack() {
    if (notes.ownStack) hostCalls().signalStack(&notes.previousStack, nullptr);
    notes.ownStack = false;
}

}  // namespace

// On the alternate stack, so that a crash for want of stack still finds room
// to give the terminal back.
CrashRescue::CrashRescue() {
    if (notes.holders++ > 0) return;
    setUpStack();
    struct sigaction action {};
    action.sa_sigaction = rescueOnCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t at = 0; at < crashCount; ++at)
        hostCalls().sigaction(crashSignals[at], &action, &notes.previous[at]);
}

CrashRescue::~CrashRescue() {
    if (--notes.holders > 0) return;
    disarm();
    for (std::size_t at = 0; at < crashCount; ++at)
        hostCalls().sigaction(crashSignals[at], &notes.previous[at], nullptr);
    takeDownStack();
}

void CrashRescue::arm(int descriptor, const termios& settings, std::string_view bytes) {
    notes.armed = false;
    notes.descriptor = descriptor;
    notes.settings = settings;
    notes.length = std::min(bytes.size(), sizeof notes.bytes);
    std::memcpy(notes.bytes, bytes.data(), notes.length);
    notes.armed = true;
}

void CrashRescue::disarm() { notes.armed = false; }

}  // namespace platform
