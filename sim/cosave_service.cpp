/*
 * Gives plug-ins a table of plain functions to save and load their records with, and logs each
 * call made through it. The free functions forward to the one live CosaveService by a file-scope
 * pointer. save() and load() aim saving_ or loading_ at one plug-in's records for the length of
 * its callback, and the record functions work on whatever is aimed at; at other times they answer
 * false or 0. A plug-in has to assign its unique id and register its callbacks beforehand, since
 * those without an id are passed over.
 */
#include "sim/cosave_service.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

// Set by the constructor and cleared by the destructor. The functions below use it unchecked, so a
// plug-in must not call the interface once the service is gone.
CosaveService* service = nullptr;

void GAME_CDECL serveAssignUniqueId(PluginHandle handle, std::uint32_t uniqueId) {
    service->assignUniqueId(handle, uniqueId);
}
void GAME_CDECL serveRegisterRevert(PluginHandle handle, CosaveCallback callback) {
    service->registerCallback(CosaveOp::registerRevert, handle, callback);
}
void GAME_CDECL serveRegisterSave(PluginHandle handle, CosaveCallback callback) {
    service->registerCallback(CosaveOp::registerSave, handle, callback);
}
void GAME_CDECL serveRegisterLoad(PluginHandle handle, CosaveCallback callback) {
    service->registerCallback(CosaveOp::registerLoad, handle, callback);
}
bool GAME_CDECL serveBeginRecord(std::uint32_t type, std::uint32_t version) {
    return service->beginRecord(type, version);
}
bool GAME_CDECL serveAppendRecordData(const void* bytes, std::uint32_t length) {
    return service->appendRecordData(bytes, length);
}
bool GAME_CDECL serveNextRecordHeader(std::uint32_t* type, std::uint32_t* version,
                                      std::uint32_t* length) {
    return service->nextRecordHeader(type, version, length);
}
std::uint32_t GAME_CDECL serveReadRecordBytes(void* buffer, std::uint32_t length) {
    return service->readRecordBytes(buffer, length);
}

// What a reader may take of a record: a damaged one holds less than its header says.
std::size_t readableLength(const CosaveRecord& record) {
    // A header claiming 100 bytes over 60 held gives 60, so reads stay inside data.
    return std::min<std::size_t>(record.length, record.data.size());
}

}  // namespace

CosaveService::CosaveService(std::uint32_t interfaceVersion) {
    // Tested before the pointer is set: a second service would take over the first one's calls,
    // and its destructor would leave the first without any.
    if (service != nullptr) {
        std::fprintf(stderr, "sim: a co-save service already exists; end its extender first\n");
        std::abort();
    }
    service = this;
    interface_.interfaceVersion = interfaceVersion;
    interface_.assignUniqueId = serveAssignUniqueId;
    interface_.registerRevertHandler = serveRegisterRevert;
    interface_.registerSaveHandler = serveRegisterSave;
    interface_.registerLoadHandler = serveRegisterLoad;
    interface_.beginRecord = serveBeginRecord;
    interface_.appendRecordData = serveAppendRecordData;
    interface_.nextRecordHeader = serveNextRecordHeader;
    interface_.readRecordBytes = serveReadRecordBytes;
}

CosaveService::~CosaveService() { service = nullptr; }

void CosaveService::assignUniqueId(PluginHandle handle, std::uint32_t uniqueId) {
    calls_.push_back({.op = CosaveOp::assignUniqueId, .handle = handle, .uniqueId = uniqueId});
    // The first call with a handle creates its entry, so the id and the callbacks may arrive in
    // any order. A later id replaces the earlier one.
    plugins_[handle].hasUniqueId = true;
    plugins_[handle].uniqueId = uniqueId;
}

// Any op but registerRevert and registerSave sets the load callback, so pass only the three
// register operations. Registering again replaces the callback, and null removes it.
void CosaveService::registerCallback(CosaveOp op, PluginHandle handle, CosaveCallback callback) {
    calls_.push_back({.op = op, .handle = handle, .callback = callback});
    Plugin& plugin = plugins_[handle];
    (op == CosaveOp::registerRevert ? plugin.revert
     : op == CosaveOp::registerSave ? plugin.save
                                    : plugin.load) = callback;
}

bool CosaveService::beginRecord(std::uint32_t type, std::uint32_t version) {
    // saving_ is set only while a save callback runs; a call at another time fails but is still
    // logged.
    const bool begun = saving_ != nullptr && !beginRecordFails_;
    calls_.push_back(
        {.op = CosaveOp::beginRecord, .type = type, .version = version, .result = begun});
    // After a refused begin, appends fail too instead of adding bytes to the record before it.
    recordOpen_ = begun;
    if (begun) saving_->push_back(CosaveRecord{type, version, 0, {}});
    return begun;
}

bool CosaveService::appendRecordData(const void* bytes, std::uint32_t length) {
    // Null bytes are accepted with length 0, which succeeds and adds nothing.
    const bool appended = saving_ != nullptr && recordOpen_ && (bytes != nullptr || length == 0);
    calls_.push_back({.op = CosaveOp::appendRecordData, .length = length, .result = appended});
    if (!appended) return false;
    // recordOpen_ implies that beginRecord pushed a record during this callback, so back() exists.
    CosaveRecord& record = saving_->back();
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    record.data.insert(record.data.end(), from, from + length);
    // Taken from the data, so header and contents agree: appends of 4 and 6 bytes give 10.
    record.length = static_cast<std::uint32_t>(record.data.size());
    return true;
}

bool CosaveService::nextRecordHeader(std::uint32_t* type, std::uint32_t* version,
                                     std::uint32_t* length) {
    // Moving on leaves behind whatever was not read of the current record.
    current_ = nullptr;
    readSoFar_ = 0;
    // nextRecord_ is the index to give next and stops at the size, so further calls past the end
    // keep answering false.
    if (loading_ != nullptr && nextRecord_ < loading_->size())
        current_ = &(*loading_)[nextRecord_++];
    // At the end the call is logged with zeros and the caller's outputs stay untouched.
    CosaveCall call{.op = CosaveOp::nextRecordHeader, .result = current_ != nullptr};
    if (current_ != nullptr) {
        call.type = current_->type;
        call.version = current_->version;
        call.length = current_->length;
        if (type != nullptr) *type = current_->type;
        if (version != nullptr) *version = current_->version;
        if (length != nullptr) *length = current_->length;
    }
    calls_.push_back(call);
    return current_ != nullptr;
}

std::uint32_t CosaveService::readRecordBytes(void* buffer, std::uint32_t length) {
    std::size_t copied = 0;
    if (current_ != nullptr && buffer != nullptr) {
        // readSoFar_ never passes the readable length, so the unsigned subtraction cannot wrap.
        // With 10 readable and 8 read, asking for 4 copies 2.
        copied = std::min<std::size_t>(length, readableLength(*current_) - readSoFar_);
        std::memcpy(buffer, current_->data.data() + readSoFar_, copied);
        readSoFar_ += copied;
    }
    const auto result = static_cast<std::uint32_t>(copied);
    calls_.push_back({.op = CosaveOp::readRecordBytes, .length = length, .result = result});
    return result;
}

void CosaveService::revert() {
    // A copy: a callback may register more.
    const auto plugins = plugins_;
    // A callback registered during this pass is first used by the next one.
    for (const auto& [handle, plugin] : plugins)
        if (plugin.hasUniqueId && plugin.revert != nullptr) plugin.revert(&interface_);
}

CosaveFile CosaveService::save(const std::vector<std::string>& dataFiles) {
    CosaveFile file;
    file.blocks.push_back(CosaveBlock{
        extenderUniqueId, {makeRecord(dataFilesRecord, 1, encodeDataFileList(dataFiles))}});
    const auto plugins = plugins_;
    for (const auto& [handle, plugin] : plugins) {
        if (!plugin.hasUniqueId || plugin.save == nullptr) continue;
        CosaveBlock block{plugin.uniqueId, {}};
        // Points into a local block, so it must be cleared before that block is moved from or
        // destroyed.
        saving_ = &block.records;
        // Starts each plug-in with no open record: an append before its first beginRecord then
        // fails instead of touching an empty vector.
        recordOpen_ = false;
        plugin.save(&interface_);
        saving_ = nullptr;
        recordOpen_ = false;
        // A record begun without any data is enough to keep the block.
        if (!block.records.empty()) file.blocks.push_back(std::move(block));
    }
    return file;
}

void CosaveService::load(const CosaveFile* file) {
    revert();
    if (file == nullptr) return;
    // Used for a plug-in without a block: its callback still runs, and its first nextRecordHeader
    // answers false. Declared outside the loop so that loading_ can point at it.
    const std::vector<CosaveRecord> none;
    const auto plugins = plugins_;
    for (const auto& [handle, plugin] : plugins) {
        if (!plugin.hasUniqueId || plugin.load == nullptr) continue;
        const CosaveBlock* block = file->block(plugin.uniqueId);
        loading_ = block != nullptr ? &block->records : &none;
        // Each plug-in starts at its own first record, whatever the one before left unread.
        nextRecord_ = 0;
        current_ = nullptr;
        readSoFar_ = 0;
        plugin.load(&interface_);
        // The records belong to the caller's file, so no pointer into them is kept after the
        // callback.
        loading_ = nullptr;
        current_ = nullptr;
    }
}

}  // namespace sim
