#pragma once
// The state of one program run, passed by reference as the first argument of
// every operation: the platform services, the module name, the routine that
// ends the run when an operation fails, whether it is ending, and the records
// of the layers above (the console's, the open files', the ending's). No
// globals, so one test process can run many runs one after another.

#include "common/run/run_ending.h"
#include "platform/interfaces/host.h"

#include <memory>
#include <string>

namespace raken {

namespace console {
struct ConsoleState;
}
namespace files {
struct FileTable;
}
namespace endings {
struct EndingState;
}

// A layer's record, held by the run without its insides, as libvterm holds
// its state and screen: the layer makes it on first use (console::stateOf,
// files::tableOf, endings::stateOf) and gives the routine that destroys it,
// so that a change to what a layer keeps edits that layer alone.
template <typename Record>
using LayerRecord = std::unique_ptr<Record, void (*)(Record*)>;

struct RunContext {
    platform::Host& host;
    std::string moduleName;  // eight characters: "RAKEN10 ", "RAKEN25 "
    // Set by the program to the fatal report (common/endings/), so that the
    // layers below it can end the run without depending on it.
    EndRoutine endRoutine = nullptr;
    bool ending = false;  // the first failure switched the run to its ending
    LayerRecord<console::ConsoleState> console{nullptr, nullptr};
    LayerRecord<files::FileTable> files{nullptr, nullptr};
    LayerRecord<endings::EndingState> endings{nullptr, nullptr};
};

// The record of a layer in the run, made on first use. For the layers'
// own accessors: a layer names its record type and nothing else does.
template <typename Record>
Record& layerRecord(LayerRecord<Record>& held) {
    if (held == nullptr) held = LayerRecord<Record>(new Record{}, [](Record* record) { delete record; });
    return *held;
}

// The same for a run that is only looked at: a record not made yet reads as
// a fresh one.
template <typename Record>
const Record& layerRecord(const LayerRecord<Record>& held) {
    static const Record fresh{};
    return held == nullptr ? fresh : *held;
}

}  // namespace raken
