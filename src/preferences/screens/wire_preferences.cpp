// Connects the preferences screen to the frame's menu.
#include "preferences/screens/upreferencia.h"
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"

namespace trv {

void wirePreferences()
{
    frameActions().OpenPreferences = [] {
        auto* w = win<TFPreferencias>();
        // A new start of the numbering shows at once on the sale screen.
        w->onOrderCounterChanged = [] {
            if (frameActions().OrderNumberChanged)
                frameActions().OrderNumberChanged();
        };
        w->OpenPreferences();
    };
}

} // namespace trv
