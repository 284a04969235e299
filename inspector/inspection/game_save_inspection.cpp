/*
 * Builds the whole inspection of a save from the reader's model. inspectReading settles the code
 * page, decodes the texts, asks for the data folder, then makes the enchantments, potions and
 * poisons, and last hands the found items to the enchantments they carry. The order matters: the
 * folder and the origin of each form depend on the decoded data-file list, and items can be placed
 * only once both enchantment lists are complete. Form ids join the tables throughout, and forms
 * that do not resolve stay in the result with an origin saying why.
 */
#include "inspector/inspection/game_save_inspection.h"

#include <algorithm>
#include <cctype>
#include <string_view>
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
    // A reference of kind 0 is an entry of the form-id array; the value 0 itself means no form and
    // needs no array.
    const bool intoTheArray = refId >> gamesave::refIdKindShift == 0 && refId != 0;
    // When the array was not read, any id resolved for such a reference is dropped, so that the
    // form shows as lost and not as misunderstood.
    if (intoTheArray && !save.reading.formIdsRead) {
        facts.formId.reset();
        facts.origin = FormOrigin::notRead;
        return facts;
    }
    // The origin keeps its default here, notUnderstood.
    if (!facts.formId) return facts;
    const std::uint32_t id = *facts.formId;
    // The top byte is the load-order index: 0x05001234 gives 5, the sixth name in the data-file
    // list. FF is tested before the list's size, so it is never looked up there.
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
    // The origin dataFile is set only where the form id has a value, which makes reading it below
    // valid. The mask drops the load-order index, so 0x05001234 becomes local id 0x001234, the
    // same whatever the file's place in the list.
    if (form.origin != FormOrigin::dataFile) return std::nullopt;
    return names::FormKey{form.dataFile, *form.formId & 0xFFFFFF};
}

std::vector<EffectFacts> effectFacts(const GameSaveInspection& save, const FormNames& names,
                                     const gamesave::CreatedObject& object) {
    std::vector<EffectFacts> effects;
    for (const gamesave::Effect& effect : object.effects) {
        EffectFacts facts{effect, formFacts(save, effect.baseEffect), std::nullopt};
        const auto key = keyOf(facts.baseEffect);
        // An unresolved form passes id 0 and no key, for which neither the data folder nor the
        // tables give a name.
        facts.named = names.effect(facts.baseEffect.formId.value_or(0), key ? &*key : nullptr);
        effects.push_back(std::move(facts));
    }
    return effects;
}

CreatedFacts createdFacts(const GameSaveInspection& save, const FormNames& names,
                          const gamesave::CreatedObject& object) {
    return {object.offset, formFacts(save, object.refId), object.timesUsed,
            effectFacts(save, names, object)};
}

std::optional<Named> nameByEffects(const FormNames& names,
                                   const std::vector<EffectFacts>& effects) {
    std::vector<FormNames::EffectForm> forms;
    // The effects keep their order, because runs are looked for among neighbours. An effect that
    // is not from a data file has no key, which rules out the table's runs for the whole
    // enchantment.
    for (const EffectFacts& effect : effects)
        forms.push_back({effect.baseEffect.formId.value_or(0), keyOf(effect.baseEffect)});
    return names.enchantment(forms);
}

ItemFacts itemFacts(const GameSaveInspection& save, const FormNames& names,
                    const gamesave::EnchantedItem& item) {
    ItemFacts facts{item,
                    item.named ? decoded(item.name, save.codePage) : std::string(),
                    formFacts(save, item.baseItem),
                    std::nullopt,
                    formFacts(save, item.location.holder),
                    formFacts(save, item.location.cell)};
    // The key needs the finished base item, so the name starts empty in the initialiser and is
    // filled in here.
    const auto key = keyOf(facts.baseItem);
    facts.baseItemName = names.item(facts.baseItem.formId.value_or(0), key ? &*key : nullptr);
    return facts;
}

// The items found, each under the enchantment it carries; those of no enchantment the player
// made apart. Looked up by form id, as a game of thousands of items must not cost one against
// the other.
void placeItems(GameSaveInspection& save, const FormNames& names) {
    // The map points at elements of the two lists, so neither list may grow while it is in use.
    // Adding to an element's own items does not move the element.
    std::unordered_map<std::uint32_t, MadeEnchantment*> byForm;
    for (auto* list : {&save.weapons, &save.wornItems})
        for (MadeEnchantment& made : *list)
            if (made.form.formId) byForm[*made.form.formId] = &made;
    // An item whose enchantment reference does not resolve, or resolves to none of the made ones,
    // goes to otherEnchantedItems, so no stack found is lost.
    for (const gamesave::EnchantedItem& item : save.reading.items.enchantedItems) {
        const auto formId = gamesave::resolveRefId(save.reading, item.enchantment);
        const auto found = formId ? byForm.find(*formId) : byForm.end();
        (found == byForm.end() ? save.otherEnchantedItems : found->second->items)
            .push_back(itemFacts(save, names, item));
    }
}

std::vector<MadeEnchantment> madeEnchantments(const GameSaveInspection& save,
                                              const FormNames& names,
                                              const std::vector<gamesave::CreatedObject>& table,
                                              EnchantmentKind kind) {
    std::vector<MadeEnchantment> made;
    for (const gamesave::CreatedObject& object : table) {
        MadeEnchantment enchantment{createdFacts(save, names, object), kind, std::nullopt, {}};
        // Named in a second step, since the name is worked out from the effects just stored in the
        // enchantment.
        enchantment.name = nameByEffects(names, enchantment.effects);
        made.push_back(std::move(enchantment));
    }
    return made;
}

std::vector<MadePotion> madePotions(const GameSaveInspection& save, const FormNames& names,
                                    const std::vector<gamesave::CreatedObject>& table) {
    std::vector<MadePotion> made;
    // Holds positions, not pointers: made still grows while the map is filled, and a reallocation
    // would leave pointers dangling.
    std::unordered_map<std::uint32_t, std::size_t> byForm;
    for (const gamesave::CreatedObject& object : table) {
        made.push_back({createdFacts(save, names, object), {}});
        if (made.back().form.formId) byForm[*made.back().form.formId] = made.size() - 1;
    }
    for (const gamesave::HeldCreatedItem& held : save.reading.items.createdItems) {
        const auto formId = gamesave::resolveRefId(save.reading, held.item);
        const auto found = formId ? byForm.find(*formId) : byForm.end();
        // The held items are one list for potions and poisons alike, while each call handles one
        // table. An item not in this table is passed over here and can match in the other call.
        if (found == byForm.end()) continue;
        made[found->second].holders.push_back({held, formFacts(save, held.location.holder),
                                               formFacts(save, held.location.cell),
                                               formFacts(save, held.weapon)});
    }
    return made;
}

// The code page must be chosen before this runs. Each text goes through it, including the
// data-file names later used for keys and for the data folder.
void decodeTexts(GameSaveInspection& save) {
    const gamesave::Header& h = save.reading.header;
    save.texts = {decoded(h.playerName, save.codePage),
                  decoded(h.location, save.codePage),
                  decoded(h.timePlayed, save.codePage),
                  decoded(h.raceEditorId, save.codePage),
                  {}};
    for (const std::string& name : save.reading.dataFiles)
        save.texts.dataFiles.push_back(decoded(name, save.codePage));
    // Without a read header the text is no play time to parse, and timePlayed stays empty.
    if (save.reading.headerRead) save.timePlayed = parseTimePlayed(save.texts.timePlayed);
}

}  // namespace

bool listsEnderal(const std::vector<std::string>& dataFiles) {
    constexpr std::string_view master = "enderal - forgotten stories.esm";
    return std::any_of(dataFiles.begin(), dataFiles.end(), [&](const std::string& name) {
        // Given both ends, equal also rejects names of another length. Only the save's name is
        // lowered, so master must be written in lower case. The cast matters because tolower is
        // undefined for negative values, which bytes of non-ASCII UTF-8 can be where char is
        // signed.
        return std::equal(
            name.begin(), name.end(), master.begin(), master.end(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    });
}

// Looks only at the base effects and base items of the made enchantments; potions, poisons and the
// other enchanted items do not count.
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
                                   std::optional<gamesave::CodePage> codePage,
                                   const DataFolderReader& readDataFolder) {
    return inspectReading(std::move(fileName), gamesave::readGameSave(file), codePage,
                          readDataFolder);
}

GameSaveInspection inspectReading(std::string fileName, gamesave::Reading reading,
                                  std::optional<gamesave::CodePage> codePage,
                                  const DataFolderReader& readDataFolder) {
    GameSaveInspection save;
    save.fileName = std::move(fileName);
    save.reading = std::move(reading);
    save.codePageGiven = codePage.has_value();
    // Taken from save.reading, as the parameter has been moved from by now.
    save.codePage = codePage ? *codePage : save.reading.codePage;
    decodeTexts(save);
    // The reader may be an empty function, the default argument, and it is asked only when the
    // save's list was read, since the load order decides what the folder gives.
    if (readDataFolder && save.reading.dataFilesRead)
        save.dataFolder = readDataFolder(save.texts.dataFiles);
    save.tablesTrusted = save.dataFolder || !listsEnderal(save.texts.dataFiles);
    // names borrows from the data folder, which save.dataFolder keeps alive for as long as it is
    // used here.
    const FormNames names(save.dataFolder ? &save.dataFolder->names : nullptr, save.tablesTrusted);
    const gamesave::CreatedObjects& created = save.reading.createdObjects;
    save.weapons =
        madeEnchantments(save, names, created.weaponEnchantments, EnchantmentKind::weapon);
    save.wornItems =
        madeEnchantments(save, names, created.armourEnchantments, EnchantmentKind::wornItem);
    save.potions = madePotions(save, names, created.potions);
    save.poisons = madePotions(save, names, created.poisons);
    // Comes last because it needs the form ids of both finished enchantment lists.
    placeItems(save, names);
    return save;
}

}  // namespace tools
