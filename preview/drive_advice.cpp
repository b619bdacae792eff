/*
 * Explains a failure by the state of the drive it happened on. driveAdvice asks the disk about the
 * letter and its root and turns the answer into words that name the drive's environment entry;
 * advisedOnDrive appends them to a failure that carries no such advice yet. A drive without a
 * fault it knows yields empty words, which leave the failure as it was.
 */
#include "preview/drive_advice.h"

#include "common/run/run_context.h"
#include "platform/dos/dos_characters.h"

namespace raken::preview {

DriveAdvice driveAdvice(RunContext& run, char driveLetter) {
    using platform::DosError;
    const char letter = platform::dos::upperCase(driveLetter);
    if (letter < 'A' || letter > 'Z') return {};
    const std::string entry = std::string("RAKEN_DRIVE_") + letter;
    platform::Disk& disk = run.host.disk;
    // Asked before the root's status, so that an unmapped drive gets its own words.
    if (!disk.currentDirectory(letter)) {
        return {
            "; drive " + std::string(1, letter) + ": is not mapped: set " + entry + " to its host folder or disc image",
            {}};
    }
    // The drive's root tells what stands behind it, as every name on the drive meets it.
    const DosError error = disk.status(std::string(1, letter) + ":\\").error;
    std::string why;
    switch (error) {
    case DosError::driveNotReady:
    case DosError::unknownUnit: why = "a folder or image that is missing or unreadable"; break;
    case DosError::unknownMedium: why = "a file that cannot be read as a disc image"; break;
    case DosError::deviceFailure:
    case DosError::writeFault: why = "a folder or image whose reading fails"; break;
    default: return {};
    }
    const std::optional<std::string_view> named = platform::findEntry(run.host.environment, entry);
    if (!named || named->empty()) return {"; " + entry + " names " + why, {}};
    // The entry's value travels apart from the words because it is in host bytes, while failLine
    // turns a message's bytes into glyphs.
    return {"; " + entry + " names " + why + ": ", std::string(*named)};
}

PreviewFailure advisedOnDrive(RunContext& run, char driveLetter, PreviewFailure failure) {
    // A failure has one hostText, printed right after the message; appending words to a failure
    // that already has one would part it from its own sentence.
    if (failure.exitStatus != 2 || !failure.hostText.empty()) return failure;
    const DriveAdvice advice = driveAdvice(run, driveLetter);
    if (advice.words.empty() || failure.message.find("RAKEN_DRIVE_") != std::string::npos) return failure;
    failure.message += advice.words;
    failure.hostText = advice.named;
    return failure;
}

char driveOfName(std::string_view name) { return name.size() >= 2 && name[1] == ':' ? name[0] : 0; }

}  // namespace raken::preview
