// A bare plug-in that keeps enchantment costs in the co-save: at a load, per entry one read, one
// form lookup, one cast, one cost write and one table insert; at a save, one pass over its table
// appending 20 bytes per entry; nothing else. The load and save benchmarks run it in Sigilward's
// place, through the same simulated script extender, as the floor of those figures.
#include <cstdint>
#include <vector>

#include "sim/base/calling_conventions.h"
#include "sim/extender/host_records.h"
#include "sim/game/fixed_addresses.h"
#include "sim/game/game_records.h"
#include "tests/support/sigilward_entries.h"

namespace {

using LookupFormById = sim::TESForm*(SIM_CDECL*)(std::uint32_t formId);
using DynamicCast = void*(SIM_CDECL*)(void* object, std::int32_t vfDelta, const void* fromType,
                                      const void* toType, std::int32_t isReference);

struct TableEntry {
    sim::EnchantmentItem* enchantment;
    tests::SigilwardEntry record;
};

sim::PluginHandle handle = sim::noPluginHandle;
sim::SKSESerializationInterface* cosave = nullptr;
std::vector<TableEntry> table;

sim::EnchantmentItem* findEnchantment(std::uint32_t formId) {
    sim::TESForm* form = reinterpret_cast<LookupFormById>(sim::fixed::lookupFormById)(formId);
    return static_cast<sim::EnchantmentItem*>(
        reinterpret_cast<DynamicCast>(sim::fixed::dynamicCast)(
            form, 0, reinterpret_cast<const void*>(sim::fixed::rttiTESForm),
            reinterpret_cast<const void*>(sim::fixed::rttiEnchantmentItem), 0));
}

void SIM_CDECL revert(sim::SKSESerializationInterface*) { table.clear(); }

void SIM_CDECL save(sim::SKSESerializationInterface* host) {
    if (table.empty()) return;
    host->openRecord(tests::sigilwardRecordType, tests::sigilwardRecordVersion);
    for (const TableEntry& entry : table) host->writeRecordData(&entry.record, sizeof entry.record);
}

void SIM_CDECL load(sim::SKSESerializationInterface* host) {
    table.clear();
    std::uint32_t type = 0, version = 0, length = 0;
    while (host->getNextRecordInfo(&type, &version, &length))
        for (; length >= tests::sigilwardEntrySize; length -= tests::sigilwardEntrySize) {
            tests::SigilwardEntry record;
            host->readRecordData(&record, sizeof record);
            sim::EnchantmentItem* enchantment = findEnchantment(record.formId);
            if (enchantment == nullptr) continue;
            enchantment->cost = record.cost;
            table.push_back({enchantment, record});
        }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool SIM_CDECL
SKSEPlugin_Query(const sim::SKSEInterface* host, sim::PluginInfo* info) {
    info->infoVersion = 1;
    info->name = "bare plug-in";
    info->version = 1;
    handle = host->getPluginHandle();
    cosave = static_cast<sim::SKSESerializationInterface*>(
        host->queryInterface(sim::serializationInterfaceId));
    return cosave != nullptr;
}

extern "C" __attribute__((visibility("default"))) bool SIM_CDECL
SKSEPlugin_Load(const sim::SKSEInterface*) {
    cosave->setUniqueId(handle, tests::sigilwardUniqueId);
    cosave->setRevertCallback(handle, revert);
    cosave->setSaveCallback(handle, save);
    cosave->setLoadCallback(handle, load);
    return true;
}
