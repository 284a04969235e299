// The script extender as far as a plug-in meets it: it loads the plug-in library the way the
// game's extender loads the DLL, hands both entry points a HostInterface, serves the co-save
// service and calls the co-save callbacks at a new game, a save and a load, writing and
// reading real co-save files. One extender exists at a time; it loads one plug-in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/extender/cosave_file.h"
#include "sim/extender/cosave_service.h"
#include "sim/extender/host_records.h"

namespace sim {

inline constexpr std::uint32_t gameRuntimeVersion = 0x09200000;  // 1.9.32.0
// The host's release index: a number of the simulator's own, distinct from every other member,
// so that a plug-in reading it in place of another shows.
inline constexpr std::uint32_t extenderReleaseIndex = 0x00000031;

// The host the plug-in finds itself in.
struct HostOptions {
    std::uint32_t runtimeVersion = gameRuntimeVersion;
    bool inEditor = false;
    bool offersCosave = true;  // QueryInterface(3) gives null when false
    std::uint32_t cosaveVersion = serializationInterfaceVersion;
    PluginHandle pluginHandle = 1;  // what the host's GetPluginHandle() answers
    bool loadAfterRefusal = false;  // a host that calls Load even when Query said no
};

// What happened when the plug-in was started.
struct PluginStart {
    std::string problem;  // why the library or an entry point could not be had, else empty
    bool queryCalled = false;
    bool queryResult = false;
    bool nameless = false;  // Query left the name empty: the extender disables the plug-in
    bool loadCalled = false;
    bool loadResult = false;
    PluginInfo descriptor{};                     // as Query left it (zeroed before the call)
    std::vector<std::uint32_t> interfacesAsked;  // QueryInterface ids, in order
    unsigned pluginHandleCalls = 0;
};

class ScriptExtender {
public:
    // Installs the game image if needed. Ends the process if another extender exists.
    explicit ScriptExtender(HostOptions options = {});
    // Unloads the plug-in if one is loaded.
    ~ScriptExtender();
    ScriptExtender(const ScriptExtender&) = delete;
    ScriptExtender& operator=(const ScriptExtender&) = delete;

    // Opens the library, finds SKSEPlugin_Query and SKSEPlugin_Load by name, calls Query and,
    // only when it returned true (or loadAfterRefusal) and named the plug-in, Load, each as a
    // cdecl function that returns a one-byte boolean. True when both returned true. The plug-in's
    // handle may be asked for during the two calls only; asking at any other time halts, as in the
    // game. The library must not be in the process already: each load gives a fresh plug-in, with
    // fresh globals and a new log. Ends the process if it is.
    bool loadPlugin(const std::string& path);
    // Forgets the plug-in's callbacks and closes the library, then makes sure it really left
    // the process; ends the process if it did not (nothing would be fresh afterwards).
    void unloadPlugin();
    bool pluginLoaded() const { return library_ != nullptr; }
    // Another plug-in of the same game, played by the scenario itself: the extender gives it
    // that handle, and the scenario makes its calls on serializationInterface() directly.
    void admitOtherPlugin(PluginHandle handle) { service_.admitPlugin(handle); }
    SKSESerializationInterface* serializationInterface() {
        return service_.serializationInterface();
    }
    const PluginStart& start() const { return start_; }

    // Every call the plug-in made on the co-save service, in order.
    const std::vector<CosaveCall>& cosaveCalls() const { return service_.calls(); }
    void clearCosaveCalls() { service_.clearCalls(); }
    const std::vector<std::size_t>& loadCallbackStarts() const {
        return service_.loadCallbackStarts();
    }
    void setOpenRecordRefuses(bool refuses) { service_.setOpenRecordRefuses(refuses); }

    // A new game: the revert callbacks.
    void newGame();
    // The save callbacks; gives what a co-save file would hold, writes nothing. The
    // extender's own block lists the data files of the game's DataHandler that the game
    // loaded, if any.
    CosaveFile collectCosave();
    // collectCosave, then the co-save file beside the save (cosavePathFor). The game's own
    // save is the world's business (GameWorld::saveGame, or sim::saveGame in scenario.h).
    // False when the file could not be written.
    bool saveGame(const std::string& savePath);
    // Reads the co-save beside the save and runs the revert callbacks, then the load
    // callbacks. Without a co-save file, or with one whose header is unusable, only the
    // revert callbacks run and the answer is false.
    bool loadGame(const std::string& savePath);
    // The same over contents given directly: any records under any unique id, or any bytes.
    // True when the header was sound and the load callbacks ran. Where the game crashes in the
    // extender's own load, it halts, naming the record.
    bool loadCosave(const CosaveFile& file);
    bool loadCosaveBytes(const std::vector<std::uint8_t>& bytes);
    // The same for a caller that loads damaged files and goes on: a crash of the game in the
    // extender's own load ends the load and is told in the result instead. Every other halt
    // still ends the process.
    LoadResult loadCosaveBytesTellingACrash(const std::vector<std::uint8_t>& bytes);

    // What the last collectCosave or saveGame produced, and what the last load read.
    const CosaveFile& lastSaved() const { return lastSaved_; }
    const std::vector<std::uint8_t>& lastSavedBytes() const { return lastSavedBytes_; }
    const CosaveReading& lastLoaded() const { return lastLoaded_; }

    // "<dir>/Save 3.ess" -> "<dir>/Save 3.skse"; a name without extension gets ".skse".
    static std::string cosavePathFor(const std::string& savePath);

    // What the plug-in's entry points are handed.
    const SKSEInterface* hostInterface() const { return &host_; }
    // The host's functions, as the SKSEInterface's members call them.
    void* serveQueryInterface(std::uint32_t interfaceId);
    PluginHandle serveGetPluginHandle();

private:
    HostOptions options_;
    CosaveService service_;
    SKSEInterface host_{};
    bool startingPlugin_ = false;  // inside Query or Load
    void* library_ = nullptr;
    std::string libraryPath_;
    PluginStart start_;
    CosaveFile lastSaved_;
    std::vector<std::uint8_t> lastSavedBytes_;
    CosaveReading lastLoaded_;
};

}  // namespace sim
