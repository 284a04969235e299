// What the crafting menu, a load and a save cost the game's frame with the real plug-in in a
// heavily modded game (modded_game.h), each beside its floor: what a bare plug-in cannot avoid
// doing over the same memory, timed in the same run. The menu's floors are loops of the
// benchmark's own (floors.h), timed iteration for iteration with the plug-in; those of a load
// and a save are a bare plug-in library (bare_plugin.cpp) that takes turns with Sigilward
// under the same simulated script extender.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "bench/floors.h"
#include "bench/modded_game.h"
#include "bench/timing.h"

namespace {

using bench::median;
using bench::nanosecondsOf;
using bench::verdict;

struct Result {
    std::string figure;
    std::uint32_t listed = 0;
    double figureNs = 0;
    double floorNs = 0;
    double goal = 0;  // the most the ratio may be
};

std::vector<Result>& results() {
    static std::vector<Result> all;
    return all;
}

// Each iteration prepares, then times the figure and the floor, taking turns at going first so
// neither always finds the caches as the other left them. The medians go into the summary.
template <class Prepare, class Figure, class Floor>
void timeAgainstFloor(benchmark::State& state, Result result, Prepare&& prepare, Figure&& figure,
                      Floor&& floor) {
    std::vector<double> figureTimes, floorTimes;
    bool figureFirst = true;
    for (auto _ : state) {
        prepare();
        double figureTime = 0, floorTime = 0;
        if (figureFirst) {
            figureTime = nanosecondsOf(figure);
            floorTime = nanosecondsOf(floor);
        } else {
            floorTime = nanosecondsOf(floor);
            figureTime = nanosecondsOf(figure);
        }
        figureFirst = !figureFirst;
        state.SetIterationTime(figureTime * 1e-9);
        figureTimes.push_back(figureTime);
        floorTimes.push_back(floorTime);
    }
    result.figureNs = median(figureTimes);
    result.floorNs = median(floorTimes);
    state.counters["floor_us"] = result.floorNs * 1e-3;
    state.counters["ratio"] = result.figureNs / result.floorNs;
    results().push_back(result);
}

bench::GameScale moddedScale(std::uint32_t listed, std::uint32_t restored) {
    return {.listed = listed, .stashed = 11000, .restored = restored};
}

// The same game a hundred times smaller: the yardstick of linear growth.
constexpr bench::GameScale smallScale{.listed = 1000, .stashed = 110, .restored = 50};

void closingAfterMakingAnItem(benchmark::State& state) {
    const auto listed = static_cast<std::uint32_t>(state.range(0));
    bench::ModdedGame game(listed == smallScale.listed ? smallScale : moddedScale(listed, 5000));
    if (!game.ready()) return state.SkipWithError("the plug-in did not start");
    std::set<const void*> captured;
    for (const sim::EnchantmentItem* made : game.createdEnchantments()) captured.insert(made);
    std::uint32_t observed = 0;
    timeAgainstFloor(
        state, {.figure = "closing the crafting menu", .listed = listed, .goal = 1.3},
        [&] {
            game.world.openMenu(sim::craftingMenu);
            captured.insert(game.enchantNewWeapon());
        },
        [&] { game.world.closeMenu(sim::craftingMenu); },
        [&] {
            bench::bare::putBackConditions(game.stashed());
            observed += bench::bare::walkListedEnchantments();
            observed += bench::bare::lookUpCreated(captured);
        });
    benchmark::DoNotOptimize(observed);
}
BENCHMARK(closingAfterMakingAnItem)
    ->Arg(smallScale.listed)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(150)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void openingTheMenu(benchmark::State& state) {
    bench::ModdedGame game(moddedScale(50000, 0));
    if (!game.ready()) return state.SkipWithError("the plug-in did not start");
    timeAgainstFloor(
        state, {.figure = "opening the crafting menu", .listed = 50000, .goal = 1.5},
        [&] { game.world.closeMenu(sim::craftingMenu); },
        [&] { game.world.openMenu(sim::craftingMenu); },
        [&] { bench::bare::takeOffConditions(game.stashed()); });
}
BENCHMARK(openingTheMenu)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// With nothing made, closing is the write-back alone.
void closingWithNothingMade(benchmark::State& state) {
    bench::ModdedGame game(moddedScale(50000, 0));
    if (!game.ready()) return state.SkipWithError("the plug-in did not start");
    timeAgainstFloor(
        state, {.figure = "closing's write-back", .listed = 50000, .goal = 1.5},
        [&] { game.world.openMenu(sim::craftingMenu); },
        [&] { game.world.closeMenu(sim::craftingMenu); },
        [&] { bench::bare::putBackConditions(game.stashed()); });
}
BENCHMARK(closingWithNothingMade)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr std::uint32_t savedRecords = 10000;
constexpr std::size_t runsPerTurn = 20;

// Sigilward and the bare plug-in take turns in the same game, runsPerTurn runs at a time, so a
// drift of the machine's speed shows in both; the first runs after a change of plug-in find
// cold caches and are not counted. Each run begins with the host's log of calls emptied, as it
// would otherwise grow with every run.
template <class Run>
void timeAgainstBarePlugin(benchmark::State& state, Result result, bench::ModdedGame& game,
                           const std::vector<std::uint8_t>& cosave, Run&& run) {
    constexpr int warmUpRuns = 3;
    std::vector<double> figureTimes, floorTimes;
    const auto timedRun = [&] {
        game.extender.clearCosaveCalls();
        return nanosecondsOf(run);
    };
    const auto warmUp = [&] {
        for (int i = 0; i < warmUpRuns; ++i) timedRun();
    };
    for (auto _ : state) {
        if (figureTimes.size() % runsPerTurn == 0) warmUp();
        figureTimes.push_back(timedRun());
        state.SetIterationTime(figureTimes.back() * 1e-9);
        if (figureTimes.size() % runsPerTurn != 0) continue;
        if (!game.replacePlugin(BARE_PLUGIN_PATH, cosave))
            return state.SkipWithError("the bare plug-in did not start");
        warmUp();
        for (std::size_t i = 0; i < runsPerTurn; ++i) floorTimes.push_back(timedRun());
        if (!game.replacePlugin(sim::pluginPath(), cosave))
            return state.SkipWithError("the plug-in did not start again");
    }
    result.figureNs = median(figureTimes);
    result.floorNs = median(floorTimes);
    state.counters["floor_us"] = result.floorNs * 1e-3;
    state.counters["ratio"] = result.figureNs / result.floorNs;
    results().push_back(result);
}

// The co-save of a game whose player made savedRecords enchantments.
std::vector<std::uint8_t> savedCosave(bench::ModdedGame& game) {
    game.extender.collectCosave();
    return game.extender.lastSavedBytes();
}

void loadingASave(benchmark::State& state) {
    bench::ModdedGame game(moddedScale(50000, savedRecords));
    if (!game.ready()) return state.SkipWithError("the plug-in did not start");
    const std::vector<std::uint8_t> cosave = savedCosave(game);
    timeAgainstBarePlugin(state,
                          {.figure = "a load of 10,000 records", .listed = 50000, .goal = 1.1},
                          game, cosave, [&] { game.extender.loadCosaveBytes(cosave); });
}
BENCHMARK(loadingASave)
    ->Iterations(10 * runsPerTurn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void savingTheGame(benchmark::State& state) {
    bench::ModdedGame game(moddedScale(50000, savedRecords));
    if (!game.ready()) return state.SkipWithError("the plug-in did not start");
    const std::vector<std::uint8_t> cosave = savedCosave(game);
    timeAgainstBarePlugin(state,
                          {.figure = "a save of 10,000 records", .listed = 50000, .goal = 1.0},
                          game, cosave, [&] { game.extender.collectCosave(); });
}
BENCHMARK(savingTheGame)
    ->Iterations(10 * runsPerTurn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void printSummary() {
    std::printf("\n%-28s %8s %12s %12s %7s %6s\n", "figure (median)", "listed", "plug-in", "floor",
                "ratio", "goal");
    const Result* small = nullptr;
    const Result* large = nullptr;
    for (const Result& r : results()) {
        const double ratio = r.figureNs / r.floorNs;
        std::printf("%-28s %8u %9.1f us %9.1f us %7.2f %6.1f  %s\n", r.figure.c_str(), r.listed,
                    r.figureNs * 1e-3, r.floorNs * 1e-3, ratio, r.goal, verdict(ratio, r.goal));
        if (r.figure == "closing the crafting menu" && r.listed == smallScale.listed) small = &r;
        if (r.figure == "closing the crafting menu" && r.listed == 100000) large = &r;
    }
    if (small == nullptr || large == nullptr) return;
    // The floor's own growth is the simulated game's: its dynamicCast looks the object up in a
    // tree of every form, which grows with the list.
    const auto perListed = [](const Result& r, double ns) { return ns / r.listed; };
    const double growth = perListed(*large, large->figureNs) / perListed(*small, small->figureNs);
    const double floorGrowth =
        perListed(*large, large->floorNs) / perListed(*small, small->floorNs);
    std::printf(
        "closing per listed enchantment, %u against %u (the same game a hundred times "
        "smaller):\n",
        large->listed, small->listed);
    std::printf("  plug-in %6.1f ns against %6.1f ns: %.2f times, goal 1.3  %s\n",
                perListed(*large, large->figureNs), perListed(*small, small->figureNs), growth,
                verdict(growth, 1.3));
    std::printf("  floor   %6.1f ns against %6.1f ns: %.2f times\n",
                perListed(*large, large->floorNs), perListed(*small, small->floorNs), floorGrowth);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}
