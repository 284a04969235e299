/*
 * Finds the effects of an enchantment that belong to a run of three consecutive Dragonborn form
 * ids and, when exactly three match, evens out their magnitudes and recomputes their costs.
 * Matching compares form ids with a base built from the data file list; it is computed once, at
 * the first check, so that list must be loaded by then. Results go straight into the game's own
 * effect entries.
 */
#include "capture/triple_effect.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/registries.h"

namespace {

constexpr std::uint32_t firstSpecialEffect = 0x02C46B;  // within Dragonborn.esm

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool namesEqualIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (asciiLower(*a) != asciiLower(*b)) return false;
        if (*a == '\0') return true;
    }
}

// Position of the named file among the game's data files (ASCII case ignored), or -1.
std::int32_t findDataFileIndex(const DataFileNode* first, const char* name) {
    std::int32_t position = 0;
    for (const DataFileNode* node = first; node != nullptr; node = node->next, ++position) {
        if (node->file == nullptr) return -1;
        if (namesEqualIgnoringCase(node->file->fileName, name)) return position;
    }
    return -1;
}

std::uint32_t computeDragonbornEffectBase(const GameDataRegistry* registry) {
    if (registry == nullptr) return 0;
    const auto position =
        static_cast<std::uint32_t>(findDataFileIndex(&registry->dataFileList, "Dragonborn.esm"));
    // The file's position becomes the top byte of the form id: position 4 gives 0x0402C46B, so the
    // family ends at 0x0402C46D.
    return (position & 0xFF) << 24 | firstSpecialEffect;
}

float rebalancedCost(const GameEffectEntry* entry) {
    // Duration 10 with magnitude 1 makes x 1, so the cost equals baseCost; magnitude 5 makes it
    // about 5.87 times that.
    const double x = static_cast<double>(entry->duration) * entry->magnitude / 10.0;
    return static_cast<float>(entry->baseEffect->baseCost * std::pow(x, 1.1));
}

bool isTripleEffect(const GameBaseEffect* baseEffect) {
    // The data files do not change while the game runs.
    static const std::uint32_t dragonbornEffectBase =
        computeDragonbornEffectBase(gameDataRegistry());
    if (baseEffect == nullptr) return false;
    const std::uint32_t formId = baseEffect->form.formId;
    return dragonbornEffectBase <= formId && formId <= dragonbornEffectBase + 2;
}

}  // namespace

void rebalanceTripleEffect(GameEnchantment* enchantment) {
    if (enchantment == nullptr || enchantment->effectCount < 3) return;
    std::vector<GameEffectEntry*> special;
    for (std::uint32_t i = 0; i < enchantment->effectCount; ++i) {
        GameEffectEntry* entry = effectEntry(enchantment, i);
        if (entry != nullptr && isTripleEffect(entry->baseEffect)) special.push_back(entry);
    }
    if (special.size() != 3) return;

    GameEffectEntry& e0 = *special[0];
    GameEffectEntry& e1 = *special[1];
    GameEffectEntry& e2 = *special[2];
    const float m0 = e0.magnitude, m1 = e1.magnitude, m2 = e2.magnitude;
    // Magnitudes 10, 10, 15 all become 15. Three different values match no branch and stay, yet
    // the costs below are still recomputed.
    if (m0 == m1) {
        e1.magnitude = m2;
        e0.magnitude = m2;
    } else if (m0 == m2) {
        e2.magnitude = m1;
        e0.magnitude = m1;
    } else if (m1 == m2) {
        e2.magnitude = m0;
        e1.magnitude = m0;
    }
    for (GameEffectEntry* entry : special) entry->cost = rebalancedCost(entry);
}
