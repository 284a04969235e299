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

enum class EntryRead { patched, skipped, endOfData };

// Reads one entry of the current record and puts it onto its enchantment.
EntryRead readRecordEntry(CosaveInterface* cosave) {
    EnchantmentRecord record;
    std::memset(&record, unreadByte, sizeof record);
    const std::uint32_t bytesRead = cosave->readRecordBytes(&record, sizeof record);
    if (bytesRead != sizeof record) {
        reportBadEntry(bytesRead);
        return EntryRead::skipped;
    }
    if (!canBeOurs(record)) {
        reportBadEntry(bytesBeforeFill(record));
        return EntryRead::endOfData;
    }
    GameEnchantment* enchantment = castToEnchantment(lookupFormById(record.formId));
    if (enchantment == nullptr) return EntryRead::skipped;
    enchantment->costFlags |= record.costFlags;
    enchantment->cost = record.cost;
    recordTable.append(enchantment, record);
    return EntryRead::patched;
}

// Reads the current record's entries, counting those patched; false once an entry showed that
// the co-save holds no more data, however long the record's header says it is.
bool readRecordEntries(CosaveInterface* cosave, std::uint32_t remaining, std::uint32_t& patched) {
    for (; remaining != 0;
         remaining -= std::min<std::uint32_t>(remaining, sizeof(EnchantmentRecord))) {
        switch (readRecordEntry(cosave)) {
            case EntryRead::patched:
                ++patched;
                break;
            case EntryRead::skipped:
                break;
            case EntryRead::endOfData:
                return false;
        }
    }
    return true;
}

// The texts below end in a line feed of their own: the log shows an empty line after each.
bool isOwnRecord(std::uint32_t type, std::uint32_t version) {
    if (type != recordType) {
        logMessage("Error Reading From Cosave: UNHANDLED TYPE %08X, Aborting...\n", type);
        return false;
    }
    if (version != recordVersion) {
        logMessage("Error Reading From Cosave: UNKNOWN DATA VERSION %u, Aborting...\n", version);
        return false;
    }
    return true;
}

}  // namespace

void GAME_CDECL onRevert(CosaveInterface* /*cosave*/) {
    logMessage("Initializing...");
    hookUpGame();
    recordTable.clear();
    catalogueBuilt = false;
}

void GAME_CDECL onSave(CosaveInterface* cosave) {
    logMessage("Saving...");
    hookUpGame();
    if (recordTable.empty()) return;
    if (!cosave->beginRecord(recordType, recordVersion)) return;
    for (const RecordTable::Entry& entry : recordTable)
        cosave->appendRecordData(&entry.record, sizeof entry.record);
}

void GAME_CDECL onLoad(CosaveInterface* cosave) {
    hookUpGame();
    recordTable.clear();
    catalogueBuilt = false;
    logMessage("Loading...");

    std::uint32_t patched = 0;
    bool aborted = false;
    bool lastWasEmpty = false;
    std::uint32_t type = 0, version = 0, remaining = 0;
    while (cosave->nextRecordHeader(&type, &version, &remaining)) {
        if (!isOwnRecord(type, version)) {
            aborted = true;
            break;
        }
        // Past the end of the file the host shows the last header again, as often as the
        // block's record count says: once the record just read is empty and so was the one
        // before, nothing more can follow.
        if (remaining == 0 && lastWasEmpty) break;
        lastWasEmpty = remaining == 0;
        if (!readRecordEntries(cosave, remaining, patched)) break;
    }
    recordTable.sortAppended();
    // A line feed of its own, as the two errors above have.
    if (patched != 0 && !aborted)
        logMessage("  %u Enchantment Records Successfully Patched.\n", patched);
}
