// libarchive reads the archive through three callbacks on one DOS handle:
// reads in blocks against a budget, skips and seeks by moving the handle.
// Only the streaming ZIP reader is registered (the seeking one would first
// read the whole central directory, however many entries it lists), and the
// seek callback serves the 7z reader, whose header lies at the end.

#include "catalog_drafter/archive_diz.h"

#include "catalog_drafter/special_files.h"
#include "platform/libarchive/archive_library.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <vector>

namespace raken::drafter {

namespace {

using platform::libarchive::ArchiveLibrary;

constexpr std::size_t blockSize = 16 * 1024;
constexpr std::string_view dizName = "FILE_ID.DIZ";
constexpr std::string_view sdiName = "DESC.SDI";

struct Stream {
    const ArchiveLibrary& library;
    platform::Disk& disk;
    int handle = -1;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    std::uint64_t budget = 0;
    platform::DosError error = platform::DosError::none;
    std::array<std::uint8_t, blockSize> block{};
};

la_ssize_t readBlock(struct archive* archive, void* data, const void** buffer) {
    auto& stream = *static_cast<Stream*>(data);
    if (stream.budget == 0) {
        stream.library.setError(archive, EFBIG, "read through its whole reading budget");
        return -1;
    }
    std::span<std::uint8_t> into(stream.block.data(), std::min<std::uint64_t>(blockSize, stream.budget));
    platform::TransferResult got = stream.disk.read(stream.handle, into);
    if (got.error != platform::DosError::none) {
        stream.error = got.error;
        stream.library.setError(archive, EIO, "the drive refused a read");
        return -1;
    }
    stream.budget -= got.count;
    stream.position += got.count;
    *buffer = stream.block.data();
    return static_cast<la_ssize_t>(got.count);
}

// Moves to an absolute position within the file; false when the drive refuses.
bool moveTo(Stream& stream, std::uint64_t position) {
    position = std::min(position, stream.size);
    if (stream.disk.seekTo(stream.handle, position) != platform::DosError::none) return false;
    stream.position = position;
    return true;
}

la_int64_t skipBytes(struct archive*, void* data, la_int64_t request) {
    auto& stream = *static_cast<Stream*>(data);
    if (request <= 0) return 0;
    const std::uint64_t from = stream.position;
    if (!moveTo(stream, from + static_cast<std::uint64_t>(request))) return 0;
    return static_cast<la_int64_t>(stream.position - from);
}

la_int64_t seekTo(struct archive*, void* data, la_int64_t offset, int whence) {
    auto& stream = *static_cast<Stream*>(data);
    const auto base = static_cast<la_int64_t>(whence == SEEK_CUR ? stream.position : whence == SEEK_END ? stream.size : 0);
    const la_int64_t target = base + offset;
    if (target < 0 || !moveTo(stream, static_cast<std::uint64_t>(target))) return ARCHIVE_FATAL;
    return static_cast<la_int64_t>(stream.position);
}

bool sameName(const char* path, std::string_view name) {
    if (path == nullptr) return false;
    std::string_view given(path);
    if (given.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = given[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != name[i]) return false;
    }
    return true;
}

std::string failureOf(const ArchiveLibrary& library, struct archive* archive) {
    const char* why = library.errorString(archive);
    return why != nullptr ? why : "libarchive gave no reason";
}

// The member's data, at most limit bytes of it.
bool readMember(const ArchiveLibrary& library, struct archive* archive, std::size_t limit, std::string& text) {
    std::array<char, 8192> piece{};
    while (text.size() < limit) {
        const std::size_t want = std::min(piece.size(), limit - text.size());
        const la_ssize_t got = library.readData(archive, piece.data(), want);
        if (got < 0) return false;
        if (got == 0) break;
        text.append(piece.data(), static_cast<std::size_t>(got));
    }
    return true;
}

using ArchivePointer = std::unique_ptr<struct archive, int (*)(struct archive*)>;

ArchiveDiz lookInto(const ArchiveLibrary& library, Stream& stream, const ArchiveLimits& limits) {
    ArchiveDiz result;
    ArchivePointer archive(library.readNew(), library.readFree);
    if (!archive) return {.outcome = ArchiveOutcome::unreadable, .why = "libarchive could not start"};
    for (auto support : {library.supportZipStreamable, library.supportLha, library.supportRar, library.supportRar5,
                         library.support7zip, library.supportCab}) {
        support(archive.get());
    }
    library.setReadCallback(archive.get(), readBlock);
    library.setSkipCallback(archive.get(), skipBytes);
    library.setSeekCallback(archive.get(), seekTo);
    library.setCallbackData(archive.get(), &stream);
    if (library.open1(archive.get()) != ARCHIVE_OK) {
        if (stream.error != platform::DosError::none) {
            return {.outcome = ArchiveOutcome::unreadable, .why = "the drive refused a read"};
        }
        return {.outcome = ArchiveOutcome::notArchive, .why = failureOf(library, archive.get())};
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
            return {.outcome = stream.error != platform::DosError::none ? ArchiveOutcome::unreadable
                                                                         : ArchiveOutcome::damaged,
                    .why = failureOf(library, archive.get())};
        }
        const char* path = library.entryPathname(entry);
        const bool isDiz = sameName(path, dizName);
        if (!isDiz && (!sameName(path, sdiName) || !sdi.member.empty())) continue;
        ArchiveDiz found{.outcome = ArchiveOutcome::found, .member = path};
        if (!readMember(library, archive.get(), limits.maxDizBytes, found.text)) {
            if (!sdi.member.empty()) return sdi;
            return {.outcome = ArchiveOutcome::damaged,
                    .why = found.member + " cannot be unpacked: " + failureOf(library, archive.get())};
        }
        if (isDiz) return found;
        sdi = std::move(found);
    }
    if (!sdi.member.empty()) return sdi;
    result.outcome = ArchiveOutcome::none;
    return result;
}

}  // namespace

ArchiveDiz readArchiveDiz(const ArchiveLibrary& library, platform::Disk& disk, const std::string& dosPath,
                          std::uint64_t size, const ArchiveLimits& limits) {
    if (!library.loaded()) return {.outcome = ArchiveOutcome::unreadable, .why = library.failure()};
    if (std::optional<std::string> kind = specialFileKind(disk, dosPath)) {
        return {.outcome = ArchiveOutcome::unreadable, .why = *kind + ", never opened"};
    }
    platform::HandleResult opened = disk.open(dosPath, platform::Access::read);
    if (opened.error != platform::DosError::none) {
        return {.outcome = ArchiveOutcome::unreadable, .why = "the drive refused to open it"};
    }
    Stream stream{.library = library, .disk = disk, .handle = opened.handle, .size = size, .budget = limits.readBudget};
    ArchiveDiz result = lookInto(library, stream, limits);
    disk.close(opened.handle);
    return result;
}

}  // namespace raken::drafter
