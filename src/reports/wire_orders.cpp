// Connects the order list and the weekly inventory report to the frame's
// menu.
#include "reports/reporteinventario.h"
#include "reports/uordenr.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/workscreen.h"

namespace trv {

void wireOrders()
{
    frameActions().OpenOrderList = [](const QString& title) { win<TFRordenr>()->OpenOrderList(title); };
    frameActions().OpenInventoryReportDialog = [](const QString& title) {
        win<TFRepoteInve>()->OpenInventoryReportDialog(title);
    };
}

} // namespace trv
