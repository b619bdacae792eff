#pragma once
// The disk's refusals and the devices in the words of the preview's own
// messages, which say what a real run would meet.

#include "platform/interfaces/dos_error.h"
#include "platform/dos/dos_names.h"

#include <string>
#include <string_view>

namespace raken::preview {

// "its folder is missing", "the disk is full", ...
std::string describedRefusal(platform::DosError error);

// "the console device" or "the null device".
std::string_view deviceWords(platform::Device device);

}  // namespace raken::preview
