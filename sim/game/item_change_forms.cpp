#include "sim/game/item_change_forms.h"

#include <cstring>
#include <string>

#include "inspector/filebytes/little_endian.h"

namespace sim {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t playerFormId = 0x14;
constexpr std::uint8_t referenceType = 0;  // REFR
constexpr std::uint8_t actorType = 1;      // ACHR

// Change flags.
constexpr std::uint32_t moved = 1u << 1;
constexpr std::uint32_t scaled = 1u << 4;
constexpr std::uint32_t inventoryChanged = 1u << 5;
constexpr std::uint32_t animated = 1u << 28;
// Flags the game sets on the player and on references with extras of their own; each puts the
// reference's own extra-data list into its data.
constexpr std::uint32_t extraDataChanged = 1u << 31;
constexpr std::uint32_t actorFlag29 = 1u << 29;

// Extra types.
constexpr std::uint8_t wornExtra = 22;
constexpr std::uint8_t wornLeftExtra = 23;
constexpr std::uint8_t countExtra = 36;
constexpr std::uint8_t chargeExtra = 40;
constexpr std::uint8_t poisonExtra = 62;
constexpr std::uint8_t displayNameExtra = 153;
constexpr std::uint8_t enchantmentExtra = 155;
constexpr std::uint8_t timeExtra = 30;       // 32-bit, on the player's own list
constexpr std::uint8_t referenceExtra = 56;  // a reference id, on the player's own list

class Data {
public:
    explicit Data(const ReferenceIdOf& refIdOf) : refIdOf_(refIdOf) {}

    Bytes bytes;

    Data& u8(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    Data& u16(std::uint16_t value) {
        filebytes::put16(bytes, value);
        return *this;
    }
    Data& u32(std::uint32_t value) {
        filebytes::put32(bytes, value);
        return *this;
    }
    Data& f32(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return u32(bits);
    }
    Data& form(std::uint32_t formId) {
        const std::uint32_t id = refIdOf_(formId);
        return u8(static_cast<std::uint8_t>(id >> 16))
            .u8(static_cast<std::uint8_t>(id >> 8))
            .u8(static_cast<std::uint8_t>(id));
    }
    // The game writes a count below 64 in one byte, below 16384 in two, else in four.
    Data& count(std::uint32_t value) {
        if (value < 0x40) return u8(static_cast<std::uint8_t>(value << 2));
        if (value < 0x4000) return u16(static_cast<std::uint16_t>(value << 2 | 1));
        return u32(value << 2 | 2);
    }
    Data& text(const std::string& text) {
        u16(static_cast<std::uint16_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Data& raw(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // Data of its own, to be counted before it is added.
    Data apart() const { return Data(refIdOf_); }

private:
    const ReferenceIdOf& refIdOf_;
};

// The cell, then a position and a rotation.
void putPlace(Data& data, std::uint32_t cell) {
    data.form(cell);
    for (const float value : {1520.0f, -2044.5f, 96.25f, 0.0f, 0.0f, 1.5708f}) data.f32(value);
}

void putExtras(Data& data, const SavedItem& item) {
    std::uint32_t count = 0;
    Data list = data.apart();
    if (item.enchantment != 0) {
        list.u8(enchantmentExtra).form(item.enchantment).u16(item.maximumCharge);
        ++count;
    }
    if (!item.name.empty()) {
        list.u8(displayNameExtra).form(0).form(0).u32(0xFFFFFFFE).text(item.name);
        ++count;
    }
    if (item.worn != WornIn::no) {
        list.u8(item.worn == WornIn::leftHand ? wornLeftExtra : wornExtra);
        ++count;
    }
    if (item.charged) {
        list.u8(chargeExtra).f32(item.charge);
        ++count;
    }
    if (item.stackCount > 1) {
        list.u8(countExtra).u16(item.stackCount);
        ++count;
    }
    if (item.poison != 0) {
        list.u8(poisonExtra).form(item.poison).u32(item.poisonDoses);
        ++count;
    }
    data.count(count).raw(list.bytes);
}

bool hasExtras(const SavedItem& item) {
    return item.enchantment != 0 || !item.name.empty() || item.worn != WornIn::no || item.charged ||
           item.stackCount > 1 || item.poison != 0;
}

void putInventory(Data& data, const std::vector<SavedItem>& items) {
    data.count(static_cast<std::uint32_t>(items.size()));
    for (const SavedItem& item : items) {
        data.form(item.baseItem).u32(static_cast<std::uint32_t>(item.count));
        if (!hasExtras(item)) {
            data.count(0);
            continue;
        }
        data.count(1);
        putExtras(data, item);
    }
}

// What the game keeps of an actor's animation graph; on every real save it begins like this.
void putAnimation(Data& data) {
    Data graph = data.apart();
    graph.u8(0x01).u8(0x02).u8(0).u8(0).u8(0).text("BShkbAnimationGraph");
    for (std::uint8_t i = 0; i < 40; ++i) graph.u8(static_cast<std::uint8_t>(i * 7));
    data.count(static_cast<std::uint32_t>(graph.bytes.size())).raw(graph.bytes);
}

}  // namespace

SavedChangeForm inventoryChangeForm(const SavedInventory& holder, const ReferenceIdOf& refIdOf) {
    Data data(refIdOf);
    SavedChangeForm form{.formId = holder.formId,
                         .changeFlags = inventoryChanged,
                         .type = holder.actor ? actorType : referenceType,
                         .version = 74,
                         .data = {},
                         .compressed = holder.compressed};
    if (holder.actor) {
        // As the player's form is on real saves: moved, scaled, its own list, the animation.
        form.changeFlags |= moved | scaled | animated | actorFlag29 | extraDataChanged;
        putPlace(data, holder.formId == playerFormId ? 0x0001A26F : 0x00016BD9);
        data.u32(0).u32(0x300021A2);  // the 8 bytes of an actor reference
        data.f32(1.0f);
        data.count(2).u8(timeExtra).u32(7200).u8(referenceExtra).form(holder.formId);
    }
    putInventory(data, holder.items);
    if (holder.actor) {
        putAnimation(data);
        // An actor's own data goes on past its animation.
        for (int i = 0; i < 96; ++i) data.u8(static_cast<std::uint8_t>(0x30 + i % 40));
    }
    form.data = std::move(data.bytes);
    return form;
}

SavedChangeForm worldItemChangeForm(const SavedWorldItem& item, const ReferenceIdOf& refIdOf) {
    Data data(refIdOf);
    putPlace(data, item.cell);
    data.u8(0).form(item.item.baseItem);
    putExtras(data, item.item);
    return {.formId = item.formId,
            .changeFlags = extraDataChanged,
            .type = referenceType,
            .version = 74,
            .data = std::move(data.bytes),
            .compressed = item.compressed};
}

}  // namespace sim
