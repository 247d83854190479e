/*
 * Constructs the sale screen as the Sale work screen. Opening it and showing it again both show
 * the frame and then reload the category icons; the loader is empty and the mode is ignored.
 */
#include "pos/pventaproductos.h"

Tpuntodeventaproductos::Tpuntodeventaproductos(QWidget* parent) : TWorkScreen(trv::Screen::Sale, parent)
{
    setObjectName(QStringLiteral("Tpuntodeventaproductos"));
}

void Tpuntodeventaproductos::OpenScreen(int mode, const QString& title)
{
    StartSaleScreen(mode, title);
}

void Tpuntodeventaproductos::StartSaleScreen(int, const QString& title)
{
    FrameOpening(title);
    ShowScreen();
    LoadCategoryIcons();
}

void Tpuntodeventaproductos::LoadCategoryIcons()
{
}

void Tpuntodeventaproductos::ShowAgain()
{
    ShowScreen();
    LoadCategoryIcons();
}
