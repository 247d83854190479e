/*
 * Calls the eight subsystem wiring functions in turn, shell first.
 */
#include "shell/startup.h"

namespace trv {

void wireApplication()
{
    wireShell();
    wirePos();
    wireCatalogue();
    wireInventory();
    wireExchange();
    wirePreferences();
    wireReports();
    wireOrders();
}

} // namespace trv
