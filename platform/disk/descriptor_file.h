#pragma once
// An open file on a host descriptor: the files of a folder drive and the
// devices NUL and CON.

#include "platform/disk/drive.h"
#include "platform/host/host_descriptor.h"

#include <memory>
#include <optional>

namespace platform {

// What the opening knows of the file on a descriptor.
struct DescriptorFacts {
    // A DOS device (NUL, CON): it delivers what one read gives, and seeking
    // and cutting pass it over.
    bool isDosDevice = false;
    // When the opening has looked already, it spares the file its own look.
    std::optional<bool> isCharacterDevice{};
    // The file is no regular file on a local disk (OpenFile::transfersMayWait).
    bool transfersMayWait = false;
    // A regular file on a local disk, opened for reading (OpenFile::mayReadAhead).
    bool mayReadAhead = false;
};

// An open file on a host descriptor.
std::unique_ptr<OpenFile> makeDescriptorFile(HostDescriptor descriptor, const DescriptorFacts& facts);

}  // namespace platform
