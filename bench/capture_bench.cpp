// What closing the crafting menu and loading a save cost the game's frame, against the real
// plug-in: the capture pass reads every known enchantment once when something new was made,
// and a load looks up each stored entry.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "sim/scenario.h"

namespace {

// A game with `known` enchantments the player knows, each of two effects out of a pool of
// base effects, and the plug-in started and hooked up.
struct KnownGame {
    explicit KnownGame(std::int64_t known) {
        for (std::uint32_t i = 0; i < 64; ++i)
            effects.push_back(world.addBaseEffect(0x00010000 + i, 1.0f));
        for (std::int64_t i = 0; i < known; ++i) {
            const auto at = static_cast<std::size_t>(i);
            world.addEnchantment({.formId = 0x00020000 + static_cast<std::uint32_t>(i),
                                  .deliveryKind = static_cast<std::uint32_t>(i % 3),
                                  .effects = {{.baseEffect = effects[at % 64], .magnitude = 10.0f},
                                              {.baseEffect = effects[(at / 64) % 64],
                                               .magnitude = 5.0f,
                                               .conditions = world.newConditionList()}}});
        }
        ready = extender.loadPlugin(sim::pluginPath());
        extender.newGame();
    }

    sim::EnchantmentItem* enchantSomething() {
        return world.enchantItem(sim::Enchanted::weapon,
                                 {{.baseEffect = effects[7], .magnitude = 10.0f},
                                  {.baseEffect = effects[3], .magnitude = 5.0f}});
    }

    sim::TempHome home;
    sim::GameWorld world;
    sim::ScriptExtender extender;
    std::vector<sim::EffectSetting*> effects;
    bool ready = false;
};

void closingMenuAfterMakingAnItem(benchmark::State& state) {
    KnownGame game(state.range(0));
    if (!game.ready) return state.SkipWithError("the plug-in did not start");
    for (auto _ : state) {
        state.PauseTiming();
        game.enchantSomething();
        state.ResumeTiming();
        game.world.closeMenu(sim::craftingMenu);
    }
    state.counters["known"] = static_cast<double>(state.range(0));
}
BENCHMARK(closingMenuAfterMakingAnItem)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(200);

void closingMenuWithNothingNew(benchmark::State& state) {
    KnownGame game(state.range(0));
    if (!game.ready) return state.SkipWithError("the plug-in did not start");
    for (std::int64_t i = 0; i < state.range(1); ++i) game.enchantSomething();
    game.world.closeMenu(sim::craftingMenu);
    for (auto _ : state) game.world.closeMenu(sim::craftingMenu);
    state.counters["created"] = static_cast<double>(state.range(1));
}
BENCHMARK(closingMenuWithNothingNew)->Args({1000, 10})->Args({1000, 1000});

void loadingASave(benchmark::State& state) {
    KnownGame game(100);
    if (!game.ready) return state.SkipWithError("the plug-in did not start");
    for (std::int64_t i = 0; i < state.range(0); ++i) game.enchantSomething();
    game.world.closeMenu(sim::craftingMenu);
    const sim::CosaveFile saved = game.extender.collectCosave();
    for (auto _ : state) game.extender.loadCosave(saved);
    state.counters["entries"] = static_cast<double>(state.range(0));
}
BENCHMARK(loadingASave)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
