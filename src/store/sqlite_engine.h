#pragma once
// The SQLite engine of the store: one connection to a database file through
// SQLiteCpp.
#include "store/engine.h"

#include <QString>
#include <memory>

namespace trv {

// Opens the SQLite database file `path` read-write. A file that does not
// exist is never created. The connection waits up to three seconds for a
// lock, keeps its journal in write-ahead mode and each commit on disk when
// it returns. DbError, with the text the user reads, when the file cannot
// serve as a database.
std::unique_ptr<Engine> openSqliteDatabase(const QString& path);

} // namespace trv
