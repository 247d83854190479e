// A sale on PostgreSQL next to the same sale on SQLite, and the sales per
// second of one, two and four tills selling at once on one PostgreSQL
// database (each till a process of its own).
//
//   bench_tills CONEXION [sales]
//
// CONEXION is a libpq connection string of a server where the user may
// create databases (scripts/pg-cluster.sh start DIR writes one to
// DIR/conexion); each run makes its own database and drops it. Each sale is
// a 3-line order with its stock consumption, registered as the till does.
#include "benchkit.h"
#include "pos/sale.h"
#include "store/location.h"
#include "store/pg_engine.h"
#include "store/settings.h"
#include "store/ubase.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

const char* const kShop =
    "INSERT INTO ingredientes VALUES (1, 'Pan', 1000000, '2026-01-01', '2027-01-01', 'Unidad');"
    "INSERT INTO ingredientes VALUES (2, 'Carne', 1000000, '2026-01-01', '2027-01-01', 'Unidad');"
    "INSERT INTO ingredientes VALUES (3, 'Salsa', 1000000, '2026-01-01', '2027-01-01', 'CC');"
    "INSERT INTO categoria VALUES (1, 'Comidas', 'x.jpg', '');"
    "INSERT INTO producto VALUES (1, 1, 'Perro', 5000, '', '111');"
    "INSERT INTO producto VALUES (2, 1, 'Hamburguesa', 7000, '', '222');"
    "INSERT INTO producto VALUES (3, 1, 'Agua', 2000, '', '333');"
    "INSERT INTO producto_has_ingredientes VALUES (1, 1, 2);"
    "INSERT INTO producto_has_ingredientes VALUES (1, 2, 1);"
    "INSERT INTO producto_has_ingredientes VALUES (2, 1, 2);"
    "INSERT INTO producto_has_ingredientes VALUES (2, 3, 1.5);"
    "INSERT INTO usuario VALUES (1, 'Ana Cajera', 'ana', '', 'Empleado');"
    "INSERT INTO cliente VALUES ('123', 'Luis', 'Mora', '555', 'Calle 1', NULL, '', '');"
    "INSERT INTO consecutivo VALUES (0);";

trv::SaleRecord saleOf(qint64 shown)
{
    trv::SaleRecord s;
    s.orderNo = shown;
    s.userId = QStringLiteral("1");
    s.clientCedula = QStringLiteral("123");
    s.date = QDate::currentDate();
    s.time = QTime::currentTime();
    s.total = 14000;
    s.payment = QStringLiteral("Efectivo");
    s.paid = 14000;
    s.lines = {{QStringLiteral("Perro"), 5000, 1, false, 0},
               {QStringLiteral("Hamburguesa"), 7000, 1, false, 0},
               {QStringLiteral("Agua"), 2000, 1, false, 0}};
    s.inventoryState = QStringLiteral("N");
    return s;
}

// Milliseconds of each of `count` sales on the data module of the moment.
std::vector<double> sell(int count)
{
    Tbase db;
    if (!db.Connected())
        throw trv::DbError(db.OpenError());
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        trv::registerSale(db, saleOf(trv::nextOrderNumber(db)));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    bk::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("TRV_BENCH_TILL")) {
        // One till of the throughput runs.
        try {
            trv::setWorkDir(qEnvironmentVariable("TRV_BENCH_TILL"));
            sell(qEnvironmentVariableIntValue("TRV_BENCH_SALES"));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    if (argc < 2) {
        std::fprintf(stderr, "Uso: bench_tills CONEXION [ventas]\n");
        return 2;
    }
    const QString server = QString::fromLocal8Bit(argv[1]);
    const int sales = argc > 2 ? std::max(10, atoi(argv[2])) : 300;
    try {
        // One sale, SQLite against PostgreSQL.
        QTemporaryDir lite;
        trv::setupWorkingFolder(lite.path(), false);
        trv::setWorkDir(lite.path());
        {
            Tbase db;
            for (const QString& sql : QString::fromLatin1(kShop).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                db.Exec(sql);
        }
        const double onSqlite = bk::median(sell(sales));

        const std::unique_ptr<trv::Engine> admin = trv::openPostgresDatabase(server);
        const QString name = QStringLiteral("trv_bench_%1").arg(QCoreApplication::applicationPid());
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name), {});
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(name), {});
        const QString conninfo = server + QStringLiteral(" dbname=") + name;
        QTemporaryDir pg;
        trv::setupWorkingFolder(pg.path(), false, conninfo);
        trv::setWorkDir(pg.path());
        trv::openPostgresDatabase(conninfo)->exec(QString::fromLatin1(kShop), {});
        const double onPostgres = bk::median(sell(sales));
        std::printf("Una venta de 3 líneas (mediana de %d): SQLite %.2f ms, PostgreSQL %.2f ms\n", sales, onSqlite,
                    onPostgres);

        for (int tills : {1, 2, 4}) {
            QElapsedTimer t;
            t.start();
            std::vector<QProcess*> procs;
            for (int i = 0; i < tills; ++i) {
                auto* p = new QProcess(&app);
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("TRV_BENCH_TILL"), pg.path());
                env.insert(QStringLiteral("TRV_BENCH_SALES"), QString::number(sales));
                p->setProcessEnvironment(env);
                p->start(QCoreApplication::applicationFilePath(), {});
                procs.push_back(p);
            }
            for (QProcess* p : procs) {
                p->waitForFinished(-1);
                if (p->exitCode() != 0)
                    std::fprintf(stderr, "%s", p->readAllStandardError().constData());
            }
            const double secs = double(t.nsecsElapsed()) / 1e9;
            std::printf("%d caja(s) a la vez en PostgreSQL: %.0f ventas por segundo\n", tills, tills * sales / secs);
        }
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name), {});
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
