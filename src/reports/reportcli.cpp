/*
 * Checks a report command line and writes the requested file. It returns 0 on success, 1 when the
 * database, the data or the write fails, and 2 for a bad command line, leaving one line in
 * `error`. runReportCommand sends "z" to runZCommand, "order" and "weekly" to runGridCommand, and
 * every other name to the named reports or the audit. Each branch checks all arguments before
 * opening the database through AnyBase, and catches std::exception from there on.
 */
#include "reports/reportcli.h"
#include "reports/cash_reports.h"
#include "reports/export.h"
#include "reports/orders_ops.h"
#include "reports/reportbook.h"
#include "reports/weekly_ops.h"
#include "store/schema.h"
#include "store/settings.h"
#include "store/ubase.h"

#include <QDate>
#include <QRegularExpression>
#include <memory>

namespace trv {

namespace {
// The pattern fixes the shape, and QDate then rejects values that match it but do not exist, such
// as a thirteenth month.
bool isDate(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return re.match(s).hasMatch() && QDate::fromString(s, QStringLiteral("yyyy-MM-dd")).isValid();
}


// The printed grids: a stored order and the week's inventory, as PDF.
int runGridCommand(const ReportCommand& cmd, QString& error)
{
    // Called only for "order" and "weekly", so any other name here is the weekly grid.
    const bool order = cmd.name == QLatin1String("order");
    bool ok = false;
    const qint64 number = cmd.number.toLongLong(&ok);
    // toLongLong leaves ok false for empty or non-numeric text, so a missing --number and a
    // non-number get the same message.
    if (order && (!ok || number <= 0)) {
        error = QStringLiteral("Falta --number N: el número de la orden (entero mayor que cero)");
        return 2;
    }
    if (!order && (!cmd.to.isEmpty() || !cmd.number.isEmpty())) {
        error = QStringLiteral("El reporte \"weekly\" usa solo --from, un día de la semana");
        return 2;
    }
    if (order && (!cmd.from.isEmpty() || !cmd.to.isEmpty())) {
        error = QStringLiteral("El reporte \"order\" no usa fechas: quite --from y --to");
        return 2;
    }
    if (!cmd.from.isEmpty() && !isDate(cmd.from)) {
        error = QStringLiteral("Fecha no válida \"%1\": use AAAA-MM-DD").arg(cmd.from);
        return 2;
    }
    if (!cmd.out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        error = QStringLiteral("El reporte \"%1\" se escribe solo en PDF: use --out ARCHIVO.pdf").arg(cmd.name);
        return 2;
    }
    try {
        const AnyBase db;
        if (order) {
            // A code with no row in ventas ends with 1 before any document is built.
            if (db->Scalar(QStringLiteral("SELECT 1 FROM ventas WHERE cod = ?"), {number}).isNull()) {
                error = QStringLiteral("ORDEN NO ENCONTRADA");
                return 1;
            }
            writePdf(*buildOrderDocument(*db, number, QStringLiteral("REPORTE ORDEN DE COMPRA"), loadReportLogo()), cmd.out);
        } else {
            // isDate has already accepted --from, so this parse succeeds. Without --from, the week
            // containing today is built.
            const QDate day = cmd.from.isEmpty() ? QDate::currentDate()
                                                 : QDate::fromString(cmd.from, QStringLiteral("yyyy-MM-dd"));
            const QImage logo = loadReportLogo();
            auto grid = buildWeeklyGridOfWeek(*db, day);
            grid->setLogo(logo);
            writePdf(*grid, cmd.out);
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return 1;
    }
    return 0;
}
// The Z report of a closed cash session, as stored: PDF, or plain text as the
// receipt printer takes it.
int runZCommand(const ReportCommand& cmd, QString& error)
{
    bool ok = false;
    const int number = cmd.number.toInt(&ok);
    if (!ok || number <= 0) {
        error = QStringLiteral("Falta --number N: el número del corte Z (entero mayor que cero)");
        return 2;
    }
    if (!cmd.from.isEmpty() || !cmd.to.isEmpty()) {
        error = QStringLiteral("El reporte \"z\" no usa fechas: quite --from y --to");
        return 2;
    }
    // The extension picks the format, in either letter case; anything other than .txt or .pdf is a
    // command-line error.
    const bool text = cmd.out.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
    if (!text && !cmd.out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        error = QStringLiteral("El reporte \"z\" se escribe en PDF o en texto: use --out ARCHIVO.pdf o ARCHIVO.txt");
        return 2;
    }
    try {
        const AnyBase db;
        // The schema is brought up to date before the stored Z is read.
        migrateSchema(*db);
        const CashFigures z = storedZ(*db, number);
        // Text output is the report's lines joined by newlines, with a closing newline, written as
        // UTF-8.
        if (text)
            writeFileAtomically(cmd.out, (cashReportLines(z).join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        else
            writePdf(*buildCashDocument(z, loadReportLogo()), cmd.out);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return 1;
    }
    return 0;
}
} // namespace

int runReportCommand(const ReportCommand& cmd, QString& error)
{
    // z, order and weekly are handled before the name check below, because reportNames lists none
    // of them.
    if (cmd.name == QLatin1String("z")) {
        if (cmd.out.isEmpty()) {
            error = QStringLiteral("Falta --out ARCHIVO.pdf o ARCHIVO.txt");
            return 2;
        }
        return runZCommand(cmd, error);
    }
    if (cmd.name == QLatin1String("order") || cmd.name == QLatin1String("weekly")) {
        if (cmd.out.isEmpty()) {
            error = QStringLiteral("Falta --out ARCHIVO.pdf");
            return 2;
        }
        return runGridCommand(cmd, error);
    }
    const bool audit = cmd.name == QLatin1String("audit");
    // audit is accepted here though reportNames does not list it; the message lists every accepted
    // name.
    if (!audit && !reportNames().contains(cmd.name)) {
        error = QStringLiteral("Reporte desconocido \"%1\"; los reportes son: %2")
                    .arg(cmd.name, (reportNames() << QStringLiteral("order") << QStringLiteral("weekly") << QStringLiteral("z")
                          << QStringLiteral("audit")).join(QStringLiteral(", ")));
        return 2;
    }
    const bool dated = audit || reportTakesDates(cmd.name);
    // Only the sales reports and the audit take dates; giving one to any other report is an error,
    // not ignored.
    if (!dated && (!cmd.from.isEmpty() || !cmd.to.isEmpty())) {
        error = QStringLiteral("El reporte \"%1\" no usa fechas: quite --from y --to").arg(cmd.name);
        return 2;
    }
    for (const QString& d : {cmd.from, cmd.to}) {
        if (!d.isEmpty() && !isDate(d)) {
            error = QStringLiteral("Fecha no válida \"%1\": use AAAA-MM-DD").arg(d);
            return 2;
        }
    }
    if (cmd.out.isEmpty()) {
        error = QStringLiteral("Falta --out ARCHIVO (.pdf, .xlsx, .html o .csv)");
        return 2;
    }
    // The extension is checked before the database is opened, so a bad file name runs no query.
    if (!isKnownExportExtension(cmd.out)) {
        error = QStringLiteral("Formato de archivo desconocido \"%1\": use .pdf, .xlsx, .html o .csv").arg(cmd.out);
        return 2;
    }
    // Without dates the report covers today; a lone --to is a one-day range.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // With only --from, the range runs from that day to today. from is derived after to, so a
    // missing --from copies whatever to became.
    const QString to = cmd.to.isEmpty() ? today : cmd.to;
    const QString from = cmd.from.isEmpty() ? to : cmd.from;
    try {
        const AnyBase db;
        ReportPtr doc;
        if (audit) {
            // The audit table comes with a schema step a database may still lack.
            migrateSchema(*db);
            doc = auditReport(*db, from, to);
        } else {
            doc = reportByName(*db, cmd.name, from, to);
        }
        exportDocument(*doc, cmd.out);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return 1;
    }
    return 0;
}

} // namespace trv
