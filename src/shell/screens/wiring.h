#pragma once
// The wiring entry points: each subsystem connects its own windows to the
// frame's hooks and to the close steps of the main window in its
// wire_<folder>.cpp; the program's start-up (src/app) calls them all.
#include "shell/screens/gui.h"

namespace trv {

// Calls every subsystem's wiring below (defined by the program's start-up).
void wireApplication();
// Each subsystem connects its own windows (one function per folder).
void wireShell();
void wirePos();
void wireCatalogue();
void wireInventory();
void wireExchange();
void wirePreferences();
void wireReports();
void wireOrders();
void wireCash();
void wirePrinting();

void wirePeriphery();

} // namespace trv
