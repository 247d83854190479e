// Connects this subsystem's windows to the frame's menu, and what an import
// changes on other screens.
#include "exchange/screens/uexportar.h"
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"

namespace trv {

void wireExchange()
{
    frameActions().OpenExchangeDialog = [](int mode, const QString& title) {
        win<TFexportar>()->OpenExchangeDialog(mode, title);
    };
    ExchangeEffects& e = exchangeEffects();
    e.CategoriesImported = [] {
        if (frameActions().ProductsStateChanged)
            frameActions().ProductsStateChanged();
    };
    e.SalesImported = [] {
        if (frameActions().OrderNumberChanged)
            frameActions().OrderNumberChanged();
    };
}

} // namespace trv
