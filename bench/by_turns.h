#pragma once
// A program timed by turns with its floor, so that both meet the same load:
// the medians of both runs' times and their ratio as the benchmark's counters.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// The times of one way of doing the work, in seconds, under its name.
struct TimedWay {
    std::string name;
    std::vector<double> times;
};

// Sets "<program>_ms", "<way>_ms" of each other way, and "ratio_<way>", the
// program's median over that way's.
inline void countBesideEach(benchmark::State& state, const TimedWay& program, const std::vector<TimedWay>& others) {
    const double programMedian = median(program.times);
    state.counters[program.name + "_ms"] = programMedian * 1e3;
    for (const TimedWay& other : others) {
        const double otherMedian = median(other.times);
        state.counters[other.name + "_ms"] = otherMedian * 1e3;
        state.counters["ratio_" + other.name] = otherMedian > 0 ? programMedian / otherMedian : 0;
    }
}

template <class Work>
double secondsOf(Work work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace raken::bench
