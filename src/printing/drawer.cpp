/*
 * Gives the drawer-opening reasons their names, passes each opening to an optional observer, and
 * builds the print job that carries the drawer pulse.
 */
#include "printing/drawer.h"
#include "printing/escpos.h"
#include "printing/tickets.h"

namespace trv {

QString drawerReasonText(DrawerOpening::Reason reason)
{
    switch (reason) {
    case DrawerOpening::Reason::Manual:
        return QStringLiteral("manual");
    case DrawerOpening::Reason::Test:
        return QStringLiteral("prueba");
    case DrawerOpening::Reason::Sale:
        break;
    }
    return QStringLiteral("venta");
}

std::function<void(const DrawerOpening&)>& drawerOpeningObserver()
{
    // A single observer shared by all callers; it starts empty. Assigning through the returned
    // reference changes where every later opening is reported.
    static std::function<void(const DrawerOpening&)> observer;
    return observer;
}

void recordDrawerOpening(const DrawerOpening& opening)
{
    // The audit trail writes the opening here when it exists.
    if (const auto& observer = drawerOpeningObserver())
        observer(opening);
}

PrintJob drawerJob(const PrinterConfig& printer)
{
    return makePrintJob(PrintJob::Kind::Drawer, encodeEscPos(drawerDocument(printer), printLayout(printer)));
}

} // namespace trv
