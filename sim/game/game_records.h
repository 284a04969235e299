// The game's records of runtime 1.9.32.0 that a plug-in like Sigilward reads and writes, named
// as the game names them and laid out at the offsets the game uses. Members the simulator does
// not know are named by their offset. Where the game's full size is known the record has it
// (an EnchantmentItem is 0x74 bytes); the others end after their last known member.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

inline constexpr std::uint32_t formKnownToPlayer = 0x40;  // TESForm::flags
inline constexpr std::uint32_t costIsFixed = 0x01;        // EnchantmentItem::costFlags

// The game's growable array. The slots from count up to capacity belong to the array but hold
// nothing the game looks at.
template <class T>
struct GameArray {
    T* entries;              // 00
    std::uint32_t capacity;  // 04
    std::uint32_t count;     // 08

    T& operator[](std::uint32_t i) const { return entries[i]; }
};
static_assert(offsetof(GameArray<void*>, entries) == 0x00);
static_assert(offsetof(GameArray<void*>, capacity) == 0x04);
static_assert(offsetof(GameArray<void*>, count) == 0x08);
static_assert(sizeof(GameArray<void*>) == 0x0C);

// What every form starts with.
struct TESForm {
    const void* vtable;    // 00
    std::uint32_t unk04;   // 04
    std::uint32_t flags;   // 08
    std::uint32_t formId;  // 0C
};
static_assert(offsetof(TESForm, flags) == 0x08);
static_assert(offsetof(TESForm, formId) == 0x0C);

// A base effect: what an effect of an enchantment does, and what it costs at magnitude 1.
struct EffectSetting {
    TESForm form;              // 00
    std::uint8_t unk10[0x2C];  // 10
    float baseCost;            // 3C
};
static_assert(offsetof(EffectSetting, baseCost) == 0x3C);

// One effect of an enchantment.
struct EffectItem {
    float magnitude;            // 00
    std::uint32_t area;         // 04
    std::uint32_t duration;     // 08
    EffectSetting* baseEffect;  // 0C
    float cost;                 // 10
    void* conditions;           // 14 the effect's condition list
};
static_assert(offsetof(EffectItem, magnitude) == 0x00);
static_assert(offsetof(EffectItem, duration) == 0x08);
static_assert(offsetof(EffectItem, baseEffect) == 0x0C);
static_assert(offsetof(EffectItem, cost) == 0x10);
static_assert(offsetof(EffectItem, conditions) == 0x14);

struct EnchantmentItem {
    TESForm form;                    // 00
    std::uint8_t unk10[0x24];        // 10
    GameArray<EffectItem*> effects;  // 34
    std::uint8_t unk40[0x10];        // 40
    std::uint32_t cost;              // 50 in gold
    std::uint32_t costFlags;         // 54
    std::uint8_t unk58[0x08];        // 58
    std::uint32_t deliveryKind;      // 60
    std::uint8_t unk64[0x10];        // 64
};
static_assert(offsetof(EnchantmentItem, effects) == 0x34);
static_assert(offsetof(EnchantmentItem, effects) + offsetof(GameArray<void*>, count) == 0x3C);
static_assert(offsetof(EnchantmentItem, cost) == 0x50);
static_assert(offsetof(EnchantmentItem, costFlags) == 0x54);
static_assert(offsetof(EnchantmentItem, deliveryKind) == 0x60);
static_assert(sizeof(EnchantmentItem) == 0x74);

// The delivery kinds the simulated game's enchanting gives: an armour enchantment acts on its
// wearer, a weapon's on contact.
inline constexpr std::uint32_t deliveredToWearer = 0;
inline constexpr std::uint32_t deliveredOnContact = 1;

// A data file (.esm, .esp) of the game's load order.
struct ModInfo {
    std::uint8_t unk00[0x20];  // 00
    char name[0x104];          // 20 NUL-terminated
};
static_assert(offsetof(ModInfo, name) == 0x20);

// A node of the game's singly linked list of data files.
struct ModListNode {
    ModInfo* item;      // 00
    ModListNode* next;  // 04
};
static_assert(offsetof(ModListNode, item) == 0x00);
static_assert(offsetof(ModListNode, next) == 0x04);

// The game's data: every form the data files define, and the files themselves.
struct DataHandler {
    std::uint8_t unk000[0x104];                // 000
    GameArray<EnchantmentItem*> enchantments;  // 104
    std::uint8_t unk110[0x584];                // 110
    ModListNode modList;                       // 694 the list's first node
};
static_assert(offsetof(DataHandler, enchantments) == 0x104);
static_assert(offsetof(DataHandler, enchantments) + offsetof(GameArray<void*>, count) == 0x10C);
static_assert(offsetof(DataHandler, modList) == 0x694);

// An enchantment the player made, with the number of items that carry it.
struct CreatedEnchantment {
    EnchantmentItem* enchantment;  // 00
    std::uint32_t references;      // 04
};
static_assert(offsetof(CreatedEnchantment, enchantment) == 0x00);
static_assert(sizeof(CreatedEnchantment) == 0x08);

// The forms the game makes while it runs. Enchanting a weapon adds to the first list, anything
// worn (armour, clothing, rings, necklaces) to the second.
struct PersistentFormManager {
    std::uint32_t unk00;                               // 00
    GameArray<CreatedEnchantment> weaponEnchantments;  // 04
    GameArray<CreatedEnchantment> armorEnchantments;   // 10
};
static_assert(offsetof(PersistentFormManager, weaponEnchantments) == 0x04);
static_assert(offsetof(PersistentFormManager, armorEnchantments) == 0x10);
static_assert(offsetof(PersistentFormManager, armorEnchantments) +
                  offsetof(GameArray<void*>, count) ==
              0x18);

// The game's interface strings, one pointer to a name per slot.
struct UIStringHolder {
    const char* strings[0x2D];  // 00
    const char* craftingMenu;   // B4
};
static_assert(offsetof(UIStringHolder, craftingMenu) == 0xB4);

struct EventSource {
    std::uint8_t unk00[0x30];  // 00
};
static_assert(sizeof(EventSource) == 0x30);

struct MenuManager {
    std::uint32_t unk00;                   // 00
    EventSource menuOpenCloseEventSource;  // 04
};
static_assert(offsetof(MenuManager, menuOpenCloseEventSource) == 0x04);

struct MenuOpenCloseEvent {
    const char* menuName;   // 00
    std::uint8_t opening;   // 04 1 when the menu opens, 0 when it closes
    std::uint8_t unk05[3];  // 05
};
static_assert(offsetof(MenuOpenCloseEvent, menuName) == 0x00);
static_assert(offsetof(MenuOpenCloseEvent, opening) == 0x04);

// A sink of menu open/close events has two virtual slots: 0 its destructor, 1 the event, a
// member function the game calls with the event and its source; 0 asks the game to go on.
inline constexpr std::size_t sinkDestructorSlot = 0;
inline constexpr std::size_t sinkEventSlot = 1;

// Effect i of an enchantment, or null past its count.
inline EffectItem* effectAt(const EnchantmentItem& enchantment, std::uint32_t i) {
    return i < enchantment.effects.count ? enchantment.effects[i] : nullptr;
}

}  // namespace sim
