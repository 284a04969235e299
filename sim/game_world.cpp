/*
 * Builds and owns the records a plug-in can reach and answers the game functions that the image
 * forwards. Each form added here passes through registerForm, which fills two maps: form id to
 * form for lookups, and address to kind for casts. The enchantment and created lists are kept in
 * vectors, and syncLists copies their raw pointers and counts into the registries. Player-made
 * enchantments take a longer path through enchantItem, which prices the entries, stores the
 * record, prices the whole and then lists it as created.
 */
#include "sim/game_world.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/functions.h"
#include "sim/enchanting_cost.h"

namespace sim {

GameWorld::GameWorld()
    : dataRegistry_(std::make_unique<GameDataRegistry>()),
      createdRegistry_(std::make_unique<CreatedEnchantmentRegistry>()),
      interfaceStrings_(std::make_unique<InterfaceStringTable>()),
      menuRegistry_(std::make_unique<MenuRegistry>()) {
    installGameImage();
    // Checked before setActiveWorld, so the world already running is not displaced.
    if (activeWorld() != nullptr) {
        std::fprintf(stderr, "sim: a GameWorld is already running; end it before making another\n");
        std::abort();
    }
    setActiveWorld(this);
    // The storage string is initialised before this body runs. The registry borrows its buffer, so
    // the string must stay unchanged while the pointer is in use.
    interfaceStrings_->watchedMenuName = watchedMenuNameStorage_.c_str();
    publishSingletons();
}

GameWorld::~GameWorld() {
    // Members are destroyed after this body, so the slots are cleared while the registries still
    // exist and are not left pointing at freed memory.
    for (Singleton which : {Singleton::dataRegistry, Singleton::createdEnchantmentRegistry,
                            Singleton::interfaceStringTable, Singleton::menuRegistry})
        setSingleton(which, nullptr);
    setActiveWorld(nullptr);
}

void GameWorld::publishSingletons() {
    setSingleton(Singleton::dataRegistry, dataRegistry_.get());
    setSingleton(Singleton::createdEnchantmentRegistry, createdRegistry_.get());
    setSingleton(Singleton::interfaceStringTable, interfaceStrings_.get());
    setSingleton(Singleton::menuRegistry, menuRegistry_.get());
}

void GameWorld::registerForm(GameForm* form, FormKind kind) {
    // A repeated id replaces the earlier form here, but that form keeps its own entry in
    // formKinds_, so casts on its address still succeed.
    formsById_[form->formId] = form;
    formKinds_[form] = kind;
}

// The registries hold raw pointers into the vectors, so every change is followed by this.
void GameWorld::syncLists() {
    // push_back may move a vector's storage, which makes the old pointer stale. Pointer and count
    // are refreshed together; for an empty vector the count is 0 and the pointer must not be read.
    dataRegistry_->enchantmentList = enchantmentList_.data();
    dataRegistry_->enchantmentCount = static_cast<std::uint32_t>(enchantmentList_.size());
    createdRegistry_->entries = createdEntries_.data();
    createdRegistry_->entryCount = static_cast<std::uint32_t>(createdEntries_.size());
}

GameBaseEffect* GameWorld::addBaseEffect(std::uint32_t formId, float baseCost) {
    GameBaseEffect& effect = baseEffects_.emplace_back();
    effect.form.formId = formId;
    effect.baseCost = baseCost;
    registerForm(&effect.form, FormKind::baseEffect);
    return &effect;
}

GameForm* GameWorld::addOtherForm(std::uint32_t formId) {
    GameForm& form = otherForms_.emplace_back();
    form.formId = formId;
    registerForm(&form, FormKind::other);
    return &form;
}

GameEffectEntry* GameWorld::newEffectEntry(const EffectSpec& wanted) {
    GameEffectEntry& entry = effectEntries_.emplace_back();
    entry.magnitude = wanted.magnitude;
    entry.duration = wanted.duration;
    entry.baseEffect = wanted.baseEffect;
    entry.cost = wanted.cost;
    entry.conditions = wanted.conditions;
    return &entry;
}

void* GameWorld::newConditionList() {
    // Numbered so that a stray read in a debugger shows which list it was.
    return &conditionLists_.emplace_back(static_cast<std::uint32_t>(conditionLists_.size() + 1));
}

// The common last step of the enchantment makers. The list of entry pointers is copied, so the
// caller's vector may go away, but the entries themselves are shared and must outlive the record.
GameEnchantment* GameWorld::storeEnchantment(const EnchantmentSpec& wanted,
                                             const std::vector<GameEffectEntry*>& entries) {
    StoredEnchantment& stored = enchantments_.emplace_back();
    stored.effects = entries;
    GameEnchantment& record = stored.record;
    record.form.formId = wanted.formId;
    record.form.formFlags = wanted.knownToPlayer ? knownToPlayer : 0;
    // Points into the stored copy, not the parameter. Resizing stored.effects later would need
    // this pointer and the count set again.
    record.effects = stored.effects.data();
    record.effectCount = static_cast<std::uint32_t>(stored.effects.size());
    record.cost = wanted.cost;
    record.costFlags = wanted.costFlags;
    record.deliveryKind = wanted.deliveryKind;
    registerForm(&record.form, FormKind::enchantment);
    if (wanted.listed) listEnchantment(&record);
    return &record;
}

GameEnchantment* GameWorld::addEnchantment(const EnchantmentSpec& wanted) {
    std::vector<GameEffectEntry*> entries;
    for (const EffectSpec& effect : wanted.effects) entries.push_back(newEffectEntry(effect));
    return storeEnchantment(wanted, entries);
}

GameEnchantment* GameWorld::addEnchantmentWithEntries(
    const EnchantmentSpec& wanted, const std::vector<GameEffectEntry*>& entries) {
    return storeEnchantment(wanted, entries);
}

void GameWorld::listEnchantment(GameEnchantment* enchantmentOrNull) {
    enchantmentList_.push_back(enchantmentOrNull);
    syncLists();
}

GameForm* GameWorld::findForm(std::uint32_t formId) const {
    const auto found = formsById_.find(formId);
    return found != formsById_.end() ? found->second : nullptr;
}

GameEnchantment* GameWorld::findEnchantment(std::uint32_t formId) const {
    GameForm* form = findForm(formId);
    // at() finds an entry for each registered form, because registerForm writes both maps.
    if (form == nullptr || formKinds_.at(form) != FormKind::enchantment) return nullptr;
    return reinterpret_cast<GameEnchantment*>(form);  // the form is the record's first member
}

void GameWorld::setDataFiles(const std::vector<const char*>& names) {
    DataFileNode* node = &dataRegistry_->dataFileList;
    *node = DataFileNode{};
    // The first name uses the node inside the registry and later names append nodes. {"A.esm",
    // null, "B.esp"} gives three nodes, the middle one without a file. Nodes and files of an
    // earlier list stay allocated until the world ends, so old pointers to them remain valid.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) {
            node->next = &dataFileNodes_.emplace_back();
            node = node->next;
        }
        if (names[i] == nullptr) continue;
        GameDataFile& file = dataFiles_.emplace_back();
        // Cuts a name that is too long for the field and still ends it with a zero byte.
        std::snprintf(file.fileName, sizeof file.fileName, "%s", names[i]);
        node->file = &file;
    }
}

GameEnchantment* GameWorld::enchantItem(const std::vector<EffectSpec>& effects,
                                        std::uint32_t deliveryKind) {
    // The id is used up by each call: the first enchantment gets 0xFF000800, the second
    // 0xFF000801.
    EnchantmentSpec wanted{.formId = nextCreatedFormId_++,
                           .deliveryKind = deliveryKind,
                           .knownToPlayer = false,
                           .listed = false};
    std::vector<GameEffectEntry*> entries;
    for (const EffectSpec& effect : effects) {
        GameEffectEntry* entry = newEffectEntry(effect);
        // Replaces the cost that newEffectEntry copied from the spec.
        entry->cost = static_cast<float>(effectCost(*entry));
        entries.push_back(entry);
    }
    GameEnchantment* enchantment = storeEnchantment(wanted, entries);
    // Needs the stored record with its effects in place, so it comes after storeEnchantment; the
    // zero cost from the spec is overwritten.
    enchantment->cost = craftedEnchantmentCost(*enchantment);
    enchantment->costFlags |= costFixed;
    addCreatedEntry(enchantment);
    return enchantment;
}

void GameWorld::addCreatedEntry(GameEnchantment* enchantmentOrNull) {
    createdEntries_.push_back(CreatedEnchantmentEntry{enchantmentOrNull, 0});
    syncLists();
}

std::vector<GameEnchantment*> GameWorld::createdEnchantments() const {
    std::vector<GameEnchantment*> found;
    for (const CreatedEnchantmentEntry& entry : createdEntries_)
        if (entry.enchantment != nullptr) found.push_back(entry.enchantment);
    return found;
}

GameForm* GameWorld::serveLookupFormById(std::uint32_t formId) {
    // Counts the call even when no form is found.
    ++callCounts_.lookupFormById;
    return findForm(formId);
}

void* GameWorld::serveDynamicCast(void* object, const void* /*fromType*/, const void* toType) {
    ++callCounts_.dynamicCast;
    // Looked up by address alone, without reading through object, so an unknown pointer gives null
    // instead of a crash.
    const auto found = formKinds_.find(object);
    if (object == nullptr || found == formKinds_.end()) return nullptr;
    // Descriptors are told apart by address. The same pointer serves for both targets because the
    // form is the enchantment's first member; a base effect asked for as an enchantment falls
    // through to null.
    if (toType == formType()) return object;
    if (toType == enchantmentType() && found->second == FormKind::enchantment) return object;
    return nullptr;
}

}  // namespace sim
