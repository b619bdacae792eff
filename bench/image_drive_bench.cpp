// The image drive against a folder of the same files, in process: the first
// listing of a folder of 10,000 files (the image opened, its volume
// descriptor, root and that folder read and named, against one host folder
// read with a stat per entry), a
// lookup by DOS name on an opened image, and a 16 MiB file streamed in 32 KiB
// reads from an ISO and from a raw BIN, against the host file. The image is
// made once with xorriso or genisoimage; without either the benchmarks skip.

#include "bench/big_folder.h"
#include "platform/disk/host_folders.h"
#include "platform/disk/image_drive.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int fileCount = raken::bench::bigFolderFiles;
constexpr std::size_t bigFileSize = 16 * 1024 * 1024;
constexpr std::size_t readSize = 32 * 1024;

// The tree and its images, made once for every benchmark of the run.
struct Fixture {
    raken::tests::TempFolder folder;
    bool made = false;
    std::string why;

    Fixture() {
        raken::bench::writeBigFolder(folder, "tree/BIG");
        folder.write("tree/DATA/BIG.DAT", std::string(bigFileSize, 'd'));
        raken::tests::MadeImage image = raken::bench::makeBenchIso(folder.at("tree"), folder.at("disc.iso"));
        made = image.made;
        why = image.message;
        if (made) {
            raken::tests::writeRawCopy(folder.at("disc.iso"), folder.at("disc.bin"), raken::tests::RawMode::mode1);
        }
    }
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

bool ready(benchmark::State& state) {
    if (fixture().made) return true;
    state.SkipWithError(("no image could be made: " + fixture().why).c_str());
    return false;
}

void firstListingOfTenThousandFilesOnAnImage(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) {
        std::unique_ptr<platform::Drive> drive = platform::makeImageDrive(fixture().folder.at("disc.iso"));
        platform::DosDirectory listing = drive->list({"BIG"});
        if (listing.entries.size() != fileCount) state.SkipWithError("the listing is incomplete");
        benchmark::DoNotOptimize(listing);
    }
}

void listingOfTenThousandFilesInAFolder(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) {
        platform::DosDirectory listing = platform::readDosDirectory(fixture().folder.at("tree/BIG"));
        if (listing.entries.size() != fileCount) state.SkipWithError("the listing is incomplete");
        benchmark::DoNotOptimize(listing);
    }
}

void lookupOnAnOpenedImage(benchmark::State& state) {
    if (!ready(state)) return;
    std::unique_ptr<platform::Drive> drive = platform::makeImageDrive(fixture().folder.at("disc.iso"));
    drive->list({});
    for (auto _ : state) {
        platform::FileStatus status = drive->status({"BIG", "F0005001.ZIP"});
        if (status.error != platform::DosError::none) state.SkipWithError("the name is not found");
        benchmark::DoNotOptimize(status);
    }
}

void streamFromImage(benchmark::State& state, const char* image) {
    if (!ready(state)) return;
    std::unique_ptr<platform::Drive> drive = platform::makeImageDrive(fixture().folder.at(image));
    std::vector<std::uint8_t> buffer(readSize);
    for (auto _ : state) {
        platform::FileOpening opened = drive->open({"DATA", "BIG.DAT"}, platform::Access::read);
        if (!opened.file) {
            state.SkipWithError("the file cannot be opened");
            return;
        }
        std::size_t total = 0;
        for (platform::TransferResult read; (read = opened.file->read(buffer)).count > 0;) total += read.count;
        if (total != bigFileSize) state.SkipWithError("the file is incomplete");
        opened.file->close();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bigFileSize));
}

void streamFromIso(benchmark::State& state) { streamFromImage(state, "disc.iso"); }
void streamFromRawBin(benchmark::State& state) { streamFromImage(state, "disc.bin"); }

void streamFromHostFile(benchmark::State& state) {
    if (!ready(state)) return;
    std::vector<char> buffer(readSize);
    for (auto _ : state) {
        int descriptor = ::open(fixture().folder.at("tree/DATA/BIG.DAT").c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t total = 0;
        for (ssize_t count; (count = ::read(descriptor, buffer.data(), buffer.size())) > 0;) {
            total += static_cast<std::size_t>(count);
        }
        ::close(descriptor);
        if (total != bigFileSize) state.SkipWithError("the file is incomplete");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bigFileSize));
}

}  // namespace

BENCHMARK(firstListingOfTenThousandFilesOnAnImage)->Unit(benchmark::kMillisecond);
BENCHMARK(listingOfTenThousandFilesInAFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(lookupOnAnOpenedImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(streamFromIso)->Unit(benchmark::kMillisecond);
BENCHMARK(streamFromRawBin)->Unit(benchmark::kMillisecond);
BENCHMARK(streamFromHostFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
