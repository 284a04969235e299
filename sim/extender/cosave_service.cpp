#include "sim/extender/cosave_service.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "inspector/cosave/format.h"
#include "inspector/filebytes/little_endian.h"
#include "sim/base/checked_call.h"
#include "sim/base/halt.h"
#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"
#include "sim/extender/extender_load.h"

namespace sim {

namespace {

CosaveService* service = nullptr;

using cosave::blockHeaderSize;
using cosave::fileHeaderSize;
using cosave::recordHeaderSize;
using filebytes::get32;
using filebytes::put32;
using filebytes::put32At;

void SIM_CDECL serveSetUniqueId(PluginHandle handle, std::uint32_t uniqueId) {
    service->setUniqueId(handle, uniqueId);
}
void SIM_CDECL serveSetRevertCallback(PluginHandle handle, SerializationCallback callback) {
    service->setCallback(CosaveOp::setRevertCallback, handle, callback);
}
void SIM_CDECL serveSetSaveCallback(PluginHandle handle, SerializationCallback callback) {
    service->setCallback(CosaveOp::setSaveCallback, handle, callback);
}
void SIM_CDECL serveSetLoadCallback(PluginHandle handle, SerializationCallback callback) {
    service->setCallback(CosaveOp::setLoadCallback, handle, callback);
}
void SIM_CDECL serveSetFormDeleteCallback(PluginHandle handle, FormDeleteCallback) {
    service->setFormDeleteCallback(handle);
}
bool SIM_CDECL serveWriteRecord(std::uint32_t type, std::uint32_t version, const void* buffer,
                                std::uint32_t length) {
    return service->writeRecord(type, version, buffer, length);
}
bool SIM_CDECL serveOpenRecord(std::uint32_t type, std::uint32_t version) {
    return service->openRecord(type, version);
}
bool SIM_CDECL serveWriteRecordData(const void* buffer, std::uint32_t length) {
    return service->writeRecordData(buffer, length);
}
bool SIM_CDECL serveGetNextRecordInfo(std::uint32_t* type, std::uint32_t* version,
                                      std::uint32_t* length) {
    return service->getNextRecordInfo(type, version, length);
}
std::uint32_t SIM_CDECL serveReadRecordData(void* buffer, std::uint32_t length) {
    return service->readRecordData(buffer, length);
}
bool SIM_CDECL serveResolveHandle(std::uint64_t handle, std::uint64_t* handleOut) {
    return service->resolveHandle(handle, handleOut);
}
bool SIM_CDECL serveResolveFormId(std::uint32_t formId, std::uint32_t* formIdOut) {
    return service->resolveFormId(formId, formIdOut);
}

}  // namespace

CosaveService::CosaveService(std::uint32_t interfaceVersion) {
    if (service != nullptr) {
        std::fprintf(stderr, "sim: a co-save service already exists; end its extender first\n");
        std::abort();
    }
    service = this;
    // Each assignment checks at compile time that the stand-in has the interface's exact type.
    interface_.version = interfaceVersion;
    interface_.setUniqueId = serveSetUniqueId;
    interface_.setRevertCallback = serveSetRevertCallback;
    interface_.setSaveCallback = serveSetSaveCallback;
    interface_.setLoadCallback = serveSetLoadCallback;
    interface_.setFormDeleteCallback = serveSetFormDeleteCallback;
    interface_.writeRecord = serveWriteRecord;
    interface_.openRecord = serveOpenRecord;
    interface_.writeRecordData = serveWriteRecordData;
    interface_.getNextRecordInfo = serveGetNextRecordInfo;
    interface_.readRecordData = serveReadRecordData;
    interface_.resolveHandle = serveResolveHandle;
    interface_.resolveFormId = serveResolveFormId;
}

CosaveService::~CosaveService() { service = nullptr; }

void CosaveService::admitPlugin(PluginHandle handle) { plugins_[handle] = Plugin{}; }

CosaveService::Plugin& CosaveService::plugin(PluginHandle handle, const char* call) {
    const auto found = plugins_.find(handle);
    if (found == plugins_.end())
        haltf("%s with plug-in handle 0x%08X, which no loaded plug-in was given", call,
              static_cast<unsigned>(handle));
    return found->second;
}

void CosaveService::setUniqueId(PluginHandle handle, std::uint32_t uniqueId) {
    calls_.push_back({.op = CosaveOp::setUniqueId, .handle = handle, .uniqueId = uniqueId});
    Plugin& assigned = plugin(handle, "SetUniqueID");
    if (assigned.hasUniqueId)
        haltf("SetUniqueID a second time for plug-in handle 0x%08X (0x%08X, then 0x%08X)",
              static_cast<unsigned>(handle), static_cast<unsigned>(assigned.uniqueId),
              static_cast<unsigned>(uniqueId));
    assigned.hasUniqueId = true;
    assigned.uniqueId = uniqueId;
}

void CosaveService::setCallback(CosaveOp op, PluginHandle handle, SerializationCallback callback) {
    calls_.push_back({.op = op, .handle = handle, .callback = callback});
    Plugin& registering = plugin(handle, "a Set...Callback");
    (op == CosaveOp::setRevertCallback ? registering.revert
     : op == CosaveOp::setSaveCallback ? registering.save
                                       : registering.load) = callback;
}

void CosaveService::setFormDeleteCallback(PluginHandle handle) {
    calls_.push_back({.op = CosaveOp::setFormDeleteCallback, .handle = handle});
    plugin(handle, "SetFormDeleteCallback");
}

void CosaveService::runCallback(SerializationCallback callback, const char* what) {
    callCdecl(reinterpret_cast<const void*>(callback), {slot(&interface_)}, what);
}

// --- Saving

void CosaveService::closeWrittenRecord() {
    if (!writingRecord_) return;
    const std::size_t dataStart = writtenHeaderAt_ + recordHeaderSize;
    put32At(*block_, writtenHeaderAt_ + 8, static_cast<std::uint32_t>(block_->size() - dataStart));
    writingRecord_ = false;
}

void CosaveService::appendToBlock(const void* buffer, std::uint32_t length) {
    const auto* from = static_cast<const std::uint8_t*>(buffer);
    block_->insert(block_->end(), from, from + length);
}

// The write calls answer true and act wherever they are called. Outside a save and a load they
// move the position of the co-save file the extender holds, which the next save or load sets
// anew. Opening a record acts on the reading state as well, which a load is still using, and the
// last load may have left a record open in it.
void CosaveService::haltIfOpeningDamages(const char* call) const {
    if (file_ != nullptr)
        halt(std::string(call) +
             " during a load: the co-save is open only for reading, and the call damages the "
             "reading: it skips the 12 bytes of the header it means to write, adds one to the "
             "block's record count and replaces the current header with an empty one; with a "
             "record open it also adds that record's size to the block's length, so the next "
             "block is looked for in the wrong place");
    if (block_ == nullptr && loadLeftLastRecordOpen_)
        halt(std::string(call) +
             " after a load that ended with a record open and its block's record count used "
             "up: the extender fails an assertion and the game crashes");
    if (block_ == nullptr && loadLeftRecordOpenPast2GB_)
        halt(std::string(call) +
             " after a load that ended with a record open, its block's record count not used "
             "up, at a position of 2 GB or more: closing that record, the extender fails its "
             "assertion that a record is under 2 GB (chunkSize < 0x80000000) and the game "
             "crashes");
}

bool CosaveService::openRecord(std::uint32_t type, std::uint32_t version) {
    haltIfOpeningDamages("OpenRecord");
    const bool opened = !openRecordRefuses_;
    calls_.push_back(
        {.op = CosaveOp::openRecord, .type = type, .version = version, .result = opened});
    if (!opened || block_ == nullptr) return opened;
    closeWrittenRecord();
    writtenHeaderAt_ = block_->size();
    for (std::uint32_t field : {type, version, 0u}) put32(*block_, field);
    writingRecord_ = true;
    ++recordsInBlock_;
    return true;
}

// During a load the write fails and the position stays: nothing changes, unless the position is
// past the file's end: the stream then takes that position as its length all the same, and the
// extender's block loop goes on over bytes the file never held. Before the plug-in's
// first record of a save its block has no header yet: the bytes would land in the file outside
// any block, where the load reads them as a block header, and every block after them, the
// plug-in's own included, would be lost to the game.
bool CosaveService::writeRecordData(const void* buffer, std::uint32_t length) {
    calls_.push_back({.op = CosaveOp::writeRecordData, .length = length, .result = 1});
    if (file_ != nullptr && position_ > file_->size())
        halt("WriteRecordData during a load at byte " + std::to_string(position_) +
             ", past the co-save's end at byte " + std::to_string(file_->size()) +
             ": the write fails, yet the extender raises the file's length to that position, and "
             "its block loop then reads block headers past the real end and calls the load "
             "callbacks again and again");
    if (block_ == nullptr) return true;
    if (!writingRecord_)
        halt(
            "WriteRecordData before the first record of a plug-in's save: the bytes land "
            "outside any block and garble every block after them");
    appendToBlock(buffer, length);
    return true;
}

bool CosaveService::writeRecord(std::uint32_t type, std::uint32_t version, const void* buffer,
                                std::uint32_t length) {
    haltIfOpeningDamages("WriteRecord");
    calls_.push_back(
        {.op = CosaveOp::writeRecord, .type = type, .version = version, .length = length});
    return openRecord(type, version) && writeRecordData(buffer, length);
}

void CosaveService::revert() {
    const auto plugins = plugins_;  // a copy: a callback may register more
    for (const auto& [handle, each] : plugins)
        if (each.revert != nullptr) runCallback(each.revert, "a plug-in's revert callback");
}

std::vector<std::uint8_t> CosaveService::save(const std::vector<std::string>& dataFiles) {
    loadLeftLastRecordOpen_ = false;
    loadLeftRecordOpenPast2GB_ = false;
    std::vector<std::uint8_t> blocks;
    std::uint32_t blockCount = 0;
    const CosaveBlock own = extenderBlock(dataFiles);
    std::vector<std::uint8_t> ownRecords;
    for (const CosaveRecord& record : own.records) appendRecord(ownRecords, record);
    appendBlock(blocks, extenderUniqueId, static_cast<std::uint32_t>(own.records.size()),
                ownRecords);
    ++blockCount;

    const auto plugins = plugins_;
    for (const auto& [handle, each] : plugins) {
        if (!each.hasUniqueId || each.save == nullptr) continue;
        std::vector<std::uint8_t> records;
        block_ = &records;
        recordsInBlock_ = 0;
        writingRecord_ = false;
        runCallback(each.save, "a plug-in's save callback");
        closeWrittenRecord();
        block_ = nullptr;
        if (recordsInBlock_ == 0) continue;
        appendBlock(blocks, each.uniqueId, recordsInBlock_, records);
        ++blockCount;
    }
    // The header goes last, as the extender writes it once the blocks are in the file.
    std::vector<std::uint8_t> file = encodeFileHeader(CosaveFile{}, blockCount);
    file.insert(file.end(), blocks.begin(), blocks.end());
    return file;
}

// --- Loading

void CosaveService::copyFromFile(void* into, std::uint32_t length, std::uint32_t& copied) {
    copied = 0;
    const std::uint64_t size = file_ != nullptr ? file_->size() : 0;
    if (position_ < size) {
        copied = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, size - position_));
        std::memcpy(into, file_->data() + position_, copied);
    }
    position_ += length;
}

bool CosaveService::nextRecord(RecordHeader& header, std::uint32_t& headerCopied) {
    if (recordOpen_) {
        position_ += current_.length;
        recordOpen_ = false;
    }
    if (recordsLeft_ == 0) return false;
    --recordsLeft_;
    // The header is read over the last one: past the end of the file it keeps what that left,
    // what was left unread of it included.
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t field : {current_.type, current_.version, current_.length})
        put32(bytes, field);
    copyFromFile(bytes.data(), recordHeaderSize, headerCopied);
    current_ = {get32(bytes, 0), get32(bytes, 4), get32(bytes, 8)};
    recordOpen_ = true;
    header = current_;
    return true;
}

std::uint32_t CosaveService::readData(void* buffer, std::uint32_t length, std::uint32_t& copied) {
    const std::uint32_t cut = std::min(length, current_.length);
    copyFromFile(buffer, cut, copied);
    current_.length -= cut;
    return cut;
}

bool CosaveService::getNextRecordInfo(std::uint32_t* type, std::uint32_t* version,
                                      std::uint32_t* length) {
    if (type == nullptr || version == nullptr || length == nullptr)
        halt("GetNextRecordInfo with a null pointer for the type, version or length");
    RecordHeader header;
    std::uint32_t headerCopied = 0;
    const bool found = nextRecord(header, headerCopied);
    CosaveCall call{.op = CosaveOp::getNextRecordInfo, .result = found};
    if (found) {
        *type = call.type = header.type;
        *version = call.version = header.version;
        *length = call.length = header.length;
    }
    calls_.push_back(call);
    return found;
}

std::uint32_t CosaveService::readRecordData(void* buffer, std::uint32_t length) {
    if (!recordOpen_) halt("ReadRecordData with no record open");
    std::uint32_t copied = 0;
    const std::uint32_t reported = readData(buffer, length, copied);
    const auto* given = static_cast<const std::uint8_t*>(buffer);
    calls_.push_back({.op = CosaveOp::readRecordData,
                      .length = length,
                      .result = reported,
                      .copied = copied,
                      .bytes = std::vector<std::uint8_t>(given, given + copied)});
    return reported;
}

// A form id's top byte is the load-order index of its data file at the save; 0xFF are the forms
// made in play, which keep their id. Any other index goes through the 'MODS' record read at this
// load to where that file is loaded now: none when the index is at or past that record's count
// (every index, when the load read no such record) or the file is not loaded now, and then the
// answer is false and nothing is written.
std::optional<std::uint32_t> CosaveService::resolvedFormId(std::uint32_t formId) const {
    const std::uint32_t index = formId >> 24;
    if (index == 0xFF) return formId;
    if (index >= ownLoad_.saved.count) return std::nullopt;
    const std::uint8_t now = ownLoad_.saved.loadedIndex[index];
    if (now == SavedLoadOrder::notLoaded) return std::nullopt;
    return (formId & 0x00FFFFFF) | std::uint32_t{now} << 24;
}

// A handle holds the form's id in its low 32 bits.
bool CosaveService::resolveHandle(std::uint64_t handle, std::uint64_t* handleOut) {
    const std::optional<std::uint32_t> formId = resolvedFormId(static_cast<std::uint32_t>(handle));
    calls_.push_back({.op = CosaveOp::resolveHandle, .result = formId.has_value()});
    if (!formId) return false;
    *handleOut = (handle & 0xFFFFFFFF00000000) | *formId;
    return true;
}

bool CosaveService::resolveFormId(std::uint32_t formId, std::uint32_t* formIdOut) {
    const std::optional<std::uint32_t> resolved = resolvedFormId(formId);
    calls_.push_back({.op = CosaveOp::resolveFormId, .result = resolved.has_value()});
    if (!resolved) return false;
    *formIdOut = *resolved;
    return true;
}

// The extender's own load asks for its records until the block's count runs out, whatever the
// file gives, each read by the reader its type names: a cut own block leaves no record counted,
// as a whole one does. Once the file has ended, every record still counted shows the same header
// and reads nothing, so the count left is used up at once, with what those runs of its reader
// take of the record; the reading state ends as the extender's would.
std::string CosaveService::runOwnLoad(bool onItsBlock) {
    RecordHeader header;
    std::uint32_t headerCopied = 0;
    while (nextRecord(header, headerCopied)) {
        const auto from =
            static_cast<std::size_t>(std::min<std::uint64_t>(position_, file_->size()));
        const OwnRecordRead read = readOwnRecord(current_.type, current_.length,
                                                 filebytes::Bytes(*file_).subspan(from), ownLoad_);
        if (!read.crash.empty())
            return (onItsBlock ? "the game crashes reading the script extender's own block: "
                               : "the game crashes in the script extender's own load, reading "
                                 "the records the last block left: ") +
                   read.crash;
        position_ += read.bytesRead;
        current_.length -= read.bytesRead;
        if (headerCopied == 0) {
            const std::uint64_t reread =
                ownRecordRereadPastTheEnd(current_.type, current_.length, recordsLeft_, ownLoad_);
            position_ += reread;
            current_.length -= static_cast<std::uint32_t>(reread);
            recordsLeft_ = 0;
        }
    }
    return {};
}

std::optional<PluginHandle> CosaveService::blockHolder(std::uint32_t uniqueId) const {
    std::optional<PluginHandle> holder;
    for (const auto& [handle, each] : plugins_)  // in handle order: the last found is the highest
        if (each.hasUniqueId && each.uniqueId == uniqueId) holder = handle;
    return holder;
}

LoadResult CosaveService::load(const std::vector<std::uint8_t>* file,
                               const std::vector<std::string>& loadedNow) {
    ownLoad_ = OwnLoadState{.loadedNow = loadedNow, .saved = {}};
    revert();
    // The extender checks the signature and the version only: a file of 8 to 19 bytes that has
    // them loads as one without blocks, the rest of its header never used.
    constexpr std::size_t checkedHeaderSize = 8;
    if (file == nullptr || file->size() < checkedHeaderSize) return {};
    const std::uint32_t formatVersion = get32(*file, 4);
    if (get32(*file, 0) != cosaveSignature || formatVersion == 0 ||
        formatVersion > cosaveFormatVersion)
        return {};

    file_ = file;
    position_ = fileHeaderSize;
    loadLeftLastRecordOpen_ = false;
    loadLeftRecordOpenPast2GB_ = false;
    if (file->size() < fileHeaderSize) {
        recordsLeft_ = 0;
        recordOpen_ = false;
    }
    const auto crashed = [this](std::string crash) {
        file_ = nullptr;
        recordOpen_ = false;
        return LoadResult{LoadEnd::gameCrashed, std::move(crash)};
    };
    std::map<PluginHandle, bool> hadBlock;
    bool ownHadBlock = false;
    while (position_ <= file->size() && file->size() - position_ >= blockHeaderSize) {
        const auto at = static_cast<std::size_t>(position_);
        const std::uint32_t uniqueId = get32(*file, at);
        recordsLeft_ = get32(*file, at + 4);
        const std::uint32_t length = get32(*file, at + 8);
        position_ += blockHeaderSize;
        const std::uint64_t blockEnd = position_ + length;
        recordOpen_ = false;
        const std::optional<PluginHandle> holder = blockHolder(uniqueId);
        if (holder) {
            hadBlock[*holder] = true;
            const SerializationCallback holdersLoad = plugins_.at(*holder).load;
            if (holdersLoad != nullptr) {
                loadCallbackStarts_.push_back(calls_.size());
                runCallback(holdersLoad, "a plug-in's load callback");
            }
        } else if (uniqueId == extenderUniqueId) {
            ownHadBlock = true;
            std::string crash = runOwnLoad(true);
            if (!crash.empty()) return crashed(std::move(crash));
        }
        position_ = blockEnd;
    }
    if (!ownHadBlock) {
        std::string crash = runOwnLoad(false);
        if (!crash.empty()) return crashed(std::move(crash));
    }
    const auto plugins = plugins_;
    for (const auto& [handle, each] : plugins) {
        if (hadBlock[handle] || each.load == nullptr) continue;
        loadCallbackStarts_.push_back(calls_.size());
        runCallback(each.load, "a plug-in's load callback");
    }
    loadLeftLastRecordOpen_ = recordOpen_ && recordsLeft_ == 0;
    loadLeftRecordOpenPast2GB_ = recordOpen_ && recordsLeft_ != 0 && position_ >= 0x80000000;
    file_ = nullptr;
    return {LoadEnd::loaded, {}};
}

}  // namespace sim
