#pragma once
// The cash reports: the X and Z of a cash session as a printable grid (the
// preview, the printer, PDF) and the audit trail as a report (pdf, xlsx, html,
// csv). No widgets.
#include "cash/cash.h"
#include "reports/printgrid.h"
#include "reports/reportbook.h"

#include <memory>

class Tbase;

namespace trv {

// The figures of `f` (running or closed) in two columns, label and value,
// under the title; `logo` (when given) at the top.
std::unique_ptr<PrintGrid> buildCashDocument(const CashFigures& f, const QImage& logo = {});

// The audit rows from `start` to `end` ("YYYY-MM-DD", both included), oldest
// first; only those of `action` when it is given.
ReportPtr auditReport(Tbase& db, const QString& start, const QString& end, const QString& action = {});

} // namespace trv
