// A disc read folder by folder: on a disc of 20,000 files in 200 folders of
// 100, COMMAND.COM's DIR of one folder and a whole raken10 run on it, each
// timed by turns with the same tree as a folder drive, medians and their
// ratio; the largest resident set of each run beside. Then DIR of one folder
// on discs of growing size (20,000 files in 200 folders, 200,000 in 2,000, and
// 210,000 in 210 folders of 1,000), where time and memory follow the folder
// listed, not the disc. The 20,000-file image is made by xorriso (or
// genisoimage) from the folder itself; the larger ones record by record.
// RAKEN_BENCH_PROGRAMS names another folder of built programs (COMMAND.COM,
// raken10) to measure, as an older build, with the same runs.

#include "bench/big_folder.h"
#include "bench/by_turns.h"
#include "tests/support/disc_images.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using raken::tests::TempFolder;

std::string programs() {
    const char* other = std::getenv("RAKEN_BENCH_PROGRAMS");
    return other != nullptr ? other : raken::tests::binFolder();
}

struct ChildRun {
    double seconds = 0;
    int status = -1;
};

// Runs the program without a terminal (a session of its own), standard input
// from a file, standard output and errors thrown away.
ChildRun runChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                  const std::string& folder, const std::string& input) {
    std::vector<std::string> args = argv;
    std::vector<char*> argPointers;
    for (std::string& text : args) argPointers.push_back(text.data());
    argPointers.push_back(nullptr);
    std::vector<std::string> envp = environment;
    std::vector<char*> envPointers;
    for (std::string& text : envp) envPointers.push_back(text.data());
    envPointers.push_back(nullptr);
    auto started = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        setsid();
        int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execve(argPointers[0], argPointers.data(), envPointers.data());
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The largest resident set of one run of the program and every process it
// waited for, in KiB, as /usr/bin/time tells it (a child of this process
// would count this process's own pages from before its exec); 0 without it.
double largestKilobytes(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                        const std::string& folder, const std::string& input) {
    if (access("/usr/bin/time", X_OK) != 0) return 0;
    TempFolder scratch;
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", scratch.at("rss")};
    timed.insert(timed.end(), argv.begin(), argv.end());
    if (runChild(timed, environment, folder, input).status != 0) return 0;
    return std::atof(scratch.read("rss").c_str());
}

constexpr int folders = 200;
constexpr int filesPerFolder = 100;

// The 20,000-file tree as a folder (e/) and as an ISO made of it, a work
// folder (c/) with the catalog of D100, made once for the whole run.
struct TwentyThousandFiles {
    TempFolder top;
    bool made = false;
    std::string why;

    TwentyThousandFiles() {
        for (int folder = 0; folder < folders; ++folder) {
            for (int file = 0; file < filesPerFolder; ++file) {
                char name[32];
                std::snprintf(name, sizeof name, "e/D%03d/F%04d.ZIP", folder, file);
                top.write(name, "x");
            }
        }
        // Every tenth file of D100 described, in listing order.
        std::string catalog = "D100 - TEN OF A HUNDRED\r\n\r\n";
        for (int file = 0; file < filesPerFolder; file += 10) {
            char line[96];
            std::snprintf(line, sizeof line, "F%04d.ZIP        1  06-15-95  File %d of the folder\r\n", file, file);
            catalog += line;
        }
        top.write("c/D10.CAT", catalog);
        top.write("c/answers", "E\r\nLIB\r\nD100\r\nkw\r\nme\r\n");
        raken::tests::MadeImage image = raken::bench::makeBenchIso(top.at("e"), top.at("disc.iso"));
        made = image.made;
        why = image.message;
    }

    std::vector<std::string> environment(const std::string& driveE) const {
        return {"RAKEN_DRIVE_C=" + top.at("c"), "RAKEN_DRIVE_E=" + driveE, "TZ=UTC"};
    }
};

TwentyThousandFiles& twentyThousandFiles() {
    static TwentyThousandFiles tree;
    return tree;
}

// A program run on the image and on the folder by turns, each iteration one
// of each; the medians, their ratio and the largest resident sets.
void imageBesideFolder(benchmark::State& state, const std::vector<std::string>& argv, const std::string& input) {
    TwentyThousandFiles& tree = twentyThousandFiles();
    if (!tree.made) {
        state.SkipWithError(("no image could be made: " + tree.why).c_str());
        return;
    }
    const std::vector<std::string> onImage = tree.environment(tree.top.at("disc.iso"));
    const std::vector<std::string> onFolder = tree.environment(tree.top.at("e"));
    std::vector<double> imageTimes, folderTimes;
    for (auto _ : state) {
        ChildRun image = runChild(argv, onImage, tree.top.at("c"), input);
        ChildRun folder = runChild(argv, onFolder, tree.top.at("c"), input);
        if (image.status != 0 || folder.status != 0) state.SkipWithError("a run failed");
        imageTimes.push_back(image.seconds);
        folderTimes.push_back(folder.seconds);
    }
    raken::bench::countByTurns(state, "image", imageTimes, "folder", folderTimes);
    state.counters["image_rss_kib"] = largestKilobytes(argv, onImage, tree.top.at("c"), input);
    state.counters["folder_rss_kib"] = largestKilobytes(argv, onFolder, tree.top.at("c"), input);
}

void dirOfOneFolderBesideTheFolderDrive(benchmark::State& state) {
    imageBesideFolder(state, {programs() + "/COMMAND.COM", "/C DIR E:\\D100 >D100.DIR"}, "");
}

void catalogLoggerOnOneFolderBesideTheFolderDrive(benchmark::State& state) {
    imageBesideFolder(state, {programs() + "/raken10"}, twentyThousandFiles().top.at("c/answers"));
}

// Discs made record by record: argument 0 the folders, 1 the files in each.
void dirOfOneFolderOnADiscOf(benchmark::State& state) {
    const auto discFolders = static_cast<std::uint32_t>(state.range(0));
    const auto files = static_cast<std::uint32_t>(state.range(1));
    TempFolder top;
    top.makeFolder("c");
    top.write("disc.iso", raken::tests::handmadeIsoBytes(raken::tests::manyRecordsDisc(discFolders, files)));
    char folder[16];
    std::snprintf(folder, sizeof folder, "D%03u", discFolders - 5);
    std::vector<std::string> environment{"RAKEN_DRIVE_C=" + top.at("c"), "RAKEN_DRIVE_E=" + top.at("disc.iso"),
                                         "TZ=UTC"};
    const std::vector<std::string> argv{programs() + "/COMMAND.COM",
                                        std::string("/C DIR E:\\") + folder + " >LIST.DIR"};
    std::vector<double> times;
    for (auto _ : state) {
        ChildRun run = runChild(argv, environment, top.at("c"), "");
        if (run.status != 0) state.SkipWithError("COMMAND.COM failed");
        times.push_back(run.seconds);
    }
    state.counters["median_ms"] = raken::bench::median(times) * 1e3;
    state.counters["rss_kib"] = largestKilobytes(argv, environment, top.at("c"), "");
    const std::string listing = top.read("c/LIST.DIR");
    state.counters["listing_lines"] = static_cast<double>(std::count(listing.begin(), listing.end(), '\n'));
}

}  // namespace

BENCHMARK(dirOfOneFolderBesideTheFolderDrive)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(catalogLoggerOnOneFolderBesideTheFolderDrive)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(dirOfOneFolderOnADiscOf)
    ->Args({200, 100})
    ->Args({2000, 100})
    ->Args({210, 1000})
    ->Args({6, 200000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();
