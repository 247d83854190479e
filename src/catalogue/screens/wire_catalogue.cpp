// Connects this subsystem's windows to the frame's menu and to the close
// steps of the main window.
#include "catalogue/screens/clientes.h"
#include "catalogue/screens/productosproductos.h"
#include "catalogue/screens/ucategorias.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"

namespace trv {

namespace {
[[maybe_unused]] const bool registered = registerScreen<TFormSelecProductos>(Screen::Products)
                                         && registerScreen<TFormClientes>(Screen::Clients)
                                         && registerScreen<TCategorias>(Screen::Categories);
}

void wireCatalogue()
{
}

} // namespace trv
