/*
 * Copies a shop's data from its SQLite file into an empty PostgreSQL database and reports, for
 * each table, how many rows each side holds. A target whose tables postgresHasTables reports is
 * refused before anything is written. The rest runs in one transaction on the target: create the
 * tables, then for each source table insert only the columns both sides share, then compare row
 * counts, and finally seed the shop's settings from the given bytes. Any error rolls back the
 * whole copy and is thrown on to the caller.
 */
#include "store/copyto.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/pg_engine.h"
#include "store/setup.h"
#include "store/sqlite_engine.h"

#include <QStringList>

namespace trv {

namespace {

// Collects the first column of each returned row as text; the list is empty when the query returns
// no rows.
QStringList columnsOf(Engine& db, const QString& sql, const QVariantList& params)
{
    QStringList out;
    const std::unique_ptr<Cursor> c = db.query(sql, params);
    while (c->next())
        out << c->value(0).toString();
    return out;
}

// Reads as zero when the count query returns no row.
qint64 countOf(Engine& db, const QString& table)
{
    const std::unique_ptr<Cursor> c = db.query(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table), {});
    return c->next() ? c->value(0).toLongLong() : 0;
}

} // namespace

QList<CopiedTable> copyShopToPostgres(const QString& sqlitePath, const QString& conninfo, const QByteArray& settings,
                                      int* settingsAdded)
{
    const std::unique_ptr<Engine> from = openSqliteDatabase(sqlitePath);
    const std::unique_ptr<Engine> to = openPostgresDatabase(conninfo);
    if (postgresHasTables(*to, conninfo))
        throw Error(QStringLiteral("La base de datos PostgreSQL %1 ya tiene datos de Trivanta: la copia va a una base de "
                                   "datos vacía (createdb)")
                        .arg(conninfoForDisplay(conninfo)));
    // The version table is the target's own; the rest is the shop.
    const QStringList tables = columnsOf(*from,
                                         QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                                        "LIKE 'sqlite%' AND name <> 'esquema' ORDER BY rowid"),
                                         {});
    QList<CopiedTable> counts;
    to->begin();
    try {
        // Runs after begin(), so the created tables belong to the same transaction as the rows.
        createPostgresTables(*to);
        for (const QString& table : tables) {
            // PostgreSQL folds unquoted names to lower case, so the target table is looked up by
            // the lowered name; no columns means it is not there.
            const QStringList target = columnsOf(
                *to,
                QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                               "AND table_name = ? ORDER BY ordinal_position"),
                {table.toLower()});
            if (target.isEmpty())
                throw Error(QStringLiteral("La tabla %1 del archivo no existe en la base de datos PostgreSQL").arg(table));
            QStringList cols;
            // Keeps a source column only when the target has it, ignoring case, and never rowid;
            // for example, "Precio" matches "precio" and is inserted as "precio".
            for (const QString& c : columnsOf(*from, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table})) {
                if (target.contains(c, Qt::CaseInsensitive) && c.compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0)
                    cols << c;
            }
            QStringList quoted, marks;
            for (const QString& c : std::as_const(cols)) {
                quoted << QStringLiteral("\"%1\"").arg(c.toLower());
                marks << QStringLiteral("?");
            }
            const QString insert = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                       .arg(table.toLower(), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            QStringList source;
            for (const QString& c : std::as_const(cols))
                source << QStringLiteral("\"%1\"").arg(c);
            // Selects the columns in the order of cols, so each row's values line up with the
            // insert's placeholders.
            const std::unique_ptr<Cursor> rows = from->query(
                QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(source.join(QStringLiteral(", ")), table), {});
            while (rows->next()) {
                const Row r = rows->row();
                to->exec(insert, QVariantList(r.begin(), r.end()));
            }
            // Counts both sides after the inserts; for example, 120 rows in the file but 119 in
            // PostgreSQL aborts the whole copy.
            CopiedTable ct{table, countOf(*from, table), countOf(*to, table.toLower())};
            if (ct.source != ct.target)
                throw Error(QStringLiteral("La tabla %1 tiene %2 filas en el archivo y %3 en PostgreSQL: no se copió nada")
                                .arg(table)
                                .arg(ct.source)
                                .arg(ct.target));
            counts << ct;
        }
        // Seeding inside the transaction means a failure here also undoes the copied tables.
        const int added = seedShopSettings(*to, settings);
        if (settingsAdded)
            *settingsAdded = added;
        to->commit();
    } catch (...) {
        // A failing rollback is ignored so that the original exception, not the rollback's,
        // reaches the caller.
        try {
            to->rollback();
        } catch (const Error&) {
        }
        throw;
    }
    return counts;
}

} // namespace trv
