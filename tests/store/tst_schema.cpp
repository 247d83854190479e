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
};

QTEST_MAIN(SchemaTest)
#include "tst_schema.moc"
