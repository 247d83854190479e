#pragma once
// A PostgreSQL database of its own for a test, on the throwaway server that
// scripts/pg-cluster.sh starts (ctest starts one for the tests that need
// it). TRV_TEST_PG holds the server's connection string, or
// TRV_TEST_PG_FILE names the file that holds it; without either, or when
// that file is missing, the tests that need a server skip.
#include "domainkit.h"
#include "store/location.h"
#include "store/pg_engine.h"

#include <QCoreApplication>
#include <QFile>

namespace tk {

#define TK_NEED_PG(server)                                                                                          \
    if ((server).isEmpty())                                                                                         \
    QSKIP("Sin servidor PostgreSQL de prueba: scripts/pg-cluster.sh start DIR y TRV_TEST_PG_FILE=DIR/conexion")

// A fresh working folder whose data live in a fresh PostgreSQL database
// (Config.ini says so, as "--setup DIR --database URI" leaves it), its data
// module, and the database read and written directly.
class PgFolder {
public:
    explicit PgFolder(const QString& server, bool demo = false, bool withBase = true) : pg(server)
    {
        QVERIFY2(dir.isValid(), "temporary folder");
        trv::setupWorkingFolder(dir.path(), demo, pg.conninfo);
        trv::setWorkDir(dir.path());
        trv::applyRegionalSettings();
        if (withBase)
            new Tbase(qApp);
    }
    ~PgFolder() { delete Tbase::instancePtr(); }
    PgFolder(const PgFolder&) = delete;
    PgFolder& operator=(const PgFolder&) = delete;

    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    Tbase& db() { return trv::base(); }

    // Rows as the server writes them, on a connection of their own.
    QList<QStringList> rows(const QString& sql) const
    {
        return readRows(*trv::openPostgresDatabase(pg.conninfo), sql);
    }
    QString value(const QString& sql) const
    {
        const auto r = rows(sql);
        return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first();
    }
    void exec(const QString& sql) const { trv::openPostgresDatabase(pg.conninfo)->exec(sql, {}); }

    PgDatabase pg;
    QTemporaryDir dir;
};

} // namespace tk
