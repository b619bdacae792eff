// A disk of this process that keeps its folders' DOS views, while the real
// COMMAND.COM, a child process, removes and creates files in the same folder:
// after each command the disk finds every name where the folder now has it,
// aliases renumbered included.

#include "command/tests/run_command_com.h"
#include "platform/disk/folder_views.h"
#include "platform/start/host_services.h"

#include <gtest/gtest.h>

#include <time.h>

namespace command::tests {
namespace {

// The host file a DOS path opens (each file holds its own host name), or "-".
std::string opens(platform::Disk& disk, const std::string& dosPath) {
    platform::HandleResult opened = disk.open(dosPath, platform::Access::read);
    if (opened.error != platform::DosError::none) return "-";
    std::uint8_t buffer[64];
    platform::TransferResult got = disk.read(opened.handle, buffer);
    disk.close(opened.handle);
    return std::string(buffer, buffer + got.count);
}

// Waits until the folder's times can be trusted, so that the disk keeps the
// view it reads next and only the folder's stamp can tell of the child's change.
void settle(const std::string& folder) {
    for (;;) {
        struct stat status {};
        ASSERT_EQ(stat(folder.c_str(), &status), 0);
        if (platform::stampSettled(platform::stampOf(status), platform::coarseClock())) return;
        timespec pause{0, 200'000};
        nanosleep(&pause, nullptr);
    }
}

TEST(KeptViewsBesideCommandCom, TheDiskSeesWhatTheChildRemovedAndCreated) {
    Drives drives;
    for (const char* name : {"long name a.txt", "long name b.txt", "long name c.txt"})
        drives.top.write(std::string("c/") + name, name);
    platform::DriveMap map;
    map.roots['C' - 'A'] = drives.c();
    auto disk = platform::makeHostDrives(map);
    struct Step {
        const char* command;
        std::vector<std::pair<std::string, std::string>> opens;  // DOS path, host file
    };
    const Step steps[] = {
        {"DEL LONGNA~1.TXT",
         {{"C:\\LONGNA~1.TXT", "long name b.txt"}, {"C:\\LONGNA~2.TXT", "long name c.txt"}, {"C:\\LONGNA~3.TXT", "-"}}},
        {"DEL C:\\LONGNA~2.TXT", {{"C:\\LONGNA~1.TXT", "long name b.txt"}, {"C:\\LONGNA~2.TXT", "-"}}},
        {"DIR C:\\ >C:\\LIST.TXT", {{"C:\\LONGNA~1.TXT", "long name b.txt"}, {"C:\\LIST.TXT", "present"}}},
        {"DEL C:\\LIST.TXT", {{"C:\\LIST.TXT", "-"}, {"C:\\LONGNA~1.TXT", "long name b.txt"}}},
    };
    for (const Step& step : steps) {
        settle(drives.c());
        // The view read here is kept: every name of the folder looked up once.
        EXPECT_EQ(opens(*disk, "C:\\LONGNA~1.TXT").substr(0, 10), "long name ") << step.command;
        drives.run(step.command);
        for (const auto& [dosPath, hostFile] : step.opens) {
            std::string found = opens(*disk, dosPath);
            if (hostFile == "present") found = found == "-" ? "-" : "present";
            EXPECT_EQ(found, hostFile) << dosPath << " after " << step.command;
        }
    }
}

}  // namespace
}  // namespace command::tests
