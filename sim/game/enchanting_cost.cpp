/*
 * Prices an enchantment from its effects at two moments, rounding each effect before adding it, so
 * rounding the finished sum instead would change the totals.
 */
#include "sim/game/enchanting_cost.h"

#include <cmath>

namespace sim {

double effectCost(const EffectItem& entry) {
    if (entry.baseEffect == nullptr) return 0.0;
    const double duration = entry.duration == 0 ? 1.0 : static_cast<double>(entry.duration);
    const double size = static_cast<double>(entry.magnitude) * duration / 10.0;
    return static_cast<double>(entry.baseEffect->baseCost) * std::pow(size, 1.1);
}

std::uint32_t craftedEnchantmentCost(const EnchantmentItem& enchantment) {
    double total = 0.0;
    for (std::uint32_t i = 0; i < enchantment.effects.count; ++i)
        if (const EffectItem* entry = effectAt(enchantment, i); entry != nullptr)
            total += std::round(effectCost(*entry));
    return static_cast<std::uint32_t>(total);
}

// An effect with baseCost 5, magnitude 10 and duration 0 has size 1 and costs 5: crafted 5,
// reloaded 1 + ceil(7.5) = 9. Without effects the results are 0 and 1.
std::uint32_t reloadedEnchantmentCost(const EnchantmentItem& enchantment) {
    double total = 1.0;
    for (std::uint32_t i = 0; i < enchantment.effects.count; ++i)
        if (const EffectItem* entry = effectAt(enchantment, i); entry != nullptr)
            total += std::ceil(1.5 * effectCost(*entry));
    return static_cast<std::uint32_t>(total);
}

}  // namespace sim
