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

sim::SavedChangeForm changeForm(Numbers& numbers) {
    // References, actors, containers, quests: mostly small, a few large.
    const std::uint32_t length =
        numbers.next(8) == 0 ? 300 + numbers.next(3000) : 8 + numbers.next(120);
    sim::SavedChangeForm form{.formId = numbers.next(250) << 24 | numbers.next(0x100000),
                              .changeFlags = numbers.next(0x10000),
                              .type = static_cast<std::uint8_t>(numbers.next(64)),
                              .version = 74,
                              .data = std::vector<std::uint8_t>(length)};
    for (std::uint8_t& byte : form.data) byte = static_cast<std::uint8_t>(numbers.next(256));
    return form;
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
    // Each change form takes its data, a header of 12 bytes, and some 4 more in the form-id array.
    const std::size_t fixed = encodeGameSave(save).size();
    for (std::size_t size = fixed; size < saveBytes;) {
        save.changeForms.push_back(changeForm(numbers));
        size += save.changeForms.back().data.size() + 16;
    }
    SavePair pair{.save = encodeGameSave(save), .cosave = {}};
    pair.cosave = cosaveFor(save, saveBytes / 20);
    return pair;
}

}  // namespace bench
