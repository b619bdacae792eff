/*
 * Turns DOS errors into message codes and message codes into text. A refusal is first mapped by
 * messageForReading or messageForWriting, according to what was being done, and messageText then
 * finds the words in one constant table. The two mappings differ: the same error can get another
 * message for a write than for a read.
 */
#include "command/messages.h"

#include <array>

namespace command {

namespace {

// What messageText puts after the fixed text: nothing, the drive letter or the caller's detail.
enum class Tail : std::uint8_t { none, drive, detail };

struct MessageEntry {
    Message message;
    std::string_view text;
    Tail tail = Tail::none;
};

// Entries are found by their message field, so their order is free, and the array takes its length
// from the list. Texts with a tail end in a blank, because the tail is appended without one. An
// entry that names no tail ignores any drive or detail passed in.
constexpr std::array messageTable{
    MessageEntry{.message = Message::usage, .text = "Usage: COMMAND.COM /C command line"},
    MessageEntry{.message = Message::commandLineTooLong, .text = "Command line too long (more than 127 characters)"},
    MessageEntry{.message = Message::noDriveForWorkingDirectory,
                 .text = "No mapped drive holds the working directory; set RAKEN_DRIVE_C to a folder that holds it: ",
                 .tail = Tail::detail},
    MessageEntry{.message = Message::workingDirectoryOnImage,
                 .text = "No mapped drive holds the working directory: drive C: is a disc image, and the current "
                         "drive cannot be an image; set RAKEN_DRIVE_C to a folder that holds it: ",
                 .tail = Tail::detail},
    MessageEntry{.message = Message::badCommand, .text = "Bad command or file name"},
    MessageEntry{.message = Message::syntaxError, .text = "Syntax error"},
    MessageEntry{.message = Message::unsupportedOperator, .text = "Pipes and input redirection are not supported"},
    MessageEntry{.message = Message::fileCreationError, .text = "File creation error"},
    MessageEntry{.message = Message::invalidDrive, .text = "Invalid drive specification"},
    MessageEntry{.message = Message::fileNotFound, .text = "File not found"},
    MessageEntry{.message = Message::pathNotFound, .text = "Path not found"},
    MessageEntry{.message = Message::accessDenied, .text = "Access denied"},
    MessageEntry{.message = Message::invalidFileName, .text = "Invalid file name - ", .tail = Tail::detail},
    MessageEntry{.message = Message::invalidSwitch, .text = "Invalid switch - ", .tail = Tail::detail},
    MessageEntry{.message = Message::tooManyParameters, .text = "Too many parameters - ", .tail = Tail::detail},
    MessageEntry{.message = Message::requiredParameterMissing, .text = "Required parameter missing"},
    MessageEntry{.message = Message::notReadyReading, .text = "Not ready reading drive ", .tail = Tail::drive},
    MessageEntry{.message = Message::notReadyWriting, .text = "Not ready writing drive ", .tail = Tail::drive},
    MessageEntry{.message = Message::writeProtect, .text = "Write protect error writing drive ", .tail = Tail::drive},
    MessageEntry{
        .message = Message::generalFailureReading, .text = "General failure reading drive ", .tail = Tail::drive},
    MessageEntry{.message = Message::insufficientDiskSpace, .text = "Insufficient disk space"},
    MessageEntry{.message = Message::tooManyOpenFiles, .text = "Too many open files"},
};

}  // namespace

std::string messageText(Message message, char drive, std::string_view detail) {
    for (const MessageEntry& entry : messageTable) {
        if (entry.message != message) continue;
        std::string text(entry.text);
        // With notReadyReading and drive E this gives "Not ready reading drive E"; a zero drive
        // leaves the text as it stands instead of adding a null character.
        if (entry.tail == Tail::drive && drive != 0) text.push_back(drive);
        if (entry.tail == Tail::detail) text.append(detail);
        return text;
    }
    // Reached only by a code without a table entry, so a new Message needs one.
    return "Internal error";
}

Message messageForReading(platform::DosError error) {
    using platform::DosError;
    switch (error) {
    case DosError::fileNotFound: return Message::fileNotFound;
    // A missing folder reads as a missing file here, while messageForWriting keeps the two apart.
    case DosError::pathNotFound: return Message::fileNotFound;
    case DosError::invalidDrive: return Message::invalidDrive;
    case DosError::driveNotReady:
    case DosError::unknownUnit: return Message::notReadyReading;
    // A medium that cannot be read (a file that is no disc image, a damaged
    // one) is no drive that is not ready: a missing image is that.
    case DosError::unknownMedium:
    case DosError::deviceFailure:
    case DosError::interrupted:
    case DosError::writeFault: return Message::generalFailureReading;
    case DosError::noFreeHandle: return Message::tooManyOpenFiles;
    // Errors without a case of their own, diskFull and writeProtected among them, end as "Access
    // denied".
    default: return Message::accessDenied;
    }
}

Message messageForWriting(platform::DosError error) {
    using platform::DosError;
    switch (error) {
    case DosError::fileNotFound: return Message::fileNotFound;
    case DosError::pathNotFound: return Message::pathNotFound;
    case DosError::invalidDrive: return Message::invalidDrive;
    case DosError::driveNotReady:
    case DosError::unknownUnit:
    // Unlike in messageForReading, an unknown medium counts as a drive that is not ready.
    case DosError::unknownMedium: return Message::notReadyWriting;
    case DosError::writeProtected: return Message::writeProtect;
    case DosError::diskFull:
    // Both errors give one text, so the message does not tell a full disk from an entry that could
    // not be made.
    case DosError::cannotMakeEntry: return Message::insufficientDiskSpace;
    case DosError::noFreeHandle: return Message::tooManyOpenFiles;
    // deviceFailure, interrupted and writeFault have no case here, so they show as "Access denied"
    // rather than as a general failure.
    default: return Message::accessDenied;
    }
}

}  // namespace command
