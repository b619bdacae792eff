// Opening a numbered file for reading or for writing. The name is resolved,
// the number checked, and the file opened as it stands; a file for writing is
// created when missing and keeps its old bytes until its first write-out.
// An opening that blocks (a FIFO) fails when a signal interrupts it: the
// signals are looked at before any refusal is reported, so that the signal
// ends the run instead.

#include "common/files/file_table.h"
#include "common/files/files.h"
#include "common/files/open_files.h"
#include "common/files/refusal_codes.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"

#include <string>

namespace raken::files {

namespace {

using platform::Access;
using platform::DosError;

void checkNumberIsFree(RunContext& run, int number, CallSite site) {
    if (number < 1 || number > highestFileNumber) raiseRunError(run, ErrorCode::badFileNameOrNumber, site);
    if (findOpenFile(run, number)) raiseRunError(run, ErrorCode::fileAlreadyOpen, site);
}

// A resolved path keeps a slash as it was typed; for telling whether two
// names are one file, a slash is the backslash it stands for.
bool sameFile(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] == '/' ? '\\' : a[i];
        char y = b[i] == '/' ? '\\' : b[i];
        if (x != y) return false;
    }
    return true;
}

bool isOpenUnderAnyNumber(RunContext& run, const std::string& path) {
    for (const auto& file : tableOf(run).open) {
        if (file && sameFile(file->path, path)) return true;
    }
    return false;
}

// Enters the opened handle under number. A character device is switched to
// raw mode and gets a buffer of one byte, so nothing waits in the buffer; a
// file for reading that its disk lets be read ahead gets its first block.
void enterFile(RunContext& run, int number, FileMode mode, int handle, std::string path) {
    TextFile file;
    file.mode = mode;
    file.handle = handle;
    file.path = std::move(path);
    file.truncatePending = mode == FileMode::writing;
    if (run.host.disk.isCharacterDevice(handle)) {
        run.host.disk.setRawMode(handle);
        file.bufferLimit = 1;
    } else if (mode == FileMode::reading && run.host.disk.mayReadAhead(handle)) {
        file.readAhead = true;
        file.bufferLimit = firstReadAhead;
        file.buffer.resize(firstReadAhead);
        file.lowBytes.resize(firstReadAhead / 64);
    }
    tableOf(run).open[static_cast<std::size_t>(number)] = std::move(file);
}

}  // namespace

void openForInput(RunContext& run, int number, std::string_view name, CallSite site) {
    std::string path = resolveFileName(run, name, site);
    checkNumberIsFree(run, number, site);
    checkSignals(run);
    platform::HandleResult opened = run.host.disk.open(path, Access::read);
    if (opened.error != DosError::none) {
        checkSignals(run);
        raiseRunError(run, openForReadingErrorCode(opened.error), site);
    }
    enterFile(run, number, FileMode::reading, opened.handle, std::move(path));
}

void openForOutput(RunContext& run, int number, std::string_view name, CallSite site) {
    std::string path = resolveFileName(run, name, site);
    checkNumberIsFree(run, number, site);
    if (isOpenUnderAnyNumber(run, path)) raiseRunError(run, ErrorCode::fileAlreadyOpen, site);
    checkSignals(run);
    platform::Disk& disk = run.host.disk;
    platform::HandleResult opened = disk.open(path, Access::write);
    if (opened.error == DosError::fileNotFound) {
        // Created with length zero, closed at once and opened again, so that
        // the file is opened for writing the same way whether it existed or not.
        platform::HandleResult created = disk.create(path);
        if (created.error != DosError::none) {
            checkSignals(run);
            raiseRunError(run, createErrorCode(created.error, run.host.version), site);
        }
        if (DosError closed = disk.close(created.handle); closed != DosError::none) {
            raiseRunError(run, openForWritingErrorCode(closed), site);
        }
        opened = disk.open(path, Access::write);
    }
    if (opened.error != DosError::none) {
        checkSignals(run);
        raiseRunError(run, openForWritingErrorCode(opened.error), site);
    }
    enterFile(run, number, FileMode::writing, opened.handle, std::move(path));
}

}  // namespace raken::files
