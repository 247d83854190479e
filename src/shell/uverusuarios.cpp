/*
 * Shows a modal list of users. PrepareList fills base()'s shared query Q9 with numbered query n
 * and points DSQ9 at it. The grid shows DSQ9, and the four navigation buttons move Q9's current
 * row through moveList. done() detaches DSQ9 and closes Q9 on every way the dialog ends, so the
 * shared query is left closed for its next user.
 */
#include "shell/uverusuarios.h"
#include "shell/controls.h"
#include "shell/guard.h"
#include "shell/listkit.h"
#include "store/ubase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace trv;

TFVerU::TFVerU(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFVerU"));
    setModal(true);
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
    // The grid is bound to DSQ9 once, at construction; what it shows changes with the data set
    // that PrepareList attaches.
    bindGrid(DBGRID, &base().DSQ9);
    DBGRID->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    v->addWidget(DBGRID, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        setHint(b, caption);
        buttons->addWidget(b);
        return b;
    };
    B2 = button("B2", QStringLiteral("Primero"));
    B3 = button("B3", QStringLiteral("Anterior"));
    B4 = button("B4", QStringLiteral("Siguiente"));
    B5 = button("B5", QStringLiteral("Ultimo"));
    buttons->addStretch(1);
    B6 = button("B6", QStringLiteral("Cerrar"));
    v->addLayout(buttons);

    on(B2, &QPushButton::clicked, this, [this] { B2Click(); });
    on(B3, &QPushButton::clicked, this, [this] { B3Click(); });
    on(B4, &QPushButton::clicked, this, [this] { B4Click(); });
    on(B5, &QPushButton::clicked, this, [this] { B5Click(); });
    connect(B6, &QPushButton::clicked, this, &QDialog::reject);
}

void TFVerU::PrepareList(int n, const QString& title)
{
    setWindowTitle(title);
    // The query is loaded before DSQ9 is pointed at it; done() undoes both in the reverse order.
    base().LoadNumberedQuery9(n);
    base().DSQ9.SetDataSet(&base().Q9);
    // Each opening enables all four navigation buttons again, because moveList is handed them and
    // may have changed them on a previous visit.
    for (QPushButton* b : {B2, B3, B4, B5})
        b->setEnabled(true);
}

void TFVerU::OpenUserList(int n, const QString& title)
{
    PrepareList(n, title);
    // exec blocks until the dialog ends; "Cerrar" rejects, which also goes through done().
    exec();
}

void TFVerU::done(int r)
{
    // The list lets go of its data when the window closes.
    guarded([] {
        base().DSQ9.SetDataSet(nullptr);
        base().Q9.Close();
    });
    QDialog::done(r);
}

void TFVerU::B2Click()
{
    // Each move passes the same four buttons so moveList can set them for the new position.
    moveList(base().Q9, ListMove::First, {B2, B3, B4, B5});
}

void TFVerU::B3Click()
{
    moveList(base().Q9, ListMove::Prior, {B2, B3, B4, B5});
}

void TFVerU::B4Click()
{
    moveList(base().Q9, ListMove::Next, {B2, B3, B4, B5});
}

void TFVerU::B5Click()
{
    moveList(base().Q9, ListMove::Last, {B2, B3, B4, B5});
}
