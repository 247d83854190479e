// Connects this subsystem's windows to the frame's menu and to the close
// steps of the main window.
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/uusuarios.h"
#include "shell/uverusuarios.h"
#include "shell/workscreen.h"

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
