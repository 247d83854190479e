// Connects the receipt printer to the frame's menu and, at start-up, offers
// the receipts that still wait for the printer.
#include "printing/screens/printdesk.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"
#include "store/config.h"

#include <QDateTime>
#include <QTimer>

namespace trv {

void wirePrinting()
{
    FrameActions& a = frameActions();
    a.ReprintLastReceipt = [] { printDesk().reprintLast(readConfig().printer); };
    a.PrintPendingReceipts = [] { printDesk().retryPending(readConfig().printer); };
    a.OpenCashDrawer = [] {
        const PrinterConfig printer = readConfig().printer;
        if (!printer.direct() || !printer.drawer) {
            dialogs().Info(QStringLiteral("NO HAY CAJÓN CONFIGURADO: EN PREFERENCIAS, PESTAÑA \"Impresora\", ELIJA EL "
                                          "TIPO DE IMPRESORA Y MARQUE \"Abrir el cajón en las ventas en efectivo\""));
            return;
        }
        printDesk().openDrawer(printer, {DrawerOpening::Reason::Manual, QString(), CurrentUser.login,
                                         QDateTime::currentDateTime()});
    };
    // Once the first window is up: receipts that a printer failure (or the
    // end of the program) left waiting are told and offered.
    PrintDesk* desk = &printDesk();
    QTimer::singleShot(0, desk, [desk] { guarded([desk] { desk->offerPending(); }); });
}

} // namespace trv
