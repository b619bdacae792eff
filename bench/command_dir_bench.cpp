// The real COMMAND.COM listing a folder of 5000 files into a file, timed over
// the whole child run (start, drive map, folder read, listing written); a
// folder of 10,000 files listed from a host folder and from an ISO image of
// it, where the image's volume descriptor, root and that folder are read and
// named in each run; a folder of 20,000 files by turns with the sequential
// floor (bench/dir_floor.c); DEL of one file among 2,000 by turns with DEL of
// a file alone in its folder; and COMMAND.COM's start by turns with a static
// program that only parses its command line (bench/parse_only.c).

#include "bench/big_folder.h"
#include "bench/by_turns.h"
#include "bench/run_conditions.h"
#include "platform/testing/settled_folder.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the program with the arguments in the folder, its output thrown away;
// the exit status, or -1.
int runProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::string& folder) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers;
    for (std::string& text : argv) argvPointers.push_back(text.data());
    argvPointers.push_back(nullptr);
    std::vector<std::string> envp = environment;
    std::vector<char*> envPointers;
    for (std::string& text : envp) envPointers.push_back(text.data());
    envPointers.push_back(nullptr);

    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        int discarded = open("/dev/null", O_WRONLY);
        if (discarded < 0 || dup2(discarded, 1) < 0 || dup2(discarded, 2) < 0) _exit(127);
        execve(argvPointers[0], argvPointers.data(), envPointers.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
             const std::string& folder) {
    return runProgram(RAKEN_COMMAND_COM, arguments, environment, folder);
}

void dirOfFiveThousandFiles(benchmark::State& state) {
    raken::tests::TempFolder top;
    top.makeFolder("c");
    const int fileCount = 5000;
    for (int i = 0; i < fileCount; ++i) {
        char name[64];
        // Every tenth name is long, so that aliases are made as well.
        if (i % 10 == 0) {
            std::snprintf(name, sizeof name, "e/BIG/a long file name %d.zip", i);
        } else {
            std::snprintf(name, sizeof name, "e/BIG/F%07d.ZIP", i);
        }
        top.write(name, "x");
    }
    std::vector<std::string> environment{"RAKEN_DRIVE_C=" + top.at("c"), "RAKEN_DRIVE_E=" + top.at("e"), "TZ=UTC"};
    for (auto _ : state) {
        int status = runChild({"/C DIR E:\\BIG >BIG.DIR"}, environment, top.at("c"));
        if (status != 0) state.SkipWithError("COMMAND.COM failed");
    }
    std::string listing = top.read("c/BIG.DIR");
    state.counters["listing_bytes"] = static_cast<double>(listing.size());
    state.counters["files"] = fileCount;
}

// A folder of 10,000 files (every tenth name long) as drive E's folder BIG,
// and the same tree made into an ISO, made once for both benchmarks.
struct TenThousandFiles {
    raken::tests::TempFolder top;
    bool imageMade = false;
    std::string why;

    TenThousandFiles() {
        top.makeFolder("c");
        raken::bench::writeBigFolder(top, "e/BIG");
        raken::tests::MadeImage made = raken::bench::makeBenchIso(top.at("e"), top.at("disc.iso"));
        imageMade = made.made;
        why = made.message;
    }
};

TenThousandFiles& tenThousandFiles() {
    static TenThousandFiles files;
    return files;
}

void dirOfTenThousandFiles(benchmark::State& state, const std::string& driveE) {
    const TenThousandFiles& files = tenThousandFiles();
    std::vector<std::string> environment{"RAKEN_DRIVE_C=" + files.top.at("c"), "RAKEN_DRIVE_E=" + driveE, "TZ=UTC"};
    for (auto _ : state) {
        int status = runChild({"/C DIR E:\\BIG >BIG.DIR"}, environment, files.top.at("c"));
        if (status != 0) state.SkipWithError("COMMAND.COM failed");
    }
    state.counters["listing_bytes"] = static_cast<double>(files.top.read("c/BIG.DIR").size());
}

void dirOfTenThousandFilesInAFolder(benchmark::State& state) {
    dirOfTenThousandFiles(state, tenThousandFiles().top.at("e"));
}

void dirOfTenThousandFilesOnAnImage(benchmark::State& state) {
    if (!tenThousandFiles().imageMade) {
        state.SkipWithError(("no image could be made: " + tenThousandFiles().why).c_str());
        return;
    }
    dirOfTenThousandFiles(state, tenThousandFiles().top.at("disc.iso"));
}

// A folder of 20,000 files of 8.3 names, sizes of 0 to 99 bytes and times
// an hour and some seconds apart (so that no two lines share a time), as
// drive E's folder BIG, by turns with the floor on the same folder, both
// with the host's time zone.
void dirOfTwentyThousandFilesBesideItsFloor(benchmark::State& state) {
    raken::tests::TempFolder top;
    top.makeFolder("c");
    for (int i = 0; i < 20000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "e/BIG/%c%c%c%05d.ZIP", 'A' + i % 26, 'A' + i / 26 % 26, 'A' + i / 676 % 26, i);
        top.write(name, std::string(static_cast<std::size_t>(i % 100), 'x'));
        const timeval times[2] = {{788918400 + i * 3607L, 0}, {788918400 + i * 3607L, 0}};
        utimes(top.at(name).c_str(), times);
    }
    const std::vector<std::string> environment{"RAKEN_DRIVE_C=" + top.at("c"), "RAKEN_DRIVE_E=" + top.at("e")};
    std::vector<double> commandTimes, floorTimes;
    for (auto _ : state) {
        commandTimes.push_back(raken::bench::secondsOf([&] {
            if (runChild({"/C DIR E:\\BIG >BIG.DIR"}, environment, top.at("c")) != 0) {
                state.SkipWithError("COMMAND.COM failed");
            }
        }));
        floorTimes.push_back(raken::bench::secondsOf([&] {
            if (runProgram(RAKEN_DIR_FLOOR, {top.at("e/BIG"), top.at("c/FLOOR.TXT")}, environment, top.at("c")) != 0) {
                state.SkipWithError("the floor failed");
            }
        }));
    }
    raken::bench::countByTurns(state, "COMMAND.COM", commandTimes, "floor", floorTimes);
    state.counters["listing_bytes"] = static_cast<double>(top.read("c/BIG.DIR").size());
    raken::bench::labelConditions(state);
}

// COMMAND.COM started as raken10 starts it (drives C, E and Z mapped, COMSPEC
// set), for a command that does next to nothing: argument 0 a DEL of a file
// that is not there, 1 a DIR of a folder of 20 files into NUL; by turns with
// a static program that only parses the same command line. "gap_ms" is the
// difference of the medians.
void startBesideAStaticProgram(benchmark::State& state) {
    raken::tests::TempFolder top;
    top.makeFolder("c");
    for (int i = 0; i < 20; ++i) top.write("e/GAMES/GAME" + std::to_string(i) + ".ZIP", "x");
    const std::string commandCom = RAKEN_COMMAND_COM;
    const std::vector<std::string> environment{"RAKEN_DRIVE_C=" + top.at("c"), "RAKEN_DRIVE_E=" + top.at("e"),
                                               "RAKEN_DRIVE_Z=" + commandCom.substr(0, commandCom.rfind('/')),
                                               "COMSPEC=Z:\\COMMAND.COM"};
    const std::string tail = state.range(0) == 0 ? "/C DEL GONE.DIR" : "/C DIR E:\\GAMES >NUL";
    const int expected = state.range(0) == 0 ? 1 : 0;
    std::vector<double> commandTimes, floorTimes;
    for (auto _ : state) {
        commandTimes.push_back(raken::bench::secondsOf([&] {
            if (runChild({tail}, environment, top.at("c")) != expected) state.SkipWithError("COMMAND.COM failed");
        }));
        floorTimes.push_back(
            raken::bench::secondsOf([&] { runProgram(RAKEN_PARSE_ONLY, {tail}, environment, top.at("c")); }));
    }
    raken::bench::countByTurns(state, "COMMAND.COM", commandTimes, "static", floorTimes);
    state.counters["gap_ms"] = state.counters["COMMAND.COM_ms"] - state.counters["static_ms"];
    raken::bench::labelConditions(state);
}

// DEL of one file in a folder of 2,000 others, by turns with DEL of one file
// alone in its folder: what the other entries cost it. The file is made
// again before each run, outside the time; argument 0 waits until the
// folder's times have settled (the view DEL matches against is then kept for
// its removal, as in a run where the folder last changed a tick before),
// argument 1 starts at once (the folder is read for each).
void delOfOneFileAmongTwoThousand(benchmark::State& state) {
    raken::tests::TempFolder top;
    for (int i = 0; i < 2000; ++i) top.write("big/F" + std::to_string(10000 + i) + ".TXT", "x");
    top.makeFolder("alone");
    const bool settled = state.range(0) == 0;
    auto timedDel = [&](const std::string& folder) {
        top.write(folder + "/GAMES.DIR", "listing");
        if (settled) platform::testing::waitUntilSettled(top.at(folder));
        return raken::bench::secondsOf([&] {
            if (runChild({"/C DEL GAMES.DIR"}, {"RAKEN_DRIVE_C=" + top.at(folder)}, top.at(folder)) != 0 ||
                top.exists(folder + "/GAMES.DIR")) {
                state.SkipWithError("COMMAND.COM failed");
            }
        });
    };
    std::vector<double> amongTimes, aloneTimes;
    for (auto _ : state) {
        amongTimes.push_back(timedDel("big"));
        aloneTimes.push_back(timedDel("alone"));
    }
    raken::bench::countByTurns(state, "among_2000", amongTimes, "alone", aloneTimes);
    raken::bench::labelConditions(state);
}

}  // namespace

BENCHMARK(dirOfFiveThousandFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(dirOfTenThousandFilesInAFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(dirOfTenThousandFilesOnAnImage)->Unit(benchmark::kMillisecond);
BENCHMARK(dirOfTwentyThousandFilesBesideItsFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);
BENCHMARK(delOfOneFileAmongTwoThousand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(201);
BENCHMARK(startBesideAStaticProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(500);

BENCHMARK_MAIN();
