#pragma once
// How a fuzz target reports a broken property: the property's name on standard
// error, then a trap, which libFuzzer records as a crash and saves the input.

#include <cstdio>

namespace raken::fuzz {

[[noreturn]] inline void propertyBroken(const char* property) {
    std::fprintf(stderr, "property broken: %s\n", property);
    __builtin_trap();
}

inline void require(bool holds, const char* property) {
    if (!holds) propertyBroken(property);
}

}  // namespace raken::fuzz
