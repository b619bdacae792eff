// Turning a name as the program gives it into the full DOS path of a file:
// the platform's DOS name rules, with the drive's current directory asked
// from the disk at this moment, and their refusals as error numbers.

#include "common/files/files.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"
#include "platform/dos/dos_names.h"

namespace raken::files {

std::string resolveFileName(RunContext& run, std::string_view name, CallSite site) {
    platform::ResolvedName resolved = platform::resolveDosName(name, run.host.disk);
    switch (resolved.error) {
    case platform::NameError::none: return resolved.path;
    case platform::NameError::empty: raiseRunError(run, ErrorCode::badFileNameOrNumber, site);
    case platform::NameError::badName: raiseRunError(run, ErrorCode::badFileName, site);
    case platform::NameError::noSuchDrive: raiseRunError(run, ErrorCode::deviceUnavailable, site);
    }
    raiseRunError(run, ErrorCode::badFileName, site);
}

}  // namespace raken::files
