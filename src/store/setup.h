#pragma once
// Preparing a working folder for a new installation: the database with every
// table, the query catalogue, icons, receipt files, help documents and Spanish
// texts. Nothing that already exists is overwritten. The demo adds a small
// menu, ingredients, recipes, clients and a settings file.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace trv {

struct SetupReport {
    QStringList created;   // stored names of what was written
    bool databaseCreated = false;
};

// With `conninfo` (a PostgreSQL connection string or URI) the data go to
// that database instead of BD/comidas.sqlite, and Config.ini says so.
SetupReport setupWorkingFolder(const QString& dir, bool demo, const QString& conninfo = QString());

// Creates the tables, indexes and counters (and with `demo` the sample
// data) in an empty PostgreSQL database, all or nothing. False when the
// database holds the program's tables already; DbError when it holds others.
bool setupPostgresDatabase(const QString& conninfo, bool demo);

class Engine;
// Whether the PostgreSQL database holds the program's tables (false when it
// is empty; DbError when it holds other tables).
bool postgresHasTables(Engine& db, const QString& conninfo);
// The tables, indexes and counters of a new database, at the latest
// version, inside the caller's transaction.
void createPostgresTables(Engine& db);

// The bytes of the settings file "Config.ini" of a new shop: the default
// values of the preferences, the inventory closed.
QByteArray defaultSettings();

// Registers the resources that the library carries (install files, icons).
void initResources();

// The fifteen default category icon names, in display order.
QStringList defaultIconNames();

} // namespace trv
