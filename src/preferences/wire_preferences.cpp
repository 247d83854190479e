// Connects the preferences screen to the frame's menu.
#include "preferences/upreferencia.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/workscreen.h"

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
