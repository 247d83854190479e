#pragma once
#include "shell/screens/gui.h"
namespace trv {
// Whether Caps Lock is on: read from the X keyboard indicators where the
// platform offers them, otherwise followed from the Caps Lock key events the
// program receives.
bool capsLockOn();
// Starts following key events (done at start-up; harmless twice).
void watchCapsLock();
} // namespace trv
