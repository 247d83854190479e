/*
 * Opens the products work screen: frames it with the title, then shows it, ignoring the mode.
 */
#include "catalogue/productosproductos.h"

TFormSelecProductos::TFormSelecProductos(QWidget* parent) : TWorkScreen(trv::Screen::Products, parent)
{
    setObjectName(QStringLiteral("TFormSelecProductos"));
}

void TFormSelecProductos::OpenScreen(int, const QString& title)
{
    FrameOpening(title);
    ShowScreen();
}
