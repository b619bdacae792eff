// The cost of the text files in disk calls: a file of N KiB written by lines
// and read back by lines through the file operations on the real disk, with
// the disk calls counted at the disk service. Writing makes one disk call per
// 512 bytes, ceil(bytes/512) writes plus the cut at the first write-out.
// Reading makes one per block plus the one that finds the end: the file, a
// regular one on a local disk, is read ahead in blocks of 4 KiB, 8, 16, 32
// and then 64 KiB (argument 1 = 1), or, as a file that may wait is read, in
// blocks of 512 bytes (argument 1 = 0). The counters diskWrites/expectedWrites
// and diskReads/expectedReads show both; a count that differs fails the
// benchmark.
//
// Cross-check with the system's own count: one iteration of one size, and
// strace naming each descriptor's file (-y), so that only the calls on the
// benchmark's file are counted:
//   strace -f -y -e trace=write,ftruncate bin/file_syscalls_bench --benchmark_filter=writeFileOnce
//       2>&1 >/dev/null | grep -c 'BENCH.LOG>'
// gives 8193 (8192 write(2) and the ftruncate(2) of the cut), and the same
// with trace=read and readFileOnceIn512ByteBlocks gives 8193 read(2): the KiB
// sizes are multiples of 512, so every disk call is one system call. With
// readFileOnce/ it gives 70 for the 69 disk reads: the last of the 68 blocks
// is short (4 KiB of 64), and a short read is asked again before it counts
// as whole, then comes the read that finds the end.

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

// The blocks a file of bytes is read in, read ahead or 512 bytes at a time.
double readBlocksOf(std::size_t bytes, bool readAhead) {
    if (!readAhead) return blocksOf(bytes);
    double blocks = 0;
    for (std::size_t covered = 0, block = 4096; covered < bytes; ++blocks) {
        covered += block;
        block = std::min<std::size_t>(block * 2, 65536);
    }
    return blocks;
}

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
    const bool readAhead = state.range(1) != 0;
    raken::tests::StandInRun stand;
    stand.disk().readAhead = readAhead;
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
    const double expected = readBlocksOf(bytes, readAhead) + 1;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["diskReads"] = reads;
    state.counters["expectedReads"] = expected;
    state.counters["bytesPerRead"] = static_cast<double>(bytes) / (reads - 1);
    if (reads != expected) state.SkipWithError("disk reads differ from one per block");
}

}  // namespace

BENCHMARK(writeFile)->RangeMultiplier(8)->Range(1, 4096)->Unit(benchmark::kMillisecond);
BENCHMARK(readFile)->ArgsProduct({{1, 8, 64, 512, 4096}, {1, 0}})->Unit(benchmark::kMillisecond);
// One iteration each, for counting system calls with strace.
BENCHMARK(writeFile)->Name("writeFileOnce")->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(readFile)->Name("readFileOnce")->Args({4096, 1})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(readFile)->Name("readFileOnceIn512ByteBlocks")->Args({4096, 0})->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
