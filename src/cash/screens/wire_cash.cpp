// Connects the cash windows to the frame's menu "Caja", the audit report and
// the sign-in.
#include "cash/screens/caja.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"

namespace trv {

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
}

} // namespace trv
