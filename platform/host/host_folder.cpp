// Reading a folder as records of the kernel's linux_dirent64 layout: the
// inode, the offset of the next record, the record's length, the entry's
// type, and its name ending in a zero byte.

#include "platform/host/host_folder.h"

#include "platform/host/host_calls.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// Where the fields of one record lie (the kernel's struct linux_dirent64).
constexpr std::size_t lengthAt = 16;  // std::uint16_t d_reclen
constexpr std::size_t typeAt = 18;    // unsigned char d_type
constexpr std::size_t nameAt = 19;    // char d_name[], zero-ended

}  // namespace

HostFolderListing readHostFolder(int folderDescriptor) {
    HostFolderListing listing;
    listing.hostErrno = readHostFolderEach(folderDescriptor, [&listing](std::string_view name, unsigned char type) {
        listing.entries.push_back({std::string(name), type});
    });
    return listing;
}

int readHostFolderEach(int folderDescriptor, const std::function<void(std::string_view name, unsigned char type)>& each) {
    alignas(8) unsigned char buffer[32768];
    for (;;) {
        ssize_t got = hostCalls().getdents64(folderDescriptor, buffer, sizeof buffer);
        // A folder removed while it is read ends as one read to its end, as
        // readdir has it.
        if (got < 0 && errno != ENOENT) return errno;
        if (got <= 0) return 0;
        std::size_t at = 0;
        const auto end = static_cast<std::size_t>(got);
        while (at + nameAt < end) {
            std::uint16_t length = 0;
            std::memcpy(&length, buffer + at + lengthAt, sizeof length);
            if (length <= nameAt || at + length > end) break;  // never in a record of the kernel's
            const char* name = reinterpret_cast<const char*>(buffer + at + nameAt);
            std::string_view entryName(name, strnlen(name, length - nameAt));
            if (entryName != "." && entryName != "..") each(entryName, buffer[at + typeAt]);
            at += length;
        }
    }
}

}  // namespace platform
