#pragma once
// A program timed by turns with its floor, so that both meet the same load:
// the medians of both runs' times and their ratio as the benchmark's counters.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace raken::bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Sets "<program>_ms", "<floor>_ms" and "ratio" from the times in seconds.
inline void countByTurns(benchmark::State& state, const std::string& program, const std::vector<double>& programTimes,
                         const std::string& floor, const std::vector<double>& floorTimes) {
    const double programMedian = median(programTimes), floorMedian = median(floorTimes);
    state.counters[program + "_ms"] = programMedian * 1e3;
    state.counters[floor + "_ms"] = floorMedian * 1e3;
    state.counters["ratio"] = floorMedian > 0 ? programMedian / floorMedian : 0;
}

}  // namespace raken::bench
