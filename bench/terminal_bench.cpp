// What the programs send to a real terminal: the time from start to the first
// question, the bytes sent per typed key at the end of an answer (typed fast,
// and each after a pause longer than the timed sending's 100 ms), per printed
// line, and the writes to the terminal of a whole run (counted by strace). Run on a pseudo-terminal read by a terminal emulator. The
// start is measured beside its floor (/bin/echo of the question) and beside
// programs that stand for its parts: the C++ runtime loaded at start, the
// cursor query, raken10 with the shared runtime loaded at start.

#include "bench/by_turns.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/terminal/pty_harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using raken::tests::TempFolder;
using tests::terminal::PtyOptions;
using tests::terminal::PtyRun;

PtyOptions optionsFor(const TempFolder& disc, const TempFolder& work, const std::string& program = "raken10") {
    PtyOptions options;
    options.arguments = {raken::tests::binFolder() + "/" + program};
    options.environment = {"RAKEN_DRIVE_E=" + disc.path(), "TERM=xterm"};
    options.workingDirectory = work.path();
    return options;
}

// The time in seconds from starting the program to its question on the
// screen, or a negative time when it never came; the program is then killed,
// which is not part of its start.
double secondsToQuestion(const PtyOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    PtyRun run(options);
    if (!run.waitForText("(no colon): ?")) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void timeToQuestion(benchmark::State& state, const PtyOptions& options) {
    for (auto _ : state) {
        const double seconds = secondsToQuestion(options);
        if (seconds < 0) state.SkipWithError("no question");
        state.SetIterationTime(std::max(seconds, 0.0));
    }
}

// raken10 and its floor started by turns, so that both meet the same load,
// with the medians of their times and the ratio of the medians.
void startBesideItsFloor(benchmark::State& state) {
    TempFolder disc, work;
    const PtyOptions program = optionsFor(disc, work);
    PtyOptions floor;
    floor.arguments = {"/bin/echo", "(no colon): ?"};
    floor.environment = {"TERM=xterm"};
    std::vector<double> programTimes, floorTimes;
    for (auto _ : state) {
        const double programSeconds = secondsToQuestion(program);
        const double floorSeconds = secondsToQuestion(floor);
        if (programSeconds < 0 || floorSeconds < 0) state.SkipWithError("no question");
        programTimes.push_back(programSeconds);
        floorTimes.push_back(floorSeconds);
    }
    raken::bench::countByTurns(state, "raken10", programTimes, "echo", floorTimes);
}

void startToFirstQuestion(benchmark::State& state) {
    TempFolder disc, work;
    timeToQuestion(state, optionsFor(disc, work));
}

// raken10 with the shared C++ runtime loaded at start.
void startToFirstQuestionSharedRuntime(benchmark::State& state) {
    TempFolder disc, work;
    timeToQuestion(state, optionsFor(disc, work, "raken10_shared_runtime"));
}

void startOf(benchmark::State& state, const std::vector<std::string>& arguments) {
    PtyOptions options;
    options.arguments = arguments;
    options.environment = {"TERM=xterm"};
    timeToQuestion(state, options);
}

// The floor: a program that prints one line on the same kind of terminal.
void startOfAPlainProgram(benchmark::State& state) { startOf(state, {"/bin/echo", "(no colon): ?"}); }

// The parts of a start: the C++ runtime loaded, or linked in; the cursor query.
void startOfACxxProgram(benchmark::State& state) { startOf(state, {raken::tests::binFolder() + "/print_question"}); }

void startOfACxxProgramRuntimeLinked(benchmark::State& state) {
    startOf(state, {raken::tests::binFolder() + "/print_question_linked_runtime"});
}

void startOfACxxProgramAskingTheCursor(benchmark::State& state) {
    startOf(state, {raken::tests::binFolder() + "/print_question_linked_runtime", "--ask-cursor"});
}

// Typing at the end of an answer; with a pause before each key the screen's
// timed sending is due at every key, and must send the same bytes.
void typeKeys(benchmark::State& state, std::chrono::milliseconds pause) {
    TempFolder disc, work;
    PtyRun run(optionsFor(disc, work));
    if (!run.waitForText("(no colon): ?")) state.SkipWithError("no question");
    run.waitFor([](PtyRun& r) { return r.cursor().visible; });
    std::size_t keys = 0;
    const std::size_t before = run.output().size();
    for (auto _ : state) {
        if (keys == 200) break;  // an answer holds 255 bytes at most
        if (pause.count() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(pause);  // the user's pause, not a wait for the program
            state.ResumeTiming();
        }
        run.send("x");
        ++keys;
        const int wanted = 53 + static_cast<int>(keys);
        run.waitFor([wanted](PtyRun& r) {
            auto cursor = r.cursor();
            return cursor.visible && (cursor.row - 6) * 80 + cursor.column == wanted;
        });
    }
    state.counters["bytes_per_key"] =
        static_cast<double>(run.output().size() - before) / static_cast<double>(keys ? keys : 1);
}

void bytesPerTypedKey(benchmark::State& state) { typeKeys(state, std::chrono::milliseconds(0)); }

void bytesPerTypedKeyAfterAPause(benchmark::State& state) { typeKeys(state, std::chrono::milliseconds(150)); }

void bytesPerPrintedLine(benchmark::State& state) {
    // The catalog logger's screen line for each logged file, over a whole run.
    TempFolder disc, work;
    const int files = 200;
    std::string catalog;
    for (int i = 0; i < files; ++i) {
        std::string name = "F" + std::to_string(10000 + i) + ".ZIP";
        disc.write("GAMES/" + name, "x");
        catalog += name + std::string(23 - name.size(), ' ') + "01-02-95  a description of the file\r\n";
    }
    work.write("GAM.CAT", catalog);
    std::size_t lines = 0, bytes = 0;
    for (auto _ : state) {
        PtyRun run(optionsFor(disc, work));
        const std::pair<const char*, const char*> answers[] = {
            {"(no colon): ?", "E\r"}, {"logged into: ?", "LIB\r"}, {"to log-in?", "GAMES\r"}, {"directory: ?", "kw\r"}};
        for (const auto& [question, answer] : answers) {
            run.waitForText(question);
            run.send(answer);
        }
        run.waitForText("LIB directory: ?");
        const std::size_t before = run.output().size();
        run.send("me\r");
        run.waitForExit();
        bytes += run.output().size() - before;
        lines += files + 8;  // the records' lines and the rest of the run's
    }
    state.counters["bytes_per_line"] = static_cast<double>(bytes) / static_cast<double>(lines);
}

// The writes of raken10 to its terminal in a whole fast run (the demo's 20
// files logged), counted by strace on the descriptor it opened /dev/tty as;
// skipped without strace or the right to trace.
void terminalWritesOfARun(benchmark::State& state) {
    TempFolder disc, work;
    for (int i = 0; i < 20; ++i) disc.write("GAMES/F" + std::to_string(10 + i) + ".ZIP", "x");
    std::string catalog;
    for (int i = 0; i < 20; ++i) catalog += "F" + std::to_string(10 + i) + ".ZIP              01-02-95  described\r\n";
    work.write("GAM.CAT", catalog);
    if (!std::filesystem::exists("/usr/bin/strace")) state.SkipWithError("strace is not installed");
    std::size_t writes = 0, runs = 0;
    for (auto _ : state) {
        TempFolder traces;
        PtyOptions options = optionsFor(disc, work);
        options.arguments.insert(options.arguments.begin(), {"/usr/bin/strace", "-ff", "-qq", "-o",
                                                             traces.at("trace"), "-e", "trace=write,openat"});
        PtyRun run(options);
        const std::pair<const char*, const char*> answers[] = {{"(no colon): ?", "E\r"},
                                                               {"logged into: ?", "LIB\r"},
                                                               {"to log-in?", "GAMES\r"},
                                                               {"directory: ?", "kw\r"},
                                                               {"LIB directory: ?", "me\r"}};
        for (const auto& [question, answer] : answers) {
            run.waitForText(question);
            run.send(answer);
        }
        if (!run.waitForExit() || run.exitStatus().code != 0) state.SkipWithError("the run did not end well");
        const std::regex tty(R"(openat\(AT_FDCWD, "/dev/tty", [^)]*\) = (\d+))");
        for (const auto& file : std::filesystem::directory_iterator(traces.path())) {
            std::ifstream in(file.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::smatch opened;
            if (!std::regex_search(text, opened, tty)) continue;
            const std::string call = "\nwrite(" + opened[1].str() + ", ";
            for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) ++writes;
        }
        ++runs;
    }
    state.counters["writes_per_run"] = static_cast<double>(writes) / static_cast<double>(runs ? runs : 1);
}

}  // namespace

BENCHMARK(startBesideItsFloor)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(startToFirstQuestion)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK(startOfAPlainProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK(startToFirstQuestionSharedRuntime)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK(startOfACxxProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK(startOfACxxProgramRuntimeLinked)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK(startOfACxxProgramAskingTheCursor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK(bytesPerTypedKey)->Iterations(200)->UseRealTime();
BENCHMARK(bytesPerTypedKeyAfterAPause)->Iterations(20)->UseRealTime();
BENCHMARK(terminalWritesOfARun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(bytesPerPrintedLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
