#pragma once
// The DOS naming of a folder done the plain way, as a model to hold
// giveDosNames to: host names sorted, each valid 8.3 form claimed in that
// order, every other name numbered in that order at the first alias no name
// holds, then all sorted by their blank-filled fields. It shares no code
// with the naming it checks beyond dosFormOf, so a fault there shows as a
// difference. For tests and fuzz targets only.

#include "platform/interfaces/disk.h"

#include <vector>

namespace platform::testing {

void giveDosNamesPlainly(std::vector<DosDirectoryEntry>& entries);

}  // namespace platform::testing
