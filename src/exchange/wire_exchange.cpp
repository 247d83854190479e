// Connects this subsystem's windows to the frame's menu, and what an import
// changes to the sale screen.
#include "exchange/uexportar.h"
#include "pos/pventaproductos.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/workscreen.h"

#include <QListWidget>

namespace trv {

void wireExchange()
{
    frameActions().OpenExchangeDialog = [](int mode, const QString& title) {
        win<TFexportar>()->OpenExchangeDialog(mode, title);
    };
    ExchangeEffects& e = exchangeEffects();
    e.CategoriesImported = [] {
        if (auto* sale = WindowRegistry::find<Tpuntodeventaproductos>())
            sale->LoadCategoryIcons();
    };
    // The order summary is emptied and shows the next order number.
    e.SalesImported = [] {
        if (auto* sale = WindowRegistry::find<Tpuntodeventaproductos>()) {
            sale->LB1->clear();
            sale->ShowOrderNumber();
        }
    };
}

} // namespace trv
