#pragma once
// Every header of the program's start-up layer includes this one first: the
// windows and the operations are built without TRV_LAYER_APP, so an app
// header included from below stops the build here.
#ifndef TRV_LAYER_APP
#error "A start-up header is included from a lower layer (windows, operations or store)."
#endif
