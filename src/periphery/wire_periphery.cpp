// Connects this subsystem's windows to the frame's menu.
#include "periphery/uacercade.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/workscreen.h"

namespace trv {

void wirePeriphery()
{
    frameActions().ShowAbout = [] { win<TFacerca>()->exec(); };
}

} // namespace trv
