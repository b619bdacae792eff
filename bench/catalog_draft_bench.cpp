// raken-catalog drafting a folder of 2,000 ZIP files (written as PKZIP wrote
// them, sizes ahead of the data), each holding a
// FILE_ID.DIZ, with --zip, by turns with its floor (diz_floor: a small C
// program that lists the folder and reads each DIZ with libarchive), with
// the medians and their ratio; and the largest resident set of the draft on
// folders whose archives hold small and large members and DIZ files.

#include "bench/by_turns.h"
#include "bench/run_conditions.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

namespace {

using raken::tests::TempFolder;

void appendLittleEndian(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string deflated(const std::string& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A ZIP of a program and its FILE_ID.DIZ as PKZIP wrote them to a disk:
// deflated, each member's sizes and CRC in its local header, then the
// central directory.
void writeZip(const std::string& path, std::size_t programSize, const std::string& diz) {
    std::string program(programSize, '\0');
    for (std::size_t i = 0; i < program.size(); ++i) program[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string archive, directory;
    int members = 0;
    for (const auto& [name, bytes] : {std::pair<std::string, const std::string*>{"GAME.EXE", &program},
                                      {"FILE_ID.DIZ", &diz}}) {
        const std::string packed = deflated(*bytes);
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes->data()), static_cast<uInt>(bytes->size())));
        std::string fields;  // version needed .. name length, shared by both headers
        appendLittleEndian(fields, 20, 2);
        appendLittleEndian(fields, 0, 2);           // flags: sizes here, not behind the data
        appendLittleEndian(fields, 8, 2);           // deflated
        appendLittleEndian(fields, 0x1e6f6000, 4);  // 03-15-95 12:00
        appendLittleEndian(fields, crc, 4);
        appendLittleEndian(fields, static_cast<std::uint32_t>(packed.size()), 4);
        appendLittleEndian(fields, static_cast<std::uint32_t>(bytes->size()), 4);
        appendLittleEndian(fields, static_cast<std::uint32_t>(name.size()), 2);
        appendLittleEndian(fields, 0, 2);  // extra field length
        directory += "PK\x01\x02";
        appendLittleEndian(directory, 20, 2);  // made by
        directory += fields;
        appendLittleEndian(directory, 0, 2);  // comment length
        appendLittleEndian(directory, 0, 2);  // disk
        appendLittleEndian(directory, 0, 2);  // internal attributes
        appendLittleEndian(directory, 0x20, 4);
        appendLittleEndian(directory, static_cast<std::uint32_t>(archive.size()), 4);
        directory += name;
        archive += "PK\x03\x04" + fields + name + packed;
        ++members;
    }
    const auto directoryAt = static_cast<std::uint32_t>(archive.size());
    archive += directory + "PK\x05\x06";
    appendLittleEndian(archive, 0, 4);
    appendLittleEndian(archive, static_cast<std::uint32_t>(members), 2);
    appendLittleEndian(archive, static_cast<std::uint32_t>(members), 2);
    appendLittleEndian(archive, static_cast<std::uint32_t>(directory.size()), 4);
    appendLittleEndian(archive, directoryAt, 4);
    appendLittleEndian(archive, 0, 2);
    std::ofstream(path, std::ios::binary) << archive;
}

std::string dizText(int n, std::size_t size) {
    std::string text = "Game number " + std::to_string(n) + " of the benchmark\r\nfor DOS, shareware\r\n";
    while (text.size() < size) text += "more lines of the description file\r\n";
    return text;
}

// The disc: BENCH\ holding files G0000000.ZIP, ...
void writeDisc(const TempFolder& disc, int files, std::size_t programSize, std::size_t dizSize) {
    disc.makeFolder("BENCH");
    for (int n = 0; n < files; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "BENCH/G%07d.ZIP", n);
        writeZip(disc.at(name), programSize, dizText(n, dizSize));
    }
}

raken::tests::ProgramRun draftRun(const TempFolder& disc, const TempFolder& work) {
    return {raken::tests::binFolder() + "/raken-catalog",
            work.path(),
            {"RAKEN_DRIVE_E=" + disc.path(), "TZ=UTC"},
            "",
            {"--zip", "E", "BENCH"}};
}

void draftBesideItsFloor(benchmark::State& state) {
    TempFolder disc, work;
    writeDisc(disc, 2000, 20000, 300);
    const raken::tests::ProgramRun draft = draftRun(disc, work);
    const raken::tests::ProgramRun floor{
        raken::tests::binFolder() + "/diz_floor", work.path(), {"TZ=UTC"}, "", {disc.at("BENCH")}};
    std::vector<double> draftTimes, floorTimes;
    for (auto _ : state) {
        draftTimes.push_back(raken::bench::secondsOf([&] {
            if (raken::tests::runProgram(draft).exitStatus != 0) state.SkipWithError("raken-catalog failed");
        }));
        floorTimes.push_back(raken::bench::secondsOf([&] {
            if (raken::tests::runProgram(floor).exitStatus != 0) state.SkipWithError("diz_floor failed");
        }));
    }
    raken::bench::countByTurns(state, "draft", draftTimes, "floor", floorTimes);
    raken::bench::labelConditions(state);
}

// The largest resident set of a draft, in KiB, on range(0) archives whose
// members are range(1) bytes and whose DIZ files are range(2) bytes. Run
// each case alone (--benchmark_filter), as the resident sets of all the
// children of the benchmark process are counted together.
void draftMemory(benchmark::State& state) {
    TempFolder disc, work;
    writeDisc(disc, static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)),
              static_cast<std::size_t>(state.range(2)));
    const raken::tests::ProgramRun draft = draftRun(disc, work);
    for (auto _ : state) {
        if (raken::tests::runProgram(draft).exitStatus != 0) state.SkipWithError("raken-catalog failed");
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["largest_resident_kib"] = static_cast<double>(usage.ru_maxrss);
    raken::bench::labelConditions(state);
}

}  // namespace

BENCHMARK(draftBesideItsFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);
BENCHMARK(draftMemory)
    ->Args({2000, 20000, 300})
    ->Args({200, 1 << 20, 1 << 20})
    ->Args({20000, 20000, 300})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_MAIN();
