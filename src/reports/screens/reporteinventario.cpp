/*
 * A modal dialog that asks for a start and end date, checks them, and opens the weekly inventory
 * report for that range with the report logo. The dialog stays open after each report, and both
 * dates go back to today whenever a report attempt ends.
 */
#include "reports/screens/reporteinventario.h"
#include "reports/printgrid.h"
#include "reports/screens/ureporsem.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "shell/screens/registry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace trv;

TFRepoteInve::TFRepoteInve(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFRepoteInve"));
    setModal(true);
    auto* heading = headingLabel(this, QStringLiteral("Label1"), QStringLiteral("Seleccione rango de fechas"));
    DE1 = new TDateField(this);
    DE1->setObjectName(QStringLiteral("DE1"));
    setHint(DE1, QStringLiteral("Digite Fecha Inicial"));
    DE2 = new TDateField(this);
    DE2->setObjectName(QStringLiteral("DE2"));
    setHint(DE2, QStringLiteral("Digite Fecha Final"));
    auto* form = new QFormLayout;
    form->addRow(fieldLabel(this, QStringLiteral("Label2"), QStringLiteral("Fecha inicial"), DE1), DE1);
    form->addRow(fieldLabel(this, QStringLiteral("Label3"), QStringLiteral("Fecha final"), DE2), DE2);
    b2 = textButton(this, QStringLiteral("b2"), QStringLiteral("Aceptar"), QStringLiteral("Aceptar"));
    b2->setProperty("accent", true);
    b3 = textButton(this, QStringLiteral("b3"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(b2);
    buttons->addWidget(b3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(form);
    v->addLayout(buttons);

    // Enter in a date field accepts the range.
    b3->setAutoDefault(false);
    b2->setDefault(true);

    on(b2, &QPushButton::clicked, this, [this] { b2Click(); });
    on(b3, &QPushButton::clicked, this, [this] { b3Click(); });
}

void TFRepoteInve::OpenInventoryReportDialog(const QString& title)
{
    setWindowTitle(title);
    // Each opening starts with both dates at today, whatever range was used last time.
    DE1->setToday();
    DE2->setToday();
    exec();
}

void TFRepoteInve::b2Click()
{
    // Invalid dates leave the dialog untouched. The reset guard is not built yet, so the user can
    // correct the entries.
    if (!ValidateControls({DE1, DE2}))
        return;
    // Both texts are read before the guard exists, because the guard resets the fields when the
    // scope ends.
    const QString start = DE1->storedText();
    const QString end = DE2->storedText();
    const QImage logo = loadReportLogo();
    // The destructor runs when b2Click returns or the report call throws, so the next range always
    // starts from today.
    struct Today {
        TFRepoteInve* d;
        ~Today()
        {
            d->DE1->setToday();
            d->DE2->setToday();
        }
    } today{this};
    // Only the report window is shown. This dialog stays open for another range.
    win<TFReporteSemanal>()->ShowWeeklyInventoryReport(start, end, logo);
}

void TFRepoteInve::b3Click()
{
    // Rejecting ends the exec() started in OpenInventoryReportDialog.
    reject();
}
