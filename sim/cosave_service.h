// The extender's co-save service (interface 3) with the extender's own rules: which plug-ins
// are called at a save, how records are opened and appended, how a plug-in walks its records
// at a load. Its functions are plain cdecl functions without a context argument, so they
// serve the one service that exists at a time. ScriptExtender owns it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/cosave_interface.h"
#include "sim/cosave_file.h"

namespace sim {

enum class CosaveOp {
    assignUniqueId,
    registerRevert,
    registerSave,
    registerLoad,
    beginRecord,
    appendRecordData,
    nextRecordHeader,
    readRecordBytes,
};

// One call the plug-in made on the service; members an operation has no use for stay 0.
struct CosaveCall {
    CosaveOp op{};
    PluginHandle handle = 0;            // assignUniqueId, register*
    std::uint32_t uniqueId = 0;         // assignUniqueId
    CosaveCallback callback = nullptr;  // register*
    std::uint32_t type = 0;             // beginRecord; the header nextRecordHeader gave
    std::uint32_t version = 0;          // beginRecord; the header nextRecordHeader gave
    std::uint32_t length = 0;  // bytes offered or asked for; the length nextRecordHeader gave
    std::uint32_t result = 0;  // 1/0 for true/false; readRecordBytes: the bytes it copied
};

class CosaveService {
public:
    // Ends the process if another service exists.
    explicit CosaveService(std::uint32_t interfaceVersion);
    ~CosaveService();
    CosaveService(const CosaveService&) = delete;
    CosaveService& operator=(const CosaveService&) = delete;

    CosaveInterface* interface() { return &interface_; }
    const std::vector<CosaveCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // While set, beginRecord answers false (and leaves no record open).
    void setBeginRecordFails(bool fails) { beginRecordFails_ = fails; }

    // Revert callbacks of every plug-in with a unique id, in handle order: a new game, and
    // the first step of every load.
    void revert();
    // Save callbacks of every plug-in with a unique id and a save callback, in handle order.
    // The result holds the extender's own block (the data files given) and one block for each
    // plug-in that wrote at least one record.
    CosaveFile save(const std::vector<std::string>& dataFiles);
    // revert(), then the load callbacks, each plug-in seeing the records of the block under
    // its unique id (none when it has no block). Without a file only revert() runs.
    void load(const CosaveFile* file);
    // The plug-ins' callbacks point into a library about to be unloaded.
    void forgetPlugins() { plugins_.clear(); }

    // The service's functions, as the CosaveInterface's members call them.
    void assignUniqueId(PluginHandle handle, std::uint32_t uniqueId);
    void registerCallback(CosaveOp op, PluginHandle handle, CosaveCallback callback);
    bool beginRecord(std::uint32_t type, std::uint32_t version);
    bool appendRecordData(const void* bytes, std::uint32_t length);
    bool nextRecordHeader(std::uint32_t* type, std::uint32_t* version, std::uint32_t* length);
    std::uint32_t readRecordBytes(void* buffer, std::uint32_t length);

private:
    struct Plugin {
        bool hasUniqueId = false;
        std::uint32_t uniqueId = 0;
        CosaveCallback revert = nullptr;
        CosaveCallback save = nullptr;
        CosaveCallback load = nullptr;
    };

    CosaveInterface interface_{};
    std::map<PluginHandle, Plugin> plugins_;
    std::vector<CosaveCall> calls_;
    bool beginRecordFails_ = false;

    // The save in progress: the records of the plug-in being called, and whether the last
    // one is still open for appending.
    std::vector<CosaveRecord>* saving_ = nullptr;
    bool recordOpen_ = false;

    // The load in progress: the records of the plug-in being called, the one the last
    // nextRecordHeader moved to, and how much of it has been read.
    const std::vector<CosaveRecord>* loading_ = nullptr;
    std::size_t nextRecord_ = 0;
    const CosaveRecord* current_ = nullptr;
    std::size_t readSoFar_ = 0;
};

}  // namespace sim
