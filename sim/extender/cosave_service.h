// The script extender's co-save service (interface 3) with the extender's own rules. At a save
// it writes the file as it goes: its own block first, then a block for each plug-in whose save
// callback opened a record. At a load it walks the file's bytes with one reading state for the
// whole game, shared by its own load callback and every plug-in's:
//   - a read is cut to what the current record's header says is left and reports that length,
//     whatever the file gave; past the end of the file nothing is copied and the caller's
//     buffer keeps its bytes;
//   - moving to the next record skips what was left unread and answers false once the block's
//     record count is used up; a header read past the end of the file leaves the last header
//     in place, with what was left unread of it, so it is shown again;
//   - each block goes to the load callback of the plug-in of the highest handle among those
//     that took its unique id; the extender's own load (handle 0, unique id 0) gets block 0
//     unless a plug-in took that id too, and asks for its records until the count runs out,
//     even when the file ends inside them (extender_load.h: what each of its readers reads);
//   - after a load callback the file is set to the end of that block, whatever was read;
//   - the load callbacks without a block run last, in handle order (so the extender's own
//     first), the state not reset;
//   - a file of 8 to 19 bytes with a sound signature and version loads as one without blocks.
// Resolving a form id or a handle goes through the 'MODS' record the extender's own load read at
// this load (extender_load.h), to where each data file is loaded now.
// The write calls answer true wherever they are called. Outside a save and a load they only move
// the position of the co-save file, which the next save or load sets anew; during a load,
// appending data changes nothing, as the file is open only for reading.
// Where the game would crash or its reading be damaged, the game halts (halt.h): reading with
// no record open, assigning a unique id twice, opening a record during a load, or after a load
// that ended with a record open and either its block's count used up or the file's position at
// 2 GB or more, appending data during a load past the file's end, or before a save's first
// record. A crash in the extender's own load, which comes from the file and not from a
// plug-in, ends the load instead and is told in its result; ScriptExtender halts on it unless
// its caller asked to be told.
// Its functions are plain cdecl functions without a context argument, so they serve the one
// service that exists at a time. ScriptExtender owns it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/extender/extender_load.h"
#include "sim/extender/host_records.h"

namespace sim {

enum class CosaveOp {
    setUniqueId,
    setRevertCallback,
    setSaveCallback,
    setLoadCallback,
    setFormDeleteCallback,
    writeRecord,
    openRecord,
    writeRecordData,
    getNextRecordInfo,
    readRecordData,
    resolveHandle,
    resolveFormId,
};

// One call the plug-in made on the service; members an operation has no use for stay 0.
struct CosaveCall {
    CosaveOp op{};
    PluginHandle handle = 0;                   // setUniqueId, set*Callback
    std::uint32_t uniqueId = 0;                // setUniqueId
    SerializationCallback callback = nullptr;  // set*Callback
    std::uint32_t type = 0;     // openRecord, writeRecord; the header getNextRecordInfo gave
    std::uint32_t version = 0;  // openRecord, writeRecord; the header getNextRecordInfo gave
    std::uint32_t length = 0;   // bytes offered or asked for; the length getNextRecordInfo gave
    std::uint32_t result = 0;   // 1/0 for true/false; readRecordData: the length it reported
    std::uint32_t copied = 0;   // readRecordData: the bytes the file really gave
    std::vector<std::uint8_t> bytes{};  // readRecordData: those bytes
};

// What a load came to.
enum class LoadEnd {
    refused,      // no co-save, or a header the extender refuses: only the revert callbacks ran
    loaded,       // the load callbacks ran
    gameCrashed,  // in the extender's own load: the callbacks after it never ran
};

struct LoadResult {
    LoadEnd end = LoadEnd::refused;
    std::string crash;  // gameCrashed: where and why
};

class CosaveService {
public:
    // Ends the process if another service exists.
    explicit CosaveService(std::uint32_t interfaceVersion);
    ~CosaveService();
    CosaveService(const CosaveService&) = delete;
    CosaveService& operator=(const CosaveService&) = delete;

    SKSESerializationInterface* serializationInterface() { return &interface_; }
    const std::vector<CosaveCall>& calls() const { return calls_; }
    // Where in calls() each load callback of the plug-in began, in the order they ran.
    const std::vector<std::size_t>& loadCallbackStarts() const { return loadCallbackStarts_; }
    void clearCalls() {
        calls_.clear();
        loadCallbackStarts_.clear();
    }
    // While set, OpenRecord answers false and opens nothing: a host no release of the script
    // extender for this runtime is (its OpenRecord always answers true).
    void setOpenRecordRefuses(bool refuses) { openRecordRefuses_ = refuses; }

    // The handle the extender gave a plug-in it loaded; a call with any other halts.
    void admitPlugin(PluginHandle handle);
    // The plug-ins' callbacks point into a library about to be unloaded.
    void forgetPlugins() { plugins_.clear(); }

    // Revert callbacks of every plug-in that gave one, in handle order: a new game, the first
    // step of every load, and the console's script reload.
    void revert();
    // Save callbacks of every plug-in with a unique id and a save callback, in handle order.
    // The file's bytes: the extender's own block (the data files given) and one block for
    // each plug-in that opened at least one record.
    std::vector<std::uint8_t> save(const std::vector<std::string>& dataFiles);
    // revert(), then, when there is a file whose header is sound, the load callbacks as the
    // extender makes them, its own among them. loadedNow: the data files the game loaded, in
    // load order, to which the saved load order is resolved.
    LoadResult load(const std::vector<std::uint8_t>* file,
                    const std::vector<std::string>& loadedNow);

    // The service's functions, as the interface's members call them.
    void setUniqueId(PluginHandle handle, std::uint32_t uniqueId);
    void setCallback(CosaveOp op, PluginHandle handle, SerializationCallback callback);
    void setFormDeleteCallback(PluginHandle handle);
    bool writeRecord(std::uint32_t type, std::uint32_t version, const void* buffer,
                     std::uint32_t length);
    bool openRecord(std::uint32_t type, std::uint32_t version);
    bool writeRecordData(const void* buffer, std::uint32_t length);
    bool getNextRecordInfo(std::uint32_t* type, std::uint32_t* version, std::uint32_t* length);
    std::uint32_t readRecordData(void* buffer, std::uint32_t length);
    bool resolveHandle(std::uint64_t handle, std::uint64_t* handleOut);
    bool resolveFormId(std::uint32_t formId, std::uint32_t* formIdOut);

private:
    struct Plugin {
        bool hasUniqueId = false;
        std::uint32_t uniqueId = 0;
        SerializationCallback revert = nullptr;
        SerializationCallback save = nullptr;
        SerializationCallback load = nullptr;
    };
    struct RecordHeader {
        std::uint32_t type = 0;
        std::uint32_t version = 0;
        std::uint32_t length = 0;  // what is left unread of the record
    };

    Plugin& plugin(PluginHandle handle, const char* call);
    void runCallback(SerializationCallback callback, const char* what);
    void haltIfOpeningDamages(const char* call) const;
    void closeWrittenRecord();
    void appendToBlock(const void* buffer, std::uint32_t length);
    // The reading state's own moves, shared by the plug-ins' calls and the extender's reading
    // of its own block.
    // False when the block's records are used up; headerCopied: how many of the header's bytes
    // the file still held.
    bool nextRecord(RecordHeader& header, std::uint32_t& headerCopied);
    std::uint32_t readData(void* buffer, std::uint32_t length, std::uint32_t& copied);
    void copyFromFile(void* into, std::uint32_t length, std::uint32_t& copied);
    // The extender's own load callback; the crash it ends in, or empty. onItsBlock: false when
    // it runs among the load callbacks without a block.
    std::string runOwnLoad(bool onItsBlock);
    // The plug-in that gets the block of that unique id: of those that took it, the one of the
    // highest handle. None: the block is the extender's own (unique id 0) or no one's.
    std::optional<PluginHandle> blockHolder(std::uint32_t uniqueId) const;
    // Where the form of that id is now; none when the saved load order cannot tell.
    std::optional<std::uint32_t> resolvedFormId(std::uint32_t formId) const;

    SKSESerializationInterface interface_{};
    std::map<PluginHandle, Plugin> plugins_;
    std::vector<CosaveCall> calls_;
    std::vector<std::size_t> loadCallbackStarts_;
    bool openRecordRefuses_ = false;

    // The save in progress: the block of the plug-in being called.
    std::vector<std::uint8_t>* block_ = nullptr;
    std::uint32_t recordsInBlock_ = 0;
    bool writingRecord_ = false;
    std::size_t writtenHeaderAt_ = 0;

    // The reading state. Offsets are 64-bit: skipping what a damaged header claims can take
    // the position far past the end of the file. recordsLeft_ is the block's count, less one for
    // each header read.
    const std::vector<std::uint8_t>* file_ = nullptr;
    std::uint64_t position_ = 0;
    std::uint32_t recordsLeft_ = 0;
    bool recordOpen_ = false;
    RecordHeader current_;
    // The last load ended with a record open and its block's count used up, or with it not used
    // up at a position of 2 GB or more; the next save or load sets the state anew.
    bool loadLeftLastRecordOpen_ = false;
    bool loadLeftRecordOpenPast2GB_ = false;
    // What the extender's own load read at the last load, the saved load order among it.
    OwnLoadState ownLoad_;
};

}  // namespace sim
