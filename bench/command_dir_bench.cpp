// The real COMMAND.COM listing a folder of 5000 files into a file, timed over
// the whole child run (start, drive map, folder read, listing written); and a
// folder of 10,000 files listed from a host folder and from an ISO image of
// it, where the image's whole tree is read and named in each run.

#include "bench/big_folder.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs COMMAND.COM with the arguments in the folder, its output thrown away;
// the exit status, or -1.
int runChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
             const std::string& folder) {
    std::vector<std::string> argv{RAKEN_COMMAND_COM};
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
        execve(argvPointers[0], argvPointers.data(), envPointers.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

}  // namespace

BENCHMARK(dirOfFiveThousandFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(dirOfTenThousandFilesInAFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(dirOfTenThousandFilesOnAnImage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
