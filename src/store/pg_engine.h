#pragma once
// The PostgreSQL engine of the store: one connection to a server through
// libpq. Statements keep SQLite's "?" marks (turned into $1, $2, ... here),
// each distinct text prepared once per connection. Values go as text and the
// server gives them the type their place in the statement asks for; results
// come back as qint64, double, QString or QByteArray as with SQLite.
#include "store/engine.h"

#include <QString>
#include <memory>

namespace trv {

// Opens a connection with `conninfo`, a libpq connection string
// ("host=... dbname=...") or URI ("postgresql://..."). A password comes
// from libpq's password file (~/.pgpass or PGPASSFILE), never from the
// program's settings. DbError, in Spanish with the server's own words, when
// the server cannot be reached or refuses the connection.
std::unique_ptr<Engine> openPostgresDatabase(const QString& conninfo);

// The statement with its "?" marks numbered as PostgreSQL wants them
// ($1, $2, ...), and LIKE as ILIKE: the program's LIKE ignores letter case
// on both engines (SQLite's connection gets such a LIKE, store/sqlite_engine).
// Marks and words inside quoted text, quoted names and comments stay.
QString numberedPlaceholders(const QString& sql);

// The text the user reads for an error the server reports: what went wrong
// in Spanish by the error's SQLSTATE, then the server's own message.
QString postgresErrorText(const QString& sqlState, const QString& serverText);

// The connection string with its password as "***", to show in messages;
// and without it, to keep in a settings file.
QString conninfoForDisplay(const QString& conninfo);
QString conninfoWithoutPassword(const QString& conninfo);

} // namespace trv
