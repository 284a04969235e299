/*
 * Plays the host that loads a plug-in: it opens the library, hands it a table of host callbacks,
 * runs its query and load entries, and moves its co-save data between the service and files. The
 * callbacks are plain functions without an object argument, so they find their ScriptExtender
 * through one static pointer, which is why two cannot run at once. start_ records what happened
 * during the latest load attempt, including the plug-in's calls back into the host.
 */
#include "sim/script_extender.h"

#include <cstdio>
#include <cstdlib>

#include "game/registries.h"
#include "sim/game_image.h"
#include "sim/platform.h"

namespace sim {

namespace {

ScriptExtender* extender = nullptr;

using QueryEntry = bool(GAME_CDECL*)(const HostInterface* host, PluginDescriptor* descriptor);
using LoadEntry = bool(GAME_CDECL*)(const HostInterface* host);

// The pointer is used without a null check, so the plug-in may call this and the next function
// only while a ScriptExtender exists.
void* GAME_CDECL serveFindInterfaceEntry(std::uint32_t interfaceId) {
    return extender->serveFindInterface(interfaceId);
}

PluginHandle GAME_CDECL servePluginHandleEntry() { return extender->servePluginHandle(); }

// The data files as the game lists them, up to the first node without a file.
std::vector<std::string> gameDataFiles() {
    std::vector<std::string> names;
    const GameDataRegistry* registry = gameDataRegistry();
    if (registry == nullptr) return names;
    // Stops at the first node without a file, so {"A.esm", null, "B.esp"} yields just A.esm, and
    // an empty list, whose first node has no file, yields nothing.
    for (const DataFileNode* node = &registry->dataFileList; node != nullptr && node->file;
         node = node->next)
        names.emplace_back(node->file->fileName);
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
    host_.hostVersion = extenderVersion;
    host_.runtimeVersion = options_.runtimeVersion;
    host_.inEditor = options_.inEditor ? 1 : 0;
    host_.findInterface = serveFindInterfaceEntry;
    host_.pluginHandle = servePluginHandleEntry;
}

ScriptExtender::~ScriptExtender() {
    // Done while extender is still set, so the host callbacks keep working if the library calls
    // them as it unloads.
    if (library_ != nullptr) unloadPlugin();
    extender = nullptr;
}

bool ScriptExtender::loadPlugin(const std::string& path) {
    // The second test catches a library held by someone else: opening it again would only add a
    // reference and keep its old globals.
    if (library_ != nullptr || platform::isLibraryLoaded(path)) {
        std::fprintf(stderr, "sim: %s is loaded already; unload it before loading it afresh\n",
                     path.c_str());
        std::abort();
    }
    start_ = PluginStart{};
    library_ = platform::openLibrary(path, start_.problem);
    if (library_ == nullptr) return false;
    libraryPath_ = path;
    const auto query =
        reinterpret_cast<QueryEntry>(platform::librarySymbol(library_, "SKSEPlugin_Query"));
    const auto load =
        reinterpret_cast<LoadEntry>(platform::librarySymbol(library_, "SKSEPlugin_Load"));
    // Here and after a refused query the library stays open, so unloadPlugin must run before
    // another loadPlugin, which would otherwise abort.
    if (query == nullptr || load == nullptr) {
        start_.problem = "SKSEPlugin_Query or SKSEPlugin_Load is not exported";
        return false;
    }
    start_.queryCalled = true;
    start_.queryResult = query(&host_, &start_.descriptor);
    // With loadAfterRefusal the load entry still runs, but the result stays false: query false and
    // load true return false, with both calls recorded in start_.
    if (!start_.queryResult && !options_.loadAfterRefusal) return false;
    start_.loadCalled = true;
    start_.loadResult = load(&host_);
    return start_.queryResult && start_.loadResult;
}

void ScriptExtender::unloadPlugin() {
    if (library_ == nullptr) return;
    // Comes before closeLibrary, because any plug-in callback still held would then point into
    // code that is gone.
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

void* ScriptExtender::serveFindInterface(std::uint32_t interfaceId) {
    // Recorded before the decision, so refused requests show up too.
    start_.interfacesAsked.push_back(interfaceId);
    if (interfaceId == cosaveInterfaceId && options_.offersCosave) return service_.interface();
    return nullptr;
}

PluginHandle ScriptExtender::servePluginHandle() {
    ++start_.pluginHandleCalls;
    return options_.pluginHandle;
}

void ScriptExtender::newGame() { service_.revert(); }

CosaveFile ScriptExtender::collectCosave() {
    // Kept as a member, so the collected data can be inspected even if writing the file fails.
    lastSaved_ = service_.save(gameDataFiles());
    return lastSaved_;
}

bool ScriptExtender::saveGame(const std::string& savePath) {
    return writeFileBytes(cosavePathFor(savePath), encodeCosave(collectCosave()));
}

bool ScriptExtender::loadGame(const std::string& savePath) {
    bool exists = false;
    const std::vector<std::uint8_t> bytes = readFileBytes(cosavePathFor(savePath), &exists);
    lastLoaded_ = exists ? decodeCosave(bytes) : CosaveReading{};
    if (!exists) lastLoaded_.problems.push_back("no co-save file");
    // The service is told even when there is nothing usable, by a null pointer. Otherwise it gets
    // a pointer into lastLoaded_, which outlives this call.
    service_.load(lastLoaded_.usable ? &lastLoaded_.file : nullptr);
    return lastLoaded_.usable;
}

void ScriptExtender::loadCosave(const CosaveFile& file) {
    // Copies the file and marks it usable, so the service reads the member instead of the caller's
    // object and no encoding or decoding takes place.
    lastLoaded_ = CosaveReading{true, file, {}};
    service_.load(&lastLoaded_.file);
}

std::string ScriptExtender::cosavePathFor(const std::string& savePath) {
    const std::size_t nameStart = savePath.find_last_of("/\\") + 1;  // npos + 1 is 0
    const std::size_t dot = savePath.rfind('.');
    // The dot must lie inside the file name and not begin it. "saves/Save 1.ess" gives "saves/Save
    // 1.skse"; in "my.saves/Save1" the dot at 2 is before the name at 9, so the result is
    // "my.saves/Save1.skse".
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return (hasExtension ? savePath.substr(0, dot) : savePath) + ".skse";
}

}  // namespace sim
