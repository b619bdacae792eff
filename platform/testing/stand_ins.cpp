/*
 * Gives a test a host it can script and inspect: keys and child results come from fields filled
 * beforehand, and what the program does is left in public counters and records. TestHost ties
 * these together, its disk calls going through FaultyDisk to the disk made from the drive map.
 * Each call that can be made to fail asks ruleFor first, which counts it and picks the rule, if
 * any, that takes the place of the plain call.
 */
#include "platform/testing/stand_ins.h"

#include "platform/start/host_services.h"

namespace platform::testing {

void ScriptedKeyboard::typeText(std::string_view bytes) {
    // The cast keeps bytes above 127 in the range 128 to 255 where char is signed.
    for (char c : bytes) keys.push_back({KeyEvent::Kind::character, static_cast<std::uint8_t>(c)});
}

void ScriptedKeyboard::press(std::uint8_t extendedCode) { keys.push_back({KeyEvent::Kind::extended, extendedCode}); }

KeyEvent ScriptedKeyboard::waitKey() {
    ++waits;
    // The probe runs before the queue is looked at, so it can still add the key this wait returns;
    // it runs on an empty script too.
    if (beforeEachKey) beforeEachKey();
    if (keys.empty()) return {KeyEvent::Kind::endOfInput, 0};
    KeyEvent key = keys.front();
    keys.pop_front();
    return key;
}

bool ScriptedKeyboard::keyWaiting() {
    ++waitingChecks;
    return !keysArriveOneByOne && !keys.empty();
}

// Drops the whole script, even with keysArriveOneByOne set, so keys meant for after a discard must
// be queued later, for instance from beforeEachKey.
void ScriptedKeyboard::discardTypeAhead() {
    ++discards;
    keys.clear();
}

std::string RecordingScreen::rowText(int row) const { return gridRowText(cells(), row); }

CellPosition RecordingScreen::start() { return startPosition; }

void RecordingScreen::cellsPut(int, int, std::span<const std::uint8_t> bytes) {
    // One byte is one cell: a run of 5 bytes adds 5 here and 1 to runsDrawn.
    cellsDrawn += static_cast<int>(bytes.size());
    ++runsDrawn;
}

void RecordingScreen::windowCleared() { ++windowClears; }

void RecordingScreen::showCursor(CellPosition at, CursorShape cursorShape) {
    cursorShown = true;
    cursor = at;
    shape = cursorShape;
}

void RecordingScreen::hideCursor() { cursorShown = false; }
void RecordingScreen::beep() { ++beeps; }
void RecordingScreen::flush() { ++flushes; }

void RecordingScreen::suspend(CellPosition at) {
    ++suspends;
    cursorShown = true;
    cursor = at;
}

CellPosition RecordingScreen::resume() { return resumePosition; }

void RecordingScreen::restore(CellPosition at) {
    restored = true;
    cursorShown = true;
    cursor = at;
}

void CapturedOutput::write(std::span<const std::uint8_t> data) { bytes.append(data.begin(), data.end()); }

ChildResult FakeProcesses::run(std::string_view dosProgramPath, std::string_view commandTail,
                               const EnvironmentBlock& environment) {
    calls.push_back({std::string(dosProgramPath), std::string(commandTail), environment.entries});
    // The action runs before the result is returned, so it may still change it. Its argument
    // refers into calls, which a nested run can reallocate, so it must copy what it needs before
    // starting another child.
    if (result.error == DosError::none && action) action(calls.back());
    return result;
}

CapturedChild FakeProcesses::runCapturing(std::string_view dosProgramPath, std::string_view commandTail,
                                          const EnvironmentBlock& environment) {
    CapturedChild captured;
    captured.result = run(dosProgramPath, commandTail, environment);
    if (captured.result.error == DosError::none) {
        // Copied only after run, so that an action can fill in the output.
        captured.output = capturedOutput;
        captured.errors = capturedErrors;
    }
    return captured;
}

const FaultyDisk::Rule* FaultyDisk::ruleFor(Operation operation) {
    // Counted whether or not a rule hits, so the first call of an operation is number 1.
    int count = ++counts[static_cast<std::size_t>(operation)];
    for (const Rule& rule : rules) {
        if (rule.operation != operation) continue;
        // With callNumber 3, only call 3 is hit, or with onward calls 3, 4, 5 and so on. The first
        // rule in the list that matches wins.
        if (rule.callNumber != 0 && (rule.onward ? count < rule.callNumber : count != rule.callNumber)) continue;
        // The caller still uses the rule after this returns, so the hook must not add or remove
        // rules.
        if (whileFailing) whileFailing();
        return &rule;
    }
    return nullptr;
}

HandleResult FaultyDisk::open(std::string_view dosPath, Access access) {
    if (const Rule* rule = ruleFor(Operation::open)) return {-1, rule->error};
    return inner_.open(dosPath, access);
}

HandleResult FaultyDisk::create(std::string_view dosPath) {
    if (const Rule* rule = ruleFor(Operation::create)) return {-1, rule->error};
    return inner_.create(dosPath);
}

HandleResult FaultyDisk::openRegular(std::string_view dosPath) {
    if (const Rule* rule = ruleFor(Operation::openRegular)) return {-1, rule->error};
    return inner_.openRegular(dosPath);
}

HandleResult FaultyDisk::openRegularIn(int folder, const DosDirectoryEntry& entry) {
    if (const Rule* rule = ruleFor(Operation::openRegularIn)) return {-1, rule->error};
    return inner_.openRegularIn(folder, entry);
}

HandleResult FaultyDisk::createNew(std::string_view dosPath) {
    if (const Rule* rule = ruleFor(Operation::createNew)) return {-1, rule->error};
    return inner_.createNew(dosPath);
}

TransferResult FaultyDisk::read(int handle, std::span<std::uint8_t> into) {
    if (const Rule* rule = ruleFor(Operation::read)) {
        std::size_t partial = std::min(rule->partial, into.size());
        // The inner count is what gets reported, since the file may end before the partial length.
        // With partial 0 the inner disk is not touched and its position stays put.
        if (partial > 0) partial = inner_.read(handle, into.first(partial)).count;
        return {partial, rule->error};
    }
    return inner_.read(handle, into);
}

TransferResult FaultyDisk::write(int handle, std::span<const std::uint8_t> bytes) {
    if (const Rule* rule = ruleFor(Operation::write)) {
        std::size_t partial = std::min(rule->partial, bytes.size());
        if (partial > 0) inner_.write(handle, bytes.first(partial));
        // Writing 512 bytes with partial 100 answers a count of 100 and no error for diskFull; any
        // other error answers a count of 0, though the 100 bytes were passed on.
        if (rule->error == DosError::diskFull) return {partial, DosError::none};
        return {0, rule->error};
    }
    return inner_.write(handle, bytes);
}

DosError FaultyDisk::seekToEnd(int handle) {
    if (const Rule* rule = ruleFor(Operation::seekToEnd)) return rule->error;
    return inner_.seekToEnd(handle);
}

DosError FaultyDisk::seekTo(int handle, std::uint64_t position) {
    if (const Rule* rule = ruleFor(Operation::seekTo)) return rule->error;
    return inner_.seekTo(handle, position);
}

DosError FaultyDisk::close(int handle) {
    if (const Rule* rule = ruleFor(Operation::close)) {
        // The inner handle is closed even so, or each failed close would leave it open below.
        inner_.close(handle);
        return rule->error;
    }
    return inner_.close(handle);
}

namespace {
DriveMap driveMapFor(const std::string& driveC) {
    DriveMap drives;
    drives.roots['C' - 'A'] = driveC;
    drives.currentDrive = 'C';
    drives.currentDirectory = "\\";
    return drives;
}

// The root the map gives a drive C in memory: a name that no host folder has,
// since nothing looks for it on the host.
const char* const memoryRoot = "(memory)";
}  // namespace

TestHost::TestHost(const std::string& driveC) : TestHost(driveC, nullptr) {}

// The lambda keeps a reference to the files, so they must outlive this host.
TestHost::TestHost(MemoryFiles& driveC)
    : TestHost(memoryRoot, [&driveC](char letter, const std::string&) {
          return letter == 'C' ? makeMemoryDrive(driveC) : nullptr;
      }) {}

// Members are built in the order they are declared, not as listed here: disk needs hostDisk, and
// host comes last because it is given the services before it.
TestHost::TestHost(const std::string& rootC, GivenDrive givenDrive)
    : drives(driveMapFor(rootC)),
      hostDisk(makeHostDrives(drives, std::move(givenDrive))),
      disk(*hostDisk),
      host{disk,
           processes,
           screen,
           keyboard,
           output,
           signals,
           EnvironmentBlock{{"COMSPEC=C:\\COMMAND.COM"}},
           DosVersion{},
           true,
           true,
           [](int status) { throw RunEnded{status}; }} {}

}  // namespace platform::testing
