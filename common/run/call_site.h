#pragma once
// The place in the program from which a failing operation was called. Every
// operation that can end the run takes one as its last argument, defaulted to
// the caller's own source position, so the report names the program step.

namespace raken {

struct CallSite {
    const char* file = "";
    unsigned line = 0;

    static constexpr CallSite here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
        return CallSite{file, line};
    }
};

}  // namespace raken
