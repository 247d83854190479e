/*
 * Turns cash-session figures and the audit table into printable documents. buildCashDocument lays
 * the rows from cashReportRows into a two-column PrintGrid. auditReport fills a ReportLayout with
 * the audit columns and pairs it, in a ReportDocument, with the rows of a parameterised query.
 */
#include "reports/cash_reports.h"
#include "cash/audit.h"
#include "store/ubase.h"

namespace trv {

std::unique_ptr<PrintGrid> buildCashDocument(const CashFigures& f, const QImage& logo)
{
    // Starts with no rows; one grid row is added per report row below, with column 0 for labels
    // and column 1 for values.
    auto g = std::make_unique<PrintGrid>(0, 2);
    const QList<CashReportRow> rows = cashReportRows(f);
    // The first row's label also becomes the document title; with no rows the title is empty.
    g->setTitle(rows.isEmpty() ? QString() : rows.first().label);
    g->setLogo(logo);
    g->setColumnWidth(0, 420);
    g->setColumnWidth(1, 220);
    for (const CashReportRow& r : rows) {
        const int at = g->addRow();
        switch (r.kind) {
        case CashReportRow::Kind::Title:
        case CashReportRow::Kind::Note:
            g->setCell(at, 0, r.label);
            // Titles and notes take the whole width; a rule row is the same merge with no text.
            g->merge(at, 0, 1, 2);
            break;
        case CashReportRow::Kind::Rule:
            g->merge(at, 0, 1, 2);
            break;
        case CashReportRow::Kind::Figure:
            g->setCell(at, 0, r.label);
            g->setCell(at, 1, r.value);
            break;
        }
    }
    return g;
}

ReportPtr auditReport(Tbase& db, const QString& start, const QString& end, const QString& action)
{
    ReportLayout l;
    l.name = QStringLiteral("RAuditoria");
    l.host = QStringLiteral("TFAuditoria");
    l.title = QStringLiteral("AUDITORÍA");
    l.caption = action.isEmpty() ? QStringLiteral("Auditoría del %1 al %2").arg(start, end)
                                 : QStringLiteral("Auditoría del %1 al %2 - %3").arg(start, end, action);
    l.fontSize = 7;
    l.lineHeight = 5;
    auto col = [](const QString& heading, const QString& field, double width) {
        ReportColumn c;
        c.heading = heading;
        c.field = field;
        c.width = width;
        return c;
    };
    l.columns = {
        col(QStringLiteral("Fecha"), QStringLiteral("fecha"), 18),
        col(QStringLiteral("Hora"), QStringLiteral("hora"), 14),
        col(QStringLiteral("Usuario"), QStringLiteral("usuario"), 20),
        col(QStringLiteral("Acción"), QStringLiteral("accion"), 38),
        col(QStringLiteral("Valores"), QStringLiteral("valores"), 60),
        col(QStringLiteral("Motivo"), QStringLiteral("motivo"), 40),
    };
    l.summary = QStringLiteral("Registros: %1");
    QImage logo = loadReportLogo(l.logoFile);
    QString sql = QStringLiteral("SELECT fecha, hora, usuario, accion, valores, motivo FROM auditoria WHERE fecha BETWEEN ? AND ?");
    // Parameters are bound in the order of the placeholders, so the action is appended only after
    // the two dates.
    QVariantList params{start, end};
    if (!action.isEmpty()) {
        sql += QStringLiteral(" AND accion = ?");
        params << action;
    }
    // The audit id breaks ties between rows of the same date and hour, keeping their order stable.
    sql += QStringLiteral(" ORDER BY fecha, hora, idauditoria");
    ReportRows rows = queryRows(db, sql, params);
    return std::make_unique<ReportDocument>(std::move(l), std::move(rows), std::move(logo));
}

} // namespace trv
