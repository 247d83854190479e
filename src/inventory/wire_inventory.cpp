// Connects this subsystem's windows to the frame's menu and to the close
// steps of the main window.
#include "inventory/inventario.h"
#include "inventory/period.h"
#include "shell/dialogs.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/workscreen.h"

namespace trv {

namespace {
[[maybe_unused]] const bool registered = registerScreen<TFinventario>(Screen::Ingredients);
}

void wireInventory()
{
    // Ending the program with the inventory open offers to close it.
    addCloseStep(QStringLiteral("inventario"), [] {
        if (inventoryState() == QLatin1String("A") && dialogs().Ask(kAskCloseAtExit))
            closeInventory();
    });
}

} // namespace trv
