// The programs' own files are disk files. A name made from the answers can
// name a device all the same (a subdirectory CONTRIB gives the catalog
// CON.CAT, the console; NUL gives NUL.LOG, the null device): the run would
// read the keyboard as its catalog, or log into nothing and say it logged.
// Such a name is refused as a bad file name before anything runs. The rule
// is the programs' own; COMMAND.COM still writes to NUL as DOS does.

#include "common/files/files.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"
#include "platform/dos/dos_names.h"

namespace raken::files {

bool namesADevice(RunContext& run, std::string_view name) {
    const platform::ResolvedName resolved = platform::resolveDosName(name, run.host.disk);
    return resolved.error == platform::NameError::none && platform::deviceOf(resolved.path) != platform::Device::none;
}

void refuseDeviceNames(RunContext& run, std::initializer_list<std::string_view> names, CallSite site) {
    for (std::string_view name : names) {
        if (namesADevice(run, name)) raiseRunError(run, ErrorCode::badFileName, site);
    }
}

}  // namespace raken::files
