#pragma once
// Where the shop's data lives: the SQLite file BD/comidas.sqlite of the
// working folder (the default, no server needed) or a PostgreSQL database
// that several tills share. Config.ini says which in [basedatos]
// (motor=sqlite|postgresql, conexion=...); "--database" on the command line
// names a PostgreSQL database for the run instead.
#include "store/engine.h"

#include <QString>
#include <memory>

namespace trv {

// The PostgreSQL connection this process uses whatever Config.ini says
// (empty: none, Config.ini decides).
void setDatabaseOverride(const QString& conninfo);
QString databaseOverride();

struct DatabaseLocation {
    EngineKind kind = EngineKind::SQLite;
    QString connection;   // PostgreSQL: the libpq connection string or URI
    QString problem;      // what is wrong with the settings, empty when none
};
DatabaseLocation databaseLocation();

// Opens the database that databaseLocation() names; DbError with the text
// the user reads when it cannot.
std::unique_ptr<Engine> openDatabase();

} // namespace trv
