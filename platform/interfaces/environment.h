#pragma once
// The DOS environment block and the system version. The block is the host
// environment, entry by entry and in order, with the additions made at start
// (COMSPEC, RAKEN_DRIVE_C, RAKEN_DRIVE_Z) so that a child sees the same drives.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct EnvironmentBlock {
    std::vector<std::string> entries;  // "NAME=value", in order
};

struct DosVersion {
    int major = 5;
    int minor = 0;
};

// The value of the first entry that begins with name followed by "=", compared
// exactly; nullopt when there is none.
std::optional<std::string_view> findEntry(const EnvironmentBlock& block, std::string_view name);

// The block for a run: the host entries (envp, ending in nullptr) with the start
// additions. startDirectory is the host folder the program was started in,
// systemDirectory the host folder that holds the bundled COMMAND.COM.
EnvironmentBlock buildEnvironmentBlock(const char* const* envp, std::string_view startDirectory,
                                       std::string_view systemDirectory);

// 5.00, or the value of RAKEN_DOS_VERSION ("2.05", "1.10") when it is set.
DosVersion systemVersion(const EnvironmentBlock& block);

}  // namespace platform
