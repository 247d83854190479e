// Placing an order without windows: every answer of placeOrder (refused, a
// client needed, number taken, stored) with what it leaves in the database,
// and the one builder of the stored sale.
#include "shopkit.h"

#include "inventory/period.h"
#include "pos/placeorder.h"
#include "store/config.h"

using namespace trv;

namespace {

using Outcome = PlacedOrder::Outcome;
using Refusal = PlacedOrder::Refusal;

// A fixed moment, so the date and time written to ventas and to the client's ultima column can be
// compared exactly.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 30, 5));

Clock fixedClock()
{
    return [] { return kNow; };
}

// The settings of a till that sells with the inventory control as given.
Config settings(const QString& state = QStringLiteral("N"), const QString& periodDate = QString())
{
    Config c;
    c.exists = true;
    c.client = QStringLiteral("SI");
    c.regime = QStringLiteral("COMUN");
    c.inventoryState = state;
    c.periodDate = periodDate;
    return c;
}

// The helper takes quantity before price, but the aggregate stores price before quantity, so
// callers pass the quantity second.
OrderLine line(const QString& name, int quantity, int price)
{
    return {name, price, quantity, false, 0};
}

// Order 1 for client "123": one Perro (5000) and two Agua (2000).
Order perroYAgua()
{
    // Its total is 5000 + 2 × 2000 = 9000, so cash(9000) pays it exactly and 8999 falls one short.
    Order o;
    o.number = 1;
    o.clientCedula = QStringLiteral("123");
    o.clientChosen = true;
    o.lines = {line(QStringLiteral("Perro"), 1, 5000), line(QStringLiteral("Agua"), 2, 2000)};
    return o;
}

// Both amounts are optional: resetting paid gives the NoPaid refusal, while discount defaults to
// 0.
Payment cash(std::optional<int> paid, std::optional<int> discount = 0)
{
    Payment p;
    p.form = QStringLiteral("Efectivo");
    p.paid = paid;
    p.discount = discount;
    return p;
}

} // namespace

class PlaceOrderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each refusal, in the order the checks run; nothing of the sale is
    // stored and the stock stays. `counter` is the order counter after it.
    void refusals_data()
    {
        // The rows follow the order in which the checks run: inventory, stock, client, lines,
        // amount paid, number, paid below total. The shortage row also clears clientChosen yet
        // gets Refusal::Stock, which shows that stock is checked before the client. Only the taken
        // row expects the order counter at 1.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("counter");
        const auto add = [](const char* name, const char* situation, Outcome o, Refusal r, const QString& message,
                            const char* counter = "0") {
            QTest::newRow(name) << QString::fromLatin1(situation) << int(o) << int(r) << message
                                << QString::fromLatin1(counter);
        };
        add("no settings file", "nofile", Outcome::Refused, Refusal::Inventory, kMsgMustOpen);
        add("inventory closed", "closed", Outcome::Refused, Refusal::Inventory, kMsgMustOpen);
        add("inventory undecided", "undecided", Outcome::Refused, Refusal::Inventory, kMsgMustOpen);
        add("inventory open without its date", "nodate", Outcome::Refused, Refusal::Inventory, kMsgPeriodWithoutDate);
        add("shortage, checked before the client", "shortage", Outcome::Refused, Refusal::Stock,
            QStringLiteral("No existe suficiente cantidad del ingrediente Pan Para El Producto Hamburguesa"));
        add("no client chosen", "noclient", Outcome::NeedsClient, Refusal::None, QString());
        add("no lines", "empty", Outcome::Refused, Refusal::NoLines, QStringLiteral("No ha seleccionado productos"));
        add("no amount paid", "unpaid", Outcome::Refused, Refusal::NoPaid, QStringLiteral("Ingrese Valor Pagado"));
        add("number taken", "taken", Outcome::NumberTaken, Refusal::None, QStringLiteral("CÓDIGO DE VENTA YA REGISTRADO"),
            "1");
        add("paid below the total", "short", Outcome::Refused, Refusal::PaidShort,
            QStringLiteral("EL VALOR PAGADO ES INFERIOR A TOTAL DE LA VENTA"));
    }
    void refusals()
    {
        QFETCH(QString, situation);
        tk::Folder fx;
        tk::smallShop(fx);
        Config config = settings();
        Order order = perroYAgua();
        Payment payment = cash(9000);
        PlaceOptions options;
        // Each situation changes exactly one thing in an order that would otherwise be stored,
        // with 9000 paid for a total of 9000.
        if (situation == QLatin1String("nofile"))
            config = Config();
        else if (situation == QLatin1String("closed"))
            config.inventoryState = QStringLiteral("C");
        else if (situation == QLatin1String("undecided"))
            config.inventoryState = QStringLiteral("a");
        else if (situation == QLatin1String("nodate"))
            config.inventoryState = QStringLiteral("A");
        else if (situation == QLatin1String("shortage")) {
            order.lines.append(line(QStringLiteral("Hamburguesa"), 1, 7000));  // 4 Pan of 3
            order.clientChosen = false;
        } else if (situation == QLatin1String("noclient")) {
            order.clientChosen = false;
            order.clientCedula = QStringLiteral("0");
        } else if (situation == QLatin1String("empty"))
            order.lines.clear();
        else if (situation == QLatin1String("unpaid"))
            payment.paid.reset();
        else if (situation == QLatin1String("taken"))
            fx.exec("INSERT INTO ventas (cod, total) VALUES (1, 99)");
        else if (situation == QLatin1String("short"))
            payment.paid = 8999;
        // The stock and the sale count are taken before the call so that the call can be shown to
        // have left both untouched.
        const QList<QStringList> stock = fx.rows("SELECT * FROM ingredientes ORDER BY rowid");
        const int salesBefore = fx.value("SELECT count(*) FROM ventas").toInt();

        const PlacedOrder r = placeOrder(fx.db(), order, payment, QStringLiteral("1"), fixedClock(), config, options);

        QTEST(int(r.outcome), "outcome");
        QTEST(int(r.refusal), "refusal");
        QTEST(r.message, "message");
        QVERIFY(!r.stored());
        QCOMPARE(fx.value("SELECT count(*) FROM ventas").toInt(), salesBefore);
        QCOMPARE(fx.value("SELECT count(*) FROM producto_has_ventas"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM cliente WHERE cedula = '0'"), QStringLiteral("0"));
        QCOMPARE(fx.rows("SELECT * FROM ingredientes ORDER BY rowid"), stock);
        QTEST(fx.value("SELECT idconsecutivo FROM consecutivo"), "counter");
        // With no settings file, placeOrder writes Config.ini with the inventory control closed;
        // in every other situation no file appears.
        if (situation == QLatin1String("nofile"))
            QCOMPARE(fx.fileBytes("Config.ini").trimmed(), QByteArray("[inventario]\ncontrolinv=C"));
        else
            QVERIFY(!QFile::exists(fx.path("Config.ini")));
    }

    void aStoredSaleHasEveryRow()
    {
        tk::Folder fx;
        tk::smallShop(fx);
        // Ingredient 1 is raised to 30 so that three Hamburguesas and the Perro fit in stock.
        fx.exec("UPDATE ingredientes SET cantidad = 30 WHERE codingrediente = 1");
        Order order = perroYAgua();
        order.lines.prepend(line(QStringLiteral("Hamburguesa"), 3, 7000));
        int registering = -1, done = 0;
        PlaceOptions options;
        // registering gets the line count once before storing, and lineDone runs once per line, so
        // both end at 3.
        options.registering = [&](int lines) { registering = lines; };
        options.lineDone = [&] { ++done; };
        Payment payment = cash(40000, 1000);
        payment.form = QStringLiteral("Credito");

        const PlacedOrder r =
            placeOrder(fx.db(), order, payment, QStringLiteral("1"), fixedClock(), settings(), options);

        QVERIFY(r.stored());
        QCOMPARE(int(r.refusal), int(Refusal::None));
        QCOMPARE(registering, 3);
        QCOMPARE(done, 3);
        // 3 x 7000 + 5000 + 2 x 2000 = 30000, less 1000; 16 % of 29000 is 4640.
        QCOMPARE(fx.rows("SELECT * FROM ventas"),
                 (QList<QStringList>{{"1", "1", "123", "2026-12-14", "10:30:05", "1000", "29000", "24360.0", "4640.0",
                                      "Credito", "40000", "11000"}}));
        // There is one row per line, in line order, so the prepended Hamburguesa comes first and
        // its quantity 3 is last in the row.
        QCOMPARE(fx.rows("SELECT * FROM producto_has_ventas ORDER BY rowid"),
                 (QList<QStringList>{{"2", "1", "3"}, {"1", "1", "1"}, {"3", "1", "2"}}));
        // Ingredient 1 drops from 30 to 22, and the same 22 comes back as the remaining Pan below.
        QCOMPARE(fx.rows("SELECT cantidad FROM ingredientes ORDER BY codingrediente"),
                 (QList<QStringList>{{"22.0"}, {"9.0"}, {"95.5"}}));
        QCOMPARE(fx.value("SELECT ultima FROM cliente WHERE cedula = '123'"), QStringLiteral("2026-12-14"));
        // One stored sale leaves the counter at 1.
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QStringLiteral("1"));
        // The answer carries the sale as stored and the stock left of each
        // ingredient consumed, once, in the order first consumed.
        QCOMPARE(r.sale.orderNo, 1);
        QCOMPARE(r.sale.total, 29000);
        QCOMPARE(r.sale.change, 11000);
        QCOMPARE(r.sale.clientCedula, QStringLiteral("123"));
        QCOMPARE(r.remaining.size(), 3);
        QCOMPARE(r.remaining.at(0).name, QStringLiteral("Pan"));
        QCOMPARE(r.remaining.at(0).quantity, 22.0);
        QCOMPARE(r.remaining.at(1).name, QStringLiteral("Salsa"));
        QCOMPARE(r.remaining.at(2).name, QStringLiteral("Carne"));
        QCOMPARE(r.needs.size(), 3);
    }

    // Without a chosen client: the question first; after the cashier's Yes
    // the generic client is made once; with general/cliente "NO" nobody is
    // asked and no client row is made.
    void theClientOfAnOrder()
    {
        tk::Folder fx;
        tk::smallShop(fx);
        fx.exec("UPDATE ingredientes SET cantidad = 30 WHERE codingrediente = 1");
        Order order = perroYAgua();
        order.clientChosen = false;
        order.clientCedula = QStringLiteral("0");
        PlaceOptions options;
        int registering = 0;
        options.registering = [&](int) { ++registering; };
        // Without a client and without confirmation, the answer is NeedsClient before anything is
        // registered, so registering stays 0.
        PlacedOrder r = placeOrder(fx.db(), order, cash(9000), QStringLiteral("1"), fixedClock(), settings(), options);
        QCOMPARE(int(r.outcome), int(Outcome::NeedsClient));
        QCOMPARE(registering, 0);

        // With the cashier's Yes, the same order is stored and the generic client row with cedula
        // 0 and placeholder fields is created.
        options.clientConfirmed = true;
        r = placeOrder(fx.db(), order, cash(9000), QStringLiteral("1"), fixedClock(), settings(), options);
        QVERIFY(r.stored());
        QCOMPARE(registering, 1);
        QCOMPARE(fx.rows("SELECT * FROM cliente WHERE cedula = '0'"),
                 (QList<QStringList>{{"0", "XXXXXXX", "XXXXXXX", "########", "XXXXXXXXXX", "2026-12-14", "", ""}}));

        // The generic row is removed so the next check can show that the "NO" setting creates
        // none.
        fx.exec("DELETE FROM cliente WHERE cedula = '0'");
        Config noClient = settings();
        noClient.client = QStringLiteral("NO");
        order.number = 2;
        // The options are left at their defaults and no confirmation is given, yet the order is
        // stored: the setting marks the client as chosen in the returned order, and the sale goes
        // to cedula 0.
        r = placeOrder(fx.db(), order, cash(9000), QStringLiteral("1"), fixedClock(), noClient);
        QVERIFY(r.stored());
        QVERIFY(r.order.clientChosen);
        QCOMPARE(fx.rows("SELECT cod, cliente_cedula FROM ventas ORDER BY cod"),
                 (QList<QStringList>{{"1", "0"}, {"2", "0"}}));
        QCOMPARE(fx.value("SELECT count(*) FROM cliente WHERE cedula = '0'"), QStringLiteral("0"));

        // The setting settles the client also when the stock refuses the order.
        order.number = 3;
        // 26 is the 30 Pan less 2 for each of the two Perros already sold.
        order.lines = {line(QStringLiteral("Perro"), 20, 5000)};  // 40 Pan of 26
        r = placeOrder(fx.db(), order, cash(100000), QStringLiteral("1"), fixedClock(), noClient);
        QCOMPARE(int(r.refusal), int(Refusal::Stock));
        QVERIFY(r.order.clientChosen);
        QCOMPARE(r.order.clientCedula, QStringLiteral("0"));
    }

    // An open inventory follows the sale in the day's gastos row.
    void anOpenInventoryFollowsTheSale()
    {
        tk::Folder fx;
        tk::smallShop(fx);
        // This gastos row is dated on the clock's day, so the sale's 2 Pan move it from 3 left and
        // 0 spent to 1 left and 2 spent.
        fx.exec("INSERT INTO gastos VALUES (1, 'Pan', 1, '2026-12-14', 3, 3, 0)");
        const PlacedOrder r = placeOrder(fx.db(), perroYAgua(), cash(9000), QStringLiteral("1"), fixedClock(),
                                         settings(QStringLiteral("A"), QStringLiteral("2026-12-14")));
        QVERIFY(r.stored());
        QCOMPARE(fx.rows("SELECT cantfin, gastado FROM gastos"), (QList<QStringList>{{"1.0", "2.0"}}));
    }

    // The one builder of the stored sale: totals under the regime, the
    // discount as typed, the change, the client rule, the moment, the
    // inventory settings.
    void saleRecordFromTheOrder_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<int>("discount");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("iva");
        QTest::addColumn<double>("sub");
        QTest::addColumn<int>("change");
        // Common regime: 9000 − 2000 = 7000, IVA 16 % of 7000 = 1120, sub 5880, change 10000 −
        // 7000 = 3000. The other regime adds no IVA, so sub equals the total.
        QTest::newRow("common regime") << "COMUN" << 2000 << 7000 << 1120.0 << 5880.0 << 3000;
        QTest::newRow("other regime") << "SIMPLIFICADO" << 0 << 9000 << 0.0 << 9000.0 << 1000;
        // A discount equal to the whole 9000 leaves the total at 9000 (IVA 1440, sub 7560, change
        // 1000), although the record still carries the discount as typed.
        QTest::newRow("discount of the whole is ignored") << "COMUN" << 9000 << 9000 << 1440.0 << 7560.0 << 1000;
    }
    void saleRecordFromTheOrder()
    {
        QFETCH(QString, regime);
        QFETCH(int, discount);
        Config config = settings(QStringLiteral("A"), QStringLiteral("2026-12-01"));
        config.regime = regime;
        Order order = perroYAgua();
        order.clientChosen = false;
        // saleRecord touches no database; an order without a chosen client gets cedula "0" and is
        // marked to ensure the generic client.
        const SaleRecord s = saleRecord(order, cash(10000, discount), QStringLiteral("7"), kNow, config);
        QCOMPARE(s.orderNo, 1);
        QCOMPARE(s.userId, QStringLiteral("7"));
        QCOMPARE(s.clientCedula, QStringLiteral("0"));
        QVERIFY(s.ensureGenericClient);
        QCOMPARE(s.date, kNow.date());
        QCOMPARE(s.time, kNow.time());
        QCOMPARE(s.discount, discount);
        QTEST(s.total, "total");
        QTEST(s.iva, "iva");
        QTEST(s.sub, "sub");
        QCOMPARE(s.paid, 10000);
        QTEST(s.change, "change");
        QCOMPARE(s.payment, QStringLiteral("Efectivo"));
        QCOMPARE(s.lines.size(), 2);
        QCOMPARE(s.inventoryState, QStringLiteral("A"));
        QCOMPARE(s.periodDate, QStringLiteral("2026-12-01"));
    }
};

QTEST_MAIN(PlaceOrderTest)
#include "tst_placeorder.moc"
