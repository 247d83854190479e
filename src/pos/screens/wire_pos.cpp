// Connects this subsystem's windows to the frame's menu and to the close
// steps of the main window.
#include "pos/birthdays.h"
#include "pos/screens/ualertacumple.h"
#include "pos/screens/pventaproductos.h"
#include "pos/screens/uprogresos.h"
#include "reports/orders_hooks.h"
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"

#include <QListWidget>

namespace trv {

namespace {
[[maybe_unused]] const bool registered = registerScreen<Tpuntodeventaproductos>(Screen::Sale);
}

void wirePos()
{
    // "Cliente" > "Cumpleaños": the lists at any time, whatever the settings.
    frameActions().ShowBirthdayAlert = [](int n, const QString& title) {
        win<TFAlerta>()->ShowBirthdayAlert(n, title);
    };
    // The reminders of each sign-in.
    birthdayNoticesHook() = [] { RaiseBirthdayNotices(); };
    // A stored order taken back for changes becomes the order in progress.
    reopenOnSaleScreen() = [](const ReopenedOrder& o) { win<Tpuntodeventaproductos>()->LoadReopenedOrder(o); };
    progressWindow() = {[](int maximum) { win<TFprogreso>()->Start(maximum); }, [] { win<TFprogreso>()->Step(); },
                        [] { win<TFprogreso>()->Finish(); }};
    frameActions().OrderNumberChanged = [] {
        if (auto* sale = WindowRegistry::find<Tpuntodeventaproductos>()) {
            sale->LB1->clear();
            sale->ShowOrderNumber();
            // A client already chosen for the order stays in the summary.
            if (sale->clientChosen())
                sale->SetClient(sale->clientCedula());
        }
    };
    // The category icons follow the size the products screen hands on.
    frameActions().ProductsStateChanged = [] {
        if (auto* sale = WindowRegistry::find<Tpuntodeventaproductos>())
            sale->LoadCategoryIcons();
    };
}

} // namespace trv
