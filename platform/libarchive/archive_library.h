#pragma once
// libarchive, loaded when it is first needed rather than at start (an
// archive read). Linked in, it and what it needs in turn (compression, XML
// and Unicode libraries) cost every process, COMMAND.COM included, about
// 2.5 ms to load, while most runs read no archive at all.

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace platform::libarchive {

// The functions of libarchive its users call, resolved from the loaded
// library; a user that needs another adds it here and to the constructor.
// Loaded once in a process, it stays loaded (RTLD_NODELETE), so a later load
// only counts a reference.
class ArchiveLibrary {
public:
    // Loads the library by the name it was built against, or by another
    // name; loaded() tells whether it and every function were found.
    ArchiveLibrary();
    explicit ArchiveLibrary(const char* libraryName);
    ~ArchiveLibrary();
    ArchiveLibrary(const ArchiveLibrary&) = delete;
    ArchiveLibrary& operator=(const ArchiveLibrary&) = delete;

    bool loaded() const { return failure_.empty(); }
    // Why it could not be loaded, in the loader's words.
    const std::string& failure() const { return failure_; }

    decltype(&archive_read_new) readNew = nullptr;
    decltype(&archive_read_free) readFree = nullptr;
    decltype(&archive_read_next_header) nextHeader = nullptr;
    decltype(&archive_error_string) errorString = nullptr;
    decltype(&archive_errno) errorNumber = nullptr;
    decltype(&archive_set_error) setError = nullptr;
    decltype(&archive_entry_pathname) entryPathname = nullptr;
    // The archive formats a description file is looked for in, and the
    // reading of an entry's data through callbacks that include seeking.
    decltype(&archive_read_support_format_zip_streamable) supportZipStreamable = nullptr;
    decltype(&archive_read_support_format_lha) supportLha = nullptr;
    decltype(&archive_read_support_format_rar) supportRar = nullptr;
    decltype(&archive_read_support_format_rar5) supportRar5 = nullptr;
    decltype(&archive_read_support_format_7zip) support7zip = nullptr;
    decltype(&archive_read_support_format_cab) supportCab = nullptr;
    decltype(&archive_read_set_read_callback) setReadCallback = nullptr;
    decltype(&archive_read_set_skip_callback) setSkipCallback = nullptr;
    decltype(&archive_read_set_seek_callback) setSeekCallback = nullptr;
    decltype(&archive_read_set_callback_data) setCallbackData = nullptr;
    decltype(&archive_read_open1) open1 = nullptr;
    decltype(&archive_read_data) readData = nullptr;

private:
    void* handle_ = nullptr;
    std::string failure_;
};

}  // namespace platform::libarchive
