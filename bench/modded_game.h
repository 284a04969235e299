// A heavily modded game for the benchmarks: tens of thousands of known enchantments, thousands of
// effect conditions the plug-in sets aside at the crafting menu, and thousands of player-made
// enchantments already captured, saved and loaded back, with the real plug-in started in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/scenario.h"

namespace bench {

struct GameScale {
    std::uint32_t listed = 0;    // enchantments in the game's list, all known to the player
    std::uint32_t stashed = 0;   // effect entries with conditions among the on-contact ones
    std::uint32_t restored = 0;  // player-made enchantments the plug-in got back from the save
};

// The effect entries whose conditions the plug-in sets aside, in ascending address order, each
// beside the condition list it had when the game started.
struct StashedEntries {
    std::vector<sim::EffectItem*> entries;
    std::vector<void*> conditions;
};

class ModdedGame {
public:
    explicit ModdedGame(GameScale scale);

    bool ready() const { return ready_; }
    const GameScale& scale() const { return scale_; }
    const StashedEntries& stashed() const { return stashed_; }

    // The player enchants a weapon with two effects that no known enchantment repeats, so the
    // plug-in's search for a base goes through every known on-contact enchantment.
    sim::EnchantmentItem* enchantNewWeapon();
    // Every player-made enchantment there is, in the game's list order.
    std::vector<sim::EnchantmentItem*> createdEnchantments() const;

    // Puts another plug-in library in the one's place and loads the co-save into it, so that
    // it holds what the one held. The old one's menu sink stays with the game: no menu event
    // may be delivered after this.
    bool replacePlugin(const std::string& path, const std::vector<std::uint8_t>& cosave);

    sim::TempHome home;
    sim::GameWorld world;
    sim::ScriptExtender extender;

private:
    void addKnownEnchantments();
    void restoreCreatedEnchantments();

    GameScale scale_;
    std::vector<sim::EffectSetting*> effects_;     // used by the known enchantments
    std::vector<sim::EffectSetting*> playerOnly_;  // used by no known enchantment
    StashedEntries stashed_;
    bool ready_ = false;
};

}  // namespace bench
