// The statements whose words differ between the engines give the same rows
// on SQLite and on PostgreSQL: the query catalogue's entries, the days left
// before an ingredient expires, the birthday lists, searches that ignore
// letter case, the next product's barcode, and the order counter's one row.
#include "pgkit.h"

#include "catalogue/catalogue_ops.h"
#include "store/barcode.h"
#include "pos/sale.h"
#include "store/query.h"
#include "store/schema.h"

#include <QDateTime>
#include <QGuiApplication>

using namespace trv;

namespace {

void engines()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// Runs `body` in a fresh working folder (with the demonstration data when
// `demo`) whose data live on the engine the data row names.
template <class Body>
void onEngine(const QString& engine, bool demo, Body&& body)
{
    const bool pg = engine == QLatin1String("postgresql");
    if (pg) {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
    }
    const QByteArray before = qgetenv("TRV_TEST_ENGINE");
    qputenv("TRV_TEST_ENGINE", pg ? QByteArray("postgresql") : QByteArray("sqlite"));
    {
        tk::Folder fx(demo);
        tk::runCase([&] { body(fx); });
    }
    qputenv("TRV_TEST_ENGINE", before);
}

QStringList column(TQuery& q, int col)
{
    QStringList out;
    for (const Row& r : q.Rows())
        out << (r.at(col).isNull() ? QStringLiteral("<null>") : r.at(col).toString());
    return out;
}

} // namespace

class TestPgQueries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void catalogueEntriesGiveTheirColumns_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("columns");
        const QStringList birthdays{"Nombre", "Apellido", "Cumple", "Correo"};
        for (const char* engine : {"sqlite", "postgresql"}) {
            const QString e = QString::fromLatin1(engine);
            QTest::addRow("%s 1 clients", engine)
                << e << 1
                << QStringList{"CC", "Nombre", "Apellido", "Telefono", "Direccion", "Ultima_Compra", "Fecha_Nacimiento", "Correo"};
            QTest::addRow("%s 2 ingredients", engine)
                << e << 2 << QStringList{"Codigo", "Nombre", "Cantidad", "Fecha_Ingreso", "Fecha_Vencimiento", "Unidad", "Dias"};
            QTest::addRow("%s 3 categories", engine) << e << 3 << QStringList{"Nombre", "Nombre_Imagen"};
            QTest::addRow("%s 5 products", engine)
                << e << 5 << QStringList{"ID_Producto", "Nombre", "Precio", "Nombre_Categoria", "Imagen"};
            QTest::addRow("%s 6 users", engine) << e << 6 << QStringList{"Codigo", "Nombre", "Usuario", "Categoria"};
            QTest::addRow("%s 9 day", engine) << e << 9 << birthdays;
            QTest::addRow("%s 10 week", engine) << e << 10 << birthdays;
            QTest::addRow("%s 11 month", engine) << e << 11 << birthdays;
        }
    }
    void catalogueEntriesGiveTheirColumns()
    {
        QFETCH(QString, engine);
        QFETCH(int, n);
        QFETCH(QStringList, columns);
        onEngine(engine, true, [&](tk::Folder& fx) {
            TQuery list(fx.db());
            list.LoadNumbered(n);
            QVERIFY(list.Active());
            QCOMPARE(list.FieldNames(), columns);
        });
    }

    // Client numbers that are not whole numbers do not stop the list; the
    // generic client (0, however written) stays out of it.
    void clientListLeavesOutTheGenericClient_data() { engines(); }
    void clientListLeavesOutTheGenericClient()
    {
        QFETCH(QString, engine);
        onEngine(engine, false, [](tk::Folder& fx) {
            fx.exec("INSERT INTO cliente VALUES ('0','XXXXXXX','XXXXXXX','########','XXXXXXXXXX',NULL,'','');"
                    "INSERT INTO cliente VALUES ('00','Cero','Doble','','',NULL,'','');"
                    "INSERT INTO cliente VALUES ('80100','Marta','Zapata','','',NULL,'','');"
                    "INSERT INTO cliente VALUES ('98765432101','Largo','Numero','','',NULL,'','');"
                    "INSERT INTO cliente VALUES ('12-B','Con','Letra','','',NULL,'','');"
                    "INSERT INTO cliente VALUES ('sin','Sin','Numero','','',NULL,'','')");
            TQuery list(fx.db());
            list.LoadNumbered(1);
            QCOMPARE(column(list, 0), (QStringList{"80100", "98765432101", "12-B"}));
        });
    }

    // Days from today (UTC) to the expiry date; none without a date.
    void daysLeftCountFromToday_data() { engines(); }
    void daysLeftCountFromToday()
    {
        QFETCH(QString, engine);
        onEngine(engine, false, [](tk::Folder& fx) {
            const QDate today = QDateTime::currentDateTimeUtc().date();
            fx.exec(QString("INSERT INTO ingredientes VALUES (NULL,'Hoy',1,'%1','%1','Unidad');"
                            "INSERT INTO ingredientes VALUES (NULL,'Vencido',1,'%1','%2','Unidad');"
                            "INSERT INTO ingredientes VALUES (NULL,'Semana',1,'%1','%3','Unidad');"
                            "INSERT INTO ingredientes VALUES (NULL,'Sin fecha',1,'%1','','Unidad')")
                        .arg(today.toString(Qt::ISODate), today.addDays(-3).toString(Qt::ISODate),
                             today.addDays(7).toString(Qt::ISODate)));
            TQuery list(fx.db());
            list.LoadNumbered(2);
            QCOMPARE(column(list, 6), (QStringList{"0", "-3", "7", "<null>"}));
        });
    }

    void birthdayListsIgnoreTheYear_data() { engines(); }
    void birthdayListsIgnoreTheYear()
    {
        QFETCH(QString, engine);
        onEngine(engine, false, [](tk::Folder& fx) {
            const QDate today = QDate::currentDate();
            const QDate monday = today.addDays(1 - today.dayOfWeek());
            const QDate otherDay = today == monday ? monday.addDays(1) : monday;  // this week, not today
            const QDate later = today.addMonths(2);
            fx.exec(QString("INSERT INTO cliente VALUES ('1','Hoy','A','1','d',NULL,'1980-%1','h@x.co');"
                            "INSERT INTO cliente VALUES ('2','Lunes','B','1','d',NULL,'1990-%2','');"
                            "INSERT INTO cliente VALUES ('3','Otro','C','1','d',NULL,'%3','');"
                            "INSERT INTO cliente VALUES ('0','XXXXXXX','XXXXXXX','#','X',NULL,'1980-%1','');"
                            "INSERT INTO cliente VALUES ('4','Vacio','D','1','d',NULL,'','')")
                        .arg(today.toString("MM-dd"), otherDay.toString("MM-dd"),
                             QDate(1980, later.month(), qMin(later.day(), 28)).toString(Qt::ISODate)));
            TQuery list(fx.db());
            list.LoadNumbered(9);
            QCOMPARE(column(list, 0), QStringList{"Hoy"});
            list.LoadNumbered(10);
            QStringList week = column(list, 0);
            week.sort();
            QCOMPARE(week, (QStringList{"Hoy", "Lunes"}));
            list.LoadNumbered(11);
            const QStringList month = column(list, 0);
            QVERIFY(month.contains("Hoy"));
            QVERIFY(!month.contains("Otro"));
            QVERIFY(!month.contains("XXXXXXX"));
        });
    }

    // A search finds names whatever their letter case, accents included.
    void searchesIgnoreLetterCase_data() { engines(); }
    void searchesIgnoreLetterCase()
    {
        QFETCH(QString, engine);
        onEngine(engine, false, [](tk::Folder& fx) {
            fx.exec("INSERT INTO ingredientes VALUES (1,'Piña',1,'','','Unidad');"
                    "INSERT INTO ingredientes VALUES (2,'PIÑA COLADA',1,'','','Unidad');"
                    "INSERT INTO ingredientes VALUES (3,'Pan',1,'','','Unidad')");
            QCOMPARE(searchIngredientNames(QStringLiteral("piña")), (QStringList{"Piña", "PIÑA COLADA"}));
            QCOMPARE(searchIngredientNames(QStringLiteral("PAN")), QStringList{"Pan"});
            QCOMPARE(searchIngredientNames(QStringLiteral("%")), QStringList{});
        });
    }

    // The barcode of the next product follows the highest key ever given,
    // also when that product was deleted.
    void nextBarcodeFollowsTheHighestKeyEverGiven_data() { engines(); }
    void nextBarcodeFollowsTheHighestKeyEverGiven()
    {
        QFETCH(QString, engine);
        onEngine(engine, false, [](tk::Folder& fx) {
            const auto fixed = [] { return 7; };
            QCOMPARE(nextProductBarcode(fixed), QString());
            fx.db().Exec("INSERT INTO producto VALUES (NULL, 1, 'Uno', 100, '', '')");
            fx.db().Exec("INSERT INTO producto VALUES (NULL, 1, 'Dos', 100, '', '')");
            fx.db().Exec("DELETE FROM producto WHERE nom = 'Dos'");
            QCOMPARE(nextProductBarcode(fixed), makeProductBarcode(3, fixed));
        });
    }

    // The order counter is one row: tills that each find it missing make
    // it once between them.
    void counterIsMadeOnce_data() { engines(); }
    void counterIsMadeOnce()
    {
        QFETCH(QString, engine);
        onEngine(engine, false, [](tk::Folder& fx) {
            QCOMPARE(nextOrderNumber(fx.db()), 1);
            QCOMPARE(nextOrderNumber(fx.db()), 1);
            fx.db().Exec("INSERT INTO consecutivo (idconsecutivo) VALUES (40) ON CONFLICT DO NOTHING");
            QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>{{"0"}});
            try {
                fx.db().Exec("INSERT INTO consecutivo VALUES (40)");
                QFAIL("a second counter row was stored");
            } catch (const DbError&) {
            }
            QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>{{"0"}});
        });
    }

    // A database whose counter was made twice before keeps one row, at the
    // highest number either reached, once it is brought up to date.
    void counterMadeTwiceIsMerged_data() { engines(); }
    void counterMadeTwiceIsMerged()
    {
        QFETCH(QString, engine);
        onEngine(engine, false, [](tk::Folder& fx) {
            fx.db().Exec("DROP INDEX consecutivo_una_fila");
            fx.db().Exec("INSERT INTO consecutivo VALUES (3)");
            fx.db().Exec("INSERT INTO consecutivo VALUES (8)");
            fx.db().Exec("INSERT INTO consecutivo VALUES (5)");
            fx.db().Exec("UPDATE esquema SET version = 6");
            QCOMPARE(migrateSchema(fx.db()), 1);
            QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>{{"8"}});
            QCOMPARE(nextOrderNumber(fx.db()), 9);
            fx.db().Exec("INSERT INTO consecutivo (idconsecutivo) VALUES (0) ON CONFLICT DO NOTHING");
            QCOMPARE(fx.rows("SELECT count(*) FROM consecutivo"), QList<QStringList>{{"1"}});
        });
    }
};

QTEST_MAIN(TestPgQueries)
#include "tst_pgqueries.moc"
