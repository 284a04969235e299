// How the benchmarks time a figure and tell it against its goal.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

template <class Work>
double nanosecondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count();
}

inline double median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// The reading and its floor timed `runs` times each, turn about, each going first in every
// other run, so that neither always finds the caches warmed by the other.
struct TurnAbout {
    std::vector<double> readings, floors;
};
template <class Reading, class Floor>
TurnAbout timeTurnAbout(int runs, Reading&& reading, Floor&& floor) {
    TurnAbout times;
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) {
            times.readings.push_back(nanosecondsOf(reading));
            times.floors.push_back(nanosecondsOf(floor));
        } else {
            times.floors.push_back(nanosecondsOf(floor));
            times.readings.push_back(nanosecondsOf(reading));
        }
    }
    return times;
}

// A figure meets its goal up to the last digit printed.
inline const char* verdict(double figure, double goal) {
    return figure <= goal + 0.005 ? "met" : "ABOVE GOAL";
}

}  // namespace bench
