// Both programs under signals on a pseudo-terminal, read back through a
// terminal emulator: every ending signal (hang-up, termination, quit and
// every other whose default action ends a process) at a question, during the
// listing command and during the pass gives the terminal back as it was made,
// with whole records; a crash signal gives it back and ends by its signal; a stop
// gives it back and a continue takes it over and redraws the screen, the run
// then finished by typing; a file-size limit is a full disk; a catalog that
// is a FIFO nobody writes never keeps a run from ending; keys typed before
// the program started count, Enter included; clearing the screen clears the
// whole terminal.

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace raken::tests {
namespace {

using ::tests::terminal::CursorShape;
using ::tests::terminal::CursorState;
using ::tests::terminal::PtyOptions;
using ::tests::terminal::PtyRun;

constexpr const char* catalogQuestions[5] = {"(no colon): ?", "logged into: ?", "to log-in?", "in this directory: ?",
                                             "LIB directory: ?"};
constexpr const char* zipQuestions[5] = {"(no colon): ?", "login to your ZBBS: ?", "in this directory: ?",
                                         "LIB directory: ?", "logged into: ?"};

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::vector<std::string> screenRows(const PtyRun& run) {
    std::vector<std::string> rows;
    for (int row = 1; row <= run.terminal().rows(); ++row) rows.push_back(run.rowCells(row));
    return rows;
}

bool sameCursor(const CursorState& a, const CursorState& b) {
    return a.row == b.row && a.column == b.column && a.visible == b.visible && a.shape == b.shape;
}

// The first number of /proc/<pid>/syscall: the call the process is blocked
// in, -1 when it runs or is gone.
long blockedIn(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    if (!(file >> number)) return -1;
    return number;
}

// Blocked opening a file: openat, or openat2 where the drives open beneath
// their root with it.
bool blockedInAnOpening(pid_t pid) {
    const long call = blockedIn(pid);
#if defined(SYS_openat2)
    if (call == SYS_openat2) return true;
#endif
    return call == SYS_openat;
}

pid_t firstChildOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = -1;
    if (!(file >> child)) return -1;
    return child;
}

class SignalsOnTerminal : public ::testing::Test {
protected:
    TempFolder disc;  // drive E:
    TempFolder work;  // drive C:

    void SetUp() override {
        for (const char* name : {"CHESS.ZIP", "BRIDGE.ZIP", "README"}) disc.write(std::string("GAMES/") + name, "x");
        work.write("GAM.CAT", "CHESS.ZIP              01-02-95  Chess for two\r\n");
    }

    PtyOptions options(const std::string& program) {
        PtyOptions result;
        result.arguments = {binFolder() + "/" + program};
        result.environment = {"RAKEN_DRIVE_E=" + disc.path(), "TERM=xterm", "TZ=UTC"};
        result.workingDirectory = work.path();
        result.asJob = true;
        return result;
    }

    // Nobody reads the listing: the interpreter blocks creating it.
    void blockTheListing() { ASSERT_EQ(mkfifo(work.at("GAMES.DIR").c_str(), 0600), 0); }

    // Answers raken10's questions; true once its interpreter blocks creating
    // the listing.
    static bool answerUntilTheInterpreterBlocks(PtyRun& run) {
        answerQuestions(run, catalogQuestions, {"E", "LIB", "GAMES", "kw", "me"});
        return run.waitFor([](PtyRun& r) {
            const pid_t child = firstChildOf(r.pid());
            return child > 0 && blockedInAnOpening(child);
        });
    }

    // raken25 held in its pass by construction: its catalog \raken\GAM.cat is
    // a FIFO. The test feeds it the line of the first ZIP entry, BRIDGE.ZIP,
    // and waits until the lookup has read it, so that the run is past that
    // opening; the lookup of the next entry, CHESS.ZIP, then blocks opening
    // the FIFO again, with one whole record written.
    bool holdTheZipPass(PtyRun& run) {
        work.makeFolder("raken");
        const std::string fifo = work.at("raken/GAM.cat");
        if (mkfifo(fifo.c_str(), 0600) != 0) return false;
        answerQuestions(run, zipQuestions, {"E", "GAMES", "kw", "me", "lib"});
        int writer = -1;
        if (!run.waitFor([&](PtyRun&) {
                writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return writer >= 0;
            }))
            return false;
        const std::string line = "BRIDGE.ZIP             01-02-95  Contract bridge\r\n";
        const bool written = write(writer, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        const bool drained = written && run.waitFor([writer](PtyRun&) {
            int unread = -1;
            return ioctl(writer, FIONREAD, &unread) == 0 && unread == 0;
        });
        close(writer);
        return drained && run.waitFor([](PtyRun& r) { return blockedInAnOpening(r.pid()); });
    }

    // A disc folder BIG of 400 ZIP files and raken25's catalog of them behind
    // 4000 lines that match nothing, so that the pass takes a while.
    void makeBigDisc() {
        std::string catalog;
        for (int i = 0; i < 4000; ++i) catalog += "Q" + std::to_string(100000 + i) + ".ZIP  not on the disc\r\n";
        for (int i = 0; i < bigFiles; ++i) {
            const std::string name = "Z" + std::to_string(100000 + i) + ".ZIP";
            disc.write("BIG/" + name, "x");
            catalog += name + "                 01-02-95  described\r\n";
        }
        work.write("raken/BIG.cat", catalog);
    }
    static constexpr int bigFiles = 400;

    // raken25 on the big disc from a folder of its own, never disturbed: the
    // run a disturbed one is compared with. Gives its screen rows; its login
    // script is left in calm.
    std::vector<std::string> runUndisturbed(const TempFolder& calm) {
        PtyOptions reference = options("raken25");
        reference.workingDirectory = calm.path();
        calm.write("raken/BIG.cat", work.read("raken/BIG.cat"));
        PtyRun run(reference);
        answerQuestions(run, zipQuestions, {"E", "BIG", "kw", "me", "lib"});
        EXPECT_TRUE(run.waitForExit());
        EXPECT_EQ(run.exitStatus().code, 0);
        return screenRows(run);
    }

    static void answer(PtyRun& run, const std::string& question, const std::string& typed) {
        ASSERT_TRUE(run.waitForText(question)) << run.screenText();
        run.send(typed + "\r");
    }

    static void answerQuestions(PtyRun& run, const char* const (&questions)[5], std::vector<std::string> answers,
                                std::size_t first = 0) {
        for (std::size_t i = 0; i < answers.size(); ++i) answer(run, questions[first + i], answers[i]);
    }

    // The key wait after "Hit any key" first discards what was typed ahead.
    static bool pressKeyUntilExit(PtyRun& run) {
        for (int tries = 0; tries < 100; ++tries) {
            run.send(" ");
            if (run.waitForExit(std::chrono::milliseconds(150))) return true;
        }
        return false;
    }

    bool someRecordsWritten(const std::string& name) const { return work.exists(name) && !work.read(name).empty(); }

    // The terminal as the user had it: the settings it was made with,
    // autowrap on, no scrolling region, the cursor shown in its default shape.
    static void expectGivenBack(PtyRun& run, const std::string& when) {
        // The bytes may still be on their way through the pseudo-terminal.
        run.waitFor([](PtyRun& r) {
            return !r.terminal().midSequence() && r.terminal().decMode(7) == std::optional<bool>(true) &&
                   r.cursor().visible && r.cursor().shape == CursorShape::block;
        });
        EXPECT_TRUE(sameSettings(run.settings(), run.initialSettings())) << when;
        EXPECT_EQ(run.decMode(7), std::optional<bool>(true)) << when << ": autowrap";
        EXPECT_EQ(run.scrollRegion(), std::make_pair(1, run.terminal().rows())) << when;
        EXPECT_TRUE(run.cursor().visible) << when;
        EXPECT_EQ(run.cursor().shape, CursorShape::block) << when << ": the default shape";
    }

    // The program's modes: raw, autowrap off, rows 1-24 scrolling.
    static void expectTakenOver(PtyRun& run, const std::string& when) {
        EXPECT_EQ(run.settings().c_lflag & (ICANON | ECHO), 0u) << when;
        EXPECT_EQ(run.decMode(7), std::optional<bool>(false)) << when << ": autowrap";
        EXPECT_EQ(run.scrollRegion(), std::make_pair(1, 24)) << when;
    }
};

// ---------------------------------------------------------------- endings

enum class Place { question, listingCommand, pass };

struct EndingCase {
    std::string name;
    int signal;
    Place place;
};

// Every signal whose default action ends a process, the real-time range at
// its ends and in its middle; each ends the run as a termination does.
std::vector<EndingCase> endingCases() {
    const std::pair<const char*, int> signals[] = {
        {"hangUp", SIGHUP},
        {"termination", SIGTERM},
        {"quit", SIGQUIT},
        {"user1", SIGUSR1},
        {"user2", SIGUSR2},
        {"alarm", SIGALRM},
        {"virtualAlarm", SIGVTALRM},
        {"profiling", SIGPROF},
        {"io", SIGIO},
        {"power", SIGPWR},
        {"cpuLimit", SIGXCPU},
        {"stackFault", SIGSTKFLT},
        {"realTimeFirst", SIGRTMIN},
        {"realTimeMiddle", (SIGRTMIN + SIGRTMAX) / 2},
        {"realTimeLast", SIGRTMAX},
    };
    const std::pair<const char*, Place> places[] = {
        {"AtAQuestion", Place::question},
        {"DuringTheListingCommand", Place::listingCommand},
        {"DuringThePass", Place::pass},
    };
    std::vector<EndingCase> cases;
    for (const auto& [placeName, place] : places) {
        for (const auto& [signalName, number] : signals) {
            // A quit during the listing command is ignored, as the break key is (below).
            if (number == SIGQUIT && place == Place::listingCommand) continue;
            cases.push_back({std::string(signalName) + placeName, number, place});
        }
    }
    return cases;
}

class EndingSignal : public SignalsOnTerminal, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingSignal, EndsTheRunAndGivesTheTerminalBackAsItWasMade) {
    const EndingCase& c = GetParam();
    if (c.place == Place::listingCommand) blockTheListing();
    PtyRun run(options(c.place == Place::pass ? "raken25" : "raken10"));
    pid_t interpreter = -1;
    switch (c.place) {
    case Place::question:
        ASSERT_TRUE(run.waitForText("(no colon): ?"));
        run.send("ab");
        ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.cellText(6, 54) == "b"; }));
        break;
    case Place::listingCommand:
        ASSERT_TRUE(answerUntilTheInterpreterBlocks(run)) << "the interpreter never blocked on the listing";
        interpreter = firstChildOf(run.pid());
        break;
    case Place::pass: ASSERT_TRUE(holdTheZipPass(run)) << "the pass was never held\n" << run.screenText(); break;
    }
    ASSERT_EQ(kill(run.pid(), c.signal), 0);
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 128 + c.signal);
    expectGivenBack(run, c.name);
    if (c.place == Place::question) {
        EXPECT_EQ(run.rowText(6), "Enter the drive letter of your CD ROM (no colon): ? ab") << "the screen is kept";
    }
    if (c.place == Place::listingCommand) {
        EXPECT_NE(kill(interpreter, 0), 0) << "the interpreter was ended too, not left blocked";
    }
    if (c.place == Place::pass) {
        EXPECT_EQ(work.read("GAMES.LOG"),
                  "LOGIN lib\\BRIDGE.ZIP\r\nSHORT=CONTRACT BRIDGE\r\nLONG=01-02-95  CONTRACT BRIDGE\r\n"
                  "STATUS=A\r\nFROM=me\r\nKEYWORD=kw\r\nKEYWORD=CDROM\r\n")
            << "the record written before the signal, whole";
    }
}

INSTANTIATE_TEST_SUITE_P(AtEveryPlace, EndingSignal, ::testing::ValuesIn(endingCases()),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

// A crash signal gives the terminal back and then takes its default action:
// the process ends by that signal (core dumps are off in the harness). Where
// the sanitizers own a fault signal, their report takes that action's place.
TEST_F(SignalsOnTerminal, ACrashSignalGivesTheTerminalBackAndEndsByItself) {
    std::vector<std::pair<const char*, int>> crashes = {
        {"illegal instruction", SIGILL}, {"abort", SIGABRT}, {"trap", SIGTRAP}, {"bad system call", SIGSYS}};
    if (!RAKEN_SANITIZED) {
        crashes.insert(crashes.end(), {{"segmentation fault", SIGSEGV}, {"bus error", SIGBUS},
                                       {"floating point exception", SIGFPE}});
    }
    for (const auto& [name, number] : crashes) {
        PtyRun run(options("raken10"));
        ASSERT_TRUE(run.waitForText("(no colon): ?")) << name;
        run.send("ab");
        ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.cellText(6, 54) == "b"; })) << name;
        expectTakenOver(run, name);
        ASSERT_EQ(kill(run.pid(), number), 0);
        ASSERT_TRUE(run.waitForExit()) << name << "\n" << run.screenText();
        EXPECT_FALSE(run.exitStatus().exited) << name;
        EXPECT_EQ(run.exitStatus().signal, number) << name;
        expectGivenBack(run, name);
        EXPECT_EQ(run.rowText(6), "Enter the drive letter of your CD ROM (no colon): ? ab") << "the screen is kept";
        EXPECT_FALSE(work.exists("core")) << name;
    }
}

TEST_F(SignalsOnTerminal, QuitDuringTheListingCommandIsIgnoredAsTheBreakKeyIs) {
    blockTheListing();
    PtyRun run(options("raken10"));
    ASSERT_TRUE(answerUntilTheInterpreterBlocks(run));
    const pid_t child = firstChildOf(run.pid());
    ASSERT_EQ(kill(run.pid(), SIGQUIT), 0);
    // Still waiting for the same command; a termination then ends it all.
    ASSERT_FALSE(run.waitForExit(std::chrono::milliseconds(300)));
    EXPECT_EQ(firstChildOf(run.pid()), child);
    ASSERT_EQ(kill(run.pid(), SIGTERM), 0);
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 128 + SIGTERM);
    expectGivenBack(run, "after the termination");
}

// With the input from a pipe the terminal keeps its interrupt and quit keys.
TEST_F(SignalsOnTerminal, TheInterruptAndQuitKeysWithInputFromAPipeEndTheRun) {
    const struct {
        const char* key;
        int signal;
    } cases[] = {{"\x03", SIGINT}, {"\x1c", SIGQUIT}};
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string fifo = folder.at("input");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const int holder = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        PtyOptions o = options("raken10");
        o.standardInputFile = fifo;
        PtyRun run(o);
        ASSERT_TRUE(run.waitForText("(no colon): ?"));
        run.send(c.key);
        ASSERT_TRUE(run.waitForExit()) << c.signal << "\n" << run.screenText();
        EXPECT_EQ(run.exitStatus().code, 128 + c.signal);
        expectGivenBack(run, "after signal " + std::to_string(c.signal));
        close(holder);
    }
}

// While the interpreter runs, the terminal is the user's and a stop stops
// the program as it stops any process; it goes on waiting once continued.
TEST_F(SignalsOnTerminal, AStopDuringTheListingCommandStopsAsByDefault) {
    blockTheListing();
    PtyRun run(options("raken10"));
    ASSERT_TRUE(answerUntilTheInterpreterBlocks(run));
    const std::size_t drawn = run.output().size();
    ASSERT_EQ(kill(run.pid(), SIGTSTP), 0);
    ASSERT_TRUE(run.waitForState('T'));
    ASSERT_EQ(kill(run.pid(), SIGCONT), 0);
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.processState() == 'S'; }));
    EXPECT_EQ(run.output().size(), drawn) << "nothing drawn over the interpreter's terminal";
    ASSERT_EQ(kill(run.pid(), SIGTERM), 0);
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 128 + SIGTERM);
}

// A FIFO as the catalog: the opening blocks until a writer comes, and none does.
TEST_F(SignalsOnTerminal, ACatalogThatIsAFifoNobodyWritesEndsOnAnEndingSignal) {
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        TempFolder folder;
        ASSERT_EQ(mkfifo(folder.at("GAM.CAT").c_str(), 0600), 0);
        PtyOptions o = options("raken10");
        o.workingDirectory = folder.path();
        PtyRun run(o);
        answerQuestions(run, catalogQuestions, {"E", "LIB", "GAMES", "kw", "me"});
        // The listing is made, then the catalog's opening blocks.
        ASSERT_TRUE(run.waitFor([](PtyRun& r) { return firstChildOf(r.pid()) == -1 && blockedInAnOpening(r.pid()); }))
            << signalNumber;
        ASSERT_EQ(kill(run.pid(), signalNumber), 0);
        ASSERT_TRUE(run.waitForExit()) << signalNumber << "\n" << run.screenText();
        EXPECT_EQ(run.exitStatus().code, 128 + signalNumber);
        expectGivenBack(run, "after signal " + std::to_string(signalNumber));
    }
}

// ---------------------------------------------------------------- job control

enum class Stop { killTstpAtAQuestion, ctrlZWithInputRedirected, killStopFromOutside };

struct StopCase {
    const char* name;
    Stop how;
};

class StopAndContinue : public SignalsOnTerminal, public ::testing::WithParamInterface<StopCase> {};

// At the first question, with E typed, insert mode on (the block cursor) and
// the key labels shown on row 25: stopped, the terminal scribbled on by a
// shell, continued, and the run finished by typing.
TEST_P(StopAndContinue, AtAQuestionGivesTheTerminalBackAndRedrawsItAfterwards) {
    const StopCase& c = GetParam();
    const std::string fifo = work.at("input");
    int holder = -1;
    PtyOptions o = options("raken10");
    if (c.how == Stop::ctrlZWithInputRedirected) {
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        holder = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        o.standardInputFile = fifo;
    }
    PtyRun run(o);
    ASSERT_TRUE(run.waitForText("(no colon): ?"));
    if (holder < 0) {
        run.send("E\x1b[2~\x14");  // E, Ins, Ctrl-T
        ASSERT_TRUE(run.waitFor([](PtyRun& r) {
            return r.cellText(6, 53) == "E" && r.cursor().shape == CursorShape::block &&
                   r.rowText(25).starts_with("1       2");
        })) << run.screenText();
    }
    const std::vector<std::string> before = screenRows(run);
    const CursorState cursorBefore = run.cursor();

    switch (c.how) {
    case Stop::killTstpAtAQuestion: ASSERT_EQ(kill(run.pid(), SIGTSTP), 0); break;
    case Stop::ctrlZWithInputRedirected: run.send("\x1a"); break;
    case Stop::killStopFromOutside: ASSERT_EQ(kill(run.pid(), SIGSTOP), 0); break;
    }
    ASSERT_TRUE(run.waitForState('T')) << c.name;
    if (c.how == Stop::killStopFromOutside) {
        // No chance to give the terminal back: the shell puts its settings back itself.
        run.setSettings(run.initialSettings());
        run.writeFromOutside("\x1b[?7h");
    } else {
        expectGivenBack(run, "stopped");
    }
    run.writeFromOutside("\r\n[1]+  Stopped                 raken10\r\n$ fg\r\n\x1b[25;1HSHELL ON ROW 25\x1b[3;1H");
    ASSERT_TRUE(run.waitForText("SHELL ON ROW 25"));

    ASSERT_EQ(kill(run.pid(), SIGCONT), 0);
    ASSERT_TRUE(run.waitFor([&](PtyRun& r) { return screenRows(r) == before && sameCursor(r.cursor(), cursorBefore); }))
        << run.screenText();
    expectTakenOver(run, "continued");

    if (holder < 0) {
        run.send("\r");
        answerQuestions(run, catalogQuestions, {"games lib", "games", "Strategy", "Sysop Sam"}, 1);
    } else {
        const std::string answers = "E\rgames lib\rgames\rStrategy\rSysop Sam\r";
        ASSERT_EQ(write(holder, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    }
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0) << run.screenText();
    EXPECT_EQ(run.rowText(1), "Log File Created: GAMES.LOG") << run.screenText();
    EXPECT_NE(work.read("GAMES.LOG").find("LOGIN GAMES LIB\\CHESS.ZIP\r\n"), std::string::npos);
    expectGivenBack(run, "at the end");
    if (holder >= 0) close(holder);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, StopAndContinue,
                         ::testing::Values(StopCase{"killTstpAtAQuestion", Stop::killTstpAtAQuestion},
                                           StopCase{"ctrlZWithInputRedirected", Stop::ctrlZWithInputRedirected},
                                           StopCase{"killStopFromOutside", Stop::killStopFromOutside}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Stopped during the pass and continued, the run ends as one never stopped:
// every record written, the same screen, row 25 drawn again over the shell's text.
TEST_F(SignalsOnTerminal, StopAndContinueDuringThePassLeaveTheRunAsIfNeverStopped) {
    makeBigDisc();
    TempFolder calm;
    const std::vector<std::string> unstoppedRows = runUndisturbed(calm);

    PtyRun run(options("raken25"));
    answerQuestions(run, zipQuestions, {"E", "BIG", "kw", "me", "lib"});
    ASSERT_TRUE(run.waitFor([this](PtyRun&) { return someRecordsWritten("BIG.LOG"); }));
    ASSERT_EQ(kill(run.pid(), SIGTSTP), 0);
    ASSERT_TRUE(run.waitForState('T'));
    expectGivenBack(run, "stopped during the pass");
    EXPECT_LT(work.read("BIG.LOG").size(), calm.read("BIG.LOG").size()) << "stopped before the pass ended";
    run.writeFromOutside("\r\n[1]+  Stopped\r\n$ fg\r\n\x1b[25;1HSHELL ON ROW 25");
    ASSERT_TRUE(run.waitForText("SHELL ON ROW 25"));
    ASSERT_EQ(kill(run.pid(), SIGCONT), 0);
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(work.read("BIG.LOG"), calm.read("BIG.LOG"));
    EXPECT_EQ(screenRows(run), unstoppedRows) << run.screenText();
    expectGivenBack(run, "at the end");
}

// ---------------------------------------------------------------- limits

TEST_F(SignalsOnTerminal, AFileSizeLimitIsAFullDiskWithTheWrittenBytesKept) {
    makeBigDisc();
    TempFolder calm;
    runUndisturbed(calm);
    const std::string whole = calm.read("BIG.LOG");

    constexpr long limit = 40000;  // above the listing, below the login script
    ASSERT_GT(whole.size(), static_cast<std::size_t>(limit));
    PtyOptions limited = options("raken25");
    limited.fileSizeLimit = limit;
    PtyRun run(limited);
    answerQuestions(run, zipQuestions, {"E", "BIG", "kw", "me", "lib"});
    ASSERT_TRUE(run.waitForText("Hit any key to return to system")) << run.screenText();
    bool reported = false;
    for (int row = 1; row <= 25; ++row) {
        reported = reported || std::regex_match(run.rowText(row), std::regex("Disk full in module RAKEN25  at address "
                                                                             "[0-9A-F]{4}:[0-9A-F]{4}"));
    }
    EXPECT_TRUE(reported) << run.screenText();
    ASSERT_TRUE(pressKeyUntilExit(run));
    EXPECT_EQ(run.exitStatus().code, 61);
    EXPECT_FALSE(run.exitStatus().signal != 0);
    const std::string kept = work.read("BIG.LOG");
    EXPECT_EQ(kept.size(), static_cast<std::size_t>(limit)) << "every byte up to the limit is kept";
    EXPECT_EQ(kept, whole.substr(0, kept.size()));
    expectGivenBack(run, "after the report");
}

// ---------------------------------------------------------------- edges

TEST_F(SignalsOnTerminal, KeysTypedBeforeTheStartCountWithTheirEnter) {
    PtyOptions o = options("raken10");
    o.typedAhead = "e\rlib";
    PtyRun run(o);
    ASSERT_TRUE(run.waitForText("logged into: ? lib")) << run.screenText();
    EXPECT_EQ(run.rowText(6), "Enter the drive letter of your CD ROM (no colon): ? e");
    run.send("\r");
    answerQuestions(run, catalogQuestions, {"games", "Strategy", "Sysop Sam"}, 2);
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_NE(work.read("GAMES.LOG").find("LOGIN LIB\\CHESS.ZIP\r\n"), std::string::npos) << work.read("GAMES.LOG");
}

TEST_F(SignalsOnTerminal, ClearingTheScreenClearsTheWholeOfALargerTerminal) {
    PtyOptions o = options("raken10");
    o.rows = 30;
    o.columns = 100;
    std::string shellText;
    for (int row = 1; row <= 30; ++row) shellText += "\\r\\n" + std::string(99, static_cast<char>('a' + row % 26));
    o.arguments = {"/bin/sh", "-c", "printf '" + shellText + "'; exec \"$0\"", binFolder() + "/raken10"};
    PtyRun run(o);
    ASSERT_TRUE(run.waitForText("(no colon): ?")) << run.screenText();
    for (int row = 1; row <= 30; ++row) {
        const std::string cells = run.rowCells(row);
        const std::string beside = row <= 25 ? cells.substr(80) : cells;
        EXPECT_EQ(beside, std::string(beside.size(), ' ')) << "row " << row << "\n" << run.screenText();
    }
    EXPECT_EQ(run.rowText(1), "RAKEN v1.0 - written by the Raken Software team");
    EXPECT_EQ(run.rowText(4), "");
}

}  // namespace
}  // namespace raken::tests
