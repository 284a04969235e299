/*
 * Builds a simulated game of a chosen scale and runs a plug-in in it. The constructor fills the
 * world first, noting which effect entries carry conditions, and only then loads the plug-in and
 * makes the player's enchantments. ready_ stays false if the plug-in fails to load, and the later
 * steps are then skipped.
 */
#include "bench/modded_game.h"

#include <algorithm>
#include <functional>

namespace bench {

namespace {

constexpr std::uint32_t firstKnownFormId = 0x01000800;  // a large mod's own forms
constexpr std::uint32_t poolSize = 256;

// Most known enchantments have one effect, every fourth a second one.
std::uint32_t effectCountOf(std::uint32_t listedIndex) { return listedIndex % 4 == 3 ? 2 : 1; }

// Kinds 0, 1 and 2 take turns. As effect counts repeat every four, twelve enchantments in a row
// hold five entries of each kind.
std::uint32_t deliveryKindOf(std::uint32_t listedIndex) { return listedIndex % 3; }

}  // namespace

ModdedGame::ModdedGame(GameScale scale) : scale_(scale) {
    for (std::uint32_t i = 0; i < poolSize; ++i)
        effects_.push_back(
            world.addBaseEffect(0x00010000 + i, 1.0f + 0.01f * static_cast<float>(i)));
    // Kept out of effects_, so no listed enchantment uses them; enchantNewWeapon does.
    for (std::uint32_t i = 0; i < 2; ++i)
        playerOnly_.push_back(world.addBaseEffect(0x00020000 + i, 2.0f));
    addKnownEnchantments();
    if (!extender.loadPlugin(sim::pluginPath())) return;
    extender.newGame();  // the plug-in hooks itself up and sets the conditions aside
    restoreCreatedEnchantments();
    extender.clearCosaveCalls();
    ready_ = true;
}

// The stashed conditions are spread evenly over the on-contact enchantments' effect entries.
void ModdedGame::addKnownEnchantments() {
    std::uint64_t onContactEntries = 0;
    for (std::uint32_t i = 0; i < scale_.listed; ++i)
        if (deliveryKindOf(i) == sim::deliveredOnContact) onContactEntries += effectCountOf(i);
    // Asking for more than there are gives every on-contact entry a condition list.
    const std::uint64_t wanted = std::min<std::uint64_t>(scale_.stashed, onContactEntries);

    std::uint64_t onContactSeen = 0;
    for (std::uint32_t i = 0; i < scale_.listed; ++i) {
        sim::EnchantmentSpec known{.formId = firstKnownFormId + i,
                                   .deliveryKind = deliveryKindOf(i)};
        for (std::uint32_t k = 0; k < effectCountOf(i); ++k) {
            // The offset of 97 is no multiple of the pool's size, so an enchantment's two effects
            // always differ.
            sim::EffectSpec effect{.baseEffect = effects_[(i + 97 * k) % poolSize],
                                   .magnitude = k == 0 ? 5.0f : 6.0f,
                                   .duration = 1};
            if (known.deliveryKind == sim::deliveredOnContact) {
                // An entry gets a list when the rounded-down quotient steps up. With 2 wanted of
                // 5, it runs 0, 0, 0, 1, 1, 2, so the third and fifth entries get one. The last
                // value is the wanted number itself, so the total is exact.
                const bool conditioned = (onContactSeen + 1) * wanted / onContactEntries !=
                                         onContactSeen * wanted / onContactEntries;
                ++onContactSeen;
                if (conditioned) effect.conditions = world.newConditionList();
            } else if (i % 2 == 0) {
                // Enchantments of other kinds carry conditions too, but these never enter
                // stashed_.
                effect.conditions = world.newConditionList();
            }
            known.effects.push_back(effect);
        }
        sim::EnchantmentItem* added = world.addEnchantment(known);
        if (known.deliveryKind != sim::deliveredOnContact) continue;
        for (std::uint32_t k = 0; k < added->effects.count; ++k)
            if (added->effects[k]->conditions != nullptr) {
                stashed_.entries.push_back(added->effects[k]);
            }
    }
    // Sorting must come before the conditions are copied, or the two vectors would no longer pair
    // by index.
    std::sort(stashed_.entries.begin(), stashed_.entries.end(), std::less<>());
    for (sim::EffectItem* entry : stashed_.entries)
        stashed_.conditions.push_back(entry->conditions);
}

// One visit to the crafting menu made them, a save kept them, and the load brought them back.
void ModdedGame::restoreCreatedEnchantments() {
    world.openMenu(sim::craftingMenu);
    for (std::uint32_t j = 0; j < scale_.restored; ++j)
        world.enchantItem(
            j % 2 == 0 ? sim::Enchanted::weapon : sim::Enchanted::wornItem,
            {{.baseEffect = effects_[j % poolSize], .magnitude = 5.0f, .duration = 1}});
    world.closeMenu(sim::craftingMenu);
    // Saves and loads at once, with the menu already closed.
    extender.loadCosave(extender.collectCosave());
}

sim::EnchantmentItem* ModdedGame::enchantNewWeapon() {
    return world.enchantItem(sim::Enchanted::weapon,
                             {{.baseEffect = playerOnly_[0], .magnitude = 10.0f, .duration = 1},
                              {.baseEffect = playerOnly_[1], .magnitude = 5.0f, .duration = 1}});
}

std::vector<sim::EnchantmentItem*> ModdedGame::createdEnchantments() const {
    return world.createdEnchantments();
}

// The world is kept, and only the plug-in changes. The co-save is loaded only if the library
// loads, and ready_ takes the outcome of both.
bool ModdedGame::replacePlugin(const std::string& path, const std::vector<std::uint8_t>& cosave) {
    extender.unloadPlugin();
    ready_ = extender.loadPlugin(path) && extender.loadCosaveBytes(cosave);
    extender.clearCosaveCalls();
    return ready_;
}

}  // namespace bench
