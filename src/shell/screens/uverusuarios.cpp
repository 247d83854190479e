/*
 * Builds the read-only user list window: a heading, a short intro line, a grid bound to the
 * inherited list source, and a close button added beside the inherited navigation buttons.
 * PrepareList sets the title and loads numbered query n into that source. OpenUserList does the
 * same and then runs the dialog modally, so the rows are in place before the window appears.
 */
#include "shell/screens/uverusuarios.h"
#include "shell/screens/controls.h"
#include "shell/screens/listkit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace trv;

TFVerU::TFVerU(QWidget* parent) : TQueryListDialog(parent)
{
    setObjectName(QStringLiteral("TFVerU"));
    resize(720, 460);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 14, 18, 14);
    v->setSpacing(8);
    auto* heading = headingLabel(this, QStringLiteral("Label1"), QStringLiteral("Usuarios"));
    v->addWidget(heading);
    auto* intro = new QLabel(QStringLiteral("Aquí puede ver todos los usuarios existentes en el programa."), this);
    intro->setObjectName(QStringLiteral("Label2"));
    v->addWidget(intro);

    DBGRID = new QTableView(this);
    DBGRID->setObjectName(QStringLiteral("DBGRID"));
    setHint(DBGRID, QStringLiteral("Listado De Usuarios"));
    // The grid is bound once here to the window's own list source, which loadList in PrepareList
    // fills each time the window is opened.
    bindGrid(DBGRID, &listSource());
    DBGRID->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    v->addWidget(DBGRID, 1);

    QHBoxLayout* buttons = addMovingButtons();
    B6 = rowButton(buttons, "B6", QStringLiteral("Cerrar"));
    v->addLayout(buttons);
    // Rejecting ends the exec() started by OpenUserList, so the close button is the plain way back
    // to the calling screen.
    connect(B6, &QPushButton::clicked, this, &QDialog::reject);
}

void TFVerU::PrepareList(int n, const QString& title)
{
    setWindowTitle(title);
    loadList(n);
}

void TFVerU::OpenUserList(int n, const QString& title)
{
    PrepareList(n, title);
    exec();
}
