#pragma once
// Moving a shop from its SQLite file to a PostgreSQL server: every table's
// rows copied into an empty database, all or nothing.
#include <QByteArray>
#include <QList>
#include <QString>

namespace trv {

struct CopiedTable {
    QString table;
    qint64 source = 0;   // rows in the SQLite file
    qint64 target = 0;   // rows in the PostgreSQL database after the copy
};

// Copies the SQLite database `sqlitePath` into the empty PostgreSQL database
// `conninfo`: the tables first, then each table's rows in their order. One
// transaction: on any failure (a value the server refuses, a count that
// differs) the target stays empty and the error says why. The row counts of
// both sides, table by table. In the same transaction the shop's settings
// that `settings` (the bytes of the folder's Config.ini) holds go to the
// table "tienda" (store/config.h); `settingsAdded` tells how many.
QList<CopiedTable> copyShopToPostgres(const QString& sqlitePath, const QString& conninfo,
                                      const QByteArray& settings = QByteArray(), int* settingsAdded = nullptr);

} // namespace trv
