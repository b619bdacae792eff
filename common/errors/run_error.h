#pragma once
// The failures that end a run: their numbers, their texts, and the address by
// which the report names the failing call.

#include "common/errors/call_site.h"

#include <string>
#include <string_view>

namespace raken::errors {

// The error numbers the programs can meet.
enum Code : int {
    illegalFunctionCall = 5,
    outOfMemory = 7,
    subscriptOutOfRange = 9,  // a catalog of more lines than the catalog table holds
    outOfStringSpace = 14,
    deviceTimeout = 24,
    deviceFault = 25,
    outOfPaper = 27,
    badFileNameOrNumber = 52,
    fileNotFound = 53,
    badFileMode = 54,
    fileAlreadyOpen = 55,
    deviceIoError = 57,
    diskFull = 61,
    inputPastEnd = 62,
    badFileName = 64,
    tooManyFiles = 67,
    deviceUnavailable = 68,
    permissionDenied = 70,
    diskNotReady = 71,
    diskMediaError = 72,
    pathFileAccessError = 75,
    pathNotFound = 76,
};

// Failures that have a text but no number.
enum class Unnumbered { requiresDos210, memoryArenaError, farHeapCorrupt };

struct RunError {
    int code = 0;
    CallSite site;
};

// The fixed text of an error number; "Unprintable error" for a number without one.
std::string_view errorText(int code);
std::string_view unnumberedText(Unnumbered failure);

// The site as "SSSS:OOOO", upper-case hexadecimal, the same for the same place
// in every run.
std::string siteAddress(CallSite site);

}  // namespace raken::errors
