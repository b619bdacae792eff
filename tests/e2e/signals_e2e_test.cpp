// Both programs under signals on a pseudo-terminal, read back through a
// terminal emulator: every ending signal (hang-up, termination, quit and
// every other whose default action ends a process) at a question, during the
// listing command and during the pass gives the terminal back as it was made,
// with whole records; a crash signal gives it back and ends by its signal; a stop
// gives it back and a continue takes it over and redraws the screen, the run
// then finished by typing; a stop, a continue or a resize while the run waits
// in the opening or the read of a FIFO is served there at once, and the run
// then ends as one never disturbed; a file-size limit is a full disk; a catalog that
// is a FIFO nobody writes never keeps a run from ending; keys typed before
// the program started count, Enter included; clearing the screen clears the
// whole terminal.
//
// Nothing here hopes the program is slow: a signal "during" a phase is sent
// while the program is held in that phase by a FIFO the test holds the other
// end of (held_fifo.h), and checked to be there before the signal goes out.

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/terminal/held_fifo.h"
#include "tests/terminal/process_watch.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace raken::tests {
namespace {

using ::tests::terminal::blockedIn;
using ::tests::terminal::blockedWritingTo;
using ::tests::terminal::childrenOf;
using ::tests::terminal::CursorShape;
using ::tests::terminal::CursorState;
using ::tests::terminal::HeldFifo;
using ::tests::terminal::isOpening;
using ::tests::terminal::isReading;
using ::tests::terminal::isWriting;
using ::tests::terminal::maySeeSystemCalls;
using ::tests::terminal::openPidfd;
using ::tests::terminal::pidfdEnded;
using ::tests::terminal::programNameOf;
using ::tests::terminal::PtyOptions;
using ::tests::terminal::PtyRun;
using ::tests::terminal::signalPending;

constexpr const char* catalogQuestions[5] = {"(no colon): ?", "logged into: ?", "to log-in?", "in this directory: ?",
                                             "LIB directory: ?"};
constexpr const char* zipQuestions[5] = {"(no colon): ?", "login to your ZBBS: ?", "in this directory: ?",
                                         "LIB directory: ?", "logged into: ?"};
const std::vector<std::string> catalogAnswers = {"E", "LIB", "GAMES", "kw", "me"};
const std::vector<std::string> zipAnswers = {"E", "BIG", "kw", "me", "lib"};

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

// The program's child that runs the command interpreter, or -1.
pid_t interpreterOf(pid_t program) {
    for (pid_t child : childrenOf(program)) {
        if (programNameOf(child) == "COMMAND.COM") return child;
    }
    return -1;
}

// The interpreter waits in the listing command and cannot finish it: blocked
// opening the listing FIFO, which nobody reads, where the test may see its
// system calls; elsewhere it has been started (the program has waited for it
// since, and it cannot get past that opening).
bool interpreterHeld(pid_t program) {
    const pid_t interpreter = interpreterOf(program);
    if (interpreter <= 0) return false;
    if (!maySeeSystemCalls(interpreter)) return true;
    return blockedIn(interpreter, isOpening);
}

// The first n records of a login script of raken25 (seven lines each).
std::string firstRecords(const std::string& script, int n) {
    std::size_t end = 0;
    for (int line = 0; line < 7 * n; ++line) {
        end = script.find("\r\n", end);
        if (end == std::string::npos) return script;
        end += 2;
    }
    return script.substr(0, end);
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

    // --- the listing command of raken10, held

    // The listing is a FIFO: the interpreter waits creating it until the test
    // reads its other end.
    std::optional<HeldFifo> listing;
    void holdTheListing() { listing.emplace(work.at("GAMES.DIR")); }

    // Answers raken10's questions; true once its interpreter is held.
    static bool answerUntilTheInterpreterIsHeld(PtyRun& run) {
        answerQuestions(run, catalogQuestions, catalogAnswers);
        return run.waitFor([](PtyRun& r) { return interpreterHeld(r.pid()); });
    }

    // The held listing command goes on: the test takes what the interpreter
    // writes, to its end, and gives it to the program's reading of the listing.
    bool releaseTheListing(PtyRun& run) {
        std::string text;
        return readUntilEnd(run, *listing, text) && feedReading(run, *listing, text);
    }

    // raken10 in a folder of its own with the same catalog, never disturbed:
    // the run a disturbed one is compared with.
    PtyRun& runCatalogUndisturbed(const TempFolder& calm, std::optional<PtyRun>& run) {
        PtyOptions reference = options("raken10");
        reference.workingDirectory = calm.path();
        calm.write("GAM.CAT", work.read("GAM.CAT"));
        run.emplace(reference);
        answerQuestions(*run, catalogQuestions, catalogAnswers);
        EXPECT_TRUE(run->waitForExit());
        EXPECT_EQ(run->exitStatus().code, 0);
        return *run;
    }

    // --- the pass of raken25, held

    // A disc folder BIG of ZIP files and raken25's catalog of them behind a
    // block of lines that match nothing. The programs read a file in blocks
    // of 512 bytes, and a block read from a FIFO is done once it is full or
    // the data end: a lookup held in the first block goes on only when the
    // test gives it the rest of that block.
    std::string makeBigDisc(int zipFiles) {
        std::string catalog;
        for (int i = 0; catalog.size() < blockSize; ++i) {
            catalog += "Q" + std::to_string(100000 + i) + ".ZIP  not on the disc\r\n";
        }
        for (int i = 0; i < zipFiles; ++i) {
            const std::string name = "Z" + std::to_string(100000 + i) + ".ZIP";
            disc.write("BIG/" + name, "x");
            catalog += name + "                 01-02-95  described\r\n";
        }
        return catalog;
    }
    static constexpr std::size_t blockSize = 512;
    static constexpr int heldFiles = 6;
    // Lookups given their whole catalog before the held one.
    static constexpr int fedBeforeTheHold = 3;

    // raken25 on the big disc from a folder of its own with the catalog a
    // plain file, never disturbed. Gives its screen rows; its login script
    // is left in calm.
    std::vector<std::string> runZipUndisturbed(const TempFolder& calm, const std::string& catalog) {
        PtyOptions reference = options("raken25");
        reference.workingDirectory = calm.path();
        calm.write("raken/BIG.cat", catalog);
        PtyRun run(reference);
        answerQuestions(run, zipQuestions, zipAnswers);
        EXPECT_TRUE(run.waitForExit());
        EXPECT_EQ(run.exitStatus().code, 0);
        return screenRows(run);
    }

    // raken25 with its catalog a FIFO: the first lookups read the whole
    // catalog, the next one is held inside its reading after the first bytes.
    static bool holdThePass(PtyRun& run, HeldFifo& catalog, const std::string& text, std::string_view firstBytes) {
        answerQuestions(run, zipQuestions, zipAnswers);
        for (int lookup = 0; lookup < fedBeforeTheHold; ++lookup) {
            if (!feedReading(run, catalog, text)) return false;
        }
        return holdInReading(run, catalog, firstBytes);
    }

    static void answer(PtyRun& run, const std::string& question, const std::string& typed) {
        ASSERT_TRUE(run.waitForText(question)) << run.screenText();
        run.send(typed + "\r");
    }

    static void answerQuestions(PtyRun& run, const char* const (&questions)[5], std::vector<std::string> answers,
                                std::size_t first = 0) {
        for (std::size_t i = 0; i < answers.size(); ++i) answer(run, questions[first + i], answers[i]);
    }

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

// Also the pass's whole records: what was logged before the signal is kept,
// record for record as in a run never disturbed, and nothing after it.
TEST_P(EndingSignal, EndsTheRunGivingTheTerminalBack) {
    const EndingCase& c = GetParam();
    std::string catalog;
    std::optional<HeldFifo> heldCatalog;
    TempFolder calm;
    if (c.place == Place::listingCommand) holdTheListing();
    if (c.place == Place::pass) {
        catalog = makeBigDisc(heldFiles);
        runZipUndisturbed(calm, catalog);
        work.makeFolder("raken");
        heldCatalog.emplace(work.at("raken/BIG.cat"));
    }
    PtyRun run(options(c.place == Place::pass ? "raken25" : "raken10"));
    int interpreter = -1;  // its pidfd
    switch (c.place) {
    case Place::question:
        ASSERT_TRUE(run.waitForText("(no colon): ?"));
        run.send("ab");
        ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.cellText(6, 54) == "b"; }));
        ASSERT_TRUE(run.waitUntilWaitingForKey());
        break;
    case Place::listingCommand:
        ASSERT_TRUE(answerUntilTheInterpreterIsHeld(run)) << "the interpreter was never held in the listing";
        interpreter = openPidfd(interpreterOf(run.pid()));
        ASSERT_GE(interpreter, 0);
        break;
    case Place::pass:
        ASSERT_TRUE(holdThePass(run, *heldCatalog, catalog, catalog.substr(0, 3))) << "never held in the pass\n" << run.screenText();
        break;
    }
    ASSERT_TRUE(run.sendSignal(c.signal)) << "the run ended before the signal";
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 128 + c.signal);
    expectGivenBack(run, c.name);
    if (c.place == Place::question) {
        EXPECT_EQ(run.rowText(6), "Enter the drive letter of your CD ROM (no colon): ? ab") << "the screen is kept";
    }
    if (c.place == Place::listingCommand) {
        EXPECT_TRUE(pidfdEnded(interpreter)) << "the interpreter was ended too, not left blocked";
        close(interpreter);
    }
    if (c.place == Place::pass) {
        EXPECT_EQ(work.read("BIG.LOG"), firstRecords(calm.read("BIG.LOG"), fedBeforeTheHold))
            << "the records logged before the signal, whole, and no other";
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
        ASSERT_TRUE(run.waitUntilWaitingForKey()) << name;
        expectTakenOver(run, name);
        ASSERT_TRUE(run.sendSignal(number)) << name;
        ASSERT_TRUE(run.waitForExit()) << name << "\n" << run.screenText();
        EXPECT_FALSE(run.exitStatus().exited) << name;
        EXPECT_EQ(run.exitStatus().signal, number) << name;
        expectGivenBack(run, name);
        EXPECT_EQ(run.rowText(6), "Enter the drive letter of your CD ROM (no colon): ? ab") << "the screen is kept";
        EXPECT_FALSE(work.exists("core")) << name;
    }
}

// The quit goes nowhere: once the listing command is let go, the run goes on
// to its normal end with the same login script and screen as a run never
// signalled.
TEST_F(SignalsOnTerminal, QuitDuringTheListingCommandIsIgnoredAsTheBreakKeyIs) {
    TempFolder calm;
    std::optional<PtyRun> undisturbed;
    runCatalogUndisturbed(calm, undisturbed);
    holdTheListing();
    PtyRun run(options("raken10"));
    ASSERT_TRUE(answerUntilTheInterpreterIsHeld(run));
    ASSERT_TRUE(run.sendSignal(SIGQUIT));
    ASSERT_TRUE(releaseTheListing(run)) << run.screenText();
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(work.read("GAMES.LOG"), calm.read("GAMES.LOG"));
    EXPECT_EQ(screenRows(run), screenRows(*undisturbed)) << run.screenText();
    EXPECT_FALSE(work.exists("GAMES.DIR")) << "the listing is deleted at the end, as always";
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
// the program as it stops any process, drawing nothing; once continued it
// goes on waiting, and after the command the first thing it writes is its
// question for the cursor, to take the terminal back.
TEST_F(SignalsOnTerminal, AStopDuringTheListingCommandStopsAsByDefault) {
    TempFolder calm;
    std::optional<PtyRun> undisturbed;
    runCatalogUndisturbed(calm, undisturbed);
    holdTheListing();
    PtyRun run(options("raken10"));
    ASSERT_TRUE(answerUntilTheInterpreterIsHeld(run));
    // The hand-over to the interpreter ends with the cursor shown, underlined.
    ASSERT_TRUE(run.waitFor([](PtyRun& r) {
        return !r.terminal().midSequence() && r.terminal().decMode(7) == std::optional<bool>(true) &&
               r.cursor().visible && r.cursor().shape == CursorShape::underline;
    }));
    const std::size_t handedOver = run.output().size();
    ASSERT_TRUE(run.sendSignal(SIGTSTP));
    ASSERT_TRUE(run.waitForState('T'));
    ASSERT_TRUE(run.sendSignal(SIGCONT));
    ASSERT_TRUE(run.waitFor([](PtyRun& r) { return r.processState() != 'T'; }));
    ASSERT_TRUE(releaseTheListing(run)) << run.screenText();
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(run.output().substr(handedOver, 4), "\x1b[6n") << "nothing drawn over the interpreter's terminal";
    EXPECT_EQ(work.read("GAMES.LOG"), calm.read("GAMES.LOG"));
    EXPECT_EQ(screenRows(run), screenRows(*undisturbed)) << run.screenText();
}

// A FIFO as the catalog: the opening blocks until a writer comes, and none
// does. Where the system hides the program's system calls, the test opens
// the writing end to see the program there, and writes nothing.
TEST_F(SignalsOnTerminal, ACatalogThatIsAFifoNobodyWritesEndsOnAnEndingSignal) {
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        TempFolder folder;
        HeldFifo catalog(folder.at("GAM.CAT"));
        PtyOptions o = options("raken10");
        o.workingDirectory = folder.path();
        PtyRun run(o);
        answerQuestions(run, catalogQuestions, catalogAnswers);
        // The listing is made, then the catalog's opening blocks.
        ASSERT_TRUE(run.waitFor([&](PtyRun& r) {
            if (!maySeeSystemCalls(r.pid())) return catalog.openWriting();
            return childrenOf(r.pid()).empty() && blockedIn(r.pid(), isOpening);
        })) << signalNumber;
        // What the screen gathered was sent before the opening waits.
        EXPECT_TRUE(run.waitForText("Reading Descriptions from GAM.CAT")) << run.screenText();
        ASSERT_TRUE(run.sendSignal(signalNumber));
        ASSERT_TRUE(run.waitForExit()) << signalNumber << "\n" << run.screenText();
        EXPECT_EQ(run.exitStatus().code, 128 + signalNumber);
        expectGivenBack(run, "after signal " + std::to_string(signalNumber));
    }
}

// A pass that waits long shows what it wrote before it waits. The catalog is
// a FIFO the test holds open with one read's worth in it, the line of
// BRIDGE.ZIP first: the first lookup reads it at once and logs the file, the
// second finds the FIFO empty
// and waits in its read, a few microseconds after the screen was last sent,
// so only the sending before a read that may wait puts the record's screen
// line there.
TEST_F(SignalsOnTerminal, TheScreenShowsWhatThePassWroteBeforeItWaits) {
    work.makeFolder("raken");
    const std::string fifo = work.at("raken/GAM.cat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Read and write at once: the opening never waits, and the program's reads
    // find a writer, so they wait for more instead of ending.
    const int holder = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // One read of the catalog takes 512 bytes, and waits until it has them.
    std::string catalog = "BRIDGE.ZIP             01-02-95  Contract bridge\r\n";
    catalog += std::string(512 - catalog.size() - 2, 'x') + "\r\n";
    ASSERT_EQ(write(holder, catalog.data(), catalog.size()), static_cast<ssize_t>(catalog.size()));
    PtyRun run(options("raken25"));
    answerQuestions(run, zipQuestions, {"E", "GAMES", "kw", "me", "lib"});
    // The first lookup has taken the bytes; where the test may see it, the
    // second waits in its read.
    ASSERT_TRUE(run.waitFor([holder](PtyRun& r) {
        int unread = -1;
        if (ioctl(holder, FIONREAD, &unread) != 0 || unread != 0) return false;
        return !maySeeSystemCalls(r.pid()) || blockedIn(r.pid(), isReading);
    })) << "the second lookup never waited in its read\n" << run.screenText();
    EXPECT_TRUE(run.waitForText("BRIDGE.ZIP             01-02-95  CONTRACT BRIDGE")) << run.screenText();
    EXPECT_EQ(run.rowText(13), "Building LOG file...");
    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 128 + SIGTERM);
    EXPECT_TRUE(work.read("GAMES.LOG").starts_with("LOGIN lib\\BRIDGE.ZIP\r\n"));
    close(holder);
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
TEST_P(StopAndContinue, AtAQuestionGivesTheTerminalBackAndRedraws) {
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
    ASSERT_TRUE(run.waitUntilWaitingForKey());
    const std::vector<std::string> before = screenRows(run);
    const CursorState cursorBefore = run.cursor();

    switch (c.how) {
    case Stop::killTstpAtAQuestion: ASSERT_TRUE(run.sendSignal(SIGTSTP)); break;
    case Stop::ctrlZWithInputRedirected: run.send("\x1a"); break;
    case Stop::killStopFromOutside: ASSERT_TRUE(run.sendSignal(SIGSTOP)); break;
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

    ASSERT_TRUE(run.sendSignal(SIGCONT));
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

// ---------------------------------------------------------------- job control in a wait

// Where a run is held: in a read of a FIFO after its first bytes, or in the
// opening of one that nobody writes yet. raken25 opens its catalog anew for
// each ZIP file, so its pass is held at the fourth lookup; raken10 reads
// its listing and its catalog once each.
enum class Held { zipCatalogRead, zipCatalogOpening, listingRead, catalogRead, catalogOpening };

// What comes to the held run: a stop (sent, Ctrl-Z typed with the answers
// from a file, or a SIGSTOP from outside that leaves the terminal as it was)
// and the continue after it, or a resize of the window.
enum class Disturbance { stopSent, ctrlZ, stopFromOutside, resize };

struct WaitCase {
    const char* name;
    Held held;
    Disturbance disturbance;
};

bool isZip(Held held) { return held == Held::zipCatalogRead || held == Held::zipCatalogOpening; }
bool heldInAnOpening(Held held) { return held == Held::zipCatalogOpening || held == Held::catalogOpening; }

class JobControlInAWait : public SignalsOnTerminal, public ::testing::WithParamInterface<WaitCase> {
protected:
    // The answers as typed, or from a file as standard input, in which case
    // the terminal keeps its Ctrl-Z.
    PtyOptions optionsIn(const TempFolder& folder, Held held) {
        PtyOptions o = options(isZip(held) ? "raken25" : "raken10");
        o.workingDirectory = folder.path();
        if (GetParam().disturbance == Disturbance::ctrlZ) {
            std::string typed;
            for (const std::string& answer : isZip(held) ? zipAnswers : catalogAnswers) typed += answer + "\r";
            folder.write("answers", typed);
            o.standardInputFile = folder.at("answers");
        }
        return o;
    }

    void giveAnswers(PtyRun& run, Held held) {
        if (GetParam().disturbance == Disturbance::ctrlZ) return;
        if (isZip(held)) {
            answerQuestions(run, zipQuestions, zipAnswers);
        } else {
            answerQuestions(run, catalogQuestions, catalogAnswers);
        }
    }

    // The PC screen's rows and the login script of a run that nobody disturbs.
    std::vector<std::string> runUndisturbed(const TempFolder& calm, Held held, const std::string& catalog) {
        if (isZip(held)) {
            calm.write("raken/BIG.cat", catalog);
        } else {
            calm.write("GAM.CAT", catalog);
        }
        PtyRun run(optionsIn(calm, held));
        giveAnswers(run, held);
        EXPECT_TRUE(run.waitForExit()) << run.screenText();
        EXPECT_EQ(run.exitStatus().code, 0);
        return pcRows(run);
    }

    // The 80x25 PC screen in the terminal's top-left corner.
    static std::vector<std::string> pcRows(const PtyRun& run) {
        std::vector<std::string> rows;
        for (int row = 1; row <= 25; ++row) rows.push_back(run.rowCells(row).substr(0, 80));
        return rows;
    }
};

// Held, disturbed, and only then let go: a stop is carried out at once
// where the run waits (the terminal given back as it was made), the
// continue takes it over and draws the screen again over a shell's text
// while the run still waits, and a resize draws it again at the new size;
// then the same call goes on, and the run ends as one never disturbed, with
// the same login script and screen.
TEST_P(JobControlInAWait, IsServedThereAndChangesNothing) {
    const WaitCase& c = GetParam();
    const bool zip = isZip(c.held);
    const std::string catalog = zip ? makeBigDisc(heldFiles) : work.read("GAM.CAT");
    const std::string_view text(catalog);
    TempFolder calm;
    const std::vector<std::string> undisturbedRows = runUndisturbed(calm, c.held, catalog);
    const std::string logName = zip ? "BIG.LOG" : "GAMES.LOG";

    std::optional<HeldFifo> held;
    std::string listingText;
    if (zip) {
        work.makeFolder("raken");
        held.emplace(work.at("raken/BIG.cat"));
    } else if (c.held == Held::listingRead) {
        holdTheListing();
    } else {
        ASSERT_EQ(unlink(work.at("GAM.CAT").c_str()), 0);
        held.emplace(work.at("GAM.CAT"));
    }
    HeldFifo& fifo = held ? *held : *listing;

    PtyRun run(optionsIn(work, c.held));
    giveAnswers(run, c.held);
    bool (*const waitingCall)(long) = heldInAnOpening(c.held) ? isOpening : isReading;
    // Where the test may see it, the run waits in the call; elsewhere an
    // opening is seen through the writing end, which the opening then
    // passes, so that the run waits in its first read instead.
    const auto waitsInTheCall = [&](PtyRun& r) {
        if (!maySeeSystemCalls(r.pid())) return fifo.openWriting();
        return childrenOf(r.pid()).empty() && blockedIn(r.pid(), waitingCall);
    };
    switch (c.held) {
    case Held::zipCatalogRead:
    case Held::zipCatalogOpening:
        for (int lookup = 0; lookup < fedBeforeTheHold; ++lookup) {
            ASSERT_TRUE(feedReading(run, fifo, catalog)) << "lookup " << lookup << "\n" << run.screenText();
        }
        if (c.held == Held::zipCatalogRead) {
            ASSERT_TRUE(holdInReading(run, fifo, text.substr(0, 3))) << run.screenText();
        } else {
            ASSERT_TRUE(run.waitFor(waitsInTheCall)) << run.screenText();
        }
        break;
    case Held::listingRead:
        ASSERT_TRUE(run.waitFor([](PtyRun& r) { return interpreterHeld(r.pid()); })) << run.screenText();
        ASSERT_TRUE(readUntilEnd(run, fifo, listingText));
        ASSERT_TRUE(holdInReading(run, fifo, std::string_view(listingText).substr(0, 3))) << run.screenText();
        break;
    case Held::catalogRead: ASSERT_TRUE(holdInReading(run, fifo, text.substr(0, 3))) << run.screenText(); break;
    case Held::catalogOpening: ASSERT_TRUE(run.waitFor(waitsInTheCall)) << run.screenText(); break;
    }
    const std::vector<std::string> heldRows = pcRows(run);

    if (c.disturbance == Disturbance::resize) {
        run.writeFromOutside("\x1b[2J\x1b[1;1HSCRIBBLED");
        ASSERT_TRUE(run.waitForText("SCRIBBLED"));
        run.resize(30, 100);
        ASSERT_TRUE(run.waitFor([&](PtyRun& r) { return pcRows(r) == heldRows; })) << run.screenText();
        EXPECT_EQ(run.scrollRegion(), std::make_pair(1, 24));
    } else {
        switch (c.disturbance) {
        case Disturbance::stopSent: ASSERT_TRUE(run.sendSignal(SIGTSTP)); break;
        case Disturbance::ctrlZ: run.send("\x1a"); break;
        default: ASSERT_TRUE(run.sendSignal(SIGSTOP)); break;
        }
        ASSERT_TRUE(run.waitForState('T')) << "not stopped while it waits\n" << run.screenText();
        if (c.disturbance == Disturbance::stopFromOutside) {
            // No chance to give the terminal back: the shell puts its settings back itself.
            run.setSettings(run.initialSettings());
            run.writeFromOutside("\x1b[?7h");
        } else {
            expectGivenBack(run, "stopped");
        }
        EXPECT_EQ(pcRows(run), heldRows) << "the screen is left as it stood";
        run.writeFromOutside("\r\n[1]+  Stopped\r\n$ fg\r\n\x1b[25;1HSHELL ON ROW 25");
        ASSERT_TRUE(run.waitForText("SHELL ON ROW 25"));
        ASSERT_TRUE(run.sendSignal(SIGCONT));
        ASSERT_TRUE(run.waitFor([&](PtyRun& r) { return pcRows(r) == heldRows; })) << run.screenText();
        expectTakenOver(run, "continued");
    }
    // Where the test may see it, the run waits in the same call again.
    ASSERT_TRUE(run.waitFor([&](PtyRun& r) { return !maySeeSystemCalls(r.pid()) || blockedIn(r.pid(), waitingCall); }))
        << "not back in its wait";

    switch (c.held) {
    case Held::zipCatalogRead:
    case Held::zipCatalogOpening:
        if (c.held == Held::zipCatalogRead) {
            ASSERT_TRUE(finishReading(run, fifo, text.substr(3)));
        } else {
            ASSERT_TRUE(feedReading(run, fifo, catalog));
        }
        for (int lookup = fedBeforeTheHold + 1; lookup < heldFiles; ++lookup) {
            ASSERT_TRUE(feedReading(run, fifo, catalog)) << "lookup " << lookup << "\n" << run.screenText();
        }
        break;
    case Held::listingRead: ASSERT_TRUE(finishReading(run, fifo, std::string_view(listingText).substr(3))); break;
    case Held::catalogRead: ASSERT_TRUE(finishReading(run, fifo, text.substr(3))); break;
    case Held::catalogOpening: ASSERT_TRUE(feedReading(run, fifo, catalog)); break;
    }
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0) << run.screenText();
    EXPECT_EQ(work.read(logName), calm.read(logName));
    EXPECT_EQ(pcRows(run), undisturbedRows) << run.screenText();
    expectGivenBack(run, "at the end");
}

INSTANTIATE_TEST_SUITE_P(
    FifoWaits, JobControlInAWait,
    ::testing::Values(WaitCase{"zipCatalogReadStopSent", Held::zipCatalogRead, Disturbance::stopSent},
                      WaitCase{"zipCatalogReadCtrlZ", Held::zipCatalogRead, Disturbance::ctrlZ},
                      WaitCase{"zipCatalogReadStopFromOutside", Held::zipCatalogRead, Disturbance::stopFromOutside},
                      WaitCase{"zipCatalogReadResize", Held::zipCatalogRead, Disturbance::resize},
                      WaitCase{"zipCatalogOpeningStopSent", Held::zipCatalogOpening, Disturbance::stopSent},
                      WaitCase{"zipCatalogOpeningCtrlZ", Held::zipCatalogOpening, Disturbance::ctrlZ},
                      WaitCase{"listingReadStopSent", Held::listingRead, Disturbance::stopSent},
                      WaitCase{"listingReadCtrlZ", Held::listingRead, Disturbance::ctrlZ},
                      WaitCase{"catalogReadStopFromOutside", Held::catalogRead, Disturbance::stopFromOutside},
                      WaitCase{"catalogOpeningStopSent", Held::catalogOpening, Disturbance::stopSent},
                      WaitCase{"catalogOpeningResize", Held::catalogOpening, Disturbance::resize}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------- a write that waits

// raken25 writes its login script into a FIFO whose reader took one page and
// then stopped reading: the pipe is full, and the run waits in its write of
// the next block.
class LoginScriptOnAFullFifo : public SignalsOnTerminal {
protected:
    TempFolder calm;
    std::string undisturbedScript;
    std::vector<std::string> undisturbedRows;
    std::optional<HeldFifo> script;
    std::string taken;  // what the reader took before it stopped
    std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

    void SetUp() override {
        SignalsOnTerminal::SetUp();
        script.emplace(work.at("BIG.LOG"));
        ASSERT_TRUE(script->openReading());
        const int capacity = script->holdLittle();
        ASSERT_GT(capacity, 0);
        // Some 120 bytes a record: the script fills the pipe, the page
        // taken and the pipe again, with more to come.
        const std::string catalog = makeBigDisc(4 * capacity / 100);
        undisturbedRows = runZipUndisturbed(calm, catalog);
        undisturbedScript = calm.read("BIG.LOG");
        ASSERT_GT(undisturbedScript.size(), 2 * static_cast<std::size_t>(capacity) + page);
        work.write("raken/BIG.cat", catalog);
    }

    // Blocked in its write to the FIFO, the pipe full. Where the test may not
    // see the call: asleep with the pipe full, which in the pass only that
    // write can be.
    bool waitsInItsWrite(PtyRun& run) {
        if (!script->full()) return false;
        if (!maySeeSystemCalls(run.pid())) return run.processState() == 'S';
        return blockedWritingTo(run.pid(), script->path());
    }

    // Answers, takes the first page once the pipe is full, and waits until
    // the run has filled it again and waits in its write.
    bool holdInTheWrite(PtyRun& run) {
        answerQuestions(run, zipQuestions, zipAnswers);
        return run.waitFor([this](PtyRun&) { return script->full(); }) && run.waitFor([this](PtyRun&) {
                   script->readAvailable(taken, page - taken.size());
                   return taken.size() == page;
               }) && run.waitFor([this](PtyRun& r) { return waitsInItsWrite(r); });
    }
};

// A stop is carried out in the write at once: the terminal given back; the
// continue takes the terminal over and draws the screen again while the
// write still waits, and once the reader drains the FIFO the run ends as one
// never disturbed, every byte of the script there once.
TEST_F(LoginScriptOnAFullFifo, AStopIsCarriedOutThereAndTheWriteGoesOn) {
    PtyRun run(options("raken25"));
    ASSERT_TRUE(holdInTheWrite(run)) << "never held in its write\n" << run.screenText();
    ASSERT_TRUE(run.sendSignal(SIGTSTP));
    ASSERT_TRUE(run.waitForState('T')) << "not stopped while it waits in its write\n" << run.screenText();
    expectGivenBack(run, "stopped");
    // Read once the giving back was: all that the run sent before it.
    const std::vector<std::string> heldRows = screenRows(run);
    run.writeFromOutside("\r\n[1]+  Stopped\r\n$ fg\r\n\x1b[25;1HSHELL ON ROW 25");
    ASSERT_TRUE(run.waitForText("SHELL ON ROW 25"));
    ASSERT_TRUE(run.sendSignal(SIGCONT));
    ASSERT_TRUE(run.waitFor([&](PtyRun& r) { return screenRows(r) == heldRows; })) << run.screenText();
    expectTakenOver(run, "continued");
    ASSERT_TRUE(run.waitFor([this](PtyRun& r) { return waitsInItsWrite(r); })) << "not back in its write";

    std::string rest;
    ASSERT_TRUE(readUntilEnd(run, *script, rest));
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 0) << run.screenText();
    EXPECT_TRUE(taken + rest == undisturbedScript)
        << (taken + rest).size() << " bytes arrived of " << undisturbedScript.size();
    EXPECT_EQ(screenRows(run), undisturbedRows) << run.screenText();
    expectGivenBack(run, "at the end");
}

// An ending signal ends the run in the write at once, with nobody reading:
// the terminal given back, the signal's status, and the FIFO holding what it
// took before, every byte as a run never disturbed wrote it, in whole blocks,
// and nothing written again by the ending.
TEST_F(LoginScriptOnAFullFifo, AnEndingSignalEndsTheRunThere) {
    PtyRun run(options("raken25"));
    ASSERT_TRUE(holdInTheWrite(run)) << "never held in its write\n" << run.screenText();
    const int held = script->unread();
    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit()) << "still waits in its write\n" << run.screenText();
    EXPECT_EQ(run.exitStatus().code, 128 + SIGTERM);
    expectGivenBack(run, "ended");

    std::string rest;
    ASSERT_TRUE(readUntilEnd(run, *script, rest));
    EXPECT_EQ(rest.size(), static_cast<std::size_t>(held)) << "the ending wrote no more";
    const std::string arrived = taken + rest;
    EXPECT_EQ(arrived.size() % blockSize, 0u);
    EXPECT_LT(arrived.size(), undisturbedScript.size());
    EXPECT_TRUE(arrived == undisturbedScript.substr(0, arrived.size())) << "the bytes of an undisturbed run";
}

// raken-catalog and raken-preview write what they found at the end, in one
// go: a resize or a continue that comes while that write waits on a full
// pipe is no failure of it, and all of it arrives.
TEST_F(SignalsOnTerminal, ACompanionsOutputOnAFullPipeOutlastsAResizeAndAContinue) {
    for (int i = 0; i < 3000; ++i) disc.write("MANY/F" + std::to_string(10000 + i) + ".ZIP", "x");
    work.write("MAN.CAT", "F10000.ZIP  the first\r\n");
    for (const char* program : {"raken-catalog", "raken-preview"}) {
        const std::vector<std::string> environment = {"RAKEN_DRIVE_E=" + disc.path(), "TERM=xterm", "TZ=UTC"};
        const ProgramResult calm = runProgram({.program = binFolder() + "/" + program,
                                               .workingFolder = work.path(),
                                               .environment = environment,
                                               .input = "",
                                               .arguments = {"E", "MANY"}});
        TempFolder pipes;
        HeldFifo output(pipes.at("output"));
        ASSERT_TRUE(output.openReading());
        PtyOptions o;
        o.arguments = {binFolder() + "/" + program, "E", "MANY"};
        o.environment = environment;
        o.workingDirectory = work.path();
        o.standardOutputFile = output.path();
        PtyRun run(o);
        // Waiting in a write, with the pipe full: the first signal cuts that
        // write short after the bytes it put in, so the next one meets the
        // write of the rest, which has put in nothing yet.
        const auto waitsInItsWrite = [&](PtyRun& r) {
            return output.full() && (!maySeeSystemCalls(r.pid()) || blockedIn(r.pid(), isWriting));
        };
        for (int signal : {SIGWINCH, SIGCONT}) {
            ASSERT_TRUE(run.waitFor(waitsInItsWrite)) << program << " never waited in its write";
            ASSERT_TRUE(run.sendSignal(signal)) << program;
            ASSERT_TRUE(run.waitFor([signal](PtyRun& r) { return !signalPending(r.pid(), signal); })) << program;
        }
        std::string arrived;
        ASSERT_TRUE(readUntilEnd(run, output, arrived)) << program;
        ASSERT_TRUE(run.waitForExit()) << program << "\n" << run.screenText();
        EXPECT_EQ(run.exitStatus().code, calm.exitStatus) << program << "\n" << run.screenText();
        EXPECT_GT(calm.output.size(), 65536u) << program << ": more than a pipe holds";
        EXPECT_TRUE(arrived == calm.output) << program << ": " << arrived.size() << " bytes arrived of "
                                            << calm.output.size();
    }
}

// ---------------------------------------------------------------- limits

TEST_F(SignalsOnTerminal, AFileSizeLimitIsAFullDiskWithTheWrittenBytesKept) {
    const std::string catalog = makeBigDisc(400);
    TempFolder calm;
    runZipUndisturbed(calm, catalog);
    const std::string whole = calm.read("BIG.LOG");
    work.write("raken/BIG.cat", catalog);

    constexpr long limit = 40000;  // above the listing, below the login script
    ASSERT_GT(whole.size(), static_cast<std::size_t>(limit));
    PtyOptions limited = options("raken25");
    limited.fileSizeLimit = limit;
    PtyRun run(limited);
    answerQuestions(run, zipQuestions, zipAnswers);
    ASSERT_TRUE(run.waitForText("Hit any key to return to system")) << run.screenText();
    bool reported = false;
    for (int row = 1; row <= 25; ++row) {
        reported = reported || std::regex_match(run.rowText(row), std::regex("Disk full in module RAKEN25  at address "
                                                                             "[0-9A-F]{4}:[0-9A-F]{4}"));
    }
    EXPECT_TRUE(reported) << run.screenText();
    ASSERT_TRUE(run.pressKeyAndWaitForExit());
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
