#pragma once
// The program's printed reports: each loads the logo "Reporte.png" first (a
// missing or unreadable logo ends it before any query), runs its statements
// with bound values and returns the document the preview, the printer and
// the exports draw.
#include "reports/report.h"

#include <QString>
#include <QStringList>
#include <memory>

class Tbase;

namespace trv {

using ReportPtr = std::unique_ptr<ReportDocument>;

// Sales in a date range ("YYYY-MM-DD", both ends included); the caption of
// the preview is `title`.
ReportPtr salesReport(Tbase& db, const QString& title, const QString& start, const QString& end);
// The same restricted to one payment form ("Efectivo", "Credito"), letter
// case ignored.
ReportPtr salesReportByPayment(Tbase& db, const QString& start, const QString& end, const QString& payment);
// Products by quantity sold over all stored sales, grouped by first letter.
ReportPtr bestSellersReport(Tbase& db, const QString& title);

// Catalogue listings.
ReportPtr productListReport(Tbase& db, const QString& title);
ReportPtr productIngredientsReport(Tbase& db);
ReportPtr menuCardReport(Tbase& db);
ReportPtr clientDirectoryReport(Tbase& db);
ReportPtr barcodeReport(Tbase& db);

// The reports that can be asked for by name (command line): sales, cash,
// credit, best-sellers, products, recipes, menu, clients, barcodes.
QStringList reportNames();
bool reportTakesDates(const QString& name);
// Unknown name: trv::Error.
ReportPtr reportByName(Tbase& db, const QString& name, const QString& start, const QString& end);

} // namespace trv
