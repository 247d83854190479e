// The database's version and the steps that bring an older one up to date.
#include "domainkit.h"
#include "store/schema.h"

using namespace trv;

class SchemaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aNewDatabaseIsAtTheLatestVersion()
    {
        tk::Folder fx;
        QCOMPARE(fx.rows("SELECT version FROM esquema"), (QList<QStringList>{{QString::number(latestSchemaVersion())}}));
        QCOMPARE(migrateSchema(fx.db()), 0);
        QCOMPARE(fx.value("SELECT count(*) FROM esquema"), QStringLiteral("1"));
    }

    // A database made before versions were kept is at version 1 and gets
    // every step, each recorded as it is done; a failing step leaves the
    // database at the step before it, and the steps after it wait.
    void anOlderDatabaseGetsTheStepsItLacks()
    {
        tk::Folder fx;
        fx.exec("DROP TABLE esquema");
        QCOMPARE(schemaVersion(fx.db()), 1);
        const QList<SchemaStep> steps = {
            {2, QStringLiteral("Tabla nueva"), {QStringLiteral("CREATE TABLE nueva (a INTEGER)"),
                                                QStringLiteral("INSERT INTO nueva VALUES (7)")}},
            {3, QStringLiteral("Índice"), {QStringLiteral("CREATE INDEX nueva_a ON nueva (a)")}},
            {4, QStringLiteral("Falla"), {QStringLiteral("CREATE TABLE otra (b INTEGER)"),
                                          QStringLiteral("INSERT INTO no_existe VALUES (1)")}},
            {5, QStringLiteral("Después"), {QStringLiteral("CREATE TABLE despues (c INTEGER)")}},
        };
        QStringList told;
        QVERIFY_THROWS_EXCEPTION(DbError, migrateSchema(fx.db(), steps, [&](int done, int total, const QString& what) {
            told << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(what);
        }));
        QCOMPARE(told, (QStringList{"0/4 Tabla nueva", "1/4 Índice", "2/4 Falla"}));
        QCOMPARE(schemaVersion(fx.db()), 3);
        QCOMPARE(fx.value("SELECT a FROM nueva"), QStringLiteral("7"));
        QCOMPARE(fx.value("SELECT count(*) FROM sqlite_master WHERE name IN ('nueva_a', 'otra', 'despues')"),
                 QStringLiteral("1"));

        // Once the cause is gone, the rest runs; then nothing is left to do.
        fx.exec("CREATE TABLE no_existe (x INTEGER)");
        QCOMPARE(migrateSchema(fx.db(), steps, {}), 2);
        QCOMPARE(schemaVersion(fx.db()), 5);
        QCOMPARE(migrateSchema(fx.db(), steps, {}), 0);
        QCOMPARE(fx.value("SELECT count(*) FROM esquema"), QStringLiteral("1"));
    }

    // The indexes the sales history is read through, as "table index".
    void aNewDatabaseHasTheHistoryIndexes()
    {
        tk::Folder fx;
        QCOMPARE(historyIndexes(fx), kHistoryIndexes);
    }

    // A database made before the history had its indexes gets them when the
    // program starts, its rows as they were, once.
    void anOlderDatabaseGetsTheHistoryIndexes()
    {
        tk::Folder fx(true);
        fx.exec("INSERT INTO ventas VALUES (5, 1, '1020304050', '2026-03-02', '10:15:00', 0, 32000, 26880.0, 5120.0, "
                "'Efectivo', 35000, 3000);"
                "INSERT INTO ventas VALUES (6, 1, '0', '2026-03-03', '18:40:05', 0, 1234, 1036.56, 197.44, 'Credito', 1234, 0);"
                "INSERT INTO producto_has_ventas VALUES ('1', 5, 2);"
                "INSERT INTO producto_has_ventas VALUES ('07', 5, 1);"
                "INSERT INTO producto_has_ventas VALUES ('4', 6, 3);"
                "INSERT INTO gastos VALUES (NULL, 'Pan', 1, '2026-03-02', 10, 8, 2);"
                "INSERT INTO debajas VALUES (NULL, 'Pan', 1, '2026-03-02', 1.5, 'vencido');");
        // As an older installation left it: no version kept, and of these
        // indexes only the one on the lines' product.
        fx.exec("DROP TABLE esquema");
        for (const QStringList& r : fx.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                            "AND tbl_name IN ('ventas', 'producto_has_ventas', 'gastos', 'debajas')"))
            fx.exec(QStringLiteral("DROP INDEX %1").arg(r.first()));
        fx.exec("CREATE INDEX lineas_producto ON producto_has_ventas (producto_idproducto)");
        QCOMPARE(historyIndexes(fx), QStringList{"producto_has_ventas lineas_producto"});
        const QStringList tables = {"ventas", "producto_has_ventas", "gastos", "debajas"};
        QList<QList<QStringList>> before;
        for (const QString& t : tables)
            before << fx.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));

        QStringList told;
        QVERIFY(migrateSchema(fx.db(), [&](int done, int total, const QString& what) {
                    told << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(what);
                }) > 0);
        QCOMPARE(told.first(), QStringLiteral("0/%1 Índices de las ventas").arg(schemaSteps().size()));
        QCOMPARE(historyIndexes(fx), kHistoryIndexes);
        QCOMPARE(schemaVersion(fx.db()), latestSchemaVersion());
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(fx.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tables.at(i))), before.at(i));
        QCOMPARE(migrateSchema(fx.db()), 0);

        // The list's search by client id and best sellers read an index, not
        // the table.
        const QString plan = fx.rows("EXPLAIN QUERY PLAN SELECT min(cod) FROM ventas WHERE cliente_cedula = '0'")
                                 .last()
                                 .last();
        QVERIFY2(plan.contains(QStringLiteral("ventas_cliente")), qPrintable(plan));
        const QString lines = fx.rows("EXPLAIN QUERY PLAN SELECT producto_idproducto, SUM(cantidad), COUNT(*) "
                                      "FROM producto_has_ventas GROUP BY producto_idproducto")
                                  .last()
                                  .last();
        QVERIFY2(lines.contains(QStringLiteral("COVERING INDEX lineas_producto_cantidad")), qPrintable(lines));
    }

    // The start shows the steps' progress only when they have a large
    // history to index.
    void stepsTakeLongOnlyOnALargeOlderHistory()
    {
        tk::Folder fx;
        fx.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 49999) "
                "INSERT INTO ventas (cod, fecha) SELECT i, '2026-01-01' FROM n");
        QVERIFY(!schemaStepsTakeLong(fx.db()));  // at the latest version
        fx.exec("DROP TABLE esquema");
        QVERIFY(!schemaStepsTakeLong(fx.db()));
        fx.exec("INSERT INTO ventas (cod, fecha) VALUES (50000, '2026-01-02')");
        QVERIFY(schemaStepsTakeLong(fx.db()));
        QVERIFY(migrateSchema(fx.db()) > 0);
        QVERIFY(!schemaStepsTakeLong(fx.db()));
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("50000"));
    }

private:
    const QStringList kHistoryIndexes = {
        "debajas debajas_fecha",       "debajas debajas_ingrediente",
        "gastos gastos_fecha",         "gastos gastos_ingrediente",
        "gastos gastos_nombre",        "producto_has_ventas lineas_producto_cantidad",
        "producto_has_ventas lineas_venta", "ventas ventas_cliente",
        "ventas ventas_fecha",
    };

    static QStringList historyIndexes(const tk::Folder& fx)
    {
        QStringList out;
        for (const QStringList& r : fx.rows("SELECT tbl_name || ' ' || name FROM sqlite_master WHERE type = 'index' "
                                            "AND sql IS NOT NULL AND tbl_name IN "
                                            "('ventas', 'producto_has_ventas', 'gastos', 'debajas') ORDER BY 1"))
            out << r.first();
        return out;
    }
};

QTEST_MAIN(SchemaTest)
#include "tst_schema.moc"
