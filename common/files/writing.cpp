// Writing to a DOS text file through its 512-byte buffer: bytes are collected
// as they are and reach the disk only when the buffer is full and another
// byte comes, and at closing; the old contents are cut at the first write-out.

#include "common/files/files.h"
#include "common/files/open_files.h"
#include "common/files/refusal_codes.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"

#include <algorithm>
#include <span>

namespace raken::files {

namespace {

TextFile& fileForWriting(RunContext& run, int number, CallSite site) {
    TextFile& file = openFileOrFail(run, number, site);
    if (file.mode != FileMode::writing) raiseRunError(run, ErrorCode::badFileMode, site);
    return file;
}

// A write that was refused, or done only in part. The collected bytes are
// lost either way. A file being closed is closed first, so that the ending
// does not meet it again; a disk that took only part of the bytes is full, and
// its file is closed too. A write that waits (a FIFO nobody reads) fails
// when an ending signal cuts it short, and that signal ends the run: the
// file keeps what it took, and the ending writes none of those bytes again.
[[noreturn]] void failWriteOut(RunContext& run, int number, const platform::TransferResult& result, bool partly,
                               CallSite site, bool closing) {
    ErrorCode code = partly ? ErrorCode::diskFull : transferErrorCode(result.error);
    if (closing || code == ErrorCode::diskFull) dropFile(run, number);
    if (result.error == platform::DosError::interrupted) checkSignals(run);
    raiseRunError(run, code, site);
}

}  // namespace

// No signal is looked at here: a write-out can fall inside a login record, and
// ending there would leave half a record. The reads between records see it;
// only a write-out that a signal cut short, and that cannot go on, ends there.
void writeOut(RunContext& run, int number, CallSite site, bool closing) {
    TextFile& file = *findOpenFile(run, number);
    platform::Disk& disk = run.host.disk;
    if (file.truncatePending) {
        // The handle still stands at the start of the file: a write of zero
        // bytes there cuts the old contents away.
        file.truncatePending = false;
        platform::TransferResult cut = disk.write(file.handle, {});
        if (cut.error != platform::DosError::none) {
            file.position = 0;
            failWriteOut(run, number, cut, false, site, closing);
        }
    }
    if (file.position == 0) return;
    const auto count = static_cast<std::size_t>(file.position);
    file.position = 0;
    platform::TransferResult written = disk.write(file.handle, std::span<const std::uint8_t>(file.buffer).first(count));
    if (written.error == platform::DosError::none && written.count == count) return;
    bool partly = written.error == platform::DosError::none || written.error == platform::DosError::diskFull;
    failWriteOut(run, number, written, partly, site, closing);
}

void writeText(RunContext& run, int number, std::string_view text, CallSite site) {
    TextFile* file = &fileForWriting(run, number, site);
    while (!text.empty()) {
        if (file->position == file->bufferLimit) {
            writeOut(run, number, site, false);
            file = findOpenFile(run, number);
        }
        auto room = static_cast<std::size_t>(file->bufferLimit - file->position);
        std::size_t taken = std::min(room, text.size());
        std::copy_n(text.begin(), taken, file->buffer.begin() + file->position);
        file->position += static_cast<int>(taken);
        text.remove_prefix(taken);
        // A character device gets every byte at once.
        if (file->bufferLimit == 1) writeOut(run, number, site, false);
    }
}

void writeLine(RunContext& run, int number, std::string_view text, CallSite site) {
    writeText(run, number, text, site);
    writeText(run, number, "\r\n", site);
}

}  // namespace raken::files
