// Connects this subsystem's windows to the frame's menu and to the close
// steps of the main window.
#include "inventory/screens/inventario.h"
#include "store/config.h"
#include "inventory/period.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"

namespace trv {

namespace {
[[maybe_unused]] const bool registered = registerScreen<TFinventario>(Screen::Ingredients);
}

void wireInventory()
{
    // Ending the program with the inventory open offers to close it.
    addCloseStep(QStringLiteral("inventario"), [] {
        if (readConfig().inventoryState == QLatin1String("A") && dialogs().Ask(kAskCloseAtExit))
            closeInventory();
    });
}

} // namespace trv
