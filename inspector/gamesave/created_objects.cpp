/*
 * Decodes the created objects record into four lists by running the same table reader over each
 * table in turn. Tables, entries and effects follow one another without offsets, so the first
 * failure ends the whole decoding. Entries read whole before it are kept, while `decoded` is set
 * only if everything fitted. That flag matters beyond this code: without it, ChangeFormItemsReader
 * takes any created form for a potion or poison.
 */
#include "inspector/gamesave/created_objects.h"

#include <string>

#include "inspector/gamesave/cursor.h"
#include "inspector/gamesave/format.h"

namespace gamesave {

namespace {

// Pairs a list, as a pointer to a member of CreatedObjects, with the singular name used in problem
// texts; readTable adds the "s".
struct Table {
    std::vector<CreatedObject> CreatedObjects::*entries;
    const char* entryName;
};

// The order the game writes them in.
constexpr Table tables[] = {{&CreatedObjects::weaponEnchantments, "weapon enchantment"},
                            {&CreatedObjects::armourEnchantments, "armour enchantment"},
                            {&CreatedObjects::potions, "potion"},
                            {&CreatedObjects::poisons, "poison"}};

// The five fields take 3 + 4 + 4 + 4 + 4 = 19 bytes, which must equal effectSize for the single
// check to cover them.
bool readEffect(Cursor& in, Effect& effect, const std::string& name) {
    effect.offset = in.at();
    // All 19 bytes at once, so a cut effect is one problem.
    if (!in.has(effectSize, name)) return false;
    return in.refId(effect.baseEffect, name) && in.f32(effect.magnitude, name) &&
           in.u32(effect.duration, name) && in.u32(effect.area, name) && in.f32(effect.cost, name);
}

// On false the entry may be partly filled; readTable then drops it. If the third potion is cut,
// the first two stay.
bool readEntry(Cursor& in, CreatedObject& entry, const std::string& name) {
    entry.offset = in.at();
    std::uint32_t effectCount = 0;
    if (!in.refId(entry.refId, "the reference id of " + name) ||
        !in.u32(entry.timesUsed, "the times used of " + name) ||
        !in.vsval(effectCount, "the effect count of " + name))
        return false;
    // Each effect is read before it is kept, so a damaged count cannot make the vector grow
    // past what the record holds.
    for (std::uint32_t e = 0; e < effectCount; ++e) {
        Effect effect;
        if (!readEffect(in, effect,
                        "effect " + std::to_string(e + 1) + " of " + std::to_string(effectCount) +
                            " of " + name))
            return false;
        entry.effects.push_back(effect);
    }
    return true;
}

bool readTable(Cursor& in, std::vector<CreatedObject>& entries, const std::string& entryName) {
    std::uint32_t count = 0;
    if (!in.vsval(count, "the count of " + entryName + "s")) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        CreatedObject entry;
        if (!readEntry(in, entry,
                       entryName + " " + std::to_string(i + 1) + " of " + std::to_string(count)))
            return false;
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

CreatedObjects readCreatedObjects(Bytes file, const GlobalDataRecord& record,
                                  std::vector<Problem>& problems) {
    CreatedObjects objects;
    objects.found = true;
    Cursor in(file, record.dataOffset, record.dataOffset + record.presentLength,
              "the created objects record ends", ProblemKind::doesNotFit, problems);
    for (const Table& table : tables)
        if (!readTable(in, objects.*table.entries, table.entryName)) return objects;
    // Bytes left over mean the tables were perhaps misread, so the entries are returned but not
    // marked as decoded.
    if (in.left() != 0) {
        in.problem(in.at(), ProblemKind::doesNotFit,
                   "expected the end of the created objects record after its four tables, found " +
                       byteCount(in.left()) + " more");
        return objects;
    }
    // A record the file holds only in part is not decoded, even if its tables happened to end
    // exactly where the bytes do.
    objects.decoded = record.presentLength == record.length;
    return objects;
}

}  // namespace gamesave
