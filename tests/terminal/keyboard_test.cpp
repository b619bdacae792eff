// The keyboard services on a real pseudo-terminal and on redirected input:
// raw mode, the Esc timeout, type-ahead, discarding, signals, and the end.

#include "platform/terminal/redirected_keyboard.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/testing/stand_ins.h"
#include "tests/support/temp_folder.h"
#include "tests/terminal/key_expectations.h"
#include "tests/terminal/pty_pair.h"

#include <gtest/gtest.h>

#include <csignal>
#include <utility>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tests::terminal {
namespace {

// The signal notes as the host keeps them: a number, job-control flags and a
// pipe that wakes waits. A stop is only counted; the continue that ends it is
// noted at once, as the host's handler would note it.
class PipeSignals : public platform::Signals {
public:
    PipeSignals() {
        if (pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
    }
    ~PipeSignals() override {
        close(ends_[0]);
        close(ends_[1]);
    }
    void arrive(int signal) {
        if (signal == SIGTSTP) {
            notes.stopAsked = true;
        } else if (signal == SIGCONT) {
            notes.continued = true;
        } else {
            number = signal;
        }
        ASSERT_EQ(write(ends_[1], "s", 1), 1);
    }
    int pending() override { return number; }
    int wakeDescriptor() override { return ends_[0]; }
    platform::JobControlNotes takeJobControl() override {
        char bytes[16];
        while (read(ends_[0], bytes, sizeof bytes) > 0) {
        }
        return std::exchange(notes, {});
    }
    void stopProcess() override {
        ++stops;
        notes.continued = true;
    }
    int number = 0;
    int stops = 0;
    platform::JobControlNotes notes;

private:
    int ends_[2] = {-1, -1};
};

class TerminalKeyboard : public ::testing::Test {
protected:
    TerminalKeyboard() : pty(25, 80, true) {
        platform::enterProgramMode(*pty.control);
        keyboard = platform::makeTerminalKeyboard(pty.control, signals, screen);
    }
    std::string next() { return describe(keyboard->waitKey()); }

    PtyPair pty;
    PipeSignals signals;
    platform::testing::RecordingScreen screen;
    std::unique_ptr<platform::Keyboard> keyboard;
};

TEST_F(TerminalKeyboard, ControlKeysArriveAsBytesInRawMode) {
    // Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S, Ctrl-Q would stop or signal in cooked mode.
    pty.type("\x03\x1a\x1c\x13\x11\r");
    for (const char* expected : {"C 03", "C 1A", "C 1C", "C 13", "C 11", "C 0D"}) EXPECT_EQ(next(), expected);
}

TEST_F(TerminalKeyboard, EscAloneComesAfterTheTimeoutAndTheNextKeyStandsAlone) {
    pty.type("\x1b");
    EXPECT_EQ(next(), "C 1B");
    pty.type("a");
    EXPECT_EQ(next(), "C 61");
}

TEST_F(TerminalKeyboard, ASequenceAndTextInOneRead) {
    pty.type("\x1b[1;5Dab\x1b[6~\xc3\xa9");
    // All of it waiting before the first read, so that no sequence is cut
    // by the moment the bytes reach the terminal's input.
    ASSERT_TRUE(pty.waitForInput(14));
    for (const char* expected : {"E 73", "C 61", "C 62", "E 51", "C 82"}) EXPECT_EQ(next(), expected);
}

TEST_F(TerminalKeyboard, KeyWaitingTellsWithoutTakingTheKey) {
    EXPECT_FALSE(keyboard->keyWaiting());
    pty.type("z");
    ASSERT_TRUE(pty.waitForInput(1));
    EXPECT_TRUE(keyboard->keyWaiting());
    EXPECT_TRUE(keyboard->keyWaiting());
    EXPECT_EQ(next(), "C 7A");
    EXPECT_FALSE(keyboard->keyWaiting());
}

TEST_F(TerminalKeyboard, KeyWaitingGivesEscAloneItsShortTime) {
    pty.type("\x1b");
    ASSERT_TRUE(pty.waitForInput(1));
    EXPECT_TRUE(keyboard->keyWaiting());
    EXPECT_EQ(next(), "C 1B");
}

TEST_F(TerminalKeyboard, KeysTypedAheadOfACursorReportComeFirst) {
    pty.control->typeAhead = "x\x1b[";
    pty.type("Dy");
    // The rest of the Left key is waiting before the wait begins: its end is
    // never left to the Esc timeout.
    ASSERT_TRUE(pty.waitForInput(2));
    for (const char* expected : {"C 78", "E 4B", "C 79"}) EXPECT_EQ(next(), expected);
}

TEST_F(TerminalKeyboard, DiscardThrowsAwayEverythingTypedAhead) {
    pty.control->typeAhead = "qq";
    pty.type("abc\x1b[1;");
    ASSERT_TRUE(pty.waitForInput(7));
    keyboard->discardTypeAhead();
    EXPECT_FALSE(keyboard->keyWaiting());
    pty.type("d");
    EXPECT_EQ(next(), "C 64");
}

TEST_F(TerminalKeyboard, AnEndingSignalWakesTheWait) {
    signals.arrive(SIGTERM);
    EXPECT_EQ(next(), "SIGNALLED");
}

// A stop during the wait is carried out there (the screen steps aside, the
// process stops, the screen comes back) and the wait goes on for the key.
TEST_F(TerminalKeyboard, AStopDuringTheWaitIsCarriedOutAndTheWaitGoesOn) {
    signals.arrive(SIGTSTP);
    pty.type("k");
    EXPECT_EQ(next(), "C 6B");
    EXPECT_EQ(signals.stops, 1);
    EXPECT_EQ(screen.stepsAside, 1);
    EXPECT_EQ(screen.comebacks, 1);
    signals.arrive(SIGCONT);  // stopped from outside: only come back
    pty.type("l");
    EXPECT_EQ(next(), "C 6C");
    EXPECT_EQ(signals.stops, 1);
    EXPECT_EQ(screen.comebacks, 2);
}

TEST_F(TerminalKeyboard, ATerminalThatIsGoneEndsTheInput) {
    // The hang-up throws away what was typed; the wait must not hang or spin.
    pty.type("k\x1b[");
    close(pty.master);
    pty.master = -1;
    EXPECT_EQ(next(), "END");
    EXPECT_EQ(next(), "END");
}

TEST(TerminalModes, RawModeKeepsTheInterruptKeyWhenKeysComeFromElsewhere) {
    for (bool keysFromTerminal : {true, false}) {
        PtyPair pty(25, 80, keysFromTerminal);
        termios user{};
        ASSERT_EQ(tcgetattr(pty.slave(), &user), 0);
        platform::enterProgramMode(*pty.control);
        termios raw{};
        ASSERT_EQ(tcgetattr(pty.slave(), &raw), 0);
        EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ((raw.c_lflag & ISIG) != 0, !keysFromTerminal);
        EXPECT_EQ(raw.c_oflag & OPOST, 0u);
        platform::leaveProgramMode(*pty.control);
        termios back{};
        ASSERT_EQ(tcgetattr(pty.slave(), &back), 0);
        EXPECT_EQ(back.c_lflag, user.c_lflag);
        EXPECT_EQ(back.c_iflag, user.c_iflag);
        EXPECT_EQ(back.c_oflag, user.c_oflag);
    }
}

TEST(TerminalModes, TheControlPutsTheUserSettingsBackWhenAnEndingMissedIt) {
    PtyPair pty(25, 80, true);
    termios user{};
    ASSERT_EQ(tcgetattr(pty.slave(), &user), 0);
    const int spare = dup(pty.slave());
    platform::enterProgramMode(*pty.control);
    pty.control.reset();
    termios back{};
    ASSERT_EQ(tcgetattr(spare, &back), 0);
    EXPECT_EQ(back.c_lflag, user.c_lflag);
    close(spare);
}

// A folder of its own for files the redirected keyboard reads.
class RedirectedKeyboard : public ::testing::Test {
protected:
    int inputFile(const std::string& bytes) {
        folder.write("input", bytes);
        return open(folder.at("input").c_str(), O_RDONLY | O_CLOEXEC);
    }

    raken::tests::TempFolder folder;
    PipeSignals signals;
    platform::testing::RecordingScreen screen;
};

TEST_F(RedirectedKeyboard, EachByteIsTheKeyThatTypesItThenTheEnd) {
    const int input = inputFile(std::string("a\0\x1b[D\r\n\x7f\x08\xff", 10));
    auto keyboard = platform::makeRedirectedKeyboard(input, signals, screen);
    for (const char* expected : {"C 61", "E 00", "C 1B", "C 5B", "C 44", "C 0D", "C 0A", "C 7F", "C 08", "C FF"}) {
        EXPECT_EQ(describe(keyboard->waitKey()), expected);
    }
    EXPECT_EQ(describe(keyboard->waitKey()), "END");
    EXPECT_EQ(describe(keyboard->waitKey()), "END");
    close(input);
}

TEST_F(RedirectedKeyboard, ReadsOneByteAtATimeSoNothingIsReadAhead) {
    const int input = inputFile("abc");
    auto keyboard = platform::makeRedirectedKeyboard(input, signals, screen);
    EXPECT_EQ(describe(keyboard->waitKey()), "C 61");
    EXPECT_EQ(lseek(input, 0, SEEK_CUR), 1);
    keyboard->discardTypeAhead();  // the bytes are the answers: none is lost
    EXPECT_EQ(describe(keyboard->waitKey()), "C 62");
    EXPECT_EQ(lseek(input, 0, SEEK_CUR), 2);
    close(input);
}

TEST_F(RedirectedKeyboard, KeyWaitingOnAPipeAndTheSignalWake) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    auto keyboard = platform::makeRedirectedKeyboard(ends[0], signals, screen);
    EXPECT_FALSE(keyboard->keyWaiting());
    ASSERT_EQ(write(ends[1], "k", 1), 1);
    EXPECT_TRUE(keyboard->keyWaiting());
    EXPECT_EQ(describe(keyboard->waitKey()), "C 6B");
    signals.arrive(SIGHUP);
    EXPECT_EQ(describe(keyboard->waitKey()), "SIGNALLED");
    // A wake without a note (the wake also serves job control) ends no wait.
    signals.number = 0;
    ASSERT_EQ(write(ends[1], "m", 1), 1);
    EXPECT_EQ(describe(keyboard->waitKey()), "C 6D");
    close(ends[1]);
    close(ends[0]);
}

TEST_F(RedirectedKeyboard, TheEndOfAPipeIsTheEndOfInput) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    auto keyboard = platform::makeRedirectedKeyboard(ends[0], signals, screen);
    ASSERT_EQ(write(ends[1], "z", 1), 1);
    close(ends[1]);
    EXPECT_EQ(describe(keyboard->waitKey()), "C 7A");
    EXPECT_TRUE(keyboard->keyWaiting());
    EXPECT_EQ(describe(keyboard->waitKey()), "END");
    close(ends[0]);
}

}  // namespace
}  // namespace tests::terminal
