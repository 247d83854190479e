// Connects the order list and the weekly inventory report to the frame's
// menu.
#include "reports/screens/reporteinventario.h"
#include "reports/screens/uordenr.h"
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"

namespace trv {

void wireOrders()
{
    frameActions().OpenOrderList = [](const QString& title) { win<TFRordenr>()->OpenOrderList(title); };
    frameActions().OpenInventoryReportDialog = [](const QString& title) {
        win<TFRepoteInve>()->OpenInventoryReportDialog(title);
    };
}

} // namespace trv
