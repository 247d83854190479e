#include "catalogue/clientes.h"

TFormClientes::TFormClientes(QWidget* parent) : TWorkScreen(trv::Screen::Clients, parent)
{
    setObjectName(QStringLiteral("TFormClientes"));
}

void TFormClientes::OpenScreen(int, const QString& title)
{
    FrameOpening(title);
    ShowScreen();
}
