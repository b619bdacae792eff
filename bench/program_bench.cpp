// Whole runs of the built programs on large inputs, answers on standard input:
// raken10 with a catalog of 800 lines and a listing of 20,000 entries, 800 of
// them described in catalog order; raken25 with 2,000 ZIP entries against a
// catalog of 5,000 lines, and with 200 entries beside 10,000 other files in
// the catalog's folder. The listing comes from a stand-in interpreter that
// copies a prepared file, so the figures are the programs' own.

#include "bench/by_turns.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using raken::tests::TempFolder;

std::string entryLine(const std::string& base, const std::string& extension) {
    std::string line = base;
    line.resize(9, ' ');
    line += extension;
    line.resize(12, ' ');
    return line + "     12345 01-02-95   1:00a\r\n";
}

std::string catalogLine(const std::string& name) {
    std::string line = name;
    line.resize(23, ' ');
    return line + "01-02-95  A description of " + name + " for the benchmark, long enough\r\n";
}

std::string name(char prefix, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%07d", prefix, n);
    return text;
}

// Names whose first three characters differ from one entry to the next, as in
// a real directory, where the three-character test ends most comparisons.
std::string variedName(int n) {
    std::string text = name('F', n).substr(3);
    for (int i = 0, v = n * 7919; i < 3; ++i, v /= 26) text.insert(text.begin(), static_cast<char>('A' + v % 26));
    return text;
}

void prepare(TempFolder& work, const std::string& listing) {
    work.write("listing.txt", listing);
    std::filesystem::copy_file(raken::tests::binFolder() + "/listing_stub", work.at("STUB.COM"));
}

raken::tests::ProgramRun programRun(TempFolder& work, const TempFolder& disc, const std::string& program,
                                    const std::string& answers) {
    return {raken::tests::binFolder() + "/" + program,
            work.path(),
            {"RAKEN_DRIVE_E=" + disc.path(), "COMSPEC=C:\\STUB.COM", "RAKEN_TEST_LISTING=" + work.at("listing.txt")},
            answers};
}

// Argument 0: names that all begin alike (F0000001, ...); 1: names that vary
// in their first three characters. Argument 2 (listing lines) 0 runs the
// same catalog against an empty listing: what the run costs besides its pass.
void catalogLogger(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(1));
    auto nameOf = [&state](int n) { return state.range(0) == 0 ? name('F', n) : variedName(n); };
    TempFolder disc, work;
    std::string listing = " Volume in drive E is BENCH\r\n\r\n";
    std::string catalog;
    for (int i = 0; i < 20000; ++i) {
        if (i < entries) listing += entryLine(nameOf(i), "ZIP");
        // The table holds 800 lines: every 25th entry is described, in listing
        // order; the others are names the catalog lacks.
        if (i % 25 == 0) catalog += catalogLine(nameOf(i) + ".ZIP");
    }
    prepare(work, listing);
    work.write("BEN.CAT", catalog);
    const auto run = programRun(work, disc, "raken10", "E\r\nLIB\r\nBENCH\r\nkw\r\nme\r\n");
    for (auto _ : state) {
        auto result = raken::tests::runProgram(run);
        if (result.exitStatus != 0) state.SkipWithError("raken10 failed");
    }
    if (entries > 0) {
        state.counters["ns_per_listing_line"] = benchmark::Counter(
            static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

// The largest resident set of any program run so far, in KiB.
double largestChildKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

// The ZIP logger's catalog: each ZIP entry's line stands at the end, behind
// lines of other names, so every lookup scans the whole catalog.
std::string zipCatalog(int entries, int catalogLines) {
    std::string catalog;
    for (int i = 0; i < catalogLines - entries; ++i) catalog += catalogLine(name('Q', i) + ".ZIP");
    for (int i = 0; i < entries; ++i) catalog += catalogLine(name('Z', i) + ".ZIP");
    return catalog;
}

// A work folder with the listing of the ZIP entries and the catalog below raken\.
void prepareZipRun(TempFolder& work, int entries, int catalogLines) {
    std::string listing;
    for (int i = 0; i < entries; ++i) listing += entryLine(name('Z', i), "ZIP");
    prepare(work, listing);
    work.write("raken/BEN.cat", zipCatalog(entries, catalogLines));
}

const char* const zipAnswers = "E\r\nBENCH\r\nkw\r\nme\r\nLIB\r\n";

void zipLogger(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const int catalogLines = static_cast<int>(state.range(1));
    TempFolder disc, work;
    prepareZipRun(work, entries, catalogLines);
    // Argument 2: files beside the catalog, which each lookup of the catalog
    // by its DOS name has to tell it from.
    for (int i = 0; i < state.range(2); ++i) work.write("raken/" + name('B', i) + ".dat", "");
    const auto run = programRun(work, disc, "raken25", zipAnswers);
    for (auto _ : state) {
        auto result = raken::tests::runProgram(run);
        if (result.exitStatus != 0) state.SkipWithError("raken25 failed");
    }
    // Lines scanned per run: entry i stops at line (catalogLines - entries + i + 1).
    double scanned = 0;
    for (int i = 0; i < entries; ++i) scanned += catalogLines - entries + i + 1;
    state.counters["ns_per_catalog_line"] =
        benchmark::Counter(scanned, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Runs go from the smallest input to the largest, so a growth of memory
    // with the input would show here.
    state.counters["largest_run_KiB"] = largestChildKilobytes();
}

// The floor for the catalog logger: a process started the same way that reads
// the same listing and catalog bytes (cat, from its standard input).
void catalogLoggerFloor(benchmark::State& state) {
    TempFolder work;
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        bytes += entryLine(name('F', i), "ZIP");
        if (i % 25 == 0) bytes += catalogLine(name('F', i) + ".ZIP");
    }
    const raken::tests::ProgramRun run{"/usr/bin/cat", work.path(), {}, bytes};
    for (auto _ : state) raken::tests::runProgram(run);
}

// The floor for the ZIP logger, once: the catalog's bytes read through
// 512-byte reads, the file opened anew for each entry and read as far as the
// entry's line, with no line handling at all.
void readAsTheLookupsDo(const std::string& path, int entries, int catalogLines) {
    const std::size_t lineBytes = catalogLine(name('Q', 0) + ".ZIP").size();
    char buffer[512];
    for (int i = 0; i < entries; ++i) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::setvbuf(file, nullptr, _IONBF, 0);
        std::size_t wanted = lineBytes * static_cast<std::size_t>(catalogLines - entries + i + 1);
        for (std::size_t got = 0; got < wanted;) {
            std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
            if (n == 0) break;
            got += n;
        }
        std::fclose(file);
    }
}

void zipLoggerFloor(benchmark::State& state) {
    TempFolder work;
    work.write("BEN.cat", zipCatalog(2000, 5000));
    for (auto _ : state) readAsTheLookupsDo(work.at("BEN.cat"), 2000, 5000);
}

template <class Work>
double secondsOf(Work work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// raken25 on 2,000 entries against 5,000 catalog lines and its floor on the
// same catalog by turns, so that both meet the same load, with the medians of
// their times and the ratio of the medians.
void zipLoggerBesideItsFloor(benchmark::State& state) {
    constexpr int entries = 2000, catalogLines = 5000;
    TempFolder disc, work;
    prepareZipRun(work, entries, catalogLines);
    const auto run = programRun(work, disc, "raken25", zipAnswers);
    std::vector<double> programTimes, floorTimes;
    for (auto _ : state) {
        programTimes.push_back(secondsOf([&] {
            if (raken::tests::runProgram(run).exitStatus != 0) state.SkipWithError("raken25 failed");
        }));
        floorTimes.push_back(secondsOf([&] { readAsTheLookupsDo(work.at("raken/BEN.cat"), entries, catalogLines); }));
    }
    raken::bench::countByTurns(state, "raken25", programTimes, "floor", floorTimes);
}

}  // namespace

BENCHMARK(catalogLoggerFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(zipLoggerFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(zipLoggerBesideItsFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);
BENCHMARK(catalogLogger)
    ->Args({0, 20000})
    ->Args({1, 20000})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK(zipLogger)
    ->Args({200, 500, 0})
    ->Args({200, 500, 10000})
    ->Args({2000, 5000, 0})
    ->Args({1000, 20000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_MAIN();
