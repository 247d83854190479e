/*
 * Builds the weekly inventory grid from three queries. The ingredient names give the rows.
 * Write-offs are summed per ingredient and date and looked up by a joined key. The daily records
 * each fill four cells in the column block of their weekday. The header rows are written first,
 * then the ingredient rows are appended in table order, and then the records are placed; the
 * progress callbacks cover only this last step.
 */
#include "reports/weekly_ops.h"
#include "store/ubase.h"

#include <QHash>

namespace trv {

int weekdayColumn(int dayOfWeek)
{
    // Monday (1) maps to column 1, and each later day adds 4: Wednesday (3) gives 1 + 4·2 = 9. Any
    // value outside 1..7, such as the 0 that an invalid QDate reports, gives -1.
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? 1 + 4 * (dayOfWeek - 1) : -1;
}

std::unique_ptr<PrintGrid> buildWeeklyGrid(Tbase& db, const QDate& start, const QDate& end,
                                           const std::function<void(int)>& started,
                                           const std::function<void()>& recordDone)
{
    // Two header rows and 29 columns: the name column plus 7 × 4 day columns; the ingredient rows
    // are added below the headers.
    auto g = std::make_unique<PrintGrid>(2, 29);
    g->setTitle(QStringLiteral("Reporte Semanal De Inventario"));
    g->setPrintTitle(QStringLiteral("Reporte Semanal De Inventario"));
    const QString shown = QStringLiteral("dd/MM/yyyy");
    g->setPrintSubtitle(QStringLiteral("Del %1 al %2").arg(start.toString(shown), end.toString(shown)));
    g->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                 QPageLayout::Millimeter));
    g->setDefaultColumnWidth(45);
    g->setColumnWidth(0, 150);
    g->setFixedRows(2);
    g->setFixedColumns(1);
    const QStringList days = {QStringLiteral("Lunes"),   QStringLiteral("Martes"), QStringLiteral("Miercoles"),
                              QStringLiteral("Jueves"),  QStringLiteral("Viernes"), QStringLiteral("Sabado"),
                              QStringLiteral("Domingo")};
    const QStringList parts = {QStringLiteral("Inv I"), QStringLiteral("Gastos"), QStringLiteral("Bajas"), QStringLiteral("Inv F")};
    for (int d = 0; d < 7; ++d) {
        const int c = weekdayColumn(d + 1);
        // Within one week each weekday is one date: the heading names it.
        QString heading = days.at(d);
        // A date is added to a heading only when the range is valid and shorter than seven days,
        // because then each weekday occurs at most once. Weekdays outside a shorter range keep the
        // bare name.
        if (start.isValid() && end.isValid() && start <= end && start.daysTo(end) < 7) {
            for (QDate day = start; day <= end; day = day.addDays(1))
                if (day.dayOfWeek() == d + 1)
                    heading += QLatin1Char(' ') + day.toString(shown);
        }
        g->setCell(0, c, heading);
        // In row 0, the day's name spans its four columns; row 1 holds the titles of the four
        // columns.
        g->merge(0, c, 1, 4);
        for (int k = 0; k < 4; ++k)
            g->setCell(1, c + k, parts.at(k));
    }
    g->setCell(0, 0, QStringLiteral("Ingredientes"));
    // "Ingredientes" spans both header rows in column 0.
    g->merge(0, 0, 2, 1);

    // One row per ingredient; a name is found at its first row.
    QHash<QString, int> rowOf;
    for (const Row& r : db.Select(QStringLiteral("SELECT nom FROM ingredientes ORDER BY rowid"))) {
        const QString name = storedValueText(r.at(0));
        const int row = g->addRow();
        g->setCell(row, 0, name);
        // Every duplicate name still gets its own row, but rowOf keeps only the first one, so
        // records land there and the later duplicates stay blank.
        if (!rowOf.contains(name))
            rowOf.insert(name, row);
    }

    const QString from = start.toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = end.toString(QStringLiteral("yyyy-MM-dd"));
    // Write-offs of the range summed per ingredient and day, in one query.
    QHash<QString, QString> writeOffs;
    for (const Row& r : db.Select(QStringLiteral("SELECT ingredientes_codingrediente, fecha, SUM(numero) FROM debajas "
                                                 "WHERE fecha BETWEEN ? AND ? GROUP BY ingredientes_codingrediente, fecha"),
                                  {from, to}))
        writeOffs.insert(storedValueText(r.at(0)) + QLatin1Char('|') + storedValueText(r.at(1)), storedValueText(r.at(2)));

    // The daily records: one per ingredient name and date (the first stored
    // when there are more), in date order.
    const QList<Row> records = db.Select(
        QStringLiteral("SELECT ingredientes_codingrediente, fecha, ingredientes_nom, cantini, gastado, cantfin FROM gastos "
                       "WHERE rowid IN (SELECT min(rowid) FROM gastos WHERE fecha BETWEEN ? AND ? "
                       "GROUP BY ingredientes_nom, fecha) ORDER BY fecha, rowid"),
        {from, to});
    // started gets the count before any record is placed. recordDone runs once per record,
    // including records that are skipped.
    if (started)
        started(int(records.size()));
    QHash<QString, int> columnOfDate;  // a range holds few dates
    for (const Row& r : records) {
        // Records are matched to rows by ingredient name (column 2), while write-offs are matched
        // by ingredient code (column 0).
        const auto found = rowOf.constFind(storedValueText(r.at(2)));
        const QString date = storedValueText(r.at(1));
        auto day = columnOfDate.constFind(date);
        if (day == columnOfDate.constEnd())
            day = columnOfDate.insert(date, weekdayColumn(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).dayOfWeek()));
        const int col = *day;
        // col > 0 leaves out dates that do not parse (column -1); records of names that are not in
        // the ingredient table are left out too.
        if (found != rowOf.constEnd() && col > 0) {
            // Records come in date order, so a later record of the same weekday overwrites the
            // four cells of an earlier one.
            g->setCell(*found, col, storedValueText(r.at(3)));
            g->setCell(*found, col + 1, storedValueText(r.at(4)));
            g->setCell(*found, col + 2, writeOffs.value(storedValueText(r.at(0)) + QLatin1Char('|') + date));
            g->setCell(*found, col + 3, storedValueText(r.at(5)));
        }
        if (recordDone)
            recordDone();
    }
    return g;
}

std::unique_ptr<PrintGrid> buildWeeklyGridOfWeek(Tbase& db, const QDate& day)
{
    // dayOfWeek counts Monday as 1, so going back dayOfWeek − 1 days reaches that week's Monday: a
    // Thursday (4) goes back 3 days.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return buildWeeklyGrid(db, monday, monday.addDays(6));
}

} // namespace trv
