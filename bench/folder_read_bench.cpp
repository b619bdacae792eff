// How a folder's read with a look at every entry (what DIR does) scales with
// the threads that look and with the size of the folder, in process:
// readDosFolderAt on folders of 256 to 20,000 files, on one thread and on 2,
// 3, 4, 6 and 8, by turns with one thread on the same folder, so that the
// ratio says what the threads save where the load is what it is. These are
// the runs behind the default of four threads and the folder size from which
// they start (bench/README.md).

#include "bench/by_turns.h"
#include "bench/run_conditions.h"
#include "platform/disk/host_folders.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of files of 8.3 names, made once for each size a run asks for.
struct SizedFolder {
    raken::tests::TempFolder folder;
    int descriptor = -1;

    explicit SizedFolder(int files) {
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "F%07d.ZIP", i);
            folder.write(name, std::string(static_cast<std::size_t>(i % 100), 'x'));
        }
        descriptor = open(folder.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    ~SizedFolder() { close(descriptor); }
    SizedFolder(const SizedFolder&) = delete;
    SizedFolder& operator=(const SizedFolder&) = delete;
};

const SizedFolder& folderOf(int files) {
    static std::map<int, std::unique_ptr<SizedFolder>> made;
    std::unique_ptr<SizedFolder>& folder = made[files];
    if (folder == nullptr) folder = std::make_unique<SizedFolder>(files);
    return *folder;
}

// Argument 0: files in the folder; 1: threads, the reading one included.
void folderReadBesideOneThread(benchmark::State& state) {
    const SizedFolder& sized = folderOf(static_cast<int>(state.range(0)));
    const platform::LinkTarget noLinks = [](const std::string&, struct stat&) { return false; };
    const platform::StatSpread spread{.threads = static_cast<unsigned>(state.range(1)), .from = 1};
    std::vector<double> spreadTimes, aloneTimes;
    for (auto _ : state) {
        spreadTimes.push_back(raken::bench::secondsOf(
            [&] { benchmark::DoNotOptimize(platform::readDosFolderAt(sized.descriptor, true, noLinks, spread)); }));
        aloneTimes.push_back(raken::bench::secondsOf([&] {
            benchmark::DoNotOptimize(platform::readDosFolderAt(sized.descriptor, true, noLinks, {.threads = 1}));
        }));
    }
    raken::bench::countByTurns(state, "spread", spreadTimes, "alone", aloneTimes);
    raken::bench::labelConditions(state);
}

}  // namespace

BENCHMARK(folderReadBesideOneThread)
    ->ArgsProduct({{256, 512, 1024, 2048}, {2, 4}})
    ->ArgsProduct({{20000}, {2, 3, 4, 6, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(41);
BENCHMARK_MAIN();
