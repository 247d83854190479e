// Connects this subsystem's windows to the frame's menu and to the close
// steps of the main window.
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/uusuarios.h"
#include "shell/screens/uverusuarios.h"
#include "shell/screens/workscreen.h"

namespace trv {

void wireShell()
{
    FrameActions& a = frameActions();
    a.OpenUserAdministration = [](int mode, const QString& title) {
        win<TFUsuarios>()->OpenUserAdministration(mode, title);
    };
    a.OpenUserList = [](int n, const QString& title) { win<TFVerU>()->OpenUserList(n, title); };
}

} // namespace trv
