/*
 * A modal dialog that asks for a date range and opens one of three sales reports in a print
 * preview. PrepareSalesReportDialog stores the mode in the "tag" property of the Aceptar button
 * and resets both dates to today. b2Click reads that property, checks the two date fields and
 * builds the report the mode selects. Once a preview is open, closing it also closes this dialog.
 */
#include "reports/screens/ureporteventa.h"
#include "reports/screens/preview.h"
#include "reports/reportbook.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "store/ubase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace trv;

TFRepVentas::TFRepVentas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFRepVentas"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 14, 18, 14);
    Label1 = new QLabel(QStringLiteral("Seleccione rango de fechas"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    v->addWidget(Label1);

    auto* g = new QGridLayout;
    Label2 = new QLabel(QStringLiteral("Fecha inicial"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Fecha final"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    DE1 = new TDateField(this);
    DE1->setObjectName(QStringLiteral("DE1"));
    setHint(DE1, QStringLiteral("Digite Fecha Inicial"));
    DE2 = new TDateField(this);
    DE2->setObjectName(QStringLiteral("DE2"));
    setHint(DE2, QStringLiteral("Digite Fecha Final"));
    g->addWidget(Label2, 0, 0);
    g->addWidget(DE1, 0, 1);
    g->addWidget(Label3, 1, 0);
    g->addWidget(DE2, 1, 1);
    v->addLayout(g);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    b2 = new QPushButton(QStringLiteral("Aceptar"), this);
    b2->setObjectName(QStringLiteral("b2"));
    b2->setAutoDefault(false);
    b3 = new QPushButton(QStringLiteral("Cerrar"), this);
    b3->setObjectName(QStringLiteral("b3"));
    b3->setAutoDefault(false);
    buttons->addWidget(b2);
    buttons->addWidget(b3);
    v->addLayout(buttons);

    on(b2, &QPushButton::clicked, this, [this] { b2Click(); });
    on(b3, &QPushButton::clicked, this, [this] { b3Click(); });
}

void TFRepVentas::PrepareSalesReportDialog(const QString& title, int mode)
{
    setHint(b2, QStringLiteral("Aceptar"));
    setHint(b3, QStringLiteral("Cerrar"));
    setWindowTitle(title);
    // The mode is kept as a property of the button, and b2Click is its only reader; any value
    // other than 1, 2 or 3 makes Aceptar do nothing.
    b2->setProperty("tag", mode);
    // Both fields go back to today each time the dialog is prepared, so a range from an earlier
    // use is not carried over.
    DE1->setToday();
    DE2->setToday();
}

void TFRepVentas::OpenSalesReportDialog(const QString& title, int mode)
{
    PrepareSalesReportDialog(title, mode);
    exec();
}

void TFRepVentas::b2Click()
{
    // Stops without a report when either field fails its check; what counts as valid is decided by
    // ValidateControls.
    if (!ValidateControls({DE1, DE2}))
        return;
    const QString start = DE1->storedText();
    const QString end = DE2->storedText();
    TReportPreview* preview = nullptr;
    switch (b2->property("tag").toInt()) {
    case 1:
        preview = showPreview(salesReport(base(), QStringLiteral("REPORTE DE VENTAS"), start, end), this);
        // Only the full sales report resets the dates after opening; the cash and credit reports
        // leave the range in the fields.
        DE1->setToday();
        DE2->setToday();
        break;
    case 2:
        preview = showPreview(salesReportByPayment(base(), start, end, QStringLiteral("Efectivo")), this);
        break;
    case 3:
        preview = showPreview(salesReportByPayment(base(), start, end, QStringLiteral("Credito")), this);
        break;
    // With an unknown mode nothing opens, so preview stays null and no connection is made below.
    default:
        break;
    }
    // Closing the preview is closing the report: the user is back where the
    // dialog was opened, without a second "Cerrar".
    if (preview)
        connect(preview, &QDialog::finished, this, &QDialog::reject);
}

void TFRepVentas::b3Click()
{
    // Closing a visible QDialog goes through reject(), which ends exec() the same way a finished
    // preview does.
    close();
}
