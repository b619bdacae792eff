// The fixed texts of the error numbers, as a table; a number that has none is
// reported as "Unprintable error".

#include "common/errors/run_error.h"

#include <array>

namespace raken::errors {

namespace {

// Turns a failure into the words its report prints, by a table search for numbered errors and by a
// switch for the unnumbered ones. Both ways fall back to the same text, so a caller gets something
// printable for whatever value it passes. The returned views point at string literals, so they
// stay valid for the whole run. Line breaks and the module part are added by the report writers.
struct ErrorText {
    int code;
    std::string_view text;
};

// The array takes its size from its rows, so a new row needs no count changed. The numbers have
// gaps, such as 9 to 14, so a code can't serve as an index.
constexpr std::array errorTexts{
    ErrorText{.code = illegalFunctionCall, .text = "Illegal function call"},
    ErrorText{.code = outOfMemory, .text = "Out of memory"},
    ErrorText{.code = subscriptOutOfRange, .text = "Subscript out of range"},
    ErrorText{.code = outOfStringSpace, .text = "Out of string space"},
    ErrorText{.code = deviceTimeout, .text = "Device timeout"},
    ErrorText{.code = deviceFault, .text = "Device fault"},
    ErrorText{.code = outOfPaper, .text = "Out of paper"},
    ErrorText{.code = badFileNameOrNumber, .text = "Bad file name or number"},
    ErrorText{.code = fileNotFound, .text = "File not found"},
    ErrorText{.code = badFileMode, .text = "Bad file mode"},
    ErrorText{.code = fileAlreadyOpen, .text = "File already open"},
    ErrorText{.code = deviceIoError, .text = "Device I/O error"},
    ErrorText{.code = diskFull, .text = "Disk full"},
    ErrorText{.code = inputPastEnd, .text = "Input past end of file"},
    ErrorText{.code = badFileName, .text = "Bad file name"},
    ErrorText{.code = tooManyFiles, .text = "Too many files"},
    ErrorText{.code = deviceUnavailable, .text = "Device unavailable"},
    ErrorText{.code = permissionDenied, .text = "Permission denied"},
    ErrorText{.code = diskNotReady, .text = "Disk not ready"},
    ErrorText{.code = diskMediaError, .text = "Disk-media error"},
    ErrorText{.code = pathFileAccessError, .text = "Path/File access error"},
    ErrorText{.code = pathNotFound, .text = "Path not found"},
};

}  // namespace

std::string_view errorText(int code) {
    // The first match wins; code 6 matches no row and drops through to the fallback.
    for (const ErrorText& entry : errorTexts) {
        if (entry.code == code) return entry.text;
    }
    return "Unprintable error";
}

std::string_view unnumberedText(Unnumbered failure) {
    switch (failure) {
    case Unnumbered::requiresDos210: return "Requires DOS 2.10 or later";
    case Unnumbered::memoryArenaError: return "DOS memory-arena error";
    case Unnumbered::farHeapCorrupt: return "Far heap corrupt";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; without it the
    // function would end with no return value.
    return "Unprintable error";
}

}  // namespace raken::errors
