#pragma once
// The cash drawer behind the receipt printer. It opens by a pulse the
// printer sends to it (drawerDocument), as a job of its own, never inside a
// receipt. Every opening passes through recordDrawerOpening() first, with
// why it opens: the place where the audit trail writes down each opening,
// above all those without a sale.
#include "printing/printqueue.h"
#include "store/config.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace trv {

struct DrawerOpening {
    enum class Reason {
        Sale,     // a cash sale ("Efectivo"), `order` is its number
        Manual,   // "Abrir cajón", by an administrator, without a sale
        Test,     // "Probar impresora" with the drawer asked for
    };
    Reason reason = Reason::Sale;
    QString order;      // the order number of a sale
    QString user;       // login of the signed-in user
    QDateTime at;       // when it was asked
};

// "venta", "manual", "prueba".
QString drawerReasonText(DrawerOpening::Reason reason);

// Called once for each opening of the drawer, before the pulse is sent
// (also when the printer then fails). Nothing is stored yet: the audit
// trail, when it exists, records each opening here. Until then it tells the
// observer, when one is set.
void recordDrawerOpening(const DrawerOpening& opening);
std::function<void(const DrawerOpening&)>& drawerOpeningObserver();

// The job that opens the drawer of `printer`: the pulse of [impresora]
// (pin, pulse and rest) after the printer's initialisation.
PrintJob drawerJob(const PrinterConfig& printer);

} // namespace trv
