// The cost of the text files in disk calls: a file of N KiB written by lines
// and read back by lines through the file operations on the real disk, with
// the disk calls counted at the disk service. Each buffer of 512 bytes costs
// one disk call: writing makes ceil(bytes/512) writes plus the cut at the
// first write-out, reading ceil(bytes/512) reads plus the one that finds the
// end. The counters diskWrites/expectedWrites and diskReads/expectedReads show
// both; a count that differs fails the benchmark.
//
// Cross-check with the system's own count: one iteration of one size, and
// strace naming each descriptor's file (-y), so that only the calls on the
// benchmark's file are counted:
//   strace -f -y -e trace=write,ftruncate bin/file_syscalls_bench --benchmark_filter=writeFileOnce
//       2>&1 >/dev/null | grep -c 'BENCH.LOG>'
// gives 8193 (8192 write(2) and the ftruncate(2) of the cut), and the same
// with trace=read and readFileOnce gives 8193 read(2). The KiB sizes are
// multiples of 512, so every disk call is one system call.

#include "common/files/files.h"
#include "common/run/run_context.h"
#include "tests/support/stand_in_run.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using raken::RunContext;
using Operation = platform::testing::FaultyDisk::Operation;

constexpr std::size_t lineLength = 62;  // 64 bytes a line with CR LF

double blocksOf(std::size_t bytes) { return static_cast<double>((bytes + 511) / 512); }

void writeLines(RunContext& run, std::size_t bytes) {
    const std::string line(lineLength, 'x');
    raken::files::openForOutput(run, 3, "BENCH.LOG");
    for (std::size_t written = 0; written < bytes; written += lineLength + 2) raken::files::writeLine(run, 3, line);
    raken::files::closeFile(run, 3);
}

void writeFile(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0)) * 1024;
    raken::tests::StandInRun stand;
    RunContext& run = stand.run;
    int writes = 0;
    for (auto _ : state) {
        stand.disk().counts = {};
        writeLines(run, bytes);
        writes = stand.diskCalls(Operation::write);
    }
    const double expected = 1 + blocksOf(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["diskWrites"] = writes;
    state.counters["expectedWrites"] = expected;
    state.counters["writesPer512B"] = (writes - 1) / blocksOf(bytes);
    if (writes != expected) state.SkipWithError("disk writes differ from one per 512 bytes");
}

void readFile(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0)) * 1024;
    raken::tests::StandInRun stand;
    RunContext& run = stand.run;
    writeLines(run, bytes);
    int reads = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        stand.disk().counts = {};
        lines = 0;
        raken::files::openForInput(run, 1, "BENCH.LOG");
        while (!raken::files::atEnd(run, 1)) {
            benchmark::DoNotOptimize(raken::files::readLine(run, 1, 0));
            ++lines;
        }
        raken::files::closeFile(run, 1);
        reads = stand.diskCalls(Operation::read);
    }
    const double expected = blocksOf(bytes) + 1;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["diskReads"] = reads;
    state.counters["expectedReads"] = expected;
    state.counters["readsPer512B"] = (reads - 1) / blocksOf(bytes);
    if (reads != expected) state.SkipWithError("disk reads differ from one per 512 bytes");
}

}  // namespace

BENCHMARK(writeFile)->RangeMultiplier(8)->Range(1, 4096)->Unit(benchmark::kMillisecond);
BENCHMARK(readFile)->RangeMultiplier(8)->Range(1, 4096)->Unit(benchmark::kMillisecond);
// One iteration each, for counting system calls with strace.
BENCHMARK(writeFile)->Name("writeFileOnce")->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(readFile)->Name("readFileOnce")->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
