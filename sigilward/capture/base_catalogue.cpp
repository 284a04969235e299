/*
 * Finds a known enchantment whose effects a new one repeats. A rebuild sorts the registry's
 * enchantments that carry the knownToPlayer flag into two lists by delivery kind;
 * findBaseEnchantment then searches the list for its argument's kind. Both work on one static
 * catalogue, so a reference from getBaseCatalogue shows the new contents after a later rebuild.
 */
#include "capture/base_catalogue.h"

#include <cstdint>

#include "game/functions.h"
#include "game/registries.h"

bool catalogueBuilt = false;

namespace {

// A null effect entry has no base effect, and so matches nothing.
GameBaseEffect* baseEffectAt(const GameEnchantment* enchantment, std::uint32_t i) {
    const GameEffectEntry* entry = effectEntry(enchantment, i);
    return entry != nullptr ? entry->baseEffect : nullptr;
}

bool repeatsEffects(const GameEnchantment* candidate, const std::vector<GameBaseEffect*>& wanted) {
    // Two enchantments without effects do not count as a match.
    if (candidate->effectCount != wanted.size() || wanted.empty()) return false;
    for (std::uint32_t k = 0; k < wanted.size(); ++k) {
        const GameBaseEffect* p = baseEffectAt(candidate, k);
        // Position matters: effects A, B do not match B, A. Null is refused first, as two nulls
        // would otherwise compare equal.
        if (p == nullptr || p != wanted[k]) return false;
    }
    return true;
}

// Created at first use; released when the library is unloaded.
BaseCatalogue& catalogueInstance() {
    static BaseCatalogue catalogue;
    return catalogue;
}

void rebuildBaseCatalogue() {
    BaseCatalogue& catalogue = catalogueInstance();
    catalogue.kindOneBases.clear();
    catalogue.otherBases.clear();

    // Fetched at the first rebuild and kept; when it is null, both lists stay empty.
    static GameDataRegistry* const registry = gameDataRegistry();
    if (registry == nullptr) return;
    for (std::uint32_t i = 0; i < registry->enchantmentCount; ++i) {
        GameEnchantment* enchantment = enchantmentAt(registry, i);
        if (enchantment == nullptr) continue;
        const GameForm* form = castToForm(enchantment);
        if (form == nullptr || (form->formFlags & knownToPlayer) == 0) continue;
        (enchantment->deliveryKind == deliveredOnContact ? catalogue.kindOneBases
                                                         : catalogue.otherBases)
            .push_back({enchantment, enchantment->effectCount});
    }
}

}  // namespace

BaseCatalogue& getBaseCatalogue(bool force) {
    BaseCatalogue& catalogue = catalogueInstance();
    // captureNewEnchantments forces a rebuild for the first new enchantment of a pass and reuses
    // that catalogue for the rest.
    if (force || !catalogueBuilt) {
        catalogueBuilt = true;
        rebuildBaseCatalogue();
    }
    return catalogue;
}

GameEnchantment* findBaseEnchantment(const GameEnchantment* enchantment) {
    std::vector<GameBaseEffect*> wanted;
    // Nulls are kept so that positions still line up with a candidate's.
    for (std::uint32_t i = 0; i < enchantment->effectCount; ++i)
        wanted.push_back(baseEffectAt(enchantment, i));

    const BaseCatalogue& catalogue = getBaseCatalogue(false);
    const auto& candidates = enchantment->deliveryKind == deliveredOnContact
                                 ? catalogue.kindOneBases
                                 : catalogue.otherBases;
    // The stored count rejects first; repeatsEffects then checks the live count before it reads an
    // effect.
    for (const KnownBase& candidate : candidates)
        if (candidate.effectCount == wanted.size() && repeatsEffects(candidate.enchantment, wanted))
            return candidate.enchantment;
    return nullptr;
}
