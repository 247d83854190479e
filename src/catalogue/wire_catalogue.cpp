// Connects this subsystem's windows to the frame's menu and to the close
// steps of the main window.
#include "catalogue/clientes.h"
#include "catalogue/productosproductos.h"
#include "catalogue/ucategorias.h"
#include "shell/startup.h"
#include "shell/workscreen.h"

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
