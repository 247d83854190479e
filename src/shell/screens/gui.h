#pragma once
// Every header of the window layer includes this one first: the store and
// the operations (the domain library) are built without TRV_LAYER_GUI, so a
// window header included from below stops the build here.
#if !defined(TRV_LAYER_GUI) && !defined(TRV_LAYER_APP)
#error "A window header is included from the domain layer (store, settings, operations). Move the code up or the needed part down."
#endif
