// Connects this subsystem's windows to the frame's menu and to the close
// steps of the main window.
#include "pos/pventaproductos.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/workscreen.h"

namespace trv {

namespace {
[[maybe_unused]] const bool registered = registerScreen<Tpuntodeventaproductos>(Screen::Sale);
}

void wirePos()
{
    // The category icons follow the size the products screen hands on.
    frameActions().ProductsStateChanged = [] {
        if (auto* sale = WindowRegistry::find<Tpuntodeventaproductos>())
            sale->LoadCategoryIcons();
    };
}

} // namespace trv
