#include "pos/screens/unotificar.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TNotificar::TNotificar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TNotificar"));
    setWindowTitle(QStringLiteral("Cantidad Restante De Ingredientes"));
    setModal(true);

    SG1 = new QTableWidget(0, 3, this);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setHorizontalHeaderLabels({QStringLiteral("Nada"), QStringLiteral("Ingredientes"), QStringLiteral("Cantidad")});
    trv::setupGridLook(SG1);
    SG1->setShowGrid(true);
    SG1->horizontalHeader()->setStretchLastSection(false);
    SG1->setColumnWidth(0, 0);
    SG1->setColumnHidden(0, true);
    SG1->setColumnWidth(1, 200);
    SG1->setColumnWidth(2, 100);
    SG1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);  // the name takes the room left

    BGRAButton1 = new QPushButton(QStringLiteral("Cerrar"), this);
    BGRAButton1->setObjectName(QStringLiteral("BGRAButton1"));
    trv::setHint(BGRAButton1, QStringLiteral("Cerrar"));
    BGRAButton1->setProperty("big", true);
    BGRAButton1->setAutoDefault(false);
    BGRAButton1->setDefault(true);  // Enter closes, as "Cerrar" does
    trv::on(BGRAButton1, &QPushButton::clicked, this, [this] { CloseAndClear(); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(SG1, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(BGRAButton1);
    v->addLayout(h);
    resize(360, 420);
}

void TNotificar::NoteRemaining(const QString& name, double quantity)
{
    const QString q = trv::decimalText(quantity);
    for (int r = 0; r < SG1->rowCount(); ++r) {
        const QTableWidgetItem* it = SG1->item(r, 1);
        if (it && it->text() == name) {
            SG1->item(r, 2)->setText(q);
            return;
        }
    }
    const int r = SG1->rowCount();
    SG1->insertRow(r);
    SG1->setItem(r, 0, new QTableWidgetItem(QString()));
    SG1->setItem(r, 1, new QTableWidgetItem(name));
    auto* qty = new QTableWidgetItem(q);
    qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SG1->setItem(r, 2, qty);
}

void TNotificar::ShowRemaining()
{
    BGRAButton1->setToolTip(trv::hintOf(BGRAButton1));
    exec();
}

void TNotificar::CloseAndClear()
{
    SG1->setRowCount(0);
    accept();
}
