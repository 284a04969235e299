/*
 * Builds the game's records in memory the GameWorld owns and lets game code reach them through
 * four published singletons. New records start as filler bytes and spare array slots point at an
 * unmapped page, so values nobody set stand out. The enchantment lists are edited in
 * ArrayStorage::items and copied by syncLists into the arrays that game code reads; without that
 * call a change stays unseen. registerForm ties a form to its id and kind, on which lookups and
 * casts rely. Created enchantments also have a reference count, which dropReference lowers as it
 * destroys an item carrying them.
 */
#include "sim/game/game_world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/base/halt.h"
#include "sim/game/enchanting_cost.h"

namespace sim {

namespace {

// What the game's records hold where the world sets nothing.
constexpr unsigned char recordFiller = 0xA5;
// What the spare slots of a game array point to: the first page, which no process maps.
constexpr std::uintptr_t nowhere = 0x00000BAD;
// Makes capacity exceed count by three, so code that walks an array to its capacity instead of its
// count meets the nowhere pointers.
constexpr std::size_t spareSlots = 3;

// Overwrites the whole record, so it has to run before any field is set. A 32-bit field left alone
// then reads 0xA5A5A5A5.
template <class T>
void fill(T& record) {
    std::memset(static_cast<void*>(&record), recordFiller, sizeof record);
}

template <class T>
std::unique_ptr<T> newSingleton() {
    auto record = std::make_unique<T>();
    fill(*record);
    return record;
}

template <class T>
T* nowhereAs() {
    return reinterpret_cast<T*>(nowhere);
}

// What each kind of form's first word points at.
struct FormClass {
    const char* name;
};
constexpr FormClass baseEffectClass{"EffectSetting"};
constexpr FormClass enchantmentClass{"EnchantmentItem"};
constexpr FormClass otherFormClass{"TESForm"};

}  // namespace

// Reads the object's first word, so the pointer must be non-null and readable. An enchantment
// record that dropReference has filled again matches no class and comes out as none.
GameWorld::FormKind GameWorld::kindOf(const void* object) {
    const void* table = static_cast<const TESForm*>(object)->vtable;
    if (table == &baseEffectClass) return FormKind::baseEffect;
    if (table == &enchantmentClass) return FormKind::enchantment;
    if (table == &otherFormClass) return FormKind::other;
    return FormKind::none;
}

// Rebuilds slots from items and points the game's array at them. Two items give count 2 and
// capacity 5; no items still give a non-null entries. The copy may move the slots, so a pointer
// taken from entries earlier can be stale afterwards.
template <class T>
void GameWorld::ArrayStorage<T>::publish(GameArray<T>& array, const T& spare) {
    slots = items;
    slots.insert(slots.end(), spareSlots, spare);
    array.entries = slots.data();
    array.capacity = static_cast<std::uint32_t>(slots.size());
    array.count = static_cast<std::uint32_t>(items.size());
}

GameWorld::GameWorld()
    : dataHandler_(newSingleton<DataHandler>()),
      formManager_(newSingleton<PersistentFormManager>()),
      uiStrings_(newSingleton<UIStringHolder>()),
      menuManager_(newSingleton<MenuManager>()) {
    installGameImage();
    if (activeWorld() != nullptr) {
        std::fprintf(stderr, "sim: a GameWorld is already running; end it before making another\n");
        std::abort();
    }
    setActiveWorld(this);
    // The other interface strings are names too, each its own.
    for (std::size_t i = 0; i < std::size(uiStrings_->strings); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Interface string %02zX", i * sizeof(const char*));
        // The record keeps the bare c_str() pointer, which lasts only while the string neither
        // moves nor changes, so interfaceStrings_ has to hold its elements in place.
        uiStrings_->strings[i] = interfaceStrings_.emplace_back(name).c_str();
    }
    uiStrings_->craftingMenu = watchedMenuNameStorage_.c_str();
    // The singletons still hold filler here. An empty file list and empty arrays replace it before
    // publishSingletons lets game code see them.
    setDataFiles({});
    syncLists();
    publishSingletons();
}

// Withdraws the singletons while the records still exist, as the members are destroyed after this
// body. Clearing the active world lets another be made.
GameWorld::~GameWorld() {
    for (Singleton which : {Singleton::dataHandler, Singleton::persistentFormManager,
                            Singleton::uiStringHolder, Singleton::menuManager})
        setSingleton(which, nullptr);
    setActiveWorld(nullptr);
}

void GameWorld::publishSingletons() {
    setSingleton(Singleton::dataHandler, dataHandler_.get());
    setSingleton(Singleton::persistentFormManager, formManager_.get());
    setSingleton(Singleton::uiStringHolder, uiStrings_.get());
    setSingleton(Singleton::menuManager, menuManager_.get());
}

// Needs formId set and the record already filled: the id is the map's key, and a later fill would
// wipe the vtable. Registering an id again makes lookups find the newer form.
void GameWorld::registerForm(TESForm* form, FormKind kind) {
    formsById_[form->formId] = form;
    form->vtable = kind == FormKind::baseEffect    ? &baseEffectClass
                   : kind == FormKind::enchantment ? &enchantmentClass
                                                   : &otherFormClass;
}

void GameWorld::syncLists() {
    dataEnchantments_.publish(dataHandler_->enchantments, nowhereAs<EnchantmentItem>());
    const CreatedEnchantment spare{nowhereAs<EnchantmentItem>(), 0};
    weaponEnchantments_.publish(formManager_->weaponEnchantments, spare);
    armorEnchantments_.publish(formManager_->armorEnchantments, spare);
}

EffectSetting* GameWorld::addBaseEffect(std::uint32_t formId, float baseCost) {
    EffectSetting& effect = baseEffects_.emplace_back();
    fill(effect);
    effect.form.flags = 0;
    effect.form.formId = formId;
    effect.baseCost = baseCost;
    registerForm(&effect.form, FormKind::baseEffect);
    return &effect;
}

TESForm* GameWorld::addOtherForm(std::uint32_t formId) {
    TESForm& form = otherForms_.emplace_back();
    fill(form);
    form.flags = 0;
    form.formId = formId;
    registerForm(&form, FormKind::other);
    return &form;
}

EffectItem* GameWorld::newEffectEntry(const EffectSpec& wanted) {
    EffectItem& entry = effectEntries_.emplace_back();
    fill(entry);
    entry.magnitude = wanted.magnitude;
    entry.duration = wanted.duration;
    entry.area = wanted.area;
    entry.baseEffect = wanted.baseEffect;
    entry.cost = wanted.cost;
    entry.conditions = wanted.conditions;
    return &entry;
}

void* GameWorld::newConditionList() {
    // Numbered so that a stray read in a debugger shows which list it was.
    return &conditionLists_.emplace_back(static_cast<std::uint32_t>(conditionLists_.size() + 1));
}

// Hands out the slot freed last, if there is one. Slots get into freedEnchantments_ only under
// FreedEnchantment::addressReused; otherwise a new element is added.
GameWorld::StoredEnchantment& GameWorld::newStoredEnchantment() {
    if (freedEnchantments_.empty()) return enchantments_.emplace_back();
    StoredEnchantment& reused = *freedEnchantments_.back();
    freedEnchantments_.pop_back();
    return reused;
}

EnchantmentItem* GameWorld::storeEnchantment(const EnchantmentSpec& wanted,
                                             const std::vector<EffectItem*>& entries) {
    StoredEnchantment& stored = newStoredEnchantment();
    stored.effects = entries;
    stored.effects.insert(stored.effects.end(), spareSlots, nowhereAs<EffectItem>());
    EnchantmentItem& record = stored.record;
    fill(record);
    record.form.formId = wanted.formId;
    record.form.flags = (wanted.knownToPlayer ? formKnownToPlayer : 0) | wanted.otherFlags;
    record.effects.entries = stored.effects.data();
    record.effects.capacity = static_cast<std::uint32_t>(stored.effects.size());
    record.effects.count = static_cast<std::uint32_t>(entries.size());
    record.cost = wanted.cost;
    record.costFlags = wanted.costFlags;
    record.deliveryKind = wanted.deliveryKind;
    registerForm(&record.form, FormKind::enchantment);
    if (wanted.listed) listEnchantment(&record);
    return &record;
}

EnchantmentItem* GameWorld::addEnchantment(const EnchantmentSpec& wanted) {
    std::vector<EffectItem*> entries;
    for (const EffectSpec& effect : wanted.effects) entries.push_back(newEffectEntry(effect));
    return storeEnchantment(wanted, entries);
}

EnchantmentItem* GameWorld::addEnchantmentWithEntries(const EnchantmentSpec& wanted,
                                                      const std::vector<EffectItem*>& entries) {
    return storeEnchantment(wanted, entries);
}

void GameWorld::listEnchantment(EnchantmentItem* enchantmentOrNull) {
    dataEnchantments_.items.push_back(enchantmentOrNull);
    syncLists();
}

TESForm* GameWorld::findForm(std::uint32_t formId) const {
    const auto found = formsById_.find(formId);
    return found != formsById_.end() ? found->second : nullptr;
}

// The kind is checked first because the cast itself checks nothing. The id of another kind of form
// gives null, as an unknown one does.
EnchantmentItem* GameWorld::findEnchantment(std::uint32_t formId) const {
    TESForm* form = findForm(formId);
    if (form == nullptr || kindOf(form) != FormKind::enchantment) return nullptr;
    return reinterpret_cast<EnchantmentItem*>(form);  // the form is the record's first member
}

void GameWorld::setDataFiles(const std::vector<const char*>& names) {
    ModListNode* node = &dataHandler_->modList;
    *node = ModListNode{nullptr, nullptr};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) {
            node->next = &dataFileNodes_.emplace_back(ModListNode{nullptr, nullptr});
            node = node->next;
        }
        // A null name leaves a node without an item, and dataFiles() stops there: {"A", nullptr,
        // "B"} makes three nodes but reads back as just "A".
        if (names[i] == nullptr) continue;
        ModInfo& file = dataFileRecords_.emplace_back();
        fill(file);
        std::snprintf(file.name, sizeof file.name, "%s", names[i]);
        node->item = &file;
    }
}

std::vector<std::string> GameWorld::dataFiles() const {
    std::vector<std::string> names;
    for (const ModListNode* node = &dataHandler_->modList; node != nullptr && node->item != nullptr;
         node = node->next)
        names.emplace_back(node->item->name);
    return names;
}

// Keeps only the exceptions, so a name not mentioned here counts as loaded, whether or not it is
// in the list of data files.
void GameWorld::setDataFileLoaded(const std::string& name, bool loaded) {
    if (loaded)
        dataFilesNotLoaded_.erase(name);
    else
        dataFilesNotLoaded_.insert(name);
}

bool GameWorld::dataFileLoaded(const std::string& name) const {
    return dataFilesNotLoaded_.count(name) == 0;
}

EnchantmentItem* GameWorld::enchantItem(Enchanted item, const std::vector<EffectSpec>& effects) {
    return enchantItem(item, effects,
                       item == Enchanted::weapon ? deliveredOnContact : deliveredToWearer);
}

// Each entry gets its own cost first, replacing the one in the spec. The total is worked out from
// the stored record, so storeEnchantment has to run before it. The enchantment stays out of the
// data handler's list and goes into a created list with one reference.
EnchantmentItem* GameWorld::enchantItem(Enchanted item, const std::vector<EffectSpec>& effects,
                                        std::uint32_t deliveryKind) {
    EnchantmentSpec wanted{.formId = nextCreatedFormId_++,
                           .deliveryKind = deliveryKind,
                           .knownToPlayer = false,
                           .listed = false};
    std::vector<EffectItem*> entries;
    for (const EffectSpec& effect : effects) {
        EffectItem* entry = newEffectEntry(effect);
        entry->cost = static_cast<float>(effectCost(*entry));
        entries.push_back(entry);
    }
    EnchantmentItem* enchantment = storeEnchantment(wanted, entries);
    enchantment->cost = craftedEnchantmentCost(*enchantment);
    enchantment->costFlags = costIsFixed;
    addCreatedEntry(item, enchantment);
    return enchantment;
}

GameWorld::ArrayStorage<CreatedEnchantment>& GameWorld::createdList(Enchanted list) {
    return list == Enchanted::weapon ? weaponEnchantments_ : armorEnchantments_;
}

void GameWorld::addCreatedEntry(Enchanted list, EnchantmentItem* enchantmentOrNull) {
    createdList(list).items.push_back(CreatedEnchantment{enchantmentOrNull, 1});
    syncLists();
}

// Takes one reference away and destroys one item that carries the enchantment. From 2 references
// it goes to 1 and the entry stays. From 1 it goes to 0: under staysListed the entry remains,
// otherwise it leaves the list, its id is forgotten and its record is filled, and under
// addressReused the slot can serve again. An enchantment in neither created list ends in halt.
void GameWorld::dropReference(EnchantmentItem* enchantment) {
    for (ArrayStorage<CreatedEnchantment>* list : {&weaponEnchantments_, &armorEnchantments_}) {
        auto found = std::find_if(
            list->items.begin(), list->items.end(),
            [&](const CreatedEnchantment& created) { return created.enchantment == enchantment; });
        if (found == list->items.end()) continue;
        // An entry kept at 0 by staysListed can be reached again, so the count is checked before
        // it is lowered.
        if (found->references == 0)
            haltf("dropReference of created enchantment 0x%08X, which no item carries",
                  static_cast<unsigned>(enchantment->form.formId));
        --found->references;
        destroyItemCarrying(enchantment);
        if (found->references != 0 || freedEnchantment_ == FreedEnchantment::staysListed) {
            syncLists();
            return;
        }
        list->items.erase(found);
        syncLists();
        // The id is read from the record, so this has to come before the record is filled.
        formsById_.erase(enchantment->form.formId);
        for (StoredEnchantment& stored : enchantments_)
            if (&stored.record == enchantment) {
                fill(stored.record);  // what it held is gone with it
                if (freedEnchantment_ == FreedEnchantment::addressReused)
                    freedEnchantments_.push_back(&stored);
            }
        return;
    }
    halt("dropReference of an enchantment that is no created one");
}

// Finds the holder or adds an empty one. A holder that exists keeps the actor flag it was made
// with, whatever is passed now.
GameWorld::ItemHolder& GameWorld::holder(std::uint32_t reference, bool actor) {
    for (ItemHolder& existing : itemHolders_)
        if (existing.reference == reference) return existing;
    return itemHolders_.emplace_back(ItemHolder{reference, actor, {}});
}

void GameWorld::giveToPlayer(const ItemSpec& item) {
    holder(playerReference, true).items.push_back(item);
}

void GameWorld::giveToActor(std::uint32_t actor, const ItemSpec& item) {
    holder(actor, true).items.push_back(item);
}

void GameWorld::putInContainer(std::uint32_t container, const ItemSpec& item) {
    holder(container, false).items.push_back(item);
}

// The reference id comes from the counter that also numbers created enchantments, so the two kinds
// don't share an id.
std::uint32_t GameWorld::dropItem(const ItemSpec& item, std::uint32_t cell) {
    const std::uint32_t reference = nextCreatedFormId_++;
    droppedItems_.push_back({reference, cell, item});
    return reference;
}

// Removes one item at most, even if several carry the enchantment: holders are searched first, in
// the order they were added, then dropped items. If nothing carries it, nothing changes.
void GameWorld::destroyItemCarrying(const EnchantmentItem* enchantment) {
    const auto carries = [&](const ItemSpec& item) { return item.enchantment == enchantment; };
    for (ItemHolder& holder : itemHolders_) {
        const auto found = std::find_if(holder.items.begin(), holder.items.end(), carries);
        if (found != holder.items.end()) {
            holder.items.erase(found);
            return;
        }
    }
    const auto found =
        std::find_if(droppedItems_.begin(), droppedItems_.end(),
                     [&](const DroppedItem& dropped) { return carries(dropped.item); });
    if (found != droppedItems_.end()) droppedItems_.erase(found);
}

// Weapons come before armour, and null entries are left out. Entries that staysListed keeps at 0
// references are included.
std::vector<EnchantmentItem*> GameWorld::createdEnchantments() const {
    std::vector<EnchantmentItem*> found;
    for (const ArrayStorage<CreatedEnchantment>* list : {&weaponEnchantments_, &armorEnchantments_})
        for (const CreatedEnchantment& created : list->items)
            if (created.enchantment != nullptr) found.push_back(created.enchantment);
    return found;
}

TESForm* GameWorld::serveLookupFormById(std::uint32_t formId) {
    ++callCounts_.lookupFormById;
    return findForm(formId);
}

// Checks the arguments before it looks at the object, so a null object with wrong arguments still
// halts. A form that is no enchantment gives null when cast to EnchantmentItem, as with
// dynamic_cast, but halts when passed as one.
void* GameWorld::serveDynamicCast(void* object, std::int32_t vfDelta, const void* fromType,
                                  const void* toType, std::int32_t isReference) {
    ++callCounts_.dynamicCast;
    const auto isDescriptor = [](const void* type) {
        return type == rttiTESForm() || type == rttiEnchantmentItem();
    };
    if (vfDelta != 0 || isReference != 0)
        haltf(
            "dynamicCast(0x%08X, %d, ..., %d): the cast of a form takes 0 as its second and "
            "last arguments",
            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object)),
            static_cast<int>(vfDelta), static_cast<int>(isReference));
    if (!isDescriptor(fromType) || !isDescriptor(toType))
        haltf("dynamicCast from 0x%08X to 0x%08X: not the game's type descriptors",
              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(fromType)),
              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(toType)));
    if (object == nullptr) return nullptr;
    const FormKind kind = kindOf(object);
    if (kind == FormKind::none)
        haltf("dynamicCast of 0x%08X, which is no form of the game",
              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object)));
    const bool isEnchantment = kind == FormKind::enchantment;
    if (fromType == rttiEnchantmentItem() && !isEnchantment)
        haltf("dynamicCast of form 0x%08X from EnchantmentItem, which it is not",
              static_cast<unsigned>(static_cast<const TESForm*>(object)->formId));
    if (toType == rttiEnchantmentItem() && !isEnchantment) return nullptr;
    return object;
}

}  // namespace sim
