#pragma once
// The texts the interpreter shows on standard error, one table, and the way a
// refusal of the DOS services turns into one of them. Texts that name a drive
// ("Not ready reading drive E") get the letter put at their end.

#include "platform/interfaces/dos_error.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace command {

enum class Message : std::uint8_t {
    usage,
    commandLineTooLong,
    noDriveForWorkingDirectory,
    workingDirectoryOnImage,  // drive C: is a disc image, which cannot be the current drive
    badCommand,
    syntaxError,
    unsupportedOperator,
    fileCreationError,
    invalidDrive,
    fileNotFound,
    pathNotFound,
    accessDenied,
    invalidFileName,
    invalidSwitch,
    tooManyParameters,
    requiredParameterMissing,
    notReadyReading,
    notReadyWriting,
    writeProtect,
    generalFailureReading,
    insufficientDiskSpace,
    tooManyOpenFiles,
};

// The text of a message; drive is appended for the messages that name one,
// detail (a switch, a parameter) for those that quote one.
std::string messageText(Message message, char drive = 0, std::string_view detail = {});

// The message for a refusal met while reading a folder or a file.
Message messageForReading(platform::DosError error);

// The message for a refusal met while deleting or writing a file.
Message messageForWriting(platform::DosError error);

}  // namespace command
