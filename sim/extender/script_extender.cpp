/*
 * Starts a plug-in library through its two exported functions and then drives its co-save
 * callbacks at new games, saves and loads. Loading admits the plug-in's handle, runs Query and
 * then, if allowed, Load, while the host functions they call come back through one file-wide
 * pointer to the running extender. Saving takes the service's bytes and decodes them again for
 * inspection. The load paths that have bytes meet in loadCosaveBytesTellingACrash, which decodes
 * them for the caller while the service walks the same bytes itself. The library must be unloaded
 * before another can be loaded.
 */
#include "sim/extender/script_extender.h"

#include <cstdio>
#include <cstdlib>

#include "sim/base/checked_call.h"
#include "sim/base/halt.h"
#include "sim/base/platform.h"
#include "sim/game/game_image.h"
#include "sim/game/game_records.h"
#include "sim/game/game_world.h"

namespace sim {

namespace {

// The host functions handed to the plug-in take no context argument, so they find their object
// here; it must be set before a plug-in can call them.
ScriptExtender* extender = nullptr;

void* SIM_CDECL serveQueryInterfaceEntry(std::uint32_t interfaceId) {
    return extender->serveQueryInterface(interfaceId);
}

PluginHandle SIM_CDECL serveGetPluginHandleEntry() { return extender->serveGetPluginHandle(); }

// The data files the game loaded, in the order the game lists them, up to the first node
// without a file: what the extender's 'MODS' record holds.
std::vector<std::string> loadedDataFiles() {
    std::vector<std::string> names;
    const auto* data = static_cast<const DataHandler*>(singleton(Singleton::dataHandler));
    if (data == nullptr) return names;
    // With no world active, or one that is not a GameWorld, the cast gives null and each listed
    // file counts as loaded.
    const auto* world = dynamic_cast<const GameWorld*>(activeWorld());
    for (const ModListNode* node = &data->modList; node != nullptr && node->item != nullptr;
         node = node->next)
        if (world == nullptr || world->dataFileLoaded(node->item->name))
            names.emplace_back(node->item->name);
    return names;
}

}  // namespace

ScriptExtender::ScriptExtender(HostOptions options)
    : options_(options), service_(options.cosaveVersion) {
    installGameImage();
    if (extender != nullptr) {
        std::fprintf(stderr, "sim: a ScriptExtender is already running; end it first\n");
        std::abort();
    }
    extender = this;
    host_.skseVersion = extenderVersion;
    host_.runtimeVersion = options_.runtimeVersion;
    host_.isEditor = options_.inEditor ? 1 : 0;
    host_.releaseIndex = extenderReleaseIndex;
    host_.queryInterface = serveQueryInterfaceEntry;
    host_.getPluginHandle = serveGetPluginHandleEntry;
}

ScriptExtender::~ScriptExtender() {
    // Unloading comes before the pointer is cleared, so the host functions still have their object
    // while the library closes.
    if (library_ != nullptr) unloadPlugin();
    extender = nullptr;
}

bool ScriptExtender::loadPlugin(const std::string& path) {
    if (library_ != nullptr || platform::isLibraryLoaded(path)) {
        std::fprintf(stderr, "sim: %s is loaded already; unload it before loading it afresh\n",
                     path.c_str());
        std::abort();
    }
    start_ = PluginStart{};
    library_ = platform::openLibrary(path, start_.problem);
    if (library_ == nullptr) return false;
    libraryPath_ = path;
    const void* query = platform::librarySymbol(library_, "SKSEPlugin_Query");
    const void* load = platform::librarySymbol(library_, "SKSEPlugin_Load");
    if (query == nullptr || load == nullptr) {
        start_.problem = "SKSEPlugin_Query or SKSEPlugin_Load is not exported";
        // The library stays open here, so unloadPlugin must run before loadPlugin is tried again,
        // or the check at the top ends the process.
        return false;
    }
    // Must precede Query, which may already register callbacks: the service halts on a handle it
    // has not admitted.
    service_.admitPlugin(options_.pluginHandle);
    startingPlugin_ = true;
    start_.queryCalled = true;
    // Only the low byte of the returned register holds the boolean: 0x12345600 counts as false,
    // whatever the upper bytes hold.
    start_.queryResult =
        (callCdecl(query, {slot(&host_), slot(&start_.descriptor)}, "SKSEPlugin_Query") & 0xFF) !=
        0;
    // The extender disables a plug-in that gives no name, whatever Query answered.
    start_.nameless = start_.descriptor.name == nullptr || start_.descriptor.name[0] == '\0';
    if ((start_.queryResult || options_.loadAfterRefusal) && !start_.nameless) {
        start_.loadCalled = true;
        start_.loadResult = (callCdecl(load, {slot(&host_)}, "SKSEPlugin_Load") & 0xFF) != 0;
    }
    startingPlugin_ = false;
    // With loadAfterRefusal, Load may run and succeed after Query refused, yet the answer is still
    // false.
    return start_.queryResult && !start_.nameless && start_.loadResult;
}

void ScriptExtender::unloadPlugin() {
    if (library_ == nullptr) return;
    // This drops the handles given through admitOtherPlugin too; they must be admitted again
    // before their next call.
    service_.forgetPlugins();
    platform::closeLibrary(library_);
    library_ = nullptr;
    if (platform::isLibraryLoaded(libraryPath_)) {
        std::fprintf(stderr,
                     "sim: %s stayed in the process after it was unloaded (a unique symbol "
                     "pins it?); no later scenario could have a fresh plug-in\n",
                     libraryPath_.c_str());
        std::abort();
    }
}

void* ScriptExtender::serveQueryInterface(std::uint32_t interfaceId) {
    // Recorded before the answer is chosen, so ids answered with null are listed as well.
    start_.interfacesAsked.push_back(interfaceId);
    if (interfaceId == serializationInterfaceId && options_.offersCosave)
        return service_.serializationInterface();
    return nullptr;
}

PluginHandle ScriptExtender::serveGetPluginHandle() {
    if (!startingPlugin_) halt("GetPluginHandle outside SKSEPlugin_Query and SKSEPlugin_Load");
    ++start_.pluginHandleCalls;
    return options_.pluginHandle;
}

void ScriptExtender::newGame() { service_.revert(); }

CosaveFile ScriptExtender::collectCosave() {
    lastSavedBytes_ = service_.save(loadedDataFiles());
    lastSaved_ = decodeCosave(lastSavedBytes_).file;
    return lastSaved_;
}

bool ScriptExtender::saveGame(const std::string& savePath) {
    collectCosave();
    return writeFileBytes(cosavePathFor(savePath), lastSavedBytes_);
}

bool ScriptExtender::loadGame(const std::string& savePath) {
    bool exists = false;
    const std::vector<std::uint8_t> bytes = readFileBytes(cosavePathFor(savePath), &exists);
    // An existing but empty file does not count as missing: it goes on as zero bytes. For a
    // missing one the service still gets its call, with null, because the revert callbacks must
    // run.
    if (!exists) {
        lastLoaded_ = CosaveReading{};
        lastLoaded_.problems.push_back("no co-save file");
        return service_.load(nullptr, loadedDataFiles()).end == LoadEnd::loaded;
    }
    return loadCosaveBytes(bytes);
}

bool ScriptExtender::loadCosave(const CosaveFile& file) {
    return loadCosaveBytes(encodeCosave(file));
}

bool ScriptExtender::loadCosaveBytes(const std::vector<std::uint8_t>& bytes) {
    const LoadResult result = loadCosaveBytesTellingACrash(bytes);
    if (result.end == LoadEnd::gameCrashed) halt(result.crash);
    return result.end == LoadEnd::loaded;
}

LoadResult ScriptExtender::loadCosaveBytesTellingACrash(const std::vector<std::uint8_t>& bytes) {
    // Set before the service runs, so lastLoaded() describes these bytes even when the load ends
    // in a crash.
    lastLoaded_ = decodeCosave(bytes);
    return service_.load(&bytes, loadedDataFiles());
}

std::string ScriptExtender::cosavePathFor(const std::string& savePath) {
    const std::size_t nameStart = savePath.find_last_of("/\\") + 1;  // npos + 1 is 0
    const std::size_t dot = savePath.rfind('.');
    // The dot must lie inside the file name: in "saves.d/Save 3" it is at 5 and the name starts at
    // 8, so ".skse" is appended. A name that only begins with a dot keeps it: ".ess" becomes
    // ".ess.skse".
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return (hasExtension ? savePath.substr(0, dot) : savePath) + ".skse";
}

}  // namespace sim
