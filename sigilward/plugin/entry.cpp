// The two entry points the script extender calls at start-up: Query decides whether the
// plug-in can run here, Load registers it with the co-save service.
#include <cstdint>

#include "game/abi.h"
#include "host/cosave_interface.h"
#include "host/host_interface.h"
#include "host/log.h"
#include "host/plugin_descriptor.h"
#include "plugin/cosave_callbacks.h"

namespace {

constexpr std::uint32_t supportedRuntime = 0x09200000;  // 1.9.32.0
constexpr std::uint32_t leastCosaveVersion = 2;
constexpr std::uint32_t uniqueId = 0x56534D52;  // 'VSMR'

PluginHandle pluginHandle = invalidPluginHandle;
CosaveInterface* cosaveInterface = nullptr;

}  // namespace

GAME_EXPORT bool GAME_CDECL SKSEPlugin_Query(const HostInterface* host,
                                             PluginDescriptor* descriptor) {
    openLogRelative(documentsFolder, "\\My Games\\Skyrim\\Logs\\Sigilward.log");
    // The banner ends in a line feed of its own: an empty line follows it in the log.
    logMessage(
        "Sigilward SKSE Plugin\nby Vessmoor\n\n{ Fixes player-enchanted items having inflated gold value }\n{ and draining higher amounts of charge after game reload }\n");

    descriptor->descriptorVersion = 1;
    descriptor->pluginName = "Sigilward Plugin";
    descriptor->pluginVersion = 1;
    pluginHandle = host->pluginHandle();

    if (host->inEditor != 0) {
        logMessage("Loaded In Editor, Marking As Incompatible");
        return false;
    }
    if (host->runtimeVersion != supportedRuntime) {
        logMessage("Unsupported Runtime Version %08X", host->runtimeVersion);
        return false;
    }
    cosaveInterface = static_cast<CosaveInterface*>(host->findInterface(cosaveInterfaceId));
    if (cosaveInterface == nullptr) {
        logMessage("Couldn't Get Serialization Interface");
        return false;
    }
    if (cosaveInterface->interfaceVersion < leastCosaveVersion) {
        logMessage("Serialization Interface Too Old (%d Expected %d)",
                   cosaveInterface->interfaceVersion, leastCosaveVersion);
        return false;
    }
    return true;
}

// A host that calls Load after a refused Query has no co-save service to offer.
GAME_EXPORT bool GAME_CDECL SKSEPlugin_Load(const HostInterface* /*host*/) {
    if (cosaveInterface == nullptr) return false;
    cosaveInterface->assignUniqueId(pluginHandle, uniqueId);
    cosaveInterface->registerRevertHandler(pluginHandle, onRevert);
    cosaveInterface->registerSaveHandler(pluginHandle, onSave);
    cosaveInterface->registerLoadHandler(pluginHandle, onLoad);
    return true;
}
