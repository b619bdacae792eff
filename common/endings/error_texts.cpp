// The fixed texts of the error numbers, as a table; a number that has none is
// reported as "Unprintable error".

#include "common/endings/report_texts.h"

#include <array>

namespace raken::endings {

namespace {

// Supplies the wording that the report writers in fatal.cpp put into their lines. Numbered
// failures are looked up in a constant table and unnumbered ones in a switch, and both lookups end
// in the same fallback text, so a caller gets something to print for whatever value it passes. The
// views returned point at string literals, which last as long as the program.
struct ErrorText {
    ErrorCode code;
    std::string_view text;
};

// The array takes its size from the entries, so a new text needs only its own line here. The order
// does not matter to the search, but of two entries with the same code the first would win.
constexpr std::array errorTexts{
    ErrorText{.code = ErrorCode::illegalFunctionCall, .text = "Illegal function call"},
    ErrorText{.code = ErrorCode::outOfMemory, .text = "Out of memory"},
    ErrorText{.code = ErrorCode::subscriptOutOfRange, .text = "Subscript out of range"},
    ErrorText{.code = ErrorCode::outOfStringSpace, .text = "Out of string space"},
    ErrorText{.code = ErrorCode::deviceTimeout, .text = "Device timeout"},
    ErrorText{.code = ErrorCode::deviceFault, .text = "Device fault"},
    ErrorText{.code = ErrorCode::outOfPaper, .text = "Out of paper"},
    ErrorText{.code = ErrorCode::badFileNameOrNumber, .text = "Bad file name or number"},
    ErrorText{.code = ErrorCode::fileNotFound, .text = "File not found"},
    ErrorText{.code = ErrorCode::badFileMode, .text = "Bad file mode"},
    ErrorText{.code = ErrorCode::fileAlreadyOpen, .text = "File already open"},
    ErrorText{.code = ErrorCode::deviceIoError, .text = "Device I/O error"},
    ErrorText{.code = ErrorCode::diskFull, .text = "Disk full"},
    ErrorText{.code = ErrorCode::inputPastEnd, .text = "Input past end of file"},
    ErrorText{.code = ErrorCode::badFileName, .text = "Bad file name"},
    ErrorText{.code = ErrorCode::tooManyFiles, .text = "Too many files"},
    ErrorText{.code = ErrorCode::deviceUnavailable, .text = "Device unavailable"},
    ErrorText{.code = ErrorCode::permissionDenied, .text = "Permission denied"},
    ErrorText{.code = ErrorCode::diskNotReady, .text = "Disk not ready"},
    ErrorText{.code = ErrorCode::diskMediaError, .text = "Disk-media error"},
    ErrorText{.code = ErrorCode::pathFileAccessError, .text = "Path/File access error"},
    ErrorText{.code = ErrorCode::pathNotFound, .text = "Path not found"},
};

}  // namespace

std::string_view errorText(ErrorCode code) {
    for (const ErrorText& entry : errorTexts) {
        if (entry.code == code) return entry.text;
    }
    return "Unprintable error";
}

std::string_view unnumberedText(Unnumbered failure) {
    // Without a default label, a compiler that warns about unhandled enumerators can point here
    // when Unnumbered grows. The return after the switch serves values that are none of the
    // enumerators.
    switch (failure) {
    case Unnumbered::requiresDos210: return "Requires DOS 2.10 or later";
    case Unnumbered::memoryArenaError: return "DOS memory-arena error";
    case Unnumbered::farHeapCorrupt: return "Far heap corrupt";
    }
    return "Unprintable error";
}

}  // namespace raken::endings
