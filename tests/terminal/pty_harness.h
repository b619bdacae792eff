#pragma once
// Runs a program on a pseudo-terminal, as a user at an xterm would, for
// end-to-end tests: everything the program writes to its terminal goes into an
// in-memory emulator (VirtualTerminal, libvterm), which answers the program's
// cursor position queries itself; the test types keys as bytes and waits,
// with a deadline, for the screen to show what it expects.
//
//   PtyOptions options;
//   options.arguments = {"/path/to/raken10"};
//   options.environment = currentEnvironment();
//   options.workingDirectory = folder;
//   PtyRun run(options);
//   ASSERT_TRUE(run.waitForText("drive letter"));
//   run.send("E\r");
//   run.send("\x1b[D");                     // the Left arrow, as xterm sends it
//   ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.cursor().row == 3; }));
//   ASSERT_TRUE(run.waitForExit());
//   EXPECT_EQ(run.exitStatus().code, 0);
//   EXPECT_EQ(run.rowText(1), "...");
//
// Nothing here sleeps: every wait reads the program's output until the
// condition holds or the deadline passes, and says which; the condition is
// looked at again after every read, however much the program writes. The
// program is signalled through a pidfd, never by its number, so a signal can
// never reach another process that got the number after it ended. Rows and
// columns count from 1.

#include "tests/terminal/virtual_terminal.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <termios.h>

namespace tests::terminal {

// Long enough for a slow machine under the sanitizers; a wait that succeeds
// returns as soon as the condition holds.
inline constexpr std::chrono::milliseconds defaultDeadline{15000};

struct PtyOptions {
    // argv; arguments[0] is the path of the program (no search of PATH).
    std::vector<std::string> arguments;
    // The program's whole environment, NAME=value each (see currentEnvironment);
    // nothing is added, not even TERM.
    std::vector<std::string> environment;
    // Where the program starts; empty for the test's own directory.
    std::string workingDirectory;
    // Standard input read from this file (or FIFO) instead of the terminal.
    std::string standardInputFile;
    // Standard output written to this file (created or emptied) instead of the
    // terminal; standard error stays on the terminal.
    std::string standardOutputFile;
    int rows = 25;
    int columns = 80;
    // Off: a terminal that never answers a query (the emulator's replies are
    // dropped; the test may send a reply of its own with send()).
    bool answerQueries = true;
    // The program runs as a job of an interactive shell: in a process group
    // of its own, the terminal's foreground group, whose parent holds the
    // session, so that stop signals stop it (a session leader's own group
    // would be orphaned, and the system discards stops sent to those). pid()
    // is the program's; its end is passed on as the harness's child's. The
    // holder reaps the program only once the harness holds its pidfd.
    bool asJob = false;
    // Typed on the terminal, in the user's settings (echoed, Enter turned
    // into a line feed), before the program starts.
    std::string typedAhead;
    // The host's file-size limit for the program and its children, in bytes
    // (ulimit -f); 0 for none.
    long fileSizeLimit = 0;
    // The program runs in a session of its own with no terminal at all:
    // standard input from standardInputFile or /dev/null, standard output (unless
    // standardOutputFile) and standard error into a pipe whose bytes reach the
    // emulator like terminal output. send() then does nothing.
    bool withoutTerminal = false;
};

struct ExitStatus {
    bool exited = false;  // ended by exit(); code is valid
    int code = -1;
    int signal = 0;  // the signal that ended it, 0 when none
};

// The environment of the test process, to pass on or extend.
std::vector<std::string> currentEnvironment();

class PtyRun {
public:
    // Starts the program; throws std::runtime_error when it cannot. A program
    // that cannot be executed ends with status 127 and says why on its terminal.
    explicit PtyRun(const PtyOptions& options);
    // Kills the program (SIGKILL) if it still runs, and reaps it.
    ~PtyRun();
    PtyRun(const PtyRun&) = delete;
    PtyRun& operator=(const PtyRun&) = delete;

    pid_t pid() const { return pid_; }

    // Sends the signal to the program; false, and nothing sent, once it has
    // ended: a test that signals a program that already ended has lost a race.
    [[nodiscard]] bool sendSignal(int number);
    // Whether the program has ended (its output may still be on its way).
    bool programEnded() const;

    // Types the bytes, e.g. "abc", "\r", "\x1b[D" (Left), "\x03" (Ctrl-C).
    void send(std::string_view bytes);

    // The terminal's window takes a new size, as when the user drags it or
    // tmux splits a pane: the emulator first, then the pseudo-terminal, whose
    // foreground group gets SIGWINCH.
    void resize(int rows, int columns);

    // Reads one chunk of what the program wrote, waiting up to the given time
    // for it; notes the program's end.
    void pump(std::chrono::milliseconds upTo);

    // Reads the program's output until the condition holds (true) or the
    // deadline passes (false); the condition is checked before each read, after
    // each, and at least every 100 ms while the program writes nothing. Once it
    // holds, the output is read on through every byte the program had written
    // by then (settle), so that what a test looks at next is not cut off in
    // the middle of one of its writes.
    bool waitFor(const std::function<bool(PtyRun&)>& condition, std::chrono::milliseconds deadline = defaultDeadline);
    // Some row of the screen contains the text (UTF-8), blanks included: the
    // whole width of the row is searched, blanks at its end too.
    bool waitForText(std::string_view text, std::chrono::milliseconds deadline = defaultDeadline);
    // The program ended and all its output has been read.
    bool waitForExit(std::chrono::milliseconds deadline = defaultDeadline);
    // Waits until the program waits for a key: blocked waiting for input with
    // all it wrote read, where the system lets the test see that
    // (process_watch.h); elsewhere true at once, for a program that can only
    // go on with a key is held at its key wait by construction all the same.
    bool waitUntilWaitingForKey(std::chrono::milliseconds deadline = defaultDeadline);
    // Ends a key wait with the key and waits for the program to end (true).
    // A key wait that follows a prompt first throws away what was typed
    // ahead, so the key goes out only once the program waits for it: blocked
    // waiting for input with all it wrote read, where the system lets the
    // test see that (process_watch.h); elsewhere the key is typed again
    // whenever the terminal's input stands empty while the program still
    // holds it in raw mode, until it ends.
    bool pressKeyAndWaitForExit(std::string_view key = " ", std::chrono::milliseconds deadline = defaultDeadline);

    bool finished() const { return status_.has_value() && outputEnded_; }
    // How the program ended; exited false and signal 0 while it runs.
    ExitStatus exitStatus() const { return status_.value_or(ExitStatus{}); }

    VirtualTerminal& terminal() { return terminal_; }
    const VirtualTerminal& terminal() const { return terminal_; }
    // A row's glyphs in UTF-8 without the blanks at its end; rowCells keeps them.
    std::string rowText(int row) const { return terminal_.rowText(row); }
    std::string rowCells(int row) const { return terminal_.rowCells(row); }
    std::string cellText(int row, int column) const { return terminal_.cellText(row, column); }
    std::string screenText() const { return terminal_.screenText(); }
    CursorState cursor() const { return terminal_.cursor(); }
    int bellCount() const { return terminal_.bellCount(); }
    int cursorQueries() const { return terminal_.cursorQueries(); }
    // Every byte the program wrote to its terminal, in order.
    const std::string& output() const { return output_; }

    // The terminal's settings as the line discipline has them now, and as
    // they were when the terminal was made, before the program started.
    termios settings() const;
    const termios& initialSettings() const { return initialSettings_; }
    void setSettings(const termios& settings);
    // Writes to the terminal as another program on it would (a shell while
    // the program is stopped).
    void writeFromOutside(std::string_view bytes);
    // The program's state letter in /proc (R, S, T for stopped, ...); 0 once
    // it has ended.
    char processState() const;
    // Reads the output until the program is in the state.
    bool waitForState(char state, std::chrono::milliseconds deadline = defaultDeadline);

    // A DEC private mode as the emulator has it now (7 autowrap, 25 cursor
    // shown); reads on while the output stops inside a sequence.
    std::optional<bool> decMode(int mode, std::chrono::milliseconds deadline = defaultDeadline);
    // The scrolling region (first row, last row) as the emulator has it now.
    std::optional<std::pair<int, int>> scrollRegion(std::chrono::milliseconds deadline = defaultDeadline);

private:
    void reap();
    // Reads on until every byte the program wrote to its terminal before now
    // has been read: a marker written to the terminal now comes back behind
    // them, and is taken out.
    bool settle(std::chrono::milliseconds deadline);
    // Bytes of typed input the program has not read yet.
    int unreadInput() const;
    void deliver(std::string_view bytes);
    // Types the keys in the user's settings and waits for their echo.
    void typeAhead(std::string_view bytes);

    VirtualTerminal terminal_;
    bool answerQueries_;
    bool withTerminal_;
    int descriptor_ = -1;  // the pty master, or the pipe of a run without terminal
    pid_t pid_ = -1;       // the program
    pid_t childPid_ = -1;  // the harness's child: the program, or the session holder of a job
    int programPidfd_ = -1;  // the program's, taken before anything can reap it
    int childPidfd_ = -1;    // the harness's child's (the same process unless a job)
    termios initialSettings_{};
    std::optional<ExitStatus> status_;
    bool outputEnded_ = false;
    std::string output_;
    // While settling: the marker awaited, and the bytes read meanwhile.
    std::string marker_;
    std::string heldBack_;
    unsigned settles_ = 0;
};

}  // namespace tests::terminal
