/*
 * Ingredients work screen: opening it prepares the frame with the given title, then shows it.
 */
#include "inventory/inventario.h"

TFinventario::TFinventario(QWidget* parent) : TWorkScreen(trv::Screen::Ingredients, parent)
{
    setObjectName(QStringLiteral("TFinventario"));
}

void TFinventario::OpenScreen(int, const QString& title)
{
    FrameOpening(title);
    ShowScreen();
}
