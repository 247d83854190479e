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

inline QString pgServer()
{
    const QString direct = qEnvironmentVariable("TRV_TEST_PG");
    if (!direct.isEmpty())
        return direct;
    QFile f(qEnvironmentVariable("TRV_TEST_PG_FILE"));
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

#define TK_NEED_PG(server)                                                                                          \
    if ((server).isEmpty())                                                                                         \
    QSKIP("Sin servidor PostgreSQL de prueba: scripts/pg-cluster.sh start DIR y TRV_TEST_PG_FILE=DIR/conexion")

// An empty database on the server, dropped at the end.
class PgDatabase {
public:
    explicit PgDatabase(const QString& server)
    {
        static int made = 0;
        name = QStringLiteral("trv_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        admin = trv::openPostgresDatabase(server);
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name), {});
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(name), {});
        conninfo = server + QStringLiteral(" dbname=") + name;
    }
    ~PgDatabase()
    {
        try {
            admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name), {});
        } catch (const std::exception&) {
        }
    }
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;

    QString name;
    QString conninfo;
    std::unique_ptr<trv::Engine> admin;
};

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
        const std::unique_ptr<trv::Engine> e = trv::openPostgresDatabase(pg.conninfo);
        const std::unique_ptr<trv::Cursor> c = e->query(sql, {});
        QList<QStringList> out;
        while (c->next()) {
            QStringList r;
            for (int i = 0; i < c->columns().size(); ++i)
                r << (c->type(i) == trv::ValueType::Null ? QStringLiteral("<null>") : QString::fromUtf8(c->text(i)));
            out << r;
        }
        return out;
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
