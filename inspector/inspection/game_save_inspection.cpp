#include "inspector/inspection/game_save_inspection.h"

#include <unordered_map>
#include <utility>

#include "inspector/gamesave/format.h"

namespace tools {

namespace {

std::string decoded(const std::string& text, gamesave::CodePage codePage) {
    return gamesave::utf8FromCodePage(text, codePage);
}

FormFacts formFacts(const GameSaveInspection& save, gamesave::RefId refId) {
    FormFacts facts;
    facts.refId = refId;
    facts.formId = gamesave::resolveRefId(save.reading, refId);
    const bool intoTheArray = refId >> gamesave::refIdKindShift == 0 && refId != 0;
    if (intoTheArray && !save.reading.formIdsRead) {
        facts.formId.reset();
        facts.origin = FormOrigin::notRead;
        return facts;
    }
    if (!facts.formId) return facts;
    const std::uint32_t id = *facts.formId;
    const std::uint32_t index = id >> 24;
    if (id == 0) {
        facts.origin = FormOrigin::none;
    } else if (index == 0xFF) {
        facts.origin = FormOrigin::createdInPlay;
    } else if (index < save.texts.dataFiles.size()) {
        facts.origin = FormOrigin::dataFile;
        facts.dataFile = save.texts.dataFiles[index];
    } else {
        facts.origin = FormOrigin::pastTheList;
    }
    return facts;
}

std::optional<names::FormKey> keyOf(const FormFacts& form) {
    if (form.origin != FormOrigin::dataFile) return std::nullopt;
    return names::FormKey{form.dataFile, *form.formId & 0xFFFFFF};
}

std::vector<EffectFacts> effectFacts(const GameSaveInspection& save,
                                     const gamesave::CreatedObject& object) {
    std::vector<EffectFacts> effects;
    for (const gamesave::Effect& effect : object.effects) {
        EffectFacts facts{effect, formFacts(save, effect.baseEffect), nullptr};
        if (const auto key = keyOf(facts.baseEffect)) facts.known = names::knownEffect(*key);
        effects.push_back(std::move(facts));
    }
    return effects;
}

CreatedFacts createdFacts(const GameSaveInspection& save, const gamesave::CreatedObject& object) {
    return {object.offset, formFacts(save, object.refId), object.timesUsed,
            effectFacts(save, object)};
}

std::optional<std::string> nameByEffects(const std::vector<EffectFacts>& effects) {
    std::vector<names::FormKey> keys;
    for (const EffectFacts& effect : effects) {
        const auto key = keyOf(effect.baseEffect);
        if (!key) return std::nullopt;
        keys.push_back(*key);
    }
    return names::enchantmentName(keys);
}

ItemFacts itemFacts(const GameSaveInspection& save, const gamesave::EnchantedItem& item) {
    ItemFacts facts{item,
                    item.named ? decoded(item.name, save.codePage) : std::string(),
                    formFacts(save, item.baseItem),
                    nullptr,
                    formFacts(save, item.location.holder),
                    formFacts(save, item.location.cell)};
    if (const auto key = keyOf(facts.baseItem)) facts.baseItemName = names::knownBaseItem(*key);
    return facts;
}

// The items found, each under the enchantment it carries; those of no enchantment the player
// made apart. Looked up by form id, as a game of thousands of items must not cost one against
// the other.
void placeItems(GameSaveInspection& save) {
    std::unordered_map<std::uint32_t, MadeEnchantment*> byForm;
    for (auto* list : {&save.weapons, &save.wornItems})
        for (MadeEnchantment& made : *list)
            if (made.form.formId) byForm[*made.form.formId] = &made;
    for (const gamesave::EnchantedItem& item : save.reading.items.enchantedItems) {
        const auto formId = gamesave::resolveRefId(save.reading, item.enchantment);
        const auto found = formId ? byForm.find(*formId) : byForm.end();
        (found == byForm.end() ? save.otherEnchantedItems : found->second->items)
            .push_back(itemFacts(save, item));
    }
}

std::vector<MadeEnchantment> madeEnchantments(const GameSaveInspection& save,
                                              const std::vector<gamesave::CreatedObject>& table,
                                              EnchantmentKind kind) {
    std::vector<MadeEnchantment> made;
    for (const gamesave::CreatedObject& object : table) {
        MadeEnchantment enchantment{createdFacts(save, object), kind, std::nullopt, {}};
        enchantment.name = nameByEffects(enchantment.effects);
        made.push_back(std::move(enchantment));
    }
    return made;
}

std::vector<MadePotion> madePotions(const GameSaveInspection& save,
                                    const std::vector<gamesave::CreatedObject>& table) {
    std::vector<MadePotion> made;
    std::unordered_map<std::uint32_t, std::size_t> byForm;
    for (const gamesave::CreatedObject& object : table) {
        made.push_back({createdFacts(save, object), {}});
        if (made.back().form.formId) byForm[*made.back().form.formId] = made.size() - 1;
    }
    for (const gamesave::HeldCreatedItem& held : save.reading.items.createdItems) {
        const auto formId = gamesave::resolveRefId(save.reading, held.item);
        const auto found = formId ? byForm.find(*formId) : byForm.end();
        if (found == byForm.end()) continue;
        made[found->second].holders.push_back({held, formFacts(save, held.location.holder),
                                               formFacts(save, held.location.cell),
                                               formFacts(save, held.weapon)});
    }
    return made;
}

void decodeTexts(GameSaveInspection& save) {
    const gamesave::Header& h = save.reading.header;
    save.texts = {decoded(h.playerName, save.codePage),
                  decoded(h.location, save.codePage),
                  decoded(h.timePlayed, save.codePage),
                  decoded(h.raceEditorId, save.codePage),
                  {}};
    for (const std::string& name : save.reading.dataFiles)
        save.texts.dataFiles.push_back(decoded(name, save.codePage));
    if (save.reading.headerRead) save.timePlayed = parseTimePlayed(save.texts.timePlayed);
}

}  // namespace

bool GameSaveInspection::formsNotRead() const {
    for (const auto* list : {&weapons, &wornItems})
        for (const MadeEnchantment& made : *list) {
            for (const EffectFacts& effect : made.effects)
                if (effect.baseEffect.origin == FormOrigin::notRead) return true;
            for (const ItemFacts& item : made.items)
                if (item.baseItem.origin == FormOrigin::notRead) return true;
        }
    return false;
}

GameSaveInspection inspectGameSave(std::string fileName, gamesave::Bytes file,
                                   std::optional<gamesave::CodePage> codePage) {
    return inspectReading(std::move(fileName), gamesave::readGameSave(file), codePage);
}

GameSaveInspection inspectReading(std::string fileName, gamesave::Reading reading,
                                  std::optional<gamesave::CodePage> codePage) {
    GameSaveInspection save;
    save.fileName = std::move(fileName);
    save.reading = std::move(reading);
    save.codePageGiven = codePage.has_value();
    save.codePage = codePage ? *codePage : save.reading.codePage;
    decodeTexts(save);
    const gamesave::CreatedObjects& created = save.reading.createdObjects;
    save.weapons = madeEnchantments(save, created.weaponEnchantments, EnchantmentKind::weapon);
    save.wornItems = madeEnchantments(save, created.armourEnchantments, EnchantmentKind::wornItem);
    save.potions = madePotions(save, created.potions);
    save.poisons = madePotions(save, created.poisons);
    placeItems(save);
    return save;
}

}  // namespace tools
