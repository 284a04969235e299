#include "capture/menu_watcher.h"

#include <cstdint>
#include <cstring>

#include "capture/capture.h"
#include "capture/condition_stash.h"
#include "game/functions.h"
#include "game/menus.h"

// The plug-in's one sink of the game's menu events.
class LocalMenuHandler final : public BSTEventSink<MenuOpenCloseEvent> {
public:
    std::uint32_t GAME_THISCALL receiveMenuEvent(MenuOpenCloseEvent* event, void* source) override;
};

namespace {

bool hookUpPending = true;  // until the first co-save callback of the process
const char* watchedMenuName = nullptr;
LocalMenuHandler menuHandler;

// A missing name on either side is a name that differs.
bool isWatchedMenu(const char* menuName) {
    return menuName != nullptr && watchedMenuName != nullptr &&
           std::strcmp(menuName, watchedMenuName) == 0;
}

}  // namespace

void hookUpGame() {
    if (!hookUpPending) return;
    hookUpPending = false;
    stashAllConditions();
    if (const InterfaceStringTable* strings = interfaceStringTable(); strings != nullptr)
        watchedMenuName = strings->watchedMenuName;
    if (MenuRegistry* menus = menuRegistry(); menus != nullptr)
        addEventSink(&menus->openCloseEventSource,
                     static_cast<BSTEventSink<MenuOpenCloseEvent>*>(&menuHandler));
}

std::uint32_t GAME_THISCALL LocalMenuHandler::receiveMenuEvent(MenuOpenCloseEvent* event,
                                                               void* /*source*/) {
    if (event == nullptr || !isWatchedMenu(event->menuName)) return 0;
    if (event->opening != 0) {
        takeOffStashedConditions();
    } else {
        putBackStashedConditions();
        captureNewEnchantments();
    }
    return 0;
}
