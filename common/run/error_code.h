#pragma once
// The numbers of the failures that end a run, as the report line names them.

namespace raken {

enum class ErrorCode : int {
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

}  // namespace raken
