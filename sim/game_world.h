// A running game as far as the plug-in sees it: forms with the game's exact layouts, the four
// singletons, the menu open/close event source, the player's enchanting and the game's own
// save. One world is active at a time; the game's functions at the fixed addresses answer for
// it. Every record it hands out stays at its address until the world ends.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/forms.h"
#include "game/menus.h"
#include "game/registries.h"
#include "sim/game_image.h"

namespace sim {

// One effect of an enchantment as a scenario writes it.
struct EffectSpec {
    GameBaseEffect* baseEffect = nullptr;
    float magnitude = 0.0f;
    std::uint32_t duration = 0;
    void* conditions = nullptr;  // opaque: take one from newConditionList(), or leave null
    float cost = 0.0f;           // the entry's own cost; enchantItem computes it instead
};

// An enchantment of the game's data (a known one, a base for new ones, or any other).
struct EnchantmentSpec {
    std::uint32_t formId = 0;
    std::uint32_t deliveryKind = 0;
    std::vector<EffectSpec> effects{};  // each becomes an effect entry of its own
    bool knownToPlayer = true;
    bool listed = true;  // in the GameDataRegistry's enchantmentList
    std::uint32_t cost = 0;
    std::uint32_t costFlags = 0;
};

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

inline constexpr std::uint32_t firstCreatedFormId = 0xFF000800;  // the game's created range
inline constexpr const char* craftingMenu = "Crafting Menu";     // where the game enchants items

class GameWorld {
public:
    // Installs the game image if needed, becomes the active world and points the four
    // singleton variables at its registries. Ends the process if another world is active.
    GameWorld();
    // Sets the singleton variables to null and stops being the active world.
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // --- Forms. A form id used twice finds the later form.
    GameBaseEffect* addBaseEffect(std::uint32_t formId, float baseCost);
    // A form that is not an enchantment: dynamicCast to GameEnchantment gives null for it.
    GameForm* addOtherForm(std::uint32_t formId);
    GameEnchantment* addEnchantment(const EnchantmentSpec& wanted);
    // The same with the effect entries given as they are: null entries and entries shared with
    // other enchantments allowed; wanted.effects is not used.
    GameEnchantment* addEnchantmentWithEntries(const EnchantmentSpec& wanted,
                                               const std::vector<GameEffectEntry*>& entries);
    // An effect entry owned by the world, for addEnchantmentWithEntries.
    GameEffectEntry* newEffectEntry(const EffectSpec& wanted);
    // A distinct address standing for one of the game's condition lists; nobody looks inside.
    void* newConditionList();
    // Appends a slot to the GameDataRegistry's enchantmentList: null, or an enchantment again.
    void listEnchantment(GameEnchantment* enchantmentOrNull);
    GameForm* findForm(std::uint32_t formId) const;
    // Null when there is no such form or it is no enchantment.
    GameEnchantment* findEnchantment(std::uint32_t formId) const;

    // --- The GameDataRegistry's data-file list, in load order; a null name stands for a node
    // whose file is null. An empty list leaves the first node (inside the registry) without a
    // file. Replaces any earlier list.
    void setDataFiles(const std::vector<const char*>& names);

    // --- The player's enchanting. The game makes a new enchantment with the next form id of
    // the created range, copies the effects (their cost computed, see enchanting_cost.h), sets
    // the enchantment's cost and costFixed, and lists it in the CreatedEnchantmentRegistry.
    GameEnchantment* enchantItem(const std::vector<EffectSpec>& effects,
                                 std::uint32_t deliveryKind = 0);
    // Appends an entry to the CreatedEnchantmentRegistry as it is: null, or any enchantment.
    void addCreatedEntry(GameEnchantment* enchantmentOrNull);
    // The non-null entries of the CreatedEnchantmentRegistry, in its order.
    std::vector<GameEnchantment*> createdEnchantments() const;

    // --- Menus. The InterfaceStringTable's watchedMenuName starts as the world's own copy of
    // "Crafting Menu"; set it to anything, null included.
    void setWatchedMenuName(const char* name);
    const char* watchedMenuName() const;
    // Deliver a MenuOpenCloseEvent with that very name pointer to every sink added to the menu
    // registry's event source, as the game does. Deliver nothing after the plug-in that added
    // a sink has been unloaded: its sink is gone with it.
    void openMenu(const char* name);
    void closeMenu(const char* name);
    // Delivers any event, null included; the sinks' results in the order they were called.
    std::vector<std::uint32_t> deliver(MenuOpenCloseEvent* event);
    // Every addEventSink call, on whatever source it was made.
    const std::vector<SinkRegistration>& sinkRegistrations() const { return registrations_; }
    // The sinks added to the menu open/close event source, once per call.
    std::vector<void*> menuSinks() const;
    GameEventSource* menuEventSource() { return &menuRegistry_->openCloseEventSource; }

    // --- The singletons. A scenario may set a variable to null with setSingleton (game_image.h)
    // and back with publishSingletons().
    GameDataRegistry* dataRegistry() { return dataRegistry_.get(); }
    CreatedEnchantmentRegistry* createdRegistry() { return createdRegistry_.get(); }
    InterfaceStringTable* interfaceStrings() { return interfaceStrings_.get(); }
    MenuRegistry* menuRegistry() { return menuRegistry_.get(); }
    void publishSingletons();

    // --- The game's own save, a file of the simulator's (see world_save.cpp): the player-made
    // enchantments. loadGame, meant for a fresh world set up with the same base effects, brings
    // them back the way the game does: same form ids, listed as created, but costFixed clear
    // and the cost computed afresh and higher (reloadedEnchantmentCost). False when the file
    // cannot be written or read.
    bool saveGame(const std::string& path) const;
    bool loadGame(const std::string& path);

    // --- The game's functions, as the image's stand-ins call them.
    GameForm* serveLookupFormById(std::uint32_t formId);
    // Null for null, for an address that is no form of this world, and for a target type that
    // the object is not: the GameEnchantment descriptor takes only enchantments, the GameForm
    // descriptor any form.
    void* serveDynamicCast(void* object, const void* fromType, const void* toType);
    void serveAddEventSink(void* source, void* sink);
    const GameCallCounts& callCounts() const { return callCounts_; }

private:
    enum class FormKind { baseEffect, enchantment, other };
    struct StoredEnchantment {
        GameEnchantment record{};
        std::vector<GameEffectEntry*> effects;
    };

    GameEnchantment* storeEnchantment(const EnchantmentSpec& wanted,
                                      const std::vector<GameEffectEntry*>& entries);
    void registerForm(GameForm* form, FormKind kind);
    void syncLists();

    std::unique_ptr<GameDataRegistry> dataRegistry_;
    std::unique_ptr<CreatedEnchantmentRegistry> createdRegistry_;
    std::unique_ptr<InterfaceStringTable> interfaceStrings_;
    std::unique_ptr<MenuRegistry> menuRegistry_;

    // Deques: growing them never moves what is already in them.
    std::deque<GameBaseEffect> baseEffects_;
    std::deque<GameForm> otherForms_;
    std::deque<StoredEnchantment> enchantments_;
    std::deque<GameEffectEntry> effectEntries_;
    std::deque<std::uint32_t> conditionLists_;
    std::deque<GameDataFile> dataFiles_;
    std::deque<DataFileNode> dataFileNodes_;

    std::vector<GameEnchantment*> enchantmentList_;
    std::vector<CreatedEnchantmentEntry> createdEntries_;
    std::map<std::uint32_t, GameForm*> formsById_;
    std::map<const void*, FormKind> formKinds_;

    std::string watchedMenuNameStorage_ = craftingMenu;
    std::vector<SinkRegistration> registrations_;
    GameCallCounts callCounts_;
    std::uint32_t nextCreatedFormId_ = firstCreatedFormId;
};

}  // namespace sim
