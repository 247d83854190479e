// Connects this subsystem's windows to the frame's menu and to the close
// steps of the main window.
#include "shell/startup.h"
#include "shell/workscreen.h"

namespace trv {

void wireShell()
{
}

} // namespace trv
