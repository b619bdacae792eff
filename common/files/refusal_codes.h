#pragma once
// The refusals of the disk, as the error numbers of the file operations. A critical
// device error (the disk itself failed) maps the same way whatever the call;
// the other refusals depend on what was asked: opening for reading, opening or
// creating for writing, a read or a write.

#include "common/run/error_code.h"
#include "platform/interfaces/dos_error.h"
#include "platform/interfaces/environment.h"

#include <optional>

namespace raken::files {

// The number of a critical device error or of a sharing or lock violation,
// which every disk call reports alike; nullopt for every other refusal.
std::optional<ErrorCode> deviceErrorCode(platform::DosError error);

// A refused opening of an existing file for reading.
ErrorCode openForReadingErrorCode(platform::DosError error);

// A refused opening for writing of a file that exists (or was just created).
ErrorCode openForWritingErrorCode(platform::DosError error);

// A refused creation of a file; systems before version 3 give no extended
// error information, so their access denied counts as a full directory.
ErrorCode createErrorCode(platform::DosError error, platform::DosVersion version);

// A read or a write that the system refused (not one it did only in part).
ErrorCode transferErrorCode(platform::DosError error);

}  // namespace raken::files
