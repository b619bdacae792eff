#pragma once
// A host folder's entries read through the host-call table (host_calls.h):
// the one way platform/ lists a folder, over getdents64, so that a test can
// fail the reading of a folder as it fails any other call.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HostFolderEntry {
    std::string name;
    unsigned char type = 0;  // DT_DIR, DT_REG, DT_LNK, ...; DT_UNKNOWN where the file system does not tell
};

struct HostFolderListing {
    std::vector<HostFolderEntry> entries;  // without "." and ".."
    int hostErrno = 0;                     // 0 when the folder was read to its end
};

// Reads every entry of the folder open on the descriptor (opened for reading
// with O_DIRECTORY), from its start; the descriptor stays open and is left at
// the folder's end. Entries read before a failure are kept.
HostFolderListing readHostFolder(int folderDescriptor);

// The same, each entry handed to each as it is read (its name valid for the
// call only); gives the errno of a failure, 0 when the folder was read to its
// end.
int readHostFolderEach(int folderDescriptor, const std::function<void(std::string_view name, unsigned char type)>& each);

}  // namespace platform
