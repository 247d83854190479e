// Connects the cash windows to the frame's menu "Caja", the audit report and
// the sign-in, and the cash to the receipt printer: each drawer opening
// without a sale is written in the audit trail (the Z counts them), cash put
// in or taken out opens the drawer, and the X and Z print on the receipt
// printer when one is set.
#include "cash/audit.h"
#include "cash/cash.h"
#include "cash/screens/caja.h"
#include "printing/drawer.h"
#include "printing/escpos.h"
#include "printing/screens/printdesk.h"
#include "printing/tickets.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"
#include "store/config.h"
#include "store/ubase.h"

namespace trv {

namespace {
// While cash put in or taken out opens the drawer: that opening is the
// movement's own, no opening without a sale.
bool& movementOpening()
{
    static bool on = false;
    return on;
}
} // namespace

void wireCash()
{
    FrameActions& a = frameActions();
    a.OpenCash = [] { win<TFAbrirCaja>()->OpenDialog(); };
    a.CashMovement = [] { win<TFMovimientoCaja>()->OpenDialog(); };
    a.ShowCashX = [] { showCashX(); };
    a.CloseCash = [] { win<TFCerrarCaja>()->OpenDialog(); };
    a.ShowZReports = [] { win<TFCortes>()->OpenDialog(); };
    a.ShowAudit = [] { win<TFAuditoria>()->OpenDialog(); };
    a.SignedIn = [] { guarded([] { announceOldSessions(); }); };

    drawerOpeningObserver() = [](const DrawerOpening& o) {
        if (o.reason == DrawerOpening::Reason::Sale || movementOpening())
            return;
        if (Tbase* db = Tbase::instancePtr())
            recordDrawerOpened(*db, o.reason == DrawerOpening::Reason::Manual ? QStringLiteral("Abrir cajón")
                                                                              : QStringLiteral("Prueba de impresora"));
    };
    cashPrinterHooks().openDrawer = [] {
        const Config config = readConfig();
        if (!config.printer.direct() || !config.printer.drawer)
            return;
        movementOpening() = true;
        struct Reset {
            ~Reset() { movementOpening() = false; }
        } reset;
        printDesk().openDrawer(config.printer,
                               {DrawerOpening::Reason::Manual, QString(), CurrentUser.login, QDateTime::currentDateTime()});
    };
    cashPrinterHooks().printReport = [](const QStringList& lines) {
        const Config config = readConfig();
        if (!config.printer.direct())
            return;
        PrintDocument doc;
        for (const QString& l : lines)
            doc.line(l);
        doc.feed(3);
        if (config.printer.cut)
            doc.cut();
        printDesk().printReceipt(makePrintJob(PrintJob::Kind::Receipt, encodeEscPos(doc, printLayout(config.printer))),
                                 config.printer);
    };
}

} // namespace trv
