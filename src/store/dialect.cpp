/*
 * Builds per-engine SQL fragments and statements. Each function returns the PostgreSQL text in one
 * branch and the SQLite text otherwise, splicing the column or expression in through QString::arg,
 * which fills every %1.
 */
#include "store/dialect.h"

namespace trv {

QString sqlDaysUntil(EngineKind kind, const QString& column)
{
    // The pattern guard leaves rows without a leading date null instead of failing the cast.
    // Subtracting two dates gives whole days, and today is taken in UTC to match SQLite's
    // date('now').
    if (kind == EngineKind::PostgreSQL)
        return QStringLiteral("CASE WHEN %1 ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}' "
                              "THEN CAST(substr(%1, 1, 10) AS date) - CAST(now() AT TIME ZONE 'UTC' AS date) END")
            .arg(column);
    // julianday differences are fractional when the column carries a time; CAST to INTEGER cuts
    // toward zero.
    return QStringLiteral("CAST(julianday(%1) - julianday(date('now')) AS INTEGER)").arg(column);
}

QString sqlLeadingInteger(EngineKind kind, const QString& expr)
{
    // The regular expression takes the blanks, sign and digits at the start; no match gives null,
    // which COALESCE turns into 0. For example, " 12abc" gives 12 and "abc" gives 0.
    if (kind == EngineKind::PostgreSQL)
        return QStringLiteral("COALESCE(CAST(substring(%1 from '^\\s*[-+]?[0-9]+') AS numeric), 0)").arg(expr);
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(expr);
}

QString sqlLastProductKey(EngineKind kind)
{
    // PostgreSQL's product keys come from the sequence the installation
    // made for them (install/schema-pg.sql).
    if (kind == EngineKind::PostgreSQL)
        return QStringLiteral("SELECT pg_sequence_last_value('producto_rowid')");
    // sqlite_sequence has a row for 'producto' only once an AUTOINCREMENT key has been given, so
    // before that the statement returns no row.
    return QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'producto' LIMIT 1");
}

QString numberedQueryTag(EngineKind kind)
{
    return kind == EngineKind::PostgreSQL ? QStringLiteral("postgresql") : QString();
}

} // namespace trv
