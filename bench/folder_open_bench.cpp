// Opening a file by its DOS name in a folder of 10,000 files through the host
// disk, against opening it by its exact host name with one open(2). Half the
// folder's names are 8.3 names, half long names seen under aliases. The first
// open of a run reads and sorts the whole folder; a repeated one takes the
// folder's kept view after one fstat of the folder.

#include "platform/start/host_services.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using raken::tests::TempFolder;

constexpr int folderFiles = 10000;

// The folder of the benchmark as drive E: f000000.zip ... and
// "long name 000001.zip" ..., alternately.
struct LargeFolder {
    TempFolder disc;
    platform::DriveMap drives;
    LargeFolder() {
        for (int i = 0; i < folderFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, i % 2 == 0 ? "f%06d.zip" : "long name %06d.zip", i);
            std::FILE* file = std::fopen(disc.at(name).c_str(), "w");
            if (file != nullptr) std::fclose(file);
        }
        drives.roots['E' - 'A'] = disc.path();
    }
};

void openClose(benchmark::State& state, platform::Disk& disk, const char* dosPath) {
    platform::HandleResult opened = disk.open(dosPath, platform::Access::read);
    if (opened.error != platform::DosError::none) state.SkipWithError("the DOS name was not found");
    disk.close(opened.handle);
}

void repeatedOpenByDosName(benchmark::State& state) {
    LargeFolder folder;
    auto disk = platform::makeHostDrives(folder.drives);
    for (auto _ : state) openClose(state, *disk, "E:\\F005000.ZIP");
}

void repeatedOpenByAlias(benchmark::State& state) {
    LargeFolder folder;
    auto disk = platform::makeHostDrives(folder.drives);
    // The alias of "long name 005001.zip": the 2,501st of its stem, cut to fit the number.
    for (auto _ : state) openClose(state, *disk, "E:\\LON~2501.ZIP");
}

// The first open of a run: a disk made anew, its folder never read.
void firstOpenByDosName(benchmark::State& state) {
    LargeFolder folder;
    for (auto _ : state) {
        auto disk = platform::makeHostDrives(folder.drives);
        openClose(state, *disk, "E:\\F005000.ZIP");
    }
}

// The floor: the same file opened by its host name.
void openByExactHostName(benchmark::State& state) {
    LargeFolder folder;
    const std::string path = folder.disc.at("f005000.zip");
    for (auto _ : state) {
        int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) state.SkipWithError("no such host file");
        ::close(descriptor);
    }
}

}  // namespace

BENCHMARK(openByExactHostName)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(repeatedOpenByDosName)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(repeatedOpenByAlias)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(firstOpenByDosName)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK_MAIN();
