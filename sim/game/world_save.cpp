// The game's own save of what the player made, in the game's layout (game_save_file.h): the
// created-enchantment lists, weapons' and worn items' apart, each enchantment with its effects
// and how many items use it, and the items where the scenario put them, as change forms. Reloading
// it reproduces the game's fault that the plug-in exists for: the save holds no cost, so the cost
// is computed afresh, higher, and costIsFixed is lost.
#include <fstream>
#include <iterator>

#include "sim/game/enchanting_cost.h"
#include "sim/game/game_save_file.h"
#include "sim/game/game_world.h"

namespace sim {

namespace {

// The same moment for every save, so that the same game writes the same bytes:
// 2026-12-25 12:00 UTC as Windows counts file times.
constexpr std::uint64_t saveMoment = 134426736000000000;

SavedCreatedObject savedObject(const CreatedEnchantment& created) {
    const EnchantmentItem& enchantment = *created.enchantment;
    SavedCreatedObject object{
        .formId = enchantment.form.formId, .timesUsed = created.references, .effects = {}};
    for (std::uint32_t i = 0; i < enchantment.effects.count; ++i) {
        const EffectItem* entry = effectAt(enchantment, i);
        if (entry == nullptr) {
            object.effects.push_back({});
            continue;
        }
        object.effects.push_back(
            {.baseEffect = entry->baseEffect != nullptr ? entry->baseEffect->form.formId : 0,
             .magnitude = entry->magnitude,
             .duration = entry->duration,
             .area = entry->area,
             .cost = entry->cost});
    }
    return object;
}

SavedItem savedItem(const ItemSpec& item) {
    return {.baseItem = item.baseItem,
            .count = 1,
            .stackCount = item.count,
            .name = item.name,
            .enchantment = item.enchantment != nullptr ? item.enchantment->form.formId : 0,
            .maximumCharge = item.maximumCharge,
            .charged = item.charged,
            .charge = item.charge,
            .worn = item.worn,
            .poison = 0,
            .poisonDoses = 0};
}

}  // namespace

bool GameWorld::saveGame(const std::string& path) const {
    GameSaveFile save;
    save.saveNumber = ++savesMade_;
    save.fileTime = saveMoment;
    save.dataFiles = dataFiles();
    for (const CreatedEnchantment& created : weaponEnchantments_.items)
        if (created.enchantment != nullptr) save.weaponEnchantments.push_back(savedObject(created));
    for (const CreatedEnchantment& created : armorEnchantments_.items)
        if (created.enchantment != nullptr) save.armourEnchantments.push_back(savedObject(created));
    // The game compresses the actors' forms, which are large; a container's and an item's in
    // the world are small and stay plain.
    for (const ItemHolder& holder : itemHolders_) {
        SavedInventory inventory{.formId = holder.reference,
                                 .actor = holder.actor,
                                 .compressed = holder.actor,
                                 .items = {}};
        for (const ItemSpec& item : holder.items) inventory.items.push_back(savedItem(item));
        save.inventories.push_back(std::move(inventory));
    }
    for (const DroppedItem& dropped : droppedItems_)
        save.worldItems.push_back({.formId = dropped.reference,
                                   .cell = dropped.cell,
                                   .compressed = false,
                                   .item = savedItem(dropped.item)});
    const std::vector<std::uint8_t> bytes = encodeGameSave(save);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool GameWorld::loadGame(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const std::optional<GameSaveFile> save = decodeGameSave(bytes);
    if (!save) return false;
    // The game's constructors give a weapon's enchantment the contact delivery, a worn item's
    // the wearer's; the save keeps only the list.
    for (const auto& [list, objects] : {std::pair{Enchanted::weapon, &save->weaponEnchantments},
                                        std::pair{Enchanted::wornItem, &save->armourEnchantments}})
        for (const SavedCreatedObject& object : *objects) restoreEnchantment(list, object);
    return true;
}

void GameWorld::restoreEnchantment(Enchanted list, const SavedCreatedObject& object) {
    std::vector<EffectItem*> entries;
    for (const SavedEffect& saved : object.effects) {
        // A base effect this world lacks comes back as none, as a removed mod's would.
        TESForm* base = findForm(saved.baseEffect);
        EffectSpec effect{
            .magnitude = saved.magnitude, .duration = saved.duration, .area = saved.area};
        if (base != nullptr && kindOf(base) == FormKind::baseEffect)
            effect.baseEffect = reinterpret_cast<EffectSetting*>(base);
        EffectItem* entry = newEffectEntry(effect);
        entry->cost = static_cast<float>(1.5 * effectCost(*entry));
        entries.push_back(entry);
    }
    EnchantmentItem* enchantment = storeEnchantment(
        EnchantmentSpec{
            .formId = object.formId,
            .deliveryKind = list == Enchanted::weapon ? deliveredOnContact : deliveredToWearer,
            .knownToPlayer = false,
            .listed = false},
        entries);
    enchantment->cost = reloadedEnchantmentCost(*enchantment);
    addCreatedEntry(list, enchantment);
    createdList(list).items.back().references = object.timesUsed;
    syncLists();
    if (object.formId >= nextCreatedFormId_) nextCreatedFormId_ = object.formId + 1;
}

}  // namespace sim
