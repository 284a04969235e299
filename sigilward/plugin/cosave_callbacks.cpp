// Carries the captured costs through the game's saves: the game itself forgets them at load.
#include "plugin/cosave_callbacks.h"

#include <algorithm>
#include <cstring>

#include "capture/base_catalogue.h"
#include "capture/menu_watcher.h"
#include "game/functions.h"
#include "host/log.h"
#include "records/record_table.h"

namespace {

// Filled into an entry before it is read. The host reports a read past the end of the file as
// complete and leaves the buffer as it was, so bytes that still hold this never came from the
// file; and no entry this plug-in writes holds them where conditionsCopied is, which is only
// ever 0 or 1.
constexpr unsigned char unreadByte = 0xFF;

bool canBeOurs(const EnchantmentRecord& record) { return record.conditionsCopied <= 1; }

// How much of the entry the file gave, as far as can be told: the bytes before the fill that
// is still at its end.
std::uint32_t bytesBeforeFill(const EnchantmentRecord& record) {
    unsigned char bytes[sizeof record];
    std::memcpy(bytes, &record, sizeof record);
    std::uint32_t given = sizeof record;
    while (given != 0 && bytes[given - 1] == unreadByte) --given;
    return given;
}

void reportBadEntry(std::uint32_t bytesGiven) {
    logMessage(
        "Error Reading From Cosave: INVALID CHUNK SIZE (%u Expected %u) -- Data Entry Will Be Skipped.",
        bytesGiven, static_cast<std::uint32_t>(sizeof(EnchantmentRecord)));
}

// Reads one entry of the current record and puts it onto its enchantment: 1 when patched,
// 0 when skipped. dataEnded is set when the entry shows the co-save holds no more data.
std::uint32_t readRecordEntry(CosaveInterface* cosave, bool& dataEnded) {
    EnchantmentRecord record;
    std::memset(&record, unreadByte, sizeof record);
    const std::uint32_t bytesRead = cosave->readRecordBytes(&record, sizeof record);
    if (bytesRead != sizeof record) {
        reportBadEntry(bytesRead);
        return 0;
    }
    if (!canBeOurs(record)) {
        reportBadEntry(bytesBeforeFill(record));
        dataEnded = true;
        return 0;
    }
    GameEnchantment* enchantment = castToEnchantment(lookupFormById(record.formId));
    if (enchantment == nullptr) return 0;
    enchantment->costFlags |= record.costFlags;
    enchantment->cost = record.cost;
    recordTable.append(enchantment, record);
    return 1;
}

}  // namespace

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
    for (const RecordTable::Entry& entry : recordTable)
        cosave->appendRecordData(&entry.record, sizeof entry.record);
}

void GAME_CDECL onLoad(CosaveInterface* cosave) {
    if (hookUpPending) hookUpGame();
    recordTable.clear();
    catalogueBuilt = false;
    logMessage("Loading...");

    std::uint32_t patched = 0;
    bool aborted = false;
    bool dataEnded = false;
    bool lastWasEmpty = false;
    std::uint32_t type = 0, version = 0, remaining = 0;
    while (cosave->nextRecordHeader(&type, &version, &remaining)) {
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
        // Past the end of the file the host shows the last header again, as often as the
        // block's record count says: once the record just read is empty and so was the one
        // before, nothing more can follow.
        if (remaining == 0 && lastWasEmpty) break;
        lastWasEmpty = remaining == 0;
        // Reading stops at an entry the file did not hold: past that, the host has nothing
        // more to give, however long the record's header says it is.
        while (remaining != 0 && !dataEnded) {
            patched += readRecordEntry(cosave, dataEnded);
            remaining -= std::min<std::uint32_t>(remaining, sizeof(EnchantmentRecord));
        }
        if (dataEnded) break;
    }
    recordTable.sortAppended();
    if (patched != 0 && !aborted)
        logMessage("  %u Enchantment Records Successfully Patched.\n", patched);
}
