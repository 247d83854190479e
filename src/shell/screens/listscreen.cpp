#include "shell/screens/listscreen.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"

#include <QWidget>

using namespace trv;

TListScreen::TListScreen(Screen which, QWidget* parent) : TWorkScreen(which, parent)
{
}

void TListScreen::OpenScreen(int, const QString& title)
{
    FrameOpening(title);
    if (m_openDespiteErrors)
        guarded([this] { PrepareOpening(); });
    else
        PrepareOpening();
    ShowScreen();
}

void TListScreen::ApplyRoleRule()
{
    TWorkScreen::ApplyRoleRule();
    const bool employee = isEmployee();
    for (QWidget* w : m_editorOnly)
        w->setVisible(!employee);
}

void TListScreen::OnCloseConfirmed()
{
    releaseList();
}
