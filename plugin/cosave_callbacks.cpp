// Carries the captured costs through the game's saves: the game itself forgets them at load.
#include "plugin/cosave_callbacks.h"

#include <algorithm>

#include "capture/base_catalogue.h"
#include "capture/menu_watcher.h"
#include "game/functions.h"
#include "host/log.h"
#include "plugin/record_table.h"

// Forgets what is tied to the game being left: the table's keys are addresses of live
// enchantments, and clearing catalogueBuilt makes the next getBaseCatalogue rebuild even when not
// forced.
void GAME_CDECL onRevert(CosaveInterface* /*cosave*/) {
    logMessage("Initializing...");
    if (hookUpPending) hookUpGame();
    recordTable.clear();
    catalogueBuilt = false;
}

void GAME_CDECL onSave(CosaveInterface* cosave) {
    logMessage("Saving...");
    if (hookUpPending) hookUpGame();
    if (recordTable.empty()) return;
    if (!cosave->beginRecord(recordType, recordVersion)) return;
    // The entries follow one another in a single record with no count before them, so onLoad works
    // from the length alone: three enchantments make 60 bytes.
    for (const auto& [enchantment, record] : recordTable)
        cosave->appendRecordData(&record, sizeof record);
}

void GAME_CDECL onLoad(CosaveInterface* cosave) {
    if (hookUpPending) hookUpGame();
    recordTable.clear();
    catalogueBuilt = false;
    logMessage("Loading...");

    std::uint32_t patched = 0;
    bool aborted = false;
    std::uint32_t type = 0, version = 0, remaining = 0;
    while (cosave->nextRecordHeader(&type, &version, &remaining)) {
        // A foreign type or version ends the whole load, yet entries already patched stay patched
        // and in the table; aborted only withholds the closing message.
        if (type != recordType) {
            logMessage("Error Reading From Cosave: UNHANDLED TYPE %08X, Aborting...\n", type);
            aborted = true;
            break;
        }
        if (version != recordVersion) {
            logMessage("Error Reading From Cosave: UNKNOWN DATA VERSION %u, Aborting...\n",
                       version);
            aborted = true;
            break;
        }
        // A short entry means the record has nothing more to give: a damaged length would
        // otherwise ask for every missing entry, and a length that is no multiple of an
        // entry would wrap below zero.
        bool entryCameShort = false;
        while (remaining != 0 && !entryCameShort) {
            patched += readRecordEntry(cosave, entryCameShort);
            // Taking off at most what is left ends at exactly zero: 50 bytes go to 30, 10, 0.
            remaining -= std::min<std::uint32_t>(remaining, sizeof(EnchantmentRecord));
        }
    }
    if (patched != 0 && !aborted)
        logMessage("  %u Enchantment Records Successfully Patched.\n", patched);
}

// Writes entryCameShort only when the size read is wrong, so the caller must set it to false
// beforehand.
std::uint32_t readRecordEntry(CosaveInterface* cosave, bool& entryCameShort) {
    EnchantmentRecord record{};
    const std::uint32_t bytesRead = cosave->readRecordBytes(&record, sizeof record);
    if (bytesRead != sizeof record) {
        logMessage(
            "Error Reading From Cosave: INVALID CHUNK SIZE (%u Expected %u) -- Data Entry Will Be Skipped.",
            bytesRead, static_cast<std::uint32_t>(sizeof record));
        entryCameShort = bytesRead < sizeof record;
        return 0;
    }
    GameEnchantment* enchantment = castToEnchantment(lookupFormById(record.formId));
    // An id that gives no enchantment does not enter the table, so onSave has nothing to write for
    // it.
    if (enchantment == nullptr) return 0;
    // The OR keeps flags the enchantment already has, while the cost is replaced outright.
    enchantment->costFlags |= record.costFlags;
    enchantment->cost = record.cost;
    recordTable[enchantment] = record;
    return 1;
}
