// The store on a PostgreSQL server: the engine behind Tbase, a new
// database's tables, the choice of engine in Config.ini, and what the user
// reads when the server fails or cannot be reached.
#include "pgkit.h"
#include "store/config.h"
#include "store/copyto.h"
#include "store/schema.h"

using namespace trv;

class TestPgStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placeholdersAreNumbered_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "SELECT a FROM t WHERE b = ? AND c = ?" << "SELECT a FROM t WHERE b = $1 AND c = $2";
        QTest::newRow("quoted text") << "SELECT '?', 'it''s ?' FROM t WHERE x = ?"
                                     << "SELECT '?', 'it''s ?' FROM t WHERE x = $1";
        QTest::newRow("quoted name") << "SELECT \"a?\" FROM t WHERE x = ?" << "SELECT \"a?\" FROM t WHERE x = $1";
        QTest::newRow("comments") << "SELECT ? -- why?\n, ? /* ? */ , ?" << "SELECT $1 -- why?\n, $2 /* ? */ , $3";
        QTest::newRow("none") << "SELECT 1" << "SELECT 1";
        QTest::newRow("like ignores case") << "SELECT nom FROM t WHERE nom LIKE ? ESCAPE '\\' OR ape not like ?"
                                           << "SELECT nom FROM t WHERE nom ILIKE $1 ESCAPE '\\' OR ape not ILIKE $2";
        QTest::newRow("like inside words, text and names")
            << "SELECT likes, unlike, \"like\" FROM t WHERE x = 'like' AND y ILIKE ?"
            << "SELECT likes, unlike, \"like\" FROM t WHERE x = 'like' AND y ILIKE $1";
    }
    void placeholdersAreNumbered()
    {
        QFETCH(QString, sql);
        QTEST(numberedPlaceholders(sql), "expected");
    }

    void passwordsStayOutOfSettingsAndMessages_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("shown");
        QTest::newRow("uri") << "postgresql://caja:secreto@servidor/tienda" << "postgresql://caja@servidor/tienda"
                             << "postgresql://caja:***@servidor/tienda";
        QTest::newRow("keywords") << "host=servidor password=secreto dbname=tienda" << "host=servidor dbname=tienda"
                                  << "host=servidor password=*** dbname=tienda";
        QTest::newRow("none") << "host=servidor dbname=tienda" << "host=servidor dbname=tienda"
                              << "host=servidor dbname=tienda";
    }
    void passwordsStayOutOfSettingsAndMessages()
    {
        QFETCH(QString, conninfo);
        QTEST(conninfoWithoutPassword(conninfo), "kept");
        QTEST(conninfoForDisplay(conninfo), "shown");
    }

    void serverErrorsAreSpanish_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lost") << "08006"
                              << "Se perdió la conexión con el servidor de la base de datos; revise que el servidor esté "
                                 "encendido y la red conectada, e intente de nuevo. Detalle de PostgreSQL: x";
        QTest::newRow("duplicate") << "23505" << "Ya existe un registro con la misma clave; nada se guardó. Detalle de PostgreSQL: x";
        QTest::newRow("deadlock") << "40P01"
                                  << "Otra caja cambió los mismos datos al mismo tiempo; nada se guardó, intente de nuevo. "
                                     "Detalle de PostgreSQL: x";
        QTest::newRow("lock wait") << "55P03"
                                   << "La base de datos está ocupada por otra caja; nada se guardó, intente de nuevo en un "
                                      "momento. Detalle de PostgreSQL: x";
        QTest::newRow("other") << "42601" << "Error de la base de datos. Detalle de PostgreSQL: x";
    }
    void serverErrorsAreSpanish()
    {
        QFETCH(QString, state);
        QTEST(postgresErrorText(state, QStringLiteral("x")), "expected");
    }

    // Without a server: the engine Config.ini names, and what the till says
    // when it cannot reach the server or does not know the engine.
    void engineComesFromSettings()
    {
        tk::Folder fx(false, false);
        QVERIFY(!readConfig().usesPostgres());
        {
            Tbase db;
            QVERIFY(db.Connected());
            QCOMPARE(db.Kind(), EngineKind::SQLite);
        }
        const QString nowhere = fx.path(QStringLiteral("sin-servidor"));
        iniWriteAll({{QStringLiteral("basedatos"), QStringLiteral("motor"), QStringLiteral("postgresql")},
                     {QStringLiteral("basedatos"), QStringLiteral("conexion"),
                      QStringLiteral("host=%1 dbname=tienda password=secreto").arg(nowhere)}});
        {
            Tbase db;
            QVERIFY(!db.Connected());
            QCOMPARE(db.Kind(), EngineKind::PostgreSQL);
            QVERIFY2(db.OpenError().startsWith(QStringLiteral("No se puede conectar con el servidor de la base de datos (host=%1 "
                                                               "dbname=tienda password=***); revise que el servidor esté "
                                                               "encendido, la red conectada y la conexión de [basedatos] en "
                                                               "Config.ini. Detalle de PostgreSQL: ")
                                                    .arg(nowhere)),
                     qPrintable(db.OpenError()));
            QVERIFY_THROWS_EXCEPTION(DbError, db.Select(QStringLiteral("SELECT 1")));
        }
        iniWrite(QStringLiteral("basedatos"), QStringLiteral("motor"), QStringLiteral("oracle"));
        {
            Tbase db;
            QVERIFY(!db.Connected());
            QCOMPARE(db.OpenError(), QStringLiteral("El motor de base de datos \"oracle\" de la sección [basedatos] de "
                                                    "Config.ini no se conoce: escriba motor=sqlite o motor=postgresql"));
        }
        // The command line's database wins over the settings.
        setDatabaseOverride(QStringLiteral("host=%1").arg(nowhere));
        {
            Tbase db;
            QCOMPARE(db.Kind(), EngineKind::PostgreSQL);
        }
        setDatabaseOverride(QString());
    }

    void setupMakesTheTablesOnce()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder fx(server, true);
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("BD/comidas.sqlite"))));
        QCOMPARE(iniRead(QStringLiteral("basedatos"), QStringLiteral("motor")), QStringLiteral("postgresql"));
        QCOMPARE(iniRead(QStringLiteral("basedatos"), QStringLiteral("conexion")), fx.pg.conninfo);
        QCOMPARE(fx.db().Kind(), EngineKind::PostgreSQL);
        QCOMPARE(schemaVersion(fx.db()), latestSchemaVersion());
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QStringLiteral("9"));
        QCOMPARE(fx.rows("SELECT idcategoria, nombre FROM categoria ORDER BY rowid LIMIT 2"),
                 (QList<QStringList>{{"1", "Hamburguesas"}, {"2", "Perros"}}));
        // A second setup keeps the data; a database of something else is refused.
        QVERIFY(!setupPostgresDatabase(fx.pg.conninfo, true));
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QStringLiteral("9"));
        tk::PgDatabase other(server);
        other.admin->exec(QStringLiteral("SELECT 1"), {});
        trv::openPostgresDatabase(other.conninfo)->exec(QStringLiteral("CREATE TABLE otra (x integer)"), {});
        QVERIFY_THROWS_EXCEPTION(DbError, setupPostgresDatabase(other.conninfo, false));
    }

    void statementsBehaveAsOnSqlite()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder fx(server);
        Tbase& db = fx.db();
        // A row without its key gets the next one, and says which.
        db.Exec(QStringLiteral("INSERT INTO categoria VALUES (NULL, ?, ?, ?)"),
                {QStringLiteral("Pizzas"), QStringLiteral("p.jpg"), QString()});
        QCOMPARE(db.LastInsertId(), 1);
        db.Exec(QStringLiteral("INSERT INTO categoria VALUES (7, 'Jugos', 'j.jpg', '')"));
        QCOMPARE(db.LastInsertId(), 7);
        db.Exec(QStringLiteral("INSERT INTO categoria VALUES (NULL, 'Arepas', 'a.jpg', '')"));
        QCOMPARE(db.LastInsertId(), 8);
        // Values come back as the program's types; text compares without case.
        db.Exec(QStringLiteral("INSERT INTO ingredientes VALUES (1, 'Pan', 2.5, '', '', 'Unidad')"));
        const QList<Row> rows = db.Select(
            QStringLiteral("SELECT codingrediente, cantidad, nom, fechaven, sum(codingrediente) FROM ingredientes "
                           "WHERE nom = ? COLLATE NOCASE GROUP BY codingrediente"),
            {QStringLiteral("PAN")});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(0).typeId(), QMetaType::LongLong);
        QCOMPARE(rows.first().at(0).toLongLong(), 1);
        QCOMPARE(rows.first().at(1).typeId(), QMetaType::Double);
        QCOMPARE(rows.first().at(1).toDouble(), 2.5);
        QCOMPARE(rows.first().at(2).toString(), QStringLiteral("Pan"));
        QCOMPARE(rows.first().at(3).toString(), QString(""));
        QCOMPARE(rows.first().at(4).typeId(), QMetaType::LongLong);
        QVERIFY(db.Scalar(QStringLiteral("SELECT ultima FROM cliente")).isNull());
        // A query object reads through the same engine.
        TQuery q(db);
        q.SetSQL(QStringLiteral("SELECT nombre FROM categoria WHERE idcategoria > ? ORDER BY rowid"));
        q.Params({1});
        q.Open();
        QCOMPARE(q.RecordCount(), 2);
        QCOMPARE(q.FieldNames(), QStringList{QStringLiteral("nombre")});
        QCOMPARE(q.Text(QStringLiteral("nombre")), QStringLiteral("Jugos"));
        q.SetReadOnly(true);
        q.SetSQL(QStringLiteral("DELETE FROM categoria"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.Open());
        QCOMPARE(fx.value("SELECT count(*) FROM categoria"), QStringLiteral("3"));
    }

    void failuresStoreNothingAndSaySo()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder fx(server);
        Tbase& db = fx.db();
        db.Exec(QStringLiteral("INSERT INTO ventas (cod, total) VALUES (1, 100)"));
        try {
            Transaction t(db);
            db.Exec(QStringLiteral("INSERT INTO ventas (cod, total) VALUES (2, 200)"));
            db.Exec(QStringLiteral("INSERT INTO ventas (cod, total) VALUES (1, 300)"));
            t.Commit();
            QFAIL("a duplicate key was stored");
        } catch (const DbError& e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("Ya existe un registro con la misma clave; nada se guardó. Detalle "
                                                        "de PostgreSQL: ")),
                     qPrintable(e.text()));
        }
        QCOMPARE(fx.rows("SELECT cod, total FROM ventas ORDER BY cod"), (QList<QStringList>{{"1", "100"}}));

        // A transaction whose statement failed, its error swallowed, is not
        // reported as stored.
        try {
            Transaction t(db);
            db.Exec(QStringLiteral("INSERT INTO ventas (cod, total) VALUES (3, 300)"));
            try {
                db.Exec(QStringLiteral("INSERT INTO ventas (cod, total) VALUES (1, 300)"));
            } catch (const DbError&) {
            }
            t.Commit();
            QFAIL("a failed transaction was reported as stored");
        } catch (const DbError& e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("Error de la base de datos. Detalle de PostgreSQL: ")), qPrintable(e.text()));
        }
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("1"));
        // The connection serves on.
        QCOMPARE(db.Scalar(QStringLiteral("SELECT count(*) FROM ventas")).toLongLong(), 1);
    }

    void shopIsCopiedWholeOrNotAtAll()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::Folder shop(true);
        shop.exec("INSERT INTO ventas VALUES (1, 1, '0', '2026-12-14', '10:00:00', 0, 8500, 7327.59, 1172.41, "
                  "'Efectivo', 10000, 1500);"
                  "INSERT INTO producto_has_ventas VALUES ('1', 1, 1);"
                  "INSERT INTO consecutivo VALUES (1);");
        const QString file = shop.path(QStringLiteral("BD/comidas.sqlite"));
        tk::PgDatabase target(server);
        const QList<CopiedTable> counts = copyShopToPostgres(file, target.conninfo);
        QCOMPARE(counts.size(), 20);   // the shop's tables with the cash session's, the audit's and the shop's settings
        for (const CopiedTable& t : counts) {
            QCOMPARE(t.target, t.source);
            QCOMPARE(t.source, shop.value(QStringLiteral("SELECT count(*) FROM %1").arg(t.table)).toLongLong());
        }
        const std::unique_ptr<Engine> pg = openPostgresDatabase(target.conninfo);
        auto all = [&pg](const QString& sql) {
            QList<QStringList> out;
            const std::unique_ptr<Cursor> c = pg->query(sql, {});
            while (c->next()) {
                QStringList r;
                for (int i = 0; i < c->columns().size(); ++i)
                    r << c->value(i).toString();
                out << r;
            }
            return out;
        };
        QCOMPARE(all(QStringLiteral("SELECT idproducto, nom, precio, barcode FROM producto ORDER BY rowid")),
                 shop.rows("SELECT idproducto, nom, precio, barcode FROM producto ORDER BY rowid"));
        QCOMPARE(all(QStringLiteral("SELECT cedula, nom, fechaN FROM cliente ORDER BY rowid")),
                 shop.rows("SELECT cedula, nom, fechaN FROM cliente ORDER BY rowid"));
        QCOMPARE(all(QStringLiteral("SELECT cod, total, sub, pago FROM ventas")),
                 (QList<QStringList>{{"1", "8500", "7327.59", "Efectivo"}}));
        // A new row after the copy gets the next key.
        pg->exec(QStringLiteral("INSERT INTO categoria VALUES (NULL, 'Postres', 'p.jpg', '')"), {});
        QCOMPARE(pg->lastInsertId(), 7);

        // A second copy into the same database is refused; so is a value the
        // server cannot take, and then nothing is copied.
        QVERIFY_THROWS_EXCEPTION(Error, copyShopToPostgres(file, target.conninfo));
        shop.exec("INSERT INTO ventas (cod, total) VALUES (2, 'mucho')");
        tk::PgDatabase other(server);
        try {
            copyShopToPostgres(file, other.conninfo);
            QFAIL("a text was copied into a number");
        } catch (const DbError& e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("Un dato no tiene la forma que la base de datos espera. Detalle de "
                                                        "PostgreSQL: ")),
                     qPrintable(e.text()));
        }
        const std::unique_ptr<Engine> empty = openPostgresDatabase(other.conninfo);
        const std::unique_ptr<Cursor> c = empty->query(
            QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()"), {});
        QVERIFY(c->next());
        QCOMPARE(c->value(0).toLongLong(), 0);
    }

    void lostConnectionIsSaidAndTheTillCarriesOn()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder fx(server);
        Tbase& db = fx.db();
        db.Exec(QStringLiteral("INSERT INTO ventas (cod, total) VALUES (1, 100)"));
        const qint64 pid = db.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        // The server drops the connection (as a restart does) in the middle of a sale.
        {
            Transaction t(db);
            db.Exec(QStringLiteral("INSERT INTO ventas (cod, total) VALUES (2, 200)"));
            fx.pg.admin->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
            try {
                db.Exec(QStringLiteral("INSERT INTO ventas (cod, total) VALUES (3, 300)"));
                t.Commit();
                QFAIL("stored without a connection");
            } catch (const DbError& e) {
                QVERIFY2(e.text().startsWith(QStringLiteral("Se perdió la conexión con el servidor de la base de datos; "
                                                            "revise que el servidor esté encendido y la red conectada, e "
                                                            "intente de nuevo. Detalle de PostgreSQL: ")),
                         qPrintable(e.text()));
            }
        }
        // Nothing of the sale is stored; the next statement connects again.
        QCOMPARE(db.Scalar(QStringLiteral("SELECT count(*) FROM ventas")).toLongLong(), 1);
        QVERIFY(db.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() != pid);
    }
};

QTEST_MAIN(TestPgStore)
#include "tst_pgstore.moc"
