/*
 * Opens libarchive at run time and fills a table of typed function pointers from it. The
 * constructor loads the library, then looks up its functions; both steps report through one
 * failure text, and loaded() tests whether that is empty. Check loaded() before calling through a
 * pointer, since a failure leaves at least one null.
 */
#include "platform/libarchive/archive_library.h"

#include <dlfcn.h>

namespace platform::libarchive {
namespace {

// The file name the dynamic loader finds libarchive by (its soname, set at
// build time).
constexpr const char* archiveLibraryName = RAKEN_LIBARCHIVE_SONAME;

// Resolves one function by name into its pointer; a missing one is noted.
template <typename Function>
void resolve(void* handle, const char* name, Function& into, std::string& failure) {
    void* found = dlsym(handle, name);
    if (found == nullptr) {
        // The first missing name is kept; later lookups still run, so other pointers may be set
        // though loaded() is false.
        if (failure.empty()) failure = std::string("libarchive lacks ") + name;
        return;
    }
    // Nothing checks the type against the name, so each call must pair the string with its own
    // member.
    into = reinterpret_cast<Function>(found);
}

}  // namespace

ArchiveLibrary::ArchiveLibrary() : ArchiveLibrary(archiveLibraryName) {}

ArchiveLibrary::ArchiveLibrary(const char* libraryName) {
    // RTLD_NOW makes unresolved functions fail here instead of at a first call.
    handle_ = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        // The fallback covers a null dlerror, as failure_ must not stay empty here.
        failure_ = why ? why : std::string(libraryName) + " cannot be loaded";
        return;
    }
    resolve(handle_, "archive_read_new", readNew, failure_);
    resolve(handle_, "archive_read_free", readFree, failure_);
    resolve(handle_, "archive_read_next_header", nextHeader, failure_);
    resolve(handle_, "archive_error_string", errorString, failure_);
    resolve(handle_, "archive_errno", errorNumber, failure_);
    resolve(handle_, "archive_set_error", setError, failure_);
    resolve(handle_, "archive_entry_pathname", entryPathname, failure_);
    resolve(handle_, "archive_read_support_format_zip_streamable", supportZipStreamable, failure_);
    resolve(handle_, "archive_read_support_format_lha", supportLha, failure_);
    resolve(handle_, "archive_read_support_format_rar", supportRar, failure_);
    resolve(handle_, "archive_read_support_format_rar5", supportRar5, failure_);
    resolve(handle_, "archive_read_support_format_7zip", support7zip, failure_);
    resolve(handle_, "archive_read_support_format_cab", supportCab, failure_);
    resolve(handle_, "archive_read_set_read_callback", setReadCallback, failure_);
    resolve(handle_, "archive_read_set_skip_callback", setSkipCallback, failure_);
    resolve(handle_, "archive_read_set_seek_callback", setSeekCallback, failure_);
    resolve(handle_, "archive_read_set_callback_data", setCallbackData, failure_);
    resolve(handle_, "archive_read_open1", open1, failure_);
    resolve(handle_, "archive_read_data", readData, failure_);
}

ArchiveLibrary::~ArchiveLibrary() {
    // A library that lacked a function is closed here too.
    if (handle_ != nullptr) dlclose(handle_);
}

}  // namespace platform::libarchive
