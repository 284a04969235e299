// A running game as far as a plug-in sees it: forms in the game's layouts, the four singletons,
// the menu open/close event source, the player's enchanting and the game's own save. One world
// is active at a time; the game's functions at the fixed addresses answer for it. Every record
// it hands out stays at its address until the world ends, except a created enchantment the
// game frees (dropReference), which may leave its list and give its address to the next one.
//
// Every byte of a record that the world does not set holds filler, not zero, and every game
// array has spare slots past its count holding pointers to nothing: a plug-in that reads a
// neighbour of the member it means, or past a count, reads nonsense and shows it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sim/game/game_image.h"
#include "sim/game/game_records.h"
#include "sim/game/game_save_file.h"

namespace sim {

// One effect of an enchantment as a scenario writes it.
struct EffectSpec {
    EffectSetting* baseEffect = nullptr;
    float magnitude = 0.0f;
    std::uint32_t duration = 0;
    std::uint32_t area = 0;      // in feet: 0 for what a player enchants, touched or worn
    void* conditions = nullptr;  // opaque: take one from newConditionList(), or leave null
    float cost = 0.0f;           // the entry's own cost; enchantItem computes it instead
};

// An enchantment of the game's data (a known one, a base for new ones, or any other).
struct EnchantmentSpec {
    std::uint32_t formId = 0;
    std::uint32_t deliveryKind = deliveredToWearer;
    std::vector<EffectSpec> effects{};  // each becomes an effect entry of its own
    bool knownToPlayer = true;
    std::uint32_t otherFlags = 0;  // form flags besides the known-to-player bit
    bool listed = true;            // in the DataHandler's enchantments
    std::uint32_t cost = 0;
    std::uint32_t costFlags = 0;
};

// An item of the world as a scenario places it: a weapon or apparel of a data file (its form id,
// such as Skyrim.esm's Iron Sword 00012EB7) and what play gave it.
struct ItemSpec {
    std::uint32_t baseItem = 0;
    std::string name{};  // the name the player typed at the enchanting table; "" for none
    const EnchantmentItem* enchantment = nullptr;
    std::uint16_t maximumCharge = 0;  // of a weapon's enchantment
    bool charged = false;
    float charge = 0.0f;
    WornIn worn = WornIn::no;
    std::uint16_t count = 1;  // items in the stack
};

inline constexpr std::uint32_t playerReference = 0x14;  // the player's reference, of Skyrim.esm

// What the player enchants: the game lists a weapon's enchantment among the weapon
// enchantments of the PersistentFormManager, anything worn (armour, clothing, rings,
// necklaces) among the armour enchantments.
enum class Enchanted { weapon, wornItem };

// One addEventSink call the game received.
struct SinkRegistration {
    void* source;
    void* sink;
};

// How often the plug-in called each of the game's functions while this world was active.
struct GameCallCounts {
    unsigned lookupFormById = 0;
    unsigned dynamicCast = 0;
    unsigned addEventSink = 0;
};

// What becomes of a created enchantment no item carries any more. The script extender hands it
// to the game's deferred deletion while its entry is still listed, at count 0; what the game
// does then is not known, so the world can do any of the three.
enum class FreedEnchantment {
    staysListed,    // the entry stays listed at count 0 and the form lives on
    leavesList,     // the entry leaves its list and the form is deleted
    addressReused,  // the same, and the next enchantment the game makes gets its address
};

inline constexpr std::uint32_t firstCreatedFormId = 0xFF000800;  // the game's created range
inline constexpr const char* craftingMenu = "Crafting Menu";     // where the game enchants items

class GameWorld final : public GameFunctions {
public:
    // Installs the game image if needed, becomes the active world and points the four
    // singleton variables at its singletons. Ends the process if another world is active.
    GameWorld();
    // Sets the singleton variables to null and stops being the active world.
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // --- Forms. A form id used twice finds the later form.
    EffectSetting* addBaseEffect(std::uint32_t formId, float baseCost);
    // A form that is not an enchantment: dynamicCast to EnchantmentItem gives null for it.
    TESForm* addOtherForm(std::uint32_t formId);
    EnchantmentItem* addEnchantment(const EnchantmentSpec& wanted);
    // The same with the effect entries given as they are: null entries and entries shared with
    // other enchantments allowed; wanted.effects is not used.
    EnchantmentItem* addEnchantmentWithEntries(const EnchantmentSpec& wanted,
                                               const std::vector<EffectItem*>& entries);
    // An effect entry owned by the world, for addEnchantmentWithEntries.
    EffectItem* newEffectEntry(const EffectSpec& wanted);
    // A distinct address standing for one of the game's condition lists; nobody looks inside.
    void* newConditionList();
    // Appends a slot to the DataHandler's enchantments: null, or an enchantment again.
    void listEnchantment(EnchantmentItem* enchantmentOrNull);
    TESForm* findForm(std::uint32_t formId) const;
    // Null when there is no such form or it is no enchantment.
    EnchantmentItem* findEnchantment(std::uint32_t formId) const;

    // --- The DataHandler's list of data files, in load order; a null name stands for a node
    // whose file is null. An empty list leaves the first node (inside the DataHandler) without
    // a file. Replaces any earlier list.
    void setDataFiles(const std::vector<const char*>& names);
    // The names up to the first node without a file.
    std::vector<std::string> dataFiles() const;
    // A file of the list the game did not load (one the player left unticked), or loaded after
    // all. Where the game keeps this in a data file's record is not known, so it stays here.
    void setDataFileLoaded(const std::string& name, bool loaded);
    bool dataFileLoaded(const std::string& name) const;

    // --- The player's enchanting. The game makes a new enchantment with the next form id of
    // the created range (or frees' address, see dropReference), copies the effects (their cost
    // computed, see enchanting_cost.h), sets the enchantment's cost and costIsFixed, and lists
    // it among the created enchantments of the item's kind. A weapon's enchantment is
    // delivered on contact, a worn item's to its wearer, unless a delivery kind is given.
    EnchantmentItem* enchantItem(Enchanted item, const std::vector<EffectSpec>& effects);
    EnchantmentItem* enchantItem(Enchanted item, const std::vector<EffectSpec>& effects,
                                 std::uint32_t deliveryKind);
    // Appends an entry with one reference to that list of created enchantments as it is:
    // null, or any enchantment.
    void addCreatedEntry(Enchanted list, EnchantmentItem* enchantmentOrNull);
    // What the script extender's functions that change an item's enchantment do to the one
    // the item had: one reference fewer, and with none left what setFreedEnchantments says
    // (addressReused unless set): a deleted one's form id finds nothing, its bytes are filler.
    // Dropping a reference of an entry at count 0 halts.
    void dropReference(EnchantmentItem* enchantment);
    void setFreedEnchantments(FreedEnchantment what) { freedEnchantment_ = what; }
    // The non-null entries of the created enchantments: the weapon list, then the armour list.
    std::vector<EnchantmentItem*> createdEnchantments() const;

    // --- Items, each a stack of its own. The game's save keeps each where the scenario puts it
    // (world_save.cpp): in the player's inventory, another actor's or a container's, or lying
    // in the world as a reference the game creates for it (of the created range, given back).
    void giveToPlayer(const ItemSpec& item);
    void giveToActor(std::uint32_t actor, const ItemSpec& item);
    void putInContainer(std::uint32_t container, const ItemSpec& item);
    std::uint32_t dropItem(const ItemSpec& item, std::uint32_t cell);

    // --- Menus. The UIStringHolder's crafting menu name starts as the world's own copy of
    // "Crafting Menu"; set it to anything, null included.
    void setWatchedMenuName(const char* name);
    const char* watchedMenuName() const;
    // Deliver a MenuOpenCloseEvent with that very name pointer to every sink added to the menu
    // manager's event source, as the game does: slot 1 of the sink's virtual table, called as
    // a thiscall member function.
    void openMenu(const char* name);
    void closeMenu(const char* name);
    // Delivers any event, null included; the sinks' results in the order they were called.
    std::vector<std::uint32_t> deliver(MenuOpenCloseEvent* event);
    // Every addEventSink call, on whatever source it was made.
    const std::vector<SinkRegistration>& sinkRegistrations() const { return registrations_; }
    // The sinks added to the menu open/close event source, once per call.
    std::vector<void*> menuSinks() const;
    EventSource* menuEventSource() { return &menuManager_->menuOpenCloseEventSource; }

    // --- The singletons. A scenario may set a variable to null with setSingleton (game_image.h)
    // and back with publishSingletons().
    DataHandler* dataHandler() { return dataHandler_.get(); }
    PersistentFormManager* formManager() { return formManager_.get(); }
    UIStringHolder* uiStrings() { return uiStrings_.get(); }
    MenuManager* menuManager() { return menuManager_.get(); }
    void publishSingletons();

    // --- The game's own save, in the game's layout (see world_save.cpp): the player-made
    // enchantments, and the items in their change forms. loadGame, meant for a fresh world set
    // up with the same base effects, brings the enchantments back the way the game does: same
    // form ids, in the same lists, but costIsFixed clear and the cost computed afresh and higher
    // (reloadedEnchantmentCost); the items stay with the scenario, which places them anew.
    // False when the file cannot be written or read.
    bool saveGame(const std::string& path) const;
    bool loadGame(const std::string& path);

    // --- The game's functions, as the image's stand-ins call them.
    TESForm* serveLookupFormById(std::uint32_t formId) override;
    // MSVC's run-time cast as the game's forms answer it: the object as the target type, null
    // for null and for an object that is not of the target type. The game calls it with 0 for
    // vfDelta and isReference, a type descriptor the object is as the source and one of the
    // two descriptors as the target; any other call halts, as the real cast of a form would
    // compute nonsense or throw.
    void* serveDynamicCast(void* object, std::int32_t vfDelta, const void* fromType,
                           const void* toType, std::int32_t isReference) override;
    void serveAddEventSink(void* source, void* sink) override;
    const GameCallCounts& callCounts() const { return callCounts_; }

private:
    // A form's first word points at the virtual table of its class, as in the game, where the
    // run-time cast reads it to learn what the object is; here a marker per class stands in.
    enum class FormKind { baseEffect, enchantment, other, none };
    static FormKind kindOf(const void* object);
    struct StoredEnchantment {
        EnchantmentItem record{};
        std::vector<EffectItem*> effects;
    };
    // The entries of one of the game's arrays and the storage the array points into: the
    // entries, then spare slots. Republished after every change, as the game's array may move.
    template <class T>
    struct ArrayStorage {
        std::vector<T> items;
        std::vector<T> slots;
        void publish(GameArray<T>& array, const T& spare);
    };

    // A reference holding items, in the order the world first gave it one.
    struct ItemHolder {
        std::uint32_t reference = 0;
        bool actor = false;
        std::vector<ItemSpec> items;
    };
    struct DroppedItem {
        std::uint32_t reference = 0;
        std::uint32_t cell = 0;
        ItemSpec item;
    };
    ItemHolder& holder(std::uint32_t reference, bool actor);
    // An item destroyed with the last reference to its enchantment.
    void destroyItemCarrying(const EnchantmentItem* enchantment);

    // One enchantment of a save, back in its list as the game makes it at a load.
    void restoreEnchantment(Enchanted list, const SavedCreatedObject& object);
    EnchantmentItem* storeEnchantment(const EnchantmentSpec& wanted,
                                      const std::vector<EffectItem*>& entries);
    StoredEnchantment& newStoredEnchantment();
    void registerForm(TESForm* form, FormKind kind);
    void syncLists();
    ArrayStorage<CreatedEnchantment>& createdList(Enchanted list);

    std::unique_ptr<DataHandler> dataHandler_;
    std::unique_ptr<PersistentFormManager> formManager_;
    std::unique_ptr<UIStringHolder> uiStrings_;
    std::unique_ptr<MenuManager> menuManager_;

    // Deques: growing them never moves what is already in them.
    std::deque<EffectSetting> baseEffects_;
    std::deque<TESForm> otherForms_;
    std::deque<StoredEnchantment> enchantments_;
    std::vector<StoredEnchantment*> freedEnchantments_;  // the next one made takes the last
    std::deque<EffectItem> effectEntries_;
    std::deque<std::uint32_t> conditionLists_;
    std::deque<ModInfo> dataFileRecords_;
    std::deque<ModListNode> dataFileNodes_;
    std::set<std::string> dataFilesNotLoaded_;
    std::deque<std::string> interfaceStrings_;

    ArrayStorage<EnchantmentItem*> dataEnchantments_;
    ArrayStorage<CreatedEnchantment> weaponEnchantments_;
    ArrayStorage<CreatedEnchantment> armorEnchantments_;
    std::map<std::uint32_t, TESForm*> formsById_;
    std::vector<ItemHolder> itemHolders_;
    std::vector<DroppedItem> droppedItems_;

    std::string watchedMenuNameStorage_ = craftingMenu;
    std::vector<SinkRegistration> registrations_;
    GameCallCounts callCounts_;
    std::uint32_t nextCreatedFormId_ = firstCreatedFormId;
    mutable std::uint32_t savesMade_ = 0;  // the save number of the last save
    FreedEnchantment freedEnchantment_ = FreedEnchantment::addressReused;
};

}  // namespace sim
