// Sales from several tills on one database: the order number and the stock
// are taken inside the sale's transaction, on SQLite and on PostgreSQL, and
// two till processes selling at once on one PostgreSQL database.
#include "pgkit.h"
#include "shopkit.h"

#include "pos/placeorder.h"
#include "pos/sale.h"
#include "store/config.h"

#include <QGuiApplication>
#include <QProcess>

using namespace trv;

namespace {

const QString kSellerDir = QStringLiteral("TRV_TEST_SELLER_DIR");
const QString kSellerCount = QStringLiteral("TRV_TEST_SELLER_COUNT");

SaleRecord saleOf(qint64 shown, const QList<OrderLine>& lines)
{
    SaleRecord s;
    s.orderNo = shown;
    s.userId = QStringLiteral("1");
    s.clientCedula = QStringLiteral("123");
    s.date = QDate(2026, 12, 14);
    s.time = QTime(10, 30, 5);
    s.total = 7000;
    s.sub = 5880;
    s.iva = 1120;
    s.payment = QStringLiteral("Efectivo");
    s.paid = 7000;
    s.lines = lines;
    s.inventoryState = QStringLiteral("N");
    return s;
}

OrderLine line(const QString& name, int qty)
{
    return {name, 0, qty, false, 0};
}

QList<qint64> numbers(Tbase& db)
{
    QList<qint64> out;
    for (const Row& r : db.Select(QStringLiteral("SELECT cod FROM ventas ORDER BY cod")))
        out << r.at(0).toLongLong();
    return out;
}

double stock(Tbase& db, int code)
{
    return db.Scalar(QStringLiteral("SELECT cantidad FROM ingredientes WHERE codingrediente = ?"), {code}).toDouble();
}

qint64 counter(Tbase& db)
{
    return db.Scalar(QStringLiteral("SELECT idconsecutivo FROM consecutivo")).toLongLong();
}

// Runs `body` on a small shop (shopkit.h) on the engine the data row names.
template <class Body>
void onEngine(const QString& engine, Body&& body)
{
    if (engine == QLatin1String("postgresql")) {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder fx(server);
        tk::smallShop(fx);
        tk::runCase([&] { body(fx.db()); });
    } else {
        tk::Folder fx;
        tk::smallShop(fx);
        tk::runCase([&] { body(fx.db()); });
    }
}

void engines()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// One till of the concurrency test: sells one Hamburguesa `count` times,
// each time with the number its screen would show. Says any error on
// stderr and ends with 1.
int sellerMain()
{
    try {
        setWorkDir(qEnvironmentVariable(qPrintable(kSellerDir)));
        Tbase db;
        if (!db.Connected())
            throw DbError(db.OpenError());
        const int count = qEnvironmentVariable(qPrintable(kSellerCount)).toInt();
        for (int i = 0; i < count; ++i)
            registerSale(db, saleOf(nextOrderNumber(db), {line(QStringLiteral("Hamburguesa"), 1)}));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace

class TestPgSale : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saleIsStoredWithItsNumberAndStock_data() { engines(); }
    void saleIsStoredWithItsNumberAndStock()
    {
        QFETCH(QString, engine);
        onEngine(engine, [](Tbase& db) {
            qint64 stored = 0;
            const QList<RemainingStock> left =
                registerSale(db, saleOf(1, {line(QStringLiteral("Perro"), 1), line(QStringLiteral("Agua"), 2)}), {}, &stored);
            QCOMPARE(stored, 1);
            QCOMPARE(numbers(db), QList<qint64>{1});
            QCOMPARE(counter(db), 1);
            QCOMPARE(stock(db, 1), 1.0);
            QCOMPARE(stock(db, 2), 9.0);
            QCOMPARE(left.size(), 2);
            QCOMPARE(left.at(0).name, QStringLiteral("Pan"));
            QCOMPARE(left.at(0).quantity, 1.0);
            QCOMPARE(db.Select(QStringLiteral("SELECT producto_idproducto, ventas_cod, cantidad FROM producto_has_ventas "
                                              "ORDER BY rowid"))
                         .size(),
                     2);
            QCOMPARE(nextOrderNumber(db), 2);
        });
    }

    // Another till stored the number this till shows: the sale takes the
    // next free number, and says which.
    void numberStoredMeanwhileTakesTheNextOne_data() { engines(); }
    void numberStoredMeanwhileTakesTheNextOne()
    {
        QFETCH(QString, engine);
        onEngine(engine, [](Tbase& db) {
            const qint64 shown = nextOrderNumber(db);
            registerSale(db, saleOf(shown, {line(QStringLiteral("Agua"), 1)}));   // the other till
            db.Exec(QStringLiteral("INSERT INTO ventas (cod, total) VALUES (2, 0)"));  // a number stored by hand
            qint64 stored = 0;
            registerSale(db, saleOf(shown, {line(QStringLiteral("Agua"), 1)}), {}, &stored);
            QCOMPARE(stored, 3);
            QCOMPARE(numbers(db), (QList<qint64>{1, 2, 3}));
            QCOMPARE(counter(db), 3);
            QCOMPARE(db.Scalar(QStringLiteral("SELECT count(*) FROM producto_has_ventas WHERE ventas_cod = 3")).toLongLong(), 1);
        });
    }

    // Another till sold the last bread between this till's check and its
    // sale: nothing of the sale is stored, and the cashier reads why.
    void stockSoldMeanwhileStoresNothing_data() { engines(); }
    void stockSoldMeanwhileStoresNothing()
    {
        QFETCH(QString, engine);
        onEngine(engine, [](Tbase& db) {
            Config c;
            c.exists = true;
            c.inventoryState = QStringLiteral("N");
            c.regime = QStringLiteral("COMUN");
            c.client = QStringLiteral("NO");
            // This till shows number 2; the other till sells number 1.
            Order o;
            o.number = 2;
            o.lines = {line(QStringLiteral("Perro"), 1)};
            Payment p;
            p.paid = 10000;
            PlaceOptions options;
            options.registering = [&db](int) {
                // The other till, after this one checked the stock.
                registerSale(db, saleOf(1, {line(QStringLiteral("Perro"), 1)}));
            };
            const PlacedOrder r = placeOrder(db, o, p, QStringLiteral("1"), systemClock(), c, options);
            QCOMPARE(r.outcome, PlacedOrder::Outcome::Refused);
            QCOMPARE(r.refusal, PlacedOrder::Refusal::Stock);
            QCOMPARE(r.message, QStringLiteral("No existe suficiente cantidad del ingrediente Pan Para El Producto Perro"));
            QCOMPARE(r.order.lines.size(), 1);
            QCOMPARE(numbers(db), QList<qint64>{1});
            QCOMPARE(counter(db), 1);
            QCOMPARE(stock(db, 1), 1.0);
            QCOMPARE(db.Scalar(QStringLiteral("SELECT count(*) FROM producto_has_ventas")).toLongLong(), 1);
            QVERIFY(db.Scalar(QStringLiteral("SELECT 1 FROM cliente WHERE cedula = '0'")).isNull());
        });
    }

    // Two tills, each a process of its own, sell 250 times at once.
    void twoTillsSellAtOnce()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder fx(server);
        tk::smallShop(fx);
        fx.exec(QStringLiteral("UPDATE ingredientes SET cantidad = 10000"));
        constexpr int kEach = 250;
        QList<QProcess*> tills;
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(kSellerDir, fx.dir.path());
            env.insert(kSellerCount, QString::number(kEach));
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {});
            tills << p;
        }
        for (QProcess* p : tills) {
            QVERIFY(p->waitForFinished(-1));
            const QString errors = QString::fromUtf8(p->readAllStandardError());
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(errors));
            QCOMPARE(errors, QString());
        }
        Tbase& db = fx.db();
        const QList<Row> r = db.Select(QStringLiteral("SELECT count(*), count(DISTINCT cod), min(cod), max(cod) FROM ventas"));
        QCOMPARE(r.first().at(0).toLongLong(), 2 * kEach);
        QCOMPARE(r.first().at(1).toLongLong(), 2 * kEach);
        QCOMPARE(r.first().at(2).toLongLong(), 1);
        QCOMPARE(r.first().at(3).toLongLong(), 2 * kEach);
        QCOMPARE(counter(db), 2 * kEach);
        QCOMPARE(db.Scalar(QStringLiteral("SELECT count(*) FROM producto_has_ventas")).toLongLong(), 2 * kEach);
        // Each Hamburguesa takes 2 Pan and 1.5 Salsa.
        QCOMPARE(stock(db, 1), 10000.0 - 2 * 2 * kEach);
        QCOMPARE(stock(db, 3), 10000.0 - 1.5 * 2 * kEach);
        QCOMPARE(stock(db, 2), 10000.0);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(qPrintable(kSellerDir))) {
        QCoreApplication app(argc, argv);
        return sellerMain();
    }
    QGuiApplication app(argc, argv);
    TestPgSale t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pgsale.moc"
