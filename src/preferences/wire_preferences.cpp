// Connects the preferences screen to the frame's menu.
#include "pos/pventaproductos.h"
#include "preferences/upreferencia.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/workscreen.h"

#include <QListWidget>

namespace trv {

void wirePreferences()
{
    frameActions().OpenPreferences = [] {
        auto* w = win<TFPreferencias>();
        // A new start of the numbering shows at once on the sale screen.
        w->onOrderCounterChanged = [] {
            if (auto* sale = WindowRegistry::find<Tpuntodeventaproductos>()) {
                sale->LB1->clear();
                sale->ShowOrderNumber();
                // A client already chosen for the order stays in the summary.
                if (sale->clientChosen())
                    sale->SetClient(sale->clientCedula());
            }
        };
        w->OpenPreferences();
    };
}

} // namespace trv
