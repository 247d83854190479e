#include "reports/reportcli.h"
#include "reports/export.h"
#include "reports/reportbook.h"
#include "store/ubase.h"

#include <QDate>
#include <QRegularExpression>
#include <memory>

namespace trv {

namespace {
bool isDate(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return re.match(s).hasMatch() && QDate::fromString(s, QStringLiteral("yyyy-MM-dd")).isValid();
}
} // namespace

int runReportCommand(const ReportCommand& cmd, QString& error)
{
    if (!reportNames().contains(cmd.name)) {
        error = QStringLiteral("Reporte desconocido \"%1\"; los reportes son: %2")
                    .arg(cmd.name, reportNames().join(QStringLiteral(", ")));
        return 2;
    }
    const bool dated = reportTakesDates(cmd.name);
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
    if (!isKnownExportExtension(cmd.out)) {
        error = QStringLiteral("Formato de archivo desconocido \"%1\": use .pdf, .xlsx, .html o .csv").arg(cmd.out);
        return 2;
    }
    // Without dates the report covers today; a lone --to is a one-day range.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = cmd.to.isEmpty() ? today : cmd.to;
    const QString from = cmd.from.isEmpty() ? to : cmd.from;
    try {
        std::unique_ptr<Tbase> own;
        Tbase* db = Tbase::instancePtr();
        if (!db) {
            own = std::make_unique<Tbase>();
            db = own.get();
        }
        ReportPtr doc = reportByName(*db, cmd.name, from, to);
        exportDocument(*doc, cmd.out);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return 1;
    }
    return 0;
}

} // namespace trv
