// libarchive reads the archive through three callbacks on one DOS handle:
// reads in blocks against a budget, skips and seeks by moving the handle.
// The first block is read before libarchive starts, to choose its readers,
// and handed to it as its first read. Only the streaming ZIP reader is
// registered (the seeking one would first read the whole central directory,
// however many entries it lists); the seek callback serves the 7z reader,
// whose header lies at the end.

#include "catalog_drafter/archive_diz.h"

#include "platform/dos/dos_characters.h"
#include "platform/libarchive/archive_library.h"
#include "preview/refusal_words.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace raken::drafter {

namespace {

using platform::libarchive::ArchiveLibrary;

constexpr std::size_t blockSize = 16 * 1024;
constexpr std::string_view dizName = "FILE_ID.DIZ";
constexpr std::string_view sdiName = "DESC.SDI";

// The readers a file's first bytes call for.
enum Reader : unsigned { zip = 1, lha = 2, rar = 4, sevenZip = 8, cab = 16 };

bool startsWith(std::string_view bytes, std::string_view start) { return bytes.substr(0, start.size()) == start; }

// By the signatures the readers bid on: a ZIP's local header (or an empty
// ZIP, or the mark of a split one), LHA's method at byte 2, RAR's and 7z's and
// CAB's marks; a DOS program may be any of them made self-extracting.
unsigned readersFor(std::string_view first) {
    if (startsWith(first, "PK")) return zip;
    if (first.size() >= 7 && first[2] == '-' && first[3] == 'l' && (first[4] == 'h' || first[4] == 'z') &&
        first[6] == '-') {
        return lha;
    }
    if (startsWith(first, "Rar!")) return rar;
    if (startsWith(first, "7z\xbc\xaf\x27\x1c")) return sevenZip;
    if (startsWith(first, "MSCF")) return cab;
    if (startsWith(first, "MZ")) return lha | rar | sevenZip | cab;
    return 0;
}

struct Stream {
    const ArchiveLibrary& library;
    platform::Disk& disk;
    int handle = -1;
    std::uint64_t size = 0;
    std::uint64_t position = 0;  // of the handle
    std::uint64_t budget = 0;
    std::uint8_t* block = nullptr;
    std::size_t pending = 0;  // bytes of the first block not yet handed over
    platform::DosError error = platform::DosError::none;
};

la_ssize_t readBlock(struct archive* archive, void* data, const void** buffer) {
    auto& stream = *static_cast<Stream*>(data);
    *buffer = stream.block;
    if (stream.pending > 0) {
        const std::size_t count = std::exchange(stream.pending, 0);
        return static_cast<la_ssize_t>(count);
    }
    // The listing's size is the file's end, as for the seeks: no read to find it.
    if (stream.position >= stream.size) return 0;
    if (stream.budget == 0) {
        stream.library.setError(archive, EFBIG, "read through its whole reading budget");
        return -1;
    }
    // Never past that end: a read asked for more would take one more call to find it.
    std::span<std::uint8_t> into(stream.block,
                                 std::min({std::uint64_t{blockSize}, stream.budget, stream.size - stream.position}));
    platform::TransferResult got = stream.disk.read(stream.handle, into);
    if (got.error != platform::DosError::none) {
        stream.error = got.error;
        stream.library.setError(archive, EIO, "the drive refused a read");
        return -1;
    }
    stream.budget -= got.count;
    stream.position += got.count;
    return static_cast<la_ssize_t>(got.count);
}

// Moves to an absolute position within the file; false when the drive refuses.
bool moveTo(Stream& stream, std::uint64_t position) {
    position = std::min(position, stream.size);
    if (stream.disk.seekTo(stream.handle, position) != platform::DosError::none) return false;
    stream.position = position;
    stream.pending = 0;
    return true;
}

// libarchive skips from where it has read to, which is behind the first
// block while that is still pending.
std::uint64_t readTo(const Stream& stream) { return stream.position - stream.pending; }

la_int64_t skipBytes(struct archive*, void* data, la_int64_t request) {
    auto& stream = *static_cast<Stream*>(data);
    if (request <= 0) return 0;
    const std::uint64_t from = readTo(stream);
    if (!moveTo(stream, from + static_cast<std::uint64_t>(request))) return 0;
    return static_cast<la_int64_t>(stream.position - from);
}

la_int64_t seekTo(struct archive*, void* data, la_int64_t offset, int whence) {
    auto& stream = *static_cast<Stream*>(data);
    const auto base = static_cast<la_int64_t>(whence == SEEK_CUR ? readTo(stream)
                                              : whence == SEEK_END ? stream.size
                                                                   : 0);
    const la_int64_t target = base + offset;
    if (target < 0 || !moveTo(stream, static_cast<std::uint64_t>(target))) return ARCHIVE_FATAL;
    return static_cast<la_int64_t>(stream.position);
}

bool sameName(const char* path, std::string_view name) {
    return path != nullptr && platform::dos::equalIgnoringCase(path, name);
}

std::string failureOf(const ArchiveLibrary& library, struct archive* archive) {
    const char* why = library.errorString(archive);
    return why != nullptr ? why : "libarchive gave no reason";
}

// What a failure of libarchive comes to: the outcome it usually means, or,
// where an allocation was refused, that the archive needs more memory than
// the allowance.
ArchiveDiz failed(const ArchiveLibrary& library, struct archive* archive, ArchiveOutcome usual, std::string why,
                  const ArchiveLimits& limits) {
    if (library.errorNumber(archive) == ENOMEM) {
        return {.outcome = ArchiveOutcome::needsMoreMemory,
                .why = "reading it takes more than the " + std::to_string(limits.memoryAllowance >> 20) +
                       " MiB a reader may use (" + failureOf(library, archive) + ")"};
    }
    return {.outcome = usual, .why = std::move(why)};
}

// The member's data, at most limit bytes of it, read straight into the text.
bool readMember(const ArchiveLibrary& library, struct archive* archive, std::size_t limit, std::string& text) {
    constexpr std::size_t piece = 8192;
    std::size_t filled = 0;
    while (filled < limit) {
        const std::size_t want = std::min(piece, limit - filled);
        text.resize(filled + want);
        const la_ssize_t got = library.readData(archive, text.data() + filled, want);
        if (got < 0) return false;
        filled += static_cast<std::size_t>(got);
        if (got == 0) break;
    }
    text.resize(filled);
    return true;
}

using ArchivePointer = std::unique_ptr<struct archive, int (*)(struct archive*)>;

ArchiveDiz lookInto(const ArchiveLibrary& library, Stream& stream, unsigned readers, const ArchiveLimits& limits) {
    ArchivePointer archive(library.readNew(), library.readFree);
    if (!archive) return {.outcome = ArchiveOutcome::unreadable, .why = "libarchive could not start"};
    if (readers & zip) library.supportZipStreamable(archive.get());
    if (readers & lha) library.supportLha(archive.get());
    if (readers & rar) {
        library.supportRar(archive.get());
        library.supportRar5(archive.get());
    }
    if (readers & sevenZip) library.support7zip(archive.get());
    if (readers & cab) library.supportCab(archive.get());
    library.setReadCallback(archive.get(), readBlock);
    library.setSkipCallback(archive.get(), skipBytes);
    library.setSeekCallback(archive.get(), seekTo);
    library.setCallbackData(archive.get(), &stream);
    if (library.open1(archive.get()) != ARCHIVE_OK) {
        if (stream.error != platform::DosError::none) {
            return {.outcome = ArchiveOutcome::unreadable, .why = "the drive refused a read"};
        }
        return failed(library, archive.get(), ArchiveOutcome::notArchive, failureOf(library, archive.get()), limits);
    }
    ArchiveDiz sdi;
    for (std::size_t entries = 0;; ++entries) {
        if (entries == limits.maxEntries) {
            if (!sdi.member.empty()) return sdi;
            return {.outcome = ArchiveOutcome::none,
                    .why = "no FILE_ID.DIZ among its first " + std::to_string(limits.maxEntries) + " entries"};
        }
        struct archive_entry* entry = nullptr;
        const int status = library.nextHeader(archive.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            if (!sdi.member.empty()) return sdi;
            if (stream.error != platform::DosError::none) {
                return {.outcome = ArchiveOutcome::unreadable, .why = failureOf(library, archive.get())};
            }
            return failed(library, archive.get(), ArchiveOutcome::damaged, failureOf(library, archive.get()), limits);
        }
        const char* path = library.entryPathname(entry);
        const bool isDiz = sameName(path, dizName);
        if (!isDiz && (!sameName(path, sdiName) || !sdi.member.empty())) continue;
        ArchiveDiz found{.outcome = ArchiveOutcome::found, .member = path};
        if (!readMember(library, archive.get(), limits.maxDizBytes, found.text)) {
            if (!sdi.member.empty()) return sdi;
            return failed(library, archive.get(), ArchiveOutcome::damaged,
                          found.member + " cannot be unpacked: " + failureOf(library, archive.get()), limits);
        }
        if (isDiz) return found;
        sdi = std::move(found);
    }
    if (!sdi.member.empty()) return sdi;
    return {.outcome = ArchiveOutcome::none};
}

}  // namespace

ArchiveReader::ArchiveReader(const ArchiveLibrary& library, platform::Disk& disk, const ArchiveLimits& limits)
    : library_(library),
      disk_(disk),
      limits_(limits),
      block_(new std::uint8_t[blockSize]),
      bound_(limits.memoryAllowance) {}

ArchiveReader::~ArchiveReader() = default;

ArchiveDiz ArchiveReader::read(platform::HandleResult opened, std::uint64_t size) {
    if (!library_.loaded()) {
        if (opened.error == platform::DosError::none) disk_.close(opened.handle);
        return {.outcome = ArchiveOutcome::unreadable, .why = library_.failure()};
    }
    if (opened.error != platform::DosError::none) {
        return {.outcome = ArchiveOutcome::unreadable, .why = preview::describedRefusal(opened.error)};
    }
    Stream stream{.library = library_,
                  .disk = disk_,
                  .handle = opened.handle,
                  .size = size,
                  .budget = limits_.readBudget,
                  .block = block_.get()};
    ArchiveDiz result;
    platform::TransferResult first = disk_.read(
        opened.handle, std::span(block_.get(), std::min({std::uint64_t{blockSize}, limits_.readBudget, size})));
    if (first.error != platform::DosError::none) {
        result = {.outcome = ArchiveOutcome::unreadable, .why = "the drive refused a read"};
    } else if (const unsigned readers =
                   readersFor({reinterpret_cast<const char*>(block_.get()), first.count})) {
        stream.position = stream.pending = first.count;
        stream.budget -= first.count;
        try {
            result = lookInto(library_, stream, readers, limits_);
        } catch (const std::bad_alloc&) {
            // Ours refused, where libarchive holds nearly all the allowance.
            result = {.outcome = ArchiveOutcome::needsMoreMemory,
                      .why = "reading it takes more than the " + std::to_string(limits_.memoryAllowance >> 20) +
                             " MiB a reader may use"};
        }
    } else {
        result = {.outcome = ArchiveOutcome::notArchive, .why = "it begins like no archive"};
    }
    disk_.close(opened.handle);
    return result;
}

}  // namespace raken::drafter
