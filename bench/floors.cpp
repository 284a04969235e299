/*
 * Does the crafting menu's least work straight on the simulated game's memory. Opening and closing
 * write through entry pointers gathered beforehand, so neither searches for them. The walk and the
 * lookup start from the game's own singletons, found anew at each call, and end in counts.
 */
#include "bench/floors.h"

#include "sim/base/calling_conventions.h"
#include "sim/game/fixed_addresses.h"
#include "sim/game/game_records.h"

namespace bench::bare {

namespace {

using DynamicCast = void*(SIM_CDECL*)(void* object, std::int32_t vfDelta, const void* fromType,
                                      const void* toType, std::int32_t isReference);

const sim::TESForm* castToForm(sim::EnchantmentItem* enchantment) {
    return static_cast<const sim::TESForm*>(reinterpret_cast<DynamicCast>(sim::fixed::dynamicCast)(
        enchantment, 0, reinterpret_cast<const void*>(sim::fixed::rttiEnchantmentItem),
        reinterpret_cast<const void*>(sim::fixed::rttiTESForm), 0));
}

template <class T>
const T* singleton(std::uintptr_t variable) {
    // The fixed address holds a pointer to the object, hence the double indirection. Callers
    // dereference the result unchecked, so the game must be set up by then.
    return *reinterpret_cast<const T* const*>(variable);
}

std::uint32_t lookUpList(const sim::GameArray<sim::CreatedEnchantment>& list,
                         const std::set<const void*>& captured) {
    std::uint32_t found = 0;
    // A set's count is 0 or 1, and enchantments match by address, not by content.
    for (std::uint32_t i = 0; i < list.count; ++i)
        found += static_cast<std::uint32_t>(captured.count(list[i].enchantment));
    return found;
}

}  // namespace

// The lists themselves stay reachable through stashed.conditions, from which putBackConditions
// restores them.
void takeOffConditions(const StashedEntries& stashed) {
    for (sim::EffectItem* entry : stashed.entries) entry->conditions = nullptr;
}

void putBackConditions(const StashedEntries& stashed) {
    const std::size_t count = stashed.entries.size();
    // Entry i takes condition i, so both vectors must keep the same length and order.
    for (std::size_t i = 0; i < count; ++i) stashed.entries[i]->conditions = stashed.conditions[i];
}

std::uint32_t walkListedEnchantments() {
    const auto* data = singleton<sim::DataHandler>(sim::fixed::dataHandler);
    std::uint32_t knownOnContact = 0;
    for (std::uint32_t i = 0; i < data->enchantments.count; ++i) {
        sim::EnchantmentItem* enchantment = data->enchantments[i];
        const sim::TESForm* form = castToForm(enchantment);
        knownOnContact += (form->flags & sim::formKnownToPlayer) != 0 &&
                          enchantment->deliveryKind == sim::deliveredOnContact;
    }
    return knownOnContact;
}

std::uint32_t lookUpCreated(const std::set<const void*>& captured) {
    const auto* manager = singleton<sim::PersistentFormManager>(sim::fixed::persistentFormManager);
    return lookUpList(manager->weaponEnchantments, captured) +
           lookUpList(manager->armorEnchantments, captured);
}

}  // namespace bench::bare
