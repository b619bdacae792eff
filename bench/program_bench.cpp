// Whole runs of the built programs on large inputs, answers on standard input:
// raken10 with a catalog of 800 lines on a folder of 20,000 files, 800 of
// them described in listing order, its listing written by the real
// COMMAND.COM, and beside it by turns the two ways a user might do the same
// job (a short Python script, a shell pipeline); raken25 with 2,000 ZIP
// entries against a catalog of 5,000 lines, and with 200 entries beside
// 10,000 other files in the catalog's folder, by turns with the catalog
// alone there. raken25's listing comes from a stand-in interpreter that
// copies a prepared file, so its figures are the program's own.

#include "bench/by_turns.h"
#include "bench/run_conditions.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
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

// The disc of the catalog logger's benchmarks: drive E's folder BENCH of
// files named by nameOf, and its catalog of every 25th name in the order DIR
// lists them (so the resume search finds all 800).
struct CatalogRunFolders {
    TempFolder disc, work;

    template <class NameOf>
    CatalogRunFolders(int files, NameOf nameOf) {
        std::vector<std::string> names;
        for (int i = 0; i < files; ++i) names.push_back(nameOf(i) + ".ZIP");
        for (int i = 0; i < files; ++i) disc.write("BENCH/" + names[static_cast<std::size_t>(i)], std::string(i % 100, 'x'));
        std::sort(names.begin(), names.end());
        std::string catalog;
        for (std::size_t i = 0; i < names.size(); i += 25) catalog += catalogLine(names[i]);
        // An empty folder still has a catalog of 800 names.
        for (int i = 0; names.empty() && i < 800; ++i) catalog += catalogLine(nameOf(i) + ".ZIP");
        work.write("BEN.CAT", catalog);
    }

    // raken10 with COMMAND.COM beside it (drive Z, as installed).
    raken::tests::ProgramRun raken10() const {
        return {raken::tests::binFolder() + "/raken10", work.path(), {"RAKEN_DRIVE_E=" + disc.path()},
                "E\r\nLIB\r\nBENCH\r\nkw\r\nme\r\n"};
    }
};

// Argument 0: names that all begin alike (F0000001, ...); 1: names that vary
// in their first three characters. Argument 1: the files in the folder; 0
// runs the same catalog against an empty folder: what the run costs besides
// its listing and its pass.
void catalogLogger(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(1));
    auto nameOf = [&state](int n) { return state.range(0) == 0 ? name('F', n) : variedName(n); };
    const CatalogRunFolders folders(entries, nameOf);
    const auto run = folders.raken10();
    for (auto _ : state) {
        auto result = raken::tests::runProgram(run);
        if (result.exitStatus != 0) state.SkipWithError("raken10 failed");
    }
    if (entries > 0) {
        state.counters["ns_per_listing_line"] = benchmark::Counter(
            static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    raken::bench::labelConditions(state);
}

// raken10 on 800 rows and 20,000 files, and by turns with it the same job
// done by a Python script (bench/login_script.py) and by a shell pipeline
// (bench/login_pipeline.sh) on the same folder and catalog; each login script
// checked to be raken10's, byte for byte, before the timing.
void catalogLoggerBesideTheAlternatives(benchmark::State& state) {
    const CatalogRunFolders folders(20000, variedName);
    const auto raken10 = folders.raken10();
    const std::string folder = folders.disc.at("BENCH"), catalog = folders.work.at("BEN.CAT");
    const std::vector<std::string> environment{"PATH=/usr/bin:/bin"};
    auto alternative = [&](const std::string& program, const std::string& script, const std::string& written) {
        return raken::tests::ProgramRun{program, folders.work.path(), environment, "",
                                        {std::string(RAKEN_BENCH_SOURCE) + "/" + script, folder, catalog, written,
                                         "LIB", "kw", "me"}};
    };
    const auto python = alternative("/usr/bin/python3", "login_script.py", "PY.LOG");
    const auto pipeline = alternative("/bin/bash", "login_pipeline.sh", "SH.LOG");
    raken::bench::TimedWay rakenTimes{"raken10", {}}, pythonTimes{"python", {}}, pipelineTimes{"pipeline", {}};
    bool same = raken::tests::runProgram(raken10).exitStatus == 0 && raken::tests::runProgram(python).exitStatus == 0 &&
                raken::tests::runProgram(pipeline).exitStatus == 0;
    const std::string script = same ? folders.work.read("BENCH.LOG") : "";
    if (!same || script.empty() || folders.work.read("PY.LOG") != script || folders.work.read("SH.LOG") != script) {
        state.SkipWithError("the three ways do not write the same login script");
        return;
    }
    for (auto _ : state) {
        rakenTimes.times.push_back(raken::bench::secondsOf([&] { raken::tests::runProgram(raken10); }));
        pythonTimes.times.push_back(raken::bench::secondsOf([&] { raken::tests::runProgram(python); }));
        pipelineTimes.times.push_back(raken::bench::secondsOf([&] { raken::tests::runProgram(pipeline); }));
    }
    raken::bench::countBesideEach(state, rakenTimes, {pythonTimes, pipelineTimes});
    raken::bench::labelConditions(state);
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
        programTimes.push_back(raken::bench::secondsOf([&] {
            if (raken::tests::runProgram(run).exitStatus != 0) state.SkipWithError("raken25 failed");
        }));
        floorTimes.push_back(raken::bench::secondsOf([&] { readAsTheLookupsDo(work.at("raken/BEN.cat"), entries, catalogLines); }));
    }
    raken::bench::countByTurns(state, "raken25", programTimes, "floor", floorTimes);
    raken::bench::labelConditions(state);
}

// The first look into a large folder: raken25 on 200 ZIP entries and 500
// catalog lines with 10,000 other files beside the catalog, by turns with
// the same run with the catalog alone in its folder.
void zipLoggerBesideTenThousandFiles(benchmark::State& state) {
    TempFolder disc, alone, crowded;
    prepareZipRun(alone, 200, 500);
    prepareZipRun(crowded, 200, 500);
    for (int i = 0; i < 10000; ++i) crowded.write("raken/" + name('B', i) + ".dat", "");
    const auto aloneRun = programRun(alone, disc, "raken25", zipAnswers);
    const auto crowdedRun = programRun(crowded, disc, "raken25", zipAnswers);
    std::vector<double> crowdedTimes, aloneTimes;
    for (auto _ : state) {
        crowdedTimes.push_back(raken::bench::secondsOf([&] {
            if (raken::tests::runProgram(crowdedRun).exitStatus != 0) state.SkipWithError("raken25 failed");
        }));
        aloneTimes.push_back(raken::bench::secondsOf([&] { raken::tests::runProgram(aloneRun); }));
    }
    raken::bench::countByTurns(state, "crowded", crowdedTimes, "alone", aloneTimes);
    raken::bench::labelConditions(state);
}

}  // namespace

BENCHMARK(catalogLoggerFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(zipLoggerFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(zipLoggerBesideItsFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);
BENCHMARK(catalogLoggerBesideTheAlternatives)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);
BENCHMARK(zipLoggerBesideTenThousandFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);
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
