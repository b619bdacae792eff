#pragma once
// The refusals of the disk and the command start, as error numbers. A critical
// device error (the disk itself failed) maps the same way whatever the call;
// the other refusals depend on what was asked: opening for reading, opening or
// creating for writing, a read or a write.

#include "platform/dos_error.h"
#include "platform/environment.h"

#include <optional>

namespace raken::errors {

// The number of a critical device error or of a sharing or lock violation,
// which every disk call reports alike; nullopt for every other refusal.
std::optional<int> deviceErrorCode(platform::DosError error);

// A refused opening of an existing file for reading.
int openForReadingErrorCode(platform::DosError error);

// A refused opening for writing of a file that exists (or was just created).
int openForWritingErrorCode(platform::DosError error);

// A refused creation of a file; systems before version 3 give no extended
// error information, so their access denied counts as a full directory.
int createErrorCode(platform::DosError error, platform::DosVersion version);

// A read or a write that the system refused (not one it did only in part).
int transferErrorCode(platform::DosError error);

}  // namespace raken::errors
