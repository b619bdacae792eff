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

LoginOutlook creation(std::string why, DosError refusal, platform::DosVersion version) {
    return {LoginFate::endsAtOpening, std::move(why),
            std::string(endings::errorText(files::createErrorCode(refusal, version)))};
}

}  // namespace

LoginOutlook foreseeLoginScript(platform::Disk& disk, const std::string& loginPath, platform::DosVersion version) {
    const std::string drive(1, loginPath.front());
    const platform::FileStatus there = disk.status(loginPath);
    if (there.error == DosError::none) {
        switch (there.special) {
        case platform::SpecialFile::fifo: return {LoginFate::waitsAtOpening, "is a FIFO", {}};
        case platform::SpecialFile::deviceNode: return {LoginFate::intoDevice, "is a device node", {}};
        // A socket cannot be opened at all.
        case platform::SpecialFile::socket: return opening("is a socket", DosError::driveNotReady);
        case platform::SpecialFile::none: break;
        }
        if (there.isDirectory) return opening("is a folder", DosError::accessDenied);
        if (there.writeProtected) {
            return opening("stands on drive " + drive + ":, a write-protected disk", DosError::writeProtected);
        }
        if (!there.writable) return opening("stands and may not be written by this user", DosError::accessDenied);
        return {};
    }
    if (there.error != DosError::fileNotFound) return {};
    // A link the drive leaves out is no file to create over.
    if (there.linkLeadsOut) return creation("is a link leading out of the drive", DosError::accessDenied, version);
    const std::string folder = folderOfPath(loginPath);
    const platform::FileStatus home = disk.status(folder);
    if (home.error != DosError::none) return {};
    if (home.writeProtected) {
        return creation("cannot be made on drive " + drive + ":, a write-protected disk", DosError::writeProtected,
                        version);
    }
    if (!home.writable) {
        return creation("cannot be made in its folder " + folder + ", which this user may not write",
                        DosError::accessDenied, version);
    }
    return {};
}

}  // namespace raken::preview
