#pragma once
// A crash (SEGV, BUS, ILL, FPE, ABRT, TRAP, SYS) ends the process where it
// stands: there is no safe point to reach, and whole records cannot be
// promised. The terminal is given back all the same, so that even a crash
// never leaves it raw with autowrap off: the screen arms the rescue with the
// user's settings and the bytes that undo its modes while it owns the
// terminal, and a crash handler writes those bytes, puts the settings back
// (both async-signal-safe) and lets the signal take the action that was
// there before ours: its default, or a sanitizer's own handler.

#include <string_view>

#include <termios.h>

namespace platform {

// The crash handlers, installed while one lives (the first of several
// installs, the last gone takes them down and disarms). They run on an
// alternate stack of their own, set up for the thread that makes the first
// (or on the one a sanitizer set up before), so that a stack overflow, a
// SEGV with no stack left, is rescued as any crash is; the program's other
// threads have none.
class CrashRescue {
public:
    CrashRescue();
    ~CrashRescue();
    CrashRescue(const CrashRescue&) = delete;
    CrashRescue& operator=(const CrashRescue&) = delete;

    // While the program owns the terminal: what a crash puts back. Bytes past
    // the rescue's room (256) are dropped.
    void arm(int descriptor, const termios& settings, std::string_view bytes);
    // The terminal is the user's again: a crash leaves it alone.
    void disarm();
};

}  // namespace platform
