// The fatal path end to end over real files: the report line, the closing of
// every file with what was written kept, the key wait only at the console,
// failures during the closing, and the break and signal endings.

#include "tests/support/stand_in_run.h"

#include "common/console/console_state.h"
#include "common/endings/fatal.h"
#include "common/files/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <regex>

namespace raken::tests {
namespace {

using platform::DosError;
using platform::testing::FaultyDisk;
using Operation = FaultyDisk::Operation;

FaultyDisk::Rule fail(Operation operation, int callNumber, DosError error, std::size_t partial = 0) {
    return {.operation = operation, .callNumber = callNumber, .error = error, .partial = partial};
}

bool noFileOpen(const RunContext& run) { return !files::anyFileOpen(run); }

TEST(Report, theLineOfANumberedError) {
    StandInRun t;
    auto status = endStatusOf([&] { raiseRunError(t.run, ErrorCode{53}, CallSite{"/src/catalog_run.cpp", 300}); });
    EXPECT_EQ(status, 53) << "the exit status is the error number";
    EXPECT_EQ(t.output(), "\r\nFile not found in module RAKEN10  at address 4C83:012C\r\n");
}

TEST(Report, theModuleNameOfTheProgram) {
    StandInRun t({.moduleName = "RAKEN25 "});
    auto status = endStatusOf([&] { raiseRunError(t.run, ErrorCode{76}, CallSite{"zip_run.cpp", 0x10}); });
    EXPECT_EQ(status, 76);
    EXPECT_EQ(t.output(), "\r\nPath not found in module RAKEN25  at address 0AEE:0010\r\n");
}

TEST(Report, aNumberWithoutText) {
    StandInRun t;
    EXPECT_EQ(endStatusOf([&] { raiseRunError(t.run, ErrorCode{200}, CallSite{"zip_run.cpp", 1}); }), 200);
    EXPECT_EQ(t.output(), "\r\nUnprintable error in module RAKEN10  at address 0AEE:0001\r\n");
}

TEST(Report, everyFileIsClosedAndWhatWasWrittenKept) {
    StandInRun t;
    t.folder.write("GAMES.DIR", "listing\r\n");
    t.folder.write("GAMES.LOG", "an old, longer login script");
    t.folder.write("EMPTY.LOG", "old");
    files::openForInput(t.run, 1, "GAMES.DIR");
    files::openForOutput(t.run, 3, "GAMES.LOG");
    files::openForOutput(t.run, 200, "EMPTY.LOG");
    std::string written;
    for (int i = 0; i < 40; ++i) written += "LOGIN LINE " + std::to_string(i) + "\r\n";
    files::writeText(t.run, 3, written);

    const CallSite site = CallSite::here();
    auto status = endStatusOf([&] { files::openForInput(t.run, 2, "GAM.CAT", site); });
    EXPECT_EQ(status, 53);
    EXPECT_EQ(t.output(), reportLine("File not found", site));
    EXPECT_TRUE(noFileOpen(t.run));
    EXPECT_EQ(t.folder.read("GAMES.LOG"), written);
    EXPECT_EQ(t.folder.read("EMPTY.LOG"), "") << "a login script that was only opened is left empty";
    EXPECT_EQ(t.folder.read("GAMES.DIR"), "listing\r\n");
}

struct PromptCase {
    const char* name;
    bool inputIsConsole;
    bool outputIsConsole;
    bool prompts;
};

class KeyPrompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(KeyPrompt, onlyWhenInputAndOutputAreTheConsole) {
    const PromptCase& c = GetParam();
    StandInRun t({.inputIsConsole = c.inputIsConsole, .outputIsConsole = c.outputIsConsole});
    t.keyboard.typeText("typed ahead");
    const CallSite site = CallSite::here();
    auto status = endStatusOf([&] { raiseRunError(t.run, ErrorCode{61}, site); });
    EXPECT_EQ(status, 61);
    EXPECT_TRUE(t.testHost.screen.restored) << "the terminal is put back";
    if (c.prompts) {
        EXPECT_EQ(t.keyboard.discards, 1);
        EXPECT_EQ(t.keyboard.waits, 1) << "one key, after the type-ahead was thrown away";
        EXPECT_EQ(t.output(), "");
        const std::string report = reportLine("Disk full", site);
        EXPECT_EQ(t.testHost.screen.rowText(2).substr(0, report.size() - 4), report.substr(2, report.size() - 4));
        EXPECT_EQ(t.testHost.screen.rowText(4).substr(0, 32), "Hit any key to return to system ");
        EXPECT_EQ(console::stateOf(t.run).row, 5) << "the line after the prompt ends too";
        EXPECT_EQ(console::stateOf(t.run).column, 1);
        return;
    }
    EXPECT_EQ(t.keyboard.discards, 0);
    EXPECT_EQ(t.keyboard.waits, 0);
    EXPECT_EQ(t.keyboard.keys.size(), 11u);
    if (!c.outputIsConsole) {
        EXPECT_EQ(t.output(), reportLine("Disk full", site));
    }
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(t.testHost.screen.rowText(row).find("Hit any key"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, KeyPrompt,
                         ::testing::Values(PromptCase{"bothConsole", true, true, true},
                                           PromptCase{"outputRedirected", true, false, false},
                                           PromptCase{"inputRedirected", false, true, false},
                                           PromptCase{"bothRedirected", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk that fails in the middle of the run. File 2 holds lines written
// before the failure; file 3 is the file the failing step works on.
struct FaultCase {
    const char* name;
    std::vector<FaultyDisk::Rule> rules;
    int code;
    const char* text;
    std::function<void(RunContext&, CallSite)> step;
    std::string fileThree;  // what file 3 (an old file opened for writing) holds on disk afterwards
};

const std::string sixHundred(600, 'L');

const std::vector<FaultCase> faultCases = {
    {"diskFullDuringWriteOut",
     {fail(Operation::write, 2, DosError::diskFull, 100)},
     61,
     "Disk full",
     [](RunContext& run, CallSite site) { files::writeText(run, 3, sixHundred, site); },
     std::string(100, 'L')},
    {"diskFullWhileClosing",
     {fail(Operation::write, 2, DosError::diskFull, 50)},
     61,
     "Disk full",
     [](RunContext& run, CallSite site) {
         files::writeText(run, 3, std::string(300, 'L'), site);
         files::closeFile(run, 3, site);
     },
     std::string(50, 'L')},
    {"writeProtected",
     {fail(Operation::write, 2, DosError::writeProtected)},
     70,
     "Permission denied",
     [](RunContext& run, CallSite site) { files::writeText(run, 3, sixHundred, site); },
     ""},
    {"writeProtectedAtTheCut",
     {fail(Operation::write, 1, DosError::writeProtected)},
     70,
     "Permission denied",
     [](RunContext& run, CallSite site) { files::writeText(run, 3, sixHundred, site); },
     "old"},
    {"writeRefused",
     {fail(Operation::write, 2, DosError::accessDenied)},
     75,
     "Path/File access error",
     [](RunContext& run, CallSite site) { files::writeText(run, 3, sixHundred, site); },
     ""},
    {"writeFault",
     {fail(Operation::write, 2, DosError::writeFault)},
     25,
     "Device fault",
     [](RunContext& run, CallSite site) { files::writeText(run, 3, sixHundred, site); },
     ""},
    {"driveNotReadyAtOpening",
     {fail(Operation::open, 1, DosError::driveNotReady)},
     71,
     "Disk not ready",
     [](RunContext& run, CallSite site) { files::openForInput(run, 1, "GAMES.DIR", site); },
     ""},
    {"unreadableMedium",
     {fail(Operation::read, 1, DosError::unknownMedium)},
     72,
     "Disk-media error",
     [](RunContext& run, CallSite site) {
         files::openForInput(run, 1, "GAMES.DIR");
         files::atEnd(run, 1, site);
     },
     ""},
    {"readFailure",
     {fail(Operation::read, 2, DosError::deviceFailure)},
     57,
     "Device I/O error",
     [](RunContext& run, CallSite site) {
         files::openForInput(run, 1, "GAMES.DIR");
         for (int i = 0; i < 100; ++i) files::readLine(run, 1, 0, site);
     },
     ""},
    {"readSharingViolation",
     {fail(Operation::read, 1, DosError::sharingViolation)},
     70,
     "Permission denied",
     [](RunContext& run, CallSite site) {
         files::openForInput(run, 1, "GAMES.DIR");
         files::readLine(run, 1, 0, site);
     },
     ""},
    {"unknownUnitMovingToTheEnd",
     {fail(Operation::seekToEnd, 1, DosError::unknownUnit)},
     68,
     "Device unavailable",
     [](RunContext& run, CallSite site) {
         files::writeLine(run, 3, "short", site);
         files::closeFile(run, 3, site);
     },
     "short\r\n"},
    {"closeRefused",
     {fail(Operation::close, 1, DosError::deviceFailure)},
     57,
     "Device I/O error",
     [](RunContext& run, CallSite site) {
         files::writeLine(run, 3, "short", site);
         files::closeFile(run, 3, site);
     },
     "short\r\n"},
};

class DiskFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DiskFaults, endTheRunWithTheirReportAndKeepWhatWasWritten) {
    const FaultCase& c = GetParam();
    StandInRun t;
    t.folder.write("GAMES.DIR", std::string(2000, 'D') + "\r\n");
    t.folder.write("THREE.LOG", "old");
    files::openForOutput(t.run, 2, "TWO.LOG");
    files::writeLine(t.run, 2, "written before the failure");
    files::openForOutput(t.run, 3, "THREE.LOG");
    t.disk().counts = {};
    t.disk().rules = c.rules;

    const CallSite site = CallSite::here();
    auto status = endStatusOf([&] { c.step(t.run, site); });
    EXPECT_EQ(status, c.code);
    EXPECT_EQ(t.output(), reportLine(c.text, site));
    EXPECT_TRUE(noFileOpen(t.run));
    EXPECT_EQ(t.folder.read("TWO.LOG"), "written before the failure\r\n");
    EXPECT_EQ(t.folder.read("THREE.LOG"), c.fileThree);
}

INSTANTIATE_TEST_SUITE_P(Errors, DiskFaults, ::testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three files open for writing, each with its bytes still gathered.
void writeThreeFiles(RunContext& run) {
    files::openForOutput(run, 1, "ONE.LOG");
    files::openForOutput(run, 2, "TWO.LOG");
    files::openForOutput(run, 3, "THREE.LOG");
    files::writeText(run, 1, "one");
    files::writeText(run, 2, "two");
    files::writeText(run, 3, "three");
}

// A failure while the files are closed adds its own report line and the
// closing goes on. The status stays the first report's; after the break it
// becomes the first report's made while closing.
TEST(FailureWhileEnding, addsItsOwnLineAndTheClosingGoesOn) {
    const CallSite site = CallSite::here();
    const struct {
        const char* name;
        std::function<void(RunContext&)> ending;
        std::string firstLine;
        int status;
    } endings[] = {
        {"a failure", [&](RunContext& run) { files::openForInput(run, 4, "MISSING.CAT", site); },
         reportLine("File not found", site), 53},
        {"the break", [](RunContext& run) { breakEnding(run); }, "*Break*", 61},
    };
    for (const auto& e : endings) {
        for (bool atConsole : {false, true}) {
            StandInRun t({.inputIsConsole = atConsole, .outputIsConsole = atConsole});
            writeThreeFiles(t.run);
            t.disk().counts = {};
            // The ending closes 1, 2, 3 in turn: the cut and the bytes of each.
            t.disk().rules = {fail(Operation::write, 2, DosError::diskFull, 1),
                              fail(Operation::write, 4, DosError::driveNotReady)};

            EXPECT_EQ(endStatusOf([&] { e.ending(t.run); }), e.status) << e.name;
            if (!atConsole) {
                // The closing's reports name the call that began the ending;
                // the break ending's is its own.
                const std::regex address("[0-9A-F]{4}:[0-9A-F]{4}");
                EXPECT_EQ(
                    std::regex_replace(t.output(), address, "SITE"),
                    std::regex_replace(e.firstLine + reportLine("Disk full", site) + reportLine("Disk not ready", site),
                                       address, "SITE"))
                    << e.name;
            }
            EXPECT_EQ(t.keyboard.waits, atConsole ? 1 : 0) << "one prompt for the whole ending";
            EXPECT_TRUE(noFileOpen(t.run));
            EXPECT_EQ(t.folder.read("ONE.LOG"), "o");
            EXPECT_EQ(t.folder.read("TWO.LOG"), "");
            EXPECT_EQ(t.folder.read("THREE.LOG"), "three");
        }
    }
}

// A disk that fills up stays full: from the full write on, every file the
// ending closes reports it in turn, and keeps only what reached the disk.
TEST(FailureWhileEnding, aDiskFullFromTheNthWriteOnIsReportedForEveryFileAfterIt) {
    const CallSite site = CallSite::here();
    StandInRun t({.inputIsConsole = false, .outputIsConsole = false});
    writeThreeFiles(t.run);
    t.disk().counts = {};
    // The ending closes 1, 2, 3 in turn, each a cut and then its bytes; from
    // the second write on, one byte of each reaches the disk.
    t.disk().rules = {FaultyDisk::shortWrite(2, 1, true)};

    EXPECT_EQ(endStatusOf([&] { files::openForInput(t.run, 4, "MISSING.CAT", site); }), 53);
    const std::string diskFull = reportLine("Disk full", site);
    EXPECT_EQ(t.output(), reportLine("File not found", site) + diskFull + diskFull + diskFull);
    EXPECT_TRUE(noFileOpen(t.run));
    EXPECT_EQ(t.folder.read("ONE.LOG"), "o");
    EXPECT_EQ(t.folder.read("TWO.LOG"), "t");
    EXPECT_EQ(t.folder.read("THREE.LOG"), "t");
}

TEST(FailureWhileEnding, theNormalCloseAllReportsItsFirstFailure) {
    StandInRun t;
    files::openForOutput(t.run, 1, "ONE.LOG");
    files::openForOutput(t.run, 2, "TWO.LOG");
    files::writeText(t.run, 1, "one");
    files::writeText(t.run, 2, "two");
    t.disk().counts = {};
    t.disk().rules = {fail(Operation::write, 1, DosError::writeProtected)};
    const CallSite site = CallSite::here();
    auto status = endStatusOf([&] { files::closeAll(t.run, site); });
    EXPECT_EQ(status, 70);
    EXPECT_EQ(t.output(), reportLine("Permission denied", site));
    EXPECT_TRUE(noFileOpen(t.run));
    EXPECT_EQ(t.folder.read("TWO.LOG"), "two");
}

TEST(BreakEnding, showsBreakWhereTheOutputStands) {
    StandInRun t;
    files::openForOutput(t.run, 3, "GAMES.LOG");
    files::writeLine(t.run, 3, "kept");
    EXPECT_EQ(endStatusOf([&] { breakEnding(t.run); }), 130) << "as for the interrupt signal";
    EXPECT_EQ(t.output(), "*Break*");
    EXPECT_EQ(t.keyboard.waits, 0);
    EXPECT_EQ(t.folder.read("GAMES.LOG"), "kept\r\n");
    EXPECT_TRUE(noFileOpen(t.run));
}

TEST(BreakEnding, waitsForAKeyAtTheConsole) {
    StandInRun t({.inputIsConsole = true, .outputIsConsole = true});
    t.keyboard.typeText("zz");
    EXPECT_EQ(endStatusOf([&] { breakEnding(t.run); }), 130);
    EXPECT_EQ(t.testHost.screen.rowText(1).substr(0, 8), "*Break* ");
    EXPECT_EQ(t.testHost.screen.rowText(2).substr(0, 32), "Hit any key to return to system ");
    EXPECT_EQ(t.keyboard.waits, 1);
    EXPECT_TRUE(t.keyboard.keys.empty());
}

// A signal that comes while the key is awaited after a report ends the wait
// and gives the status, as it does everywhere else.
TEST(KeyWait, aSignalDuringTheWaitGivesItsStatus) {
    struct Case {
        const char* name;
        std::function<void(RunContext&)> ending;
    };
    const Case cases[] = {
        {"after a report", [](RunContext& run) { raiseRunError(run, ErrorCode{53}, CallSite::here()); }},
        {"after the break", [](RunContext& run) { breakEnding(run); }},
    };
    for (const Case& c : cases) {
        StandInRun t({.inputIsConsole = true, .outputIsConsole = true});
        // The signal comes once the wait has begun, after the type-ahead was thrown away.
        t.keyboard.beforeEachKey = [&t] {
            t.testHost.signals.signal = SIGTERM;
            t.keyboard.keys.push_back({platform::KeyEvent::Kind::signalled, 0});
        };
        EXPECT_EQ(endStatusOf([&] { c.ending(t.run); }), 128 + SIGTERM) << c.name;
        EXPECT_EQ(t.keyboard.waits, 1) << c.name;
    }
}

TEST(UnnumberedFailure, reportedWithoutModuleAndWithoutKeyWait) {
    StandInRun t({.inputIsConsole = true, .outputIsConsole = false});
    files::openForOutput(t.run, 3, "GAMES.LOG");
    files::writeLine(t.run, 3, "kept");
    EXPECT_EQ(endStatusOf([&] { endings::raiseUnnumbered(t.run, endings::Unnumbered::farHeapCorrupt); }), 1);
    EXPECT_EQ(t.output(), "\r\nFar heap corrupt\r\n");
    EXPECT_EQ(t.keyboard.waits, 0);
    EXPECT_EQ(t.folder.read("GAMES.LOG"), "kept\r\n");
}

TEST(SignalEnding, atTheNextDiskReadFilesWrittenOutNoReport) {
    StandInRun t({.inputIsConsole = true, .outputIsConsole = true});
    t.folder.write("GAMES.DIR", "A\r\nB\r\n");
    files::openForInput(t.run, 1, "GAMES.DIR");
    files::openForOutput(t.run, 3, "GAMES.LOG");
    files::writeLine(t.run, 3, "kept");
    checkSignals(t.run);  // none pending: nothing happens
    t.testHost.signals.signal = 15;
    EXPECT_EQ(endStatusOf([&] { files::readLine(t.run, 1, 0); }), 128 + 15);
    EXPECT_EQ(t.output(), "");
    EXPECT_EQ(t.keyboard.waits, 0);
    EXPECT_TRUE(t.testHost.screen.restored);
    EXPECT_EQ(t.folder.read("GAMES.LOG"), "kept\r\n");
    EXPECT_TRUE(noFileOpen(t.run));
}

// An opening or a read that blocks (a FIFO) fails when a signal interrupts
// it; the signal ends the run, and no refusal is reported for it.
TEST(SignalEnding, aCallFailedByTheSignalEndsWithTheSignalNotItsRefusal) {
    struct Case {
        const char* name;
        Operation operation;
        std::function<void(StandInRun&)> call;
    };
    const Case cases[] = {
        {"opening for input", Operation::open, [](StandInRun& t) { files::openForInput(t.run, 1, "GAMES.DIR"); }},
        {"opening for output", Operation::open, [](StandInRun& t) { files::openForOutput(t.run, 2, "GAMES.DIR"); }},
        {"creating", Operation::create, [](StandInRun& t) { files::openForOutput(t.run, 2, "NEW.LOG"); }},
        {"reading", Operation::read, [](StandInRun& t) { files::readLine(t.run, 1, 0); }},
    };
    for (const Case& c : cases) {
        StandInRun t({.inputIsConsole = true, .outputIsConsole = true});
        t.folder.write("GAMES.DIR", "A\r\n");
        if (c.operation == Operation::read) files::openForInput(t.run, 1, "GAMES.DIR");
        files::openForOutput(t.run, 3, "GAMES.LOG");
        files::writeLine(t.run, 3, "kept");
        t.disk().counts = {};
        t.disk().rules = {fail(c.operation, 1, DosError::deviceFailure)};
        t.disk().whileFailing = [&t] { t.testHost.signals.signal = 15; };
        EXPECT_EQ(endStatusOf([&] { c.call(t); }), 128 + 15) << c.name;
        EXPECT_EQ(t.output(), "") << c.name;
        EXPECT_EQ(t.keyboard.waits, 0) << c.name;
        EXPECT_EQ(t.folder.read("GAMES.LOG"), "kept\r\n") << c.name;
    }
}

// A write-out that waits (a FIFO nobody reads) fails when an ending signal
// cuts it short: the signal ends the run there, no refusal is reported, and
// the ending writes none of the cut write-out again.
TEST(SignalEnding, aWriteOutCutShortByTheSignalEndsWithTheSignalNotItsRefusal) {
    StandInRun t({.inputIsConsole = true, .outputIsConsole = true});
    files::openForOutput(t.run, 3, "GAMES.LOG");
    files::writeText(t.run, 3, std::string(512, 'a'));  // the buffer full, nothing written yet
    t.disk().counts = {};
    // The first write is the cut of the old contents, the second the block.
    t.disk().rules = {fail(Operation::write, 2, DosError::interrupted)};
    t.disk().whileFailing = [&t] { t.testHost.signals.signal = 15; };
    EXPECT_EQ(endStatusOf([&] { files::writeText(t.run, 3, "b"); }), 128 + 15);
    EXPECT_EQ(t.output(), "");
    EXPECT_EQ(t.keyboard.waits, 0);
    EXPECT_EQ(t.disk().counts[static_cast<std::size_t>(Operation::write)], 2);
    EXPECT_EQ(t.folder.read("GAMES.LOG"), "");
    EXPECT_TRUE(noFileOpen(t.run));
}

// A stop noted while the run works is carried out at the next safe point:
// the screen steps aside, the process stops, the screen comes back, and the
// operation goes on; a resize is drawn there too; a stop with an ending
// signal behind it ends the run without coming back.
TEST(SignalEnding, aStopAtASafePointStepsAsideAndComesBackAndTheReadGoesOn) {
    StandInRun t;
    t.folder.write("GAMES.DIR", "A\r\nB\r\n");
    files::openForInput(t.run, 1, "GAMES.DIR");
    t.testHost.signals.jobControl.stopAsked = true;
    EXPECT_EQ(files::readLine(t.run, 1, 0), "A");
    EXPECT_EQ(t.testHost.signals.stops, 1);
    EXPECT_EQ(t.testHost.screen.stepsAside, 1);
    EXPECT_EQ(t.testHost.screen.comebacks, 1);
    t.testHost.signals.jobControl.continued = true;  // stopped from outside
    checkSignals(t.run);
    EXPECT_EQ(t.testHost.signals.stops, 1);
    EXPECT_EQ(t.testHost.screen.comebacks, 2);
    // A resize alone: drawn afresh at the new size, nothing stopped.
    t.testHost.signals.jobControl.resized = true;
    checkSignals(t.run);
    EXPECT_EQ(t.testHost.screen.redrawsForSize, 1);
    EXPECT_EQ(t.testHost.screen.comebacks, 2);
    EXPECT_EQ(t.testHost.signals.stops, 1);

    StandInRun ended;
    ended.folder.write("GAMES.DIR", "A\r\n");
    files::openForInput(ended.run, 1, "GAMES.DIR");
    ended.testHost.signals.jobControl.stopAsked = true;
    ended.testHost.signals.signal = 1;
    EXPECT_EQ(endStatusOf([&] { files::readLine(ended.run, 1, 0); }), 129);
    EXPECT_EQ(ended.testHost.screen.comebacks, 0);
}

// A write-out can fall inside a login record: the signal waits for the next
// read, between records, and every stored byte is kept.
TEST(SignalEnding, aWriteOutGoesOnAndTheNextReadEndsTheRun) {
    StandInRun t;
    t.folder.write("GAMES.DIR", "A\r\n");
    files::openForInput(t.run, 1, "GAMES.DIR");
    files::openForOutput(t.run, 3, "GAMES.LOG");
    files::writeText(t.run, 3, std::string(512, 'x'));
    t.testHost.signals.signal = 1;
    EXPECT_EQ(endStatusOf([&] { files::writeLine(t.run, 3, "y"); }), std::nullopt);
    EXPECT_EQ(endStatusOf([&] { files::readLine(t.run, 1, 0); }), 129);
    EXPECT_EQ(t.folder.read("GAMES.LOG"), std::string(512, 'x') + "y\r\n");
}

TEST(SignalEnding, aSignalDuringAnotherEndingLetsThatEndingFinish) {
    StandInRun t;
    files::openForOutput(t.run, 2, "TWO.LOG");
    files::openForOutput(t.run, 3, "THREE.LOG");
    files::writeText(t.run, 2, "two");
    files::writeText(t.run, 3, std::string(700, '3'));
    t.testHost.signals.signal = 15;
    const CallSite site = CallSite::here();
    auto status = endStatusOf([&] { raiseRunError(t.run, ErrorCode{53}, site); });
    EXPECT_EQ(status, 53);
    EXPECT_EQ(t.output(), reportLine("File not found", site));
    EXPECT_EQ(t.folder.read("TWO.LOG"), "two");
    EXPECT_EQ(t.folder.read("THREE.LOG"), std::string(700, '3'));
}

TEST(SignalEnding, aFailureWhileClosingIsReportedAndTheStatusStays) {
    StandInRun t;
    files::openForOutput(t.run, 2, "TWO.LOG");
    files::openForOutput(t.run, 3, "THREE.LOG");
    files::writeText(t.run, 2, "two");
    files::writeText(t.run, 3, "three");
    t.disk().counts = {};
    t.disk().rules = {fail(Operation::write, 2, DosError::diskFull, 0)};
    EXPECT_EQ(endStatusOf([&] { signalEnding(t.run, 15); }), 143);
    EXPECT_NE(t.output().find("\r\nDisk full in module RAKEN10  at address "), std::string::npos) << t.output();
    EXPECT_EQ(t.folder.read("THREE.LOG"), "three");
}

}  // namespace
}  // namespace raken::tests
