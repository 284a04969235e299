// How both benchmarks time a figure and tell it against its goal.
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

// A figure meets its goal up to the last digit printed.
inline const char* verdict(double figure, double goal) {
    return figure <= goal + 0.005 ? "met" : "ABOVE GOAL";
}

}  // namespace bench
