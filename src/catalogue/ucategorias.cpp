/*
 * Builds the categories work screen; opening it frames it with the given title, then shows it.
 */
#include "catalogue/ucategorias.h"

TCategorias::TCategorias(QWidget* parent) : TWorkScreen(trv::Screen::Categories, parent)
{
    setObjectName(QStringLiteral("TCategorias"));
}

void TCategorias::OpenScreen(int, const QString& title)
{
    FrameOpening(title);
    ShowScreen();
}
