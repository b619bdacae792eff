// raken-preview beside the real run it predicts, timed by turns so that both
// meet the same load: a catalog of 800 lines against a listing of 20,000
// files, every 25th described in listing order, the others without a line
// (each looked up for its hints). Argument 0: the listing from the stand-in
// interpreter that copies a prepared file, so the figures are the programs'
// own; 1: COMMAND.COM's DIR of a real folder of those 20,000 files, as a user
// runs both.

#include "bench/by_turns.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using raken::tests::TempFolder;

constexpr int files = 20000;

std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// Names whose first three characters vary, as in a real directory, sorted as
// DIR lists them.
std::vector<std::string> listedNames() {
    std::vector<std::string> names;
    for (int n = 0; n < files; ++n) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%05d", n);
        std::string base;
        for (int i = 0, v = n * 7919; i < 3; ++i, v /= 26) base += static_cast<char>('A' + v % 26);
        names.push_back(base + digits);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void previewBesideTheRun(benchmark::State& state) {
    const bool realFolder = state.range(0) == 1;
    TempFolder disc, work;
    std::string listing = " Volume in drive E is BENCH\r\n\r\n";
    std::string catalog;
    const std::vector<std::string> names = listedNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (realFolder) {
            disc.write("BENCH/" + names[i] + ".ZIP", "");
        } else {
            listing += padded(names[i], 9) + "ZIP     12345 01-02-95   1:00a\r\n";
        }
        if (i % 25 == 0) catalog += padded(names[i] + ".ZIP", 23) + "01-02-95  A description for the benchmark\r\n";
    }
    work.write("BEN.CAT", catalog);
    std::vector<std::string> environment{"RAKEN_DRIVE_E=" + disc.path()};
    if (!realFolder) {
        work.write("listing.txt", listing);
        std::filesystem::copy_file(raken::tests::binFolder() + "/listing_stub", work.at("STUB.COM"));
        environment.insert(environment.end(), {"COMSPEC=C:\\STUB.COM", "RAKEN_TEST_LISTING=" + work.at("listing.txt")});
    }
    const raken::tests::ProgramRun preview{.program = raken::tests::binFolder() + "/raken-preview",
                                           .workingFolder = work.path(),
                                           .environment = environment,
                                           .input = "",
                                           .arguments = {"E", "BENCH"}};
    const raken::tests::ProgramRun run{.program = raken::tests::binFolder() + "/raken10",
                                       .workingFolder = work.path(),
                                       .environment = environment,
                                       .input = "E\r\nLIB\r\nBENCH\r\nkw\r\nme\r\n"};
    std::vector<double> previewTimes, runTimes;
    for (auto _ : state) {
        previewTimes.push_back(raken::bench::secondsOf([&] {
            if (raken::tests::runProgram(preview).exitStatus != 0) state.SkipWithError("raken-preview failed");
        }));
        runTimes.push_back(raken::bench::secondsOf([&] {
            if (raken::tests::runProgram(run).exitStatus != 0) state.SkipWithError("raken10 failed");
        }));
    }
    raken::bench::countByTurns(state, "preview", previewTimes, "raken10", runTimes);
}

}  // namespace

BENCHMARK(previewBesideTheRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
BENCHMARK_MAIN();
