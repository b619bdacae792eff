#pragma once
// An open file on a host descriptor: the files of a folder drive and the
// devices NUL and CON.

#include "platform/disk/drive.h"
#include "platform/host/host_descriptor.h"

#include <memory>
#include <optional>

namespace platform {

// An open file on a host descriptor. A DOS device (NUL, CON) delivers what one
// read gives, and seeking and cutting pass it over. isCharacterDevice, when
// the opening has looked already, spares the file its own look. readsMayWait:
// the file is no regular file on a local disk (OpenFile::readsMayWait).
std::unique_ptr<OpenFile> makeDescriptorFile(HostDescriptor descriptor, bool isDosDevice,
                                             std::optional<bool> isCharacterDevice = std::nullopt,
                                             bool readsMayWait = false);

}  // namespace platform
