// Connects this subsystem's windows to the frame's menu and to the close
// steps of the main window.
#include "inventory/period.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/workscreen.h"

namespace trv {

void wireInventory()
{
    // Ending the program with the inventory open offers to close it.
    addCloseStep(QStringLiteral("inventario"), [] { offerCloseAtExit(); });
}

} // namespace trv
