// Connects this subsystem's windows to the frame's menu.
#include "periphery/screens/uacercade.h"
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"

namespace trv {

void wirePeriphery()
{
    frameActions().ShowAbout = [] { win<TFacerca>()->exec(); };
}

} // namespace trv
