// What sigilward-cosave costs on a player's save and its co-save, each beside its floor: reading
// the two files' bytes and inflating the change forms that can hold items, which the reading
// cannot do without, and nothing more, timed in the same run, turn about. A save of a lightly
// modded game is a few megabytes, a heavily modded game's tens: the reading must stay within a
// small factor of the floor, and grow with the files as the floor does.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/laid_out_saves.h"
#include "bench/pair_reading.h"
#include "bench/timing.h"
#include "sim/base/platform.h"
#include "sim/extender/cosave_file.h"

namespace {

using bench::median;
using bench::verdict;

constexpr double ratioGoal = 1.5;
constexpr double growthGoal = 1.3;  // per megabyte, the large pair against the small one
constexpr int runs = 15;

struct Figure {
    std::size_t megabytes = 0;
    std::size_t bytes = 0;  // of both files
    double readingNs = 0;
    double floorNs = 0;
};

Figure measure(const std::string& folder, std::size_t megabytes) {
    const bench::SavePair pair = bench::heavilyModdedSave(megabytes << 20);
    const std::string save = folder + "/Save " + std::to_string(megabytes) + ".ess";
    const std::string cosave = folder + "/Save " + std::to_string(megabytes) + ".skse";
    sim::writeFileBytes(save, pair.save);
    sim::writeFileBytes(cosave, pair.cosave);

    std::size_t kept = 0, found = 0;
    const auto [readings, floors] = bench::timeTurnAbout(
        runs, [&] { found += bench::readPair(save, cosave); },
        [&] { kept += bench::readBytesAndInflate(save, cosave); });
    if (kept == 0 || found == 0) std::printf("(nothing read, or the save has a problem)\n");
    const bench::ChangeFormFigures forms = bench::changeFormFigures(pair.save);
    const auto percent = [](std::size_t part, std::size_t whole) {
        return 100.0 * static_cast<double>(part) / static_cast<double>(whole);
    };
    std::printf(
        "%zu MB save: %zu change forms, %.1f%% of the file; %zu compressed (%.1f%%), holding "
        "%.1f%% of their bytes\n",
        megabytes, forms.forms, percent(forms.bytes, pair.save.size()), forms.compressed,
        percent(forms.compressed, forms.forms), percent(forms.compressedBytes, forms.bytes));
    return {megabytes, pair.save.size() + pair.cosave.size(), median(readings), median(floors)};
}

}  // namespace

int main() {
    const std::string folder = sim::platform::createTempFolder();
    const std::vector<Figure> figures{measure(folder, 4), measure(folder, 50)};
    sim::platform::removeFolderTree(folder);

    std::printf("\n%-34s %10s %12s %12s %7s %6s\n", "a save and its co-save (median)", "bytes",
                "read", "floor", "ratio", "goal");
    for (const Figure& f : figures) {
        const double ratio = f.readingNs / f.floorNs;
        std::printf("%-34s %10zu %9.2f ms %9.2f ms %7.2f %6.1f  %s\n",
                    ("read by sigilward-cosave, " + std::to_string(f.megabytes) + " MB").c_str(),
                    f.bytes, f.readingNs * 1e-6, f.floorNs * 1e-6, ratio, ratioGoal,
                    verdict(ratio, ratioGoal));
    }
    const auto perByte = [](const Figure& f, double ns) {
        return ns / static_cast<double>(f.bytes);
    };
    const Figure& small = figures.front();
    const Figure& large = figures.back();
    const double growth = perByte(large, large.readingNs) / perByte(small, small.readingNs);
    std::printf("read per megabyte, %zu MB against %zu MB:\n", large.megabytes, small.megabytes);
    std::printf("  sigilward-cosave %6.2f ms against %6.2f ms: %.2f times, goal %.1f  %s\n",
                perByte(large, large.readingNs) * 1e-6 * (1 << 20),
                perByte(small, small.readingNs) * 1e-6 * (1 << 20), growth, growthGoal,
                verdict(growth, growthGoal));
    std::printf("  floor            %6.2f ms against %6.2f ms: %.2f times\n",
                perByte(large, large.floorNs) * 1e-6 * (1 << 20),
                perByte(small, small.floorNs) * 1e-6 * (1 << 20),
                perByte(large, large.floorNs) / perByte(small, small.floorNs));
    return 0;
}
