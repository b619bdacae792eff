#pragma once
// What a figure was measured under, for the benchmark's label: the file
// system the temporary folders lie on (the mount that holds $TMPDIR, else
// /tmp, as /proc/self/mounts names its type), the load average over the last
// minute when the benchmark ended, and the processors this process may run on.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sched.h>

namespace raken::bench {

inline std::string temporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && *base != '\0' ? base : "/tmp";
}

// The type of the mount with the longest mount point that holds the path.
inline std::string fileSystemOf(const std::string& path) {
    std::error_code ignored;
    const std::string real = std::filesystem::weakly_canonical(path, ignored).string();
    std::ifstream mounts("/proc/self/mounts");
    std::string line, type = "unknown";
    std::size_t longest = 0;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, point, kind;
        fields >> device >> point >> kind;
        const bool holds = real == point || (real.starts_with(point) && (point == "/" || real[point.size()] == '/'));
        if (holds && point.size() >= longest) {
            longest = point.size();
            type = kind;
        }
    }
    return type;
}

inline std::string runConditions() {
    double load[1] = {0};
    getloadavg(load, 1);
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::ostringstream text;
    text.precision(3);
    text << temporaryFolder() << " on " << fileSystemOf(temporaryFolder()) << ", load " << load[0] << ", "
         << CPU_COUNT(&allowed) << " cores";
    return text.str();
}

// Labels the benchmark with the conditions it ran under.
inline void labelConditions(benchmark::State& state) { state.SetLabel(runConditions()); }

}  // namespace raken::bench
