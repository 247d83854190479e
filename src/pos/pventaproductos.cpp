#include "pos/pventaproductos.h"

Tpuntodeventaproductos::Tpuntodeventaproductos(QWidget* parent) : TWorkScreen(trv::Screen::Sale, parent)
{
    setObjectName(QStringLiteral("Tpuntodeventaproductos"));
}

void Tpuntodeventaproductos::OpenScreen(int, const QString& title)
{
    FrameOpening(title);
    ShowScreen();
}
