/*
 * Looks at the folder afresh on every turn, because a change made during the wait gives it a new
 * stamp that must settle too.
 */
#include "platform/testing/settled_folder.h"

#include "platform/disk/folder_views.h"

#include <sys/stat.h>
#include <time.h>

namespace platform::testing {

void waitUntilSettled(const std::string& hostFolder) {
    for (;;) {
        struct stat status {};
        if (::stat(hostFolder.c_str(), &status) != 0) return;
        if (stampSettled(stampOf(status), coarseClock())) return;
        timespec pause{0, 200'000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace platform::testing
