/*
 * Predicts how the run's opening of its login script will end, from a status query on the name
 * and, where that does not settle it, from writeObstacle. FIFOs, device nodes and sockets are
 * sorted out first, because writeObstacle leaves them to its caller. The folder status in home is
 * passed through, so one already asked for the listing file serves here too.
 */
#include "preview/login_outlook.h"

#include "common/endings/report_texts.h"
#include "common/files/refusal_codes.h"
#include "preview/listing_outlook.h"

namespace raken::preview {

namespace {

using platform::DosError;

// The run's opening for writing refused with the disk's refusal: of the file
// that stands, or of its creation where it is missing.
LoginOutlook opening(std::string why, DosError refusal) {
    return {LoginFate::endsAtOpening, std::move(why),
            std::string(endings::errorText(files::openForWritingErrorCode(refusal)))};
}

// Unlike a refused opening, a refused creation takes its error code from the DOS version as well,
// so the two cases stay separate.
LoginOutlook creation(std::string why, DosError refusal, platform::DosVersion version) {
    return {LoginFate::endsAtOpening, std::move(why),
            std::string(endings::errorText(files::createErrorCode(refusal, version)))};
}

}  // namespace

LoginOutlook foreseeLoginScript(platform::Disk& disk, const std::string& loginPath, platform::DosVersion version,
                                std::optional<KnownFolder>& home) {
    const platform::FileStatus there = disk.status(loginPath);
    if (there.error == DosError::none) {
        switch (there.special) {
        case platform::SpecialFile::fifo: return {LoginFate::waitsAtOpening, "is a FIFO", {}};
        case platform::SpecialFile::deviceNode: return {LoginFate::intoDevice, "is a device node", {}};
        // A socket cannot be opened at all.
        case platform::SpecialFile::socket: return opening("is a socket", DosError::driveNotReady);
        case platform::SpecialFile::none: break;
        }
    } else if (there.error != DosError::fileNotFound) {
        // writeObstacle takes a status without error or with fileNotFound; another error ends here
        // with the default outcome.
        return {};
    }
    const std::optional<WriteObstacle> obstacle = writeObstacle(disk, loginPath, there, home);
    if (!obstacle) return {};
    return obstacle->stands ? opening(obstacle->why, obstacle->refusal)
                            : creation(obstacle->why, obstacle->refusal, version);
}

}  // namespace raken::preview
