#include "bench/laid_out_saves.h"

#include <string>

#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"
#include "sim/game/game_save_file.h"
#include "tests/support/sigilward_entries.h"

namespace bench {

namespace {

// The same pseudo-random numbers at every run.
class Numbers {
public:
    std::uint32_t next(std::uint32_t below) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % below;
    }

private:
    std::uint32_t state_ = 12345;
};

std::vector<std::string> dataFileNames() {
    std::vector<std::string> names{"Skyrim.esm", "Update.esm", "Dawnguard.esm", "HearthFires.esm",
                                   "Dragonborn.esm"};
    while (names.size() < 250) names.push_back("Mod " + std::to_string(names.size()) + ".esp");
    return names;
}

std::vector<sim::SavedCreatedObject> createdObjects(std::uint32_t firstId, std::size_t count,
                                                    Numbers& numbers) {
    std::vector<sim::SavedCreatedObject> objects;
    for (std::size_t i = 0; i < count; ++i) {
        sim::SavedCreatedObject object{.formId = firstId + static_cast<std::uint32_t>(i),
                                       .timesUsed = 1 + numbers.next(3),
                                       .effects = {}};
        for (std::uint32_t e = 0, effects = 1 + numbers.next(3); e < effects; ++e)
            object.effects.push_back({.baseEffect = numbers.next(250) << 24 | numbers.next(0x10000),
                                      .magnitude = static_cast<float>(numbers.next(100)),
                                      .duration = numbers.next(60),
                                      .area = numbers.next(20),
                                      .cost = static_cast<float>(numbers.next(500))});
        objects.push_back(std::move(object));
    }
    return objects;
}

// Reference flags: moved (initial data of 27 bytes), and 31, which puts the reference's own
// extra-data list in.
constexpr std::uint32_t movedFlag = 1u << 1, ownListFlag = 1u << 31;

// A form id of the first data file, which the save names by its own bits.
std::uint32_t firstFileForm(Numbers& numbers) { return 0x1000 + numbers.next(0x3FE000); }

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}
void putRef(std::vector<std::uint8_t>& out, std::uint32_t formId) {
    const std::uint32_t id = 1u << 22 | formId;
    for (int shift = 16; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(id >> shift));
}

// A reference moved in play, with a few extras of its own: most of a real save's plain forms.
sim::SavedChangeForm movedReference(Numbers& numbers) {
    std::vector<std::uint8_t> data;
    putRef(data, firstFileForm(numbers));
    for (int i = 0; i < 6; ++i) put32(data, numbers.next(0x7F000000));
    const std::uint32_t extras = 1 + numbers.next(4);
    data.push_back(static_cast<std::uint8_t>(extras << 2));
    for (std::uint32_t e = 0; e < extras; ++e) {
        switch (numbers.next(3)) {
            case 0:  // 30: 32-bit
                data.push_back(30);
                put32(data, numbers.next(1000));
                break;
            case 1:  // 33: the owner
                data.push_back(33);
                putRef(data, firstFileForm(numbers));
                break;
            default:  // 29: nothing
                data.push_back(29);
        }
    }
    return {.formId = firstFileForm(numbers),
            .changeFlags = movedFlag | ownListFlag,
            .type = 0,
            .version = 74,
            .data = std::move(data),
            .compressed = false};
}

// A form of a kind that holds no items (quests, cells, characters), plain and small, or
// compressed and larger; never read for items, so never inflated.
sim::SavedChangeForm otherForm(Numbers& numbers, bool compressed) {
    const std::uint32_t length = compressed ? 200 + numbers.next(600) : 8 + numbers.next(120);
    sim::SavedChangeForm form{.formId = firstFileForm(numbers),
                              .changeFlags = numbers.next(0x10000),
                              .type = static_cast<std::uint8_t>(2 + numbers.next(60)),
                              .version = 74,
                              .data = std::vector<std::uint8_t>(length),
                              .compressed = compressed};
    // Some repetition, as the game's data has, so that compressed forms shrink as real ones do.
    for (std::uint8_t& byte : form.data)
        byte = numbers.next(3) == 0 ? static_cast<std::uint8_t>(numbers.next(256)) : 0;
    return form;
}

sim::SavedItem someItem(Numbers& numbers) {
    sim::SavedItem item{.baseItem = firstFileForm(numbers),
                        .count = static_cast<std::int32_t>(numbers.next(5)) - 1};
    if (numbers.next(4) == 0) item.stackCount = static_cast<std::uint16_t>(2 + numbers.next(9));
    if (numbers.next(8) == 0) item.worn = sim::WornIn::rightHand;
    return item;
}

// An actor (compressed) or a container (plain) with an inventory.
sim::SavedInventory holder(Numbers& numbers, bool actor) {
    sim::SavedInventory inventory{
        .formId = firstFileForm(numbers), .actor = actor, .compressed = actor, .items = {}};
    for (std::uint32_t i = 0, n = actor ? 10 + numbers.next(30) : 1 + numbers.next(6); i < n; ++i)
        inventory.items.push_back(someItem(numbers));
    return inventory;
}

// The player: every enchanted item named and carried, the potions and poisons made.
sim::SavedInventory playersInventory(const sim::GameSaveFile& save, Numbers& numbers) {
    sim::SavedInventory player{.formId = 0x14, .actor = true, .compressed = true, .items = {}};
    for (const auto* list : {&save.weaponEnchantments, &save.armourEnchantments})
        for (const sim::SavedCreatedObject& object : *list) {
            sim::SavedItem item = someItem(numbers);
            item.count = 1;
            item.name = "Item " + std::to_string(object.formId & 0xFFFF);
            item.enchantment = object.formId;
            item.maximumCharge = 1500;
            player.items.push_back(std::move(item));
        }
    for (const auto* list : {&save.potions, &save.poisons})
        for (const sim::SavedCreatedObject& object : *list)
            player.items.push_back({.baseItem = object.formId, .count = 1});
    return player;
}

// Change forms of about `bytes` in all, mixed as on real saves: about a third compressed
// (actors, and larger forms of other kinds), holding most of the bytes; the rest plain (moved
// references with extras of their own, chests, small forms of other kinds).
void addChangeForms(sim::GameSaveFile& save, std::size_t bytes, Numbers& numbers) {
    save.inventories.push_back(playersInventory(save, numbers));
    // What a form adds to the file, its compressed ones estimated at the ratio the game's reach.
    const auto stored = [](std::size_t plain, bool compressed) {
        return (compressed ? plain * 45 / 100 : plain) + 13;
    };
    for (std::size_t made = 0; made < bytes;) {
        const std::uint32_t pick = numbers.next(30);
        if (pick < 7) {
            save.inventories.push_back(holder(numbers, true));
            made += stored(60 + 12 * save.inventories.back().items.size() + 180, true);
        } else if (pick < 10) {
            save.changeForms.push_back(otherForm(numbers, true));
            made += stored(save.changeForms.back().data.size(), true);
        } else if (pick < 13) {
            save.inventories.push_back(holder(numbers, false));
            made += stored(1 + 9 * save.inventories.back().items.size(), false);
        } else if (pick < 25) {
            save.changeForms.push_back(movedReference(numbers));
            made += stored(save.changeForms.back().data.size(), false);
        } else {
            save.changeForms.push_back(otherForm(numbers, false));
            made += stored(save.changeForms.back().data.size(), false);
        }
    }
}

std::vector<std::uint8_t> cosaveFor(const sim::GameSaveFile& save, std::size_t otherBytes) {
    sim::CosaveFile cosave;
    cosave.blocks.push_back(sim::extenderBlock(save.dataFiles));
    std::vector<tests::SigilwardEntry> entries;
    for (const auto* list : {&save.weaponEnchantments, &save.armourEnchantments})
        for (const sim::SavedCreatedObject& object : *list)
            entries.push_back({object.formId, 1, 100 + object.formId % 900, 0, 0});
    cosave.blocks.push_back(
        {tests::sigilwardUniqueId,
         {sim::makeRecord(tests::sigilwardRecordType, tests::sigilwardRecordVersion,
                          tests::encodeEntries(entries))}});
    sim::CosaveBlock other{sim::fourCharacterCode("OTHR"), {}};
    for (std::size_t made = 0; made < otherBytes; made += 4096)
        other.records.push_back(sim::makeRecord(sim::fourCharacterCode("DATA"), 1,
                                                std::vector<std::uint8_t>(4096, 0x5A)));
    cosave.blocks.push_back(std::move(other));
    return sim::encodeCosave(cosave);
}

}  // namespace

SavePair heavilyModdedSave(std::size_t saveBytes) {
    Numbers numbers;
    sim::GameSaveFile save;
    save.playerName = "Bench";
    save.screenshotWidth = 320;
    save.screenshotHeight = 192;
    save.dataFiles = dataFileNames();
    save.weaponEnchantments = createdObjects(0xFF000800, 150, numbers);
    save.armourEnchantments = createdObjects(0xFF001000, 150, numbers);
    save.potions = createdObjects(0xFF002000, 200, numbers);
    save.poisons = createdObjects(0xFF003000, 60, numbers);
    // On real saves of early games the change forms are 19 to 34% of the file; the scripts'
    // state and the rest make up the remainder.
    addChangeForms(save, saveBytes * 27 / 100, numbers);
    const std::size_t withoutScripts = encodeGameSave(save).size();
    if (withoutScripts < saveBytes) {
        save.scriptData.resize(saveBytes - withoutScripts);
        for (std::uint8_t& byte : save.scriptData)
            byte = static_cast<std::uint8_t>(numbers.next(256));
    }
    SavePair pair{.save = encodeGameSave(save), .cosave = {}};
    pair.cosave = cosaveFor(save, saveBytes / 20);
    return pair;
}

}  // namespace bench
