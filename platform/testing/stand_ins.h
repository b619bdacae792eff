#pragma once
// Test stand-ins for the services the host cannot be made to fail on purpose,
// and a Host bundle over them whose endProcess throws RunEnded, so that a test
// can run a whole program, or many, in one process. Its drive C is a host
// folder, or for the fuzz targets, which run a program per input, a drive in
// memory (memory_drive.h).

#include "platform/disk/host_disk.h"
#include "platform/interfaces/host.h"
#include "platform/testing/memory_drive.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// Thrown by the test Host's endProcess in place of ending the process.
struct RunEnded {
    int status = 0;
};

// Keys in order; waitKey on an empty script gives endOfInput. It counts the
// waits and the questions whether a key is waiting, and can run a probe
// before each key is handed out (to note what the screen showed then).
class ScriptedKeyboard : public Keyboard {
public:
    std::deque<KeyEvent> keys;
    int discards = 0;
    int waits = 0;
    int waitingChecks = 0;
    // Each key comes only after the previous one was shown, as when typed
    // slowly; otherwise every scripted key counts as typed ahead.
    bool keysArriveOneByOne = false;
    std::function<void()> beforeEachKey;

    void typeText(std::string_view bytes);  // each byte a character key
    void press(std::uint8_t extendedCode);  // an extended key
    KeyEvent waitKey() override;
    bool keyWaiting() override;
    void discardTypeAhead() override;
};

// The screen service's stand-in: it records the changes of the cells the
// screen keeps, and notes the cursor, beeps, hand-overs and how much was drawn.
class RecordingScreen : public Screen {
public:
    CellPosition startPosition{1, 1};
    CellPosition resumePosition{1, 1};  // where a child leaves the cursor
    bool cursorShown = false;
    CellPosition cursor{1, 1};
    CursorShape shape = CursorShape::underline;
    int beeps = 0;
    int flushes = 0;
    int suspends = 0;
    int windowClears = 0;
    int stepsAside = 0;  // job-control stops, and the come-backs after them
    int comebacks = 0;
    int redrawsForSize = 0;  // resizes served
    int cellsDrawn = 0;
    int runsDrawn = 0;
    bool restored = false;

    // Row r (1-based) as text, trailing blanks kept.
    std::string rowText(int row) const;

    CellPosition start() override;
    void showCursor(CellPosition at, CursorShape shape) override;
    void hideCursor() override;
    void beep() override;
    void flush() override;
    void suspend(CellPosition cursor) override;
    CellPosition resume() override;
    void stepAside() override { ++stepsAside; }
    void comeBack() override { ++comebacks; }
    void resized() override { ++redrawsForSize; }
    void restore(CellPosition cursor) override;

protected:
    void cellsPut(int row, int column, std::span<const std::uint8_t> bytes) override;
    void rowsCleared(int, int) override {}
    void windowCleared() override;
    void windowScrolled() override {}
};

// Collects what goes to standard output.
class CapturedOutput : public StandardOutput {
public:
    std::string bytes;
    void write(std::span<const std::uint8_t> data) override;
    void flush() override {}
};

// Signals noted by hand: an ending signal's number and job-control notes,
// which the run takes as it would take the host's; a stop only counts.
class QuietSignals : public Signals {
public:
    int signal = 0;
    JobControlNotes jobControl;
    int stops = 0;
    int pending() override { return signal; }
    int wakeDescriptor() override { return -1; }
    JobControlNotes takeJobControl() override { return std::exchange(jobControl, {}); }
    void stopProcess() override { ++stops; }
};

// Records each child start and answers with a fixed result; the action, when
// set, stands in for what the child does. A capturing start answers with the
// prepared output and errors as well.
class FakeProcesses : public Processes {
public:
    struct Call {
        std::string program;
        std::string tail;
        std::vector<std::string> environment;
    };
    std::vector<Call> calls;
    ChildResult result;
    std::string capturedOutput;
    std::string capturedErrors;
    std::function<void(const Call&)> action;

    ChildResult run(std::string_view dosProgramPath, std::string_view commandTail,
                    const EnvironmentBlock& environment) override;
    CapturedChild runCapturing(std::string_view dosProgramPath, std::string_view commandTail,
                               const EnvironmentBlock& environment) override;
};

// A disk that passes every call to an inner disk, except those a rule makes
// fail. Calls of the handle operations are counted per operation from 1; the
// folder operations (list, listNames, openFolder, closeFolder, status,
// remove, volume) always pass. For faults of the host calls beneath the
// disk, see host_faults.h.
class FaultyDisk : public Disk {
public:
    enum class Operation : std::uint8_t {
        open,
        openRegular,
        openRegularIn,
        create,
        createNew,
        read,
        write,
        seekToEnd,
        seekTo,
        close
    };
    struct Rule {
        Operation operation;
        int callNumber;  // the Nth call of that operation; 0 for every call
        DosError error;
        // write: bytes that still reach the inner disk; with diskFull the
        // write is a short one, its count the bytes written and no refusal,
        // as DOS tells a full disk. read: bytes read from the inner disk
        // before the refusal, and counted beside it, as a read that fails
        // part way tells them.
        std::size_t partial = 0;
        bool onward = false;  // every call from the Nth on, not the Nth alone
    };

    // The Nth write done only in part (and with onward, every write after
    // it): `written` bytes reach the disk, and the count says so.
    static Rule shortWrite(int callNumber, std::size_t written, bool onward = false) {
        return {.operation = Operation::write,
                .callNumber = callNumber,
                .error = DosError::diskFull,
                .partial = written,
                .onward = onward};
    }

    explicit FaultyDisk(Disk& inner) : inner_(inner) {}
    std::vector<Rule> rules;
    // Called inside every call a rule fails, as a signal that interrupts a
    // blocked call arrives while it waits.
    std::function<void()> whileFailing;
    std::array<int, 10> counts{};
    // false: no handle may be read ahead, as if every file lay where reads
    // may wait, so that a reader keeps to its smallest reads.
    bool readAhead = true;

    HandleResult open(std::string_view dosPath, Access access) override;
    HandleResult openRegular(std::string_view dosPath) override;
    HandleResult create(std::string_view dosPath) override;
    HandleResult createNew(std::string_view dosPath) override;
    TransferResult read(int handle, std::span<std::uint8_t> into) override;
    TransferResult write(int handle, std::span<const std::uint8_t> bytes) override;
    DosError seekToEnd(int handle) override;
    DosError seekTo(int handle, std::uint64_t position) override;
    DosError close(int handle) override;
    bool isCharacterDevice(int handle) override { return inner_.isCharacterDevice(handle); }
    void setRawMode(int handle) override { inner_.setRawMode(handle); }
    bool mayReadAhead(int handle) override { return readAhead && inner_.mayReadAhead(handle); }
    std::optional<std::string> currentDirectory(char drive) override { return inner_.currentDirectory(drive); }
    char currentDrive() override { return inner_.currentDrive(); }
    DosDirectory list(std::string_view dosFolder) override { return inner_.list(dosFolder); }
    std::shared_ptr<const DosDirectory> listNames(std::string_view dosFolder) override {
        return inner_.listNames(dosFolder);
    }
    HeldFolder openFolder(std::string_view dosFolder) override { return inner_.openFolder(dosFolder); }
    HandleResult openRegularIn(int folder, const DosDirectoryEntry& entry) override;
    DosError closeFolder(int folder) override { return inner_.closeFolder(folder); }
    FileStatus status(std::string_view dosPath) override { return inner_.status(dosPath); }
    std::vector<DosError> remove(std::string_view dosFolder, std::span<const std::string> dosNames) override {
        return inner_.remove(dosFolder, dosNames);
    }
    VolumeInfo volume(char drive) override { return inner_.volume(drive); }

private:
    const Rule* ruleFor(Operation operation);
    Disk& inner_;
};

// A Host over the real host disk of a drive map (drive C: a test folder, or
// files in memory) and the stand-ins above.
class TestHost {
public:
    explicit TestHost(const std::string& driveC);
    // Drive C a memory drive on the files (kept by reference), below the
    // same host disk.
    explicit TestHost(MemoryFiles& driveC);

    DriveMap drives;
    std::unique_ptr<Disk> hostDisk;
    FaultyDisk disk;
    FakeProcesses processes;
    RecordingScreen screen;
    ScriptedKeyboard keyboard;
    CapturedOutput output;
    QuietSignals signals;
    Host host;

private:
    TestHost(const std::string& rootC, GivenDrive givenDrive);
};

}  // namespace platform::testing
