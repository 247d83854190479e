/*
 * Decides which engine to open. A process-wide override string, when set, selects PostgreSQL with
 * that connection. Otherwise Config.ini's engine and connection fields decide, and an unknown
 * engine name becomes the location's problem text, which openDatabase turns into a DbError.
 */
#include "store/location.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/pg_engine.h"
#include "store/sqlite_engine.h"

namespace trv {

namespace {
QString& overrideText()
{
    // Function-local static: created on first use, shared by every caller in the process.
    static QString s;
    return s;
}
} // namespace

void setDatabaseOverride(const QString& conninfo)
{
    overrideText() = conninfo;
}

QString databaseOverride()
{
    return overrideText();
}

DatabaseLocation databaseLocation()
{
    DatabaseLocation l;
    // A non-empty override wins without reading Config.ini at all.
    if (!overrideText().isEmpty()) {
        l.kind = EngineKind::PostgreSQL;
        l.connection = overrideText();
        return l;
    }
    Config c;
    try {
        c = readConfig();
    } catch (const FileError&) {
        // A settings file that cannot be read is reported where settings
        // are used; the data stay where they always were.
        return l;
    }
    const QString engine = c.engine.trimmed();
    if (c.usesPostgres()) {
        l.kind = EngineKind::PostgreSQL;
        l.connection = c.connection.trimmed();
    } else if (!engine.isEmpty() && engine.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) != 0) {
        l.problem = QStringLiteral("El motor de base de datos \"%1\" de la sección [basedatos] de Config.ini no se conoce: "
                                   "escriba motor=sqlite o motor=postgresql")
                        .arg(engine);
    }
    return l;
}

std::unique_ptr<Engine> openDatabase()
{
    const DatabaseLocation l = databaseLocation();
    // Settings problems are raised here rather than in databaseLocation, so callers that only
    // inspect the location see them as text.
    if (!l.problem.isEmpty())
        throw DbError(l.problem);
    if (l.kind == EngineKind::PostgreSQL)
        return openPostgresDatabase(l.connection);
    // resolvePath finds BD and the file in whatever letter case they exist on disk.
    return openSqliteDatabase(resolvePath(QStringLiteral("BD\\comidas.sqlite")));
}

} // namespace trv
