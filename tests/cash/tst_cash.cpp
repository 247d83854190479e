// The cash of a till without windows: sessions, movements, the running
// figures, the blind close with its stored and numbered Z report, the voids
// and the audit trail, each figure checked against what the database holds.
#include "pos/shopkit.h"

#include "cash/audit.h"
#include "cash/cash.h"
#include "pos/placeorder.h"
#include "reports/orders_ops.h"
#include "reports/cash_reports.h"
#include "reports/reportcli.h"
#include "shell/users.h"
#include "exchange/exchange.h"
#include "inventory/period.h"
#include "store/config.h"
#include "store/settings.h"
#include "store/schema.h"

using namespace trv;

namespace {

// A fixed day, so stored dates and times can be compared with literal strings.
const QDate kDay(2026, 12, 14);

// Builds a moment on kDay. The day argument lets whoMayClose act on a later day.
QDateTime at(int h, int m, int s = 0, const QDate& day = kDay)
{
    return QDateTime(day, QTime(h, m, s));
}

// A configuration built in code rather than read from settings: till "1", no customer required,
// inventory control "N". The flag turns cash control on or off.
Config tillSettings(bool control = true)
{
    Config c;
    c.exists = true;
    c.client = QStringLiteral("NO");
    c.regime = QStringLiteral("COMUN");
    c.inventoryState = QStringLiteral("N");
    c.cashControl = control;
    c.till = QStringLiteral("1");
    return c;
}

// A shop with stock for the day; the audit trail names "ana" at the given moment.
void shop(tk::Folder& fx)
{
    tk::smallShop(fx);
    fx.exec(QStringLiteral("UPDATE ingredientes SET cantidad = 100;"
                           "INSERT INTO usuario VALUES (2, 'Beto Admin', 'beto', '', 'Administrador');"
                           "INSERT INTO usuario VALUES (3, 'Carla Cajera', 'carla', '', 'Empleado');"));
    // The audit clock is fixed at 12:00, so every audit row written during busyDay shows 12:00:00,
    // whatever the times of the sales.
    setAuditUser(QStringLiteral("ana"));
    setAuditClock([] { return at(12, 0); });
}

// Places the next order: `lines` as (product, quantity, price).
PlacedOrder sell(Tbase& db, const QList<OrderLine>& lines, const QString& form, int paid, int discount = 0,
                 const QDateTime& when = at(10, 0), const Config& config = tillSettings())
{
    // The clock given to placeOrder returns `when`, captured by value, so the sale's time is fixed
    // no matter how long the test runs.
    Order o;
    o.number = nextOrderNumber(db);
    o.lines = lines;
    Payment p;
    p.form = form;
    p.paid = paid;
    p.discount = discount;
    return placeOrder(db, o, p, QStringLiteral("1"), [when] { return when; }, config);
}

OrderLine item(const char* name, int quantity, int price)
{
    return {QString::fromUtf8(name), price, quantity, false, 0};
}

// The day the shop has: a float of 50.000, two cash sales and a
// credit sale with a discount, cash taken out and put in, one order deleted
// with a reason, the drawer opened once without a sale.
qint64 busyDay(tk::Folder& fx)
{
    Tbase& db = fx.db();
    const CashSession s = openCash(db, QStringLiteral("1"), QStringLiteral("ana"), 50000, at(8, 0));
    // 1: Perro + 2 Agua = 9.000 cash; 2: Hamburguesa 7.000 less 1.000 on credit; 3: Agua 2.000 cash.
    if (!sell(db, {item("Perro", 1, 5000), item("Agua", 2, 2000)}, QStringLiteral("Efectivo"), 10000).stored()
        || !sell(db, {item("Hamburguesa", 1, 7000)}, QStringLiteral("Credito"), 6000, 1000).stored()
        || !sell(db, {item("Agua", 1, 2000)}, QStringLiteral("Efectivo"), 2000).stored())
        qFatal("the day's sales were not stored");
    // false marks cash taken out and true cash put in; runningFigures reads these back as cashOut
    // 5.000 and cashIn 10.000.
    addCashMovement(db, QStringLiteral("1"), QStringLiteral("ana"), false, 5000, QStringLiteral("Compra de gas"), at(11, 0));
    addCashMovement(db, QStringLiteral("1"), QStringLiteral("ana"), true, 10000, QStringLiteral("Monedas del banco"),
                    at(11, 30));
    deleteOrder(db, QStringLiteral("3"), QStringLiteral("El cliente no la quiso"));
    // Counted as the session's one drawer opening without a sale, and logged under "ABRIR CAJÓN
    // SIN VENTA" in the audit trail.
    recordDrawerOpened(db, QStringLiteral("Cambio de billete"));
    return s.id;
}

} // namespace

class CashTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // Clears the audit user and clock after each test function, so a later test does not
        // inherit ana or a fixed 12:00.
        setAuditUser(QString());
        setAuditClock({});
    }

    void newDatabaseHasTheCashTables()
    {
        tk::Folder fx;
        // A new database is already at the latest schema version.
        QCOMPARE(fx.value(QStringLiteral("SELECT version FROM esquema")), QString::number(latestSchemaVersion()));
        const QString names = QStringLiteral("('cajasesion', 'cajaventa', 'cajamovimiento', 'cajaanulada', 'cortez', 'auditoria')");
        // The query depends on the backend: PostgreSQL reads information_schema, SQLite reads
        // sqlite_master. Both return the six table names sorted and joined by commas.
        QCOMPARE(fx.value(fx.pg ? QStringLiteral("SELECT string_agg(CAST(table_name AS text), ',' ORDER BY table_name) "
                                                 "FROM information_schema.tables WHERE table_schema = current_schema() "
                                                 "AND table_name IN ")
                                          + names
                                    : QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE "
                                                     "type = 'table' AND name IN ")
                                          + names + QStringLiteral(" ORDER BY name)")),
                 QStringLiteral("auditoria,cajaanulada,cajamovimiento,cajasesion,cajaventa,cortez"));
    }

    // With the control on, nothing is sold before the cash is opened; with
    // it off, sales go on as always and belong to no session.
    void saleNeedsOpenCash()
    {
        tk::Folder fx;
        shop(fx);
        // Cash control is on by default in tillSettings and no session exists, so the order is
        // refused as CashClosed and nothing reaches ventas.
        const PlacedOrder refused = sell(fx.db(), {item("Agua", 1, 2000)}, QStringLiteral("Efectivo"), 2000);
        QCOMPARE(int(refused.outcome), int(PlacedOrder::Outcome::Refused));
        QCOMPARE(int(refused.refusal), int(PlacedOrder::Refusal::CashClosed));
        QCOMPARE(refused.message, QStringLiteral("DEBE ABRIR LA CAJA ANTES DE VENDER"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM ventas")), QStringLiteral("0"));

        // With control off the sale is stored, but no cajaventa row ties it to a session.
        QVERIFY(sell(fx.db(), {item("Agua", 1, 2000)}, QStringLiteral("Efectivo"), 2000, 0, at(9, 0), tillSettings(false)).stored());
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM cajaventa")), QStringLiteral("0"));

        const CashSession s = openCash(fx.db(), QStringLiteral("1"), QStringLiteral("ana"), 0, at(9, 5));
        QVERIFY(sell(fx.db(), {item("Agua", 1, 2000)}, QStringLiteral("Efectivo"), 2000).stored());
        // The sale placed after opening is order 2, and it is linked to the new session's id.
        QCOMPARE(fx.rows(QStringLiteral("SELECT ventas_cod, idsesion FROM cajaventa")),
                 (QList<QStringList>{{QStringLiteral("2"), QString::number(s.id)}}));
    }

    // A sale whose session closed after the check is not stored at all.
    void saleIntoClosedSessionStoresNothing()
    {
        tk::Folder fx;
        shop(fx);
        const CashSession s = openCash(fx.db(), QStringLiteral("1"), QStringLiteral("ana"), 0, at(8, 0));
        // Closed at once with 0 counted, so the record built below points to a session that is
        // already closed.
        closeCash(fx.db(), s.id, QStringLiteral("ana"), false, 0, {}, at(9, 0));
        Order o;
        o.number = nextOrderNumber(fx.db());
        o.lines = {item("Perro", 1, 5000)};
        Payment p;
        p.paid = 5000;
        // The record is built directly instead of going through placeOrder, so the refusal checked
        // here has to come from registerSale itself.
        SaleRecord sale = saleRecord(o, p, QStringLiteral("1"), at(9, 30), tillSettings());
        sale.cashSession = s.id;
        try {
            registerSale(fx.db(), sale);
            QFAIL("stored into a closed session");
        } catch (const Error& e) {
            QCOMPARE(e.text(), kMsgMustOpenCash);
        }
        // After the refusal nothing remains: no sale, no lines, stock still 100.0 and the
        // consecutive counter still 0.
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM ventas")), QStringLiteral("0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM producto_has_ventas")), QStringLiteral("0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT cantidad FROM ingredientes WHERE codingrediente = 1")), QStringLiteral("100.0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT idconsecutivo FROM consecutivo")), QStringLiteral("0"));
    }

    void openingRules()
    {
        tk::Folder fx;
        shop(fx);
        try {
            // A negative float is refused; a float of 0 is accepted elsewhere in these tests.
            openCash(fx.db(), QStringLiteral("1"), QStringLiteral("ana"), -1, at(8, 0));
            QFAIL("negative float");
        } catch (const Error& e) {
            QCOMPARE(e.text(), kMsgBadAmount);
        }
        const CashSession s = openCash(fx.db(), QStringLiteral("1"), QStringLiteral("ana"), 50000, at(8, 0));
        QCOMPARE(s.number, 1);
        QCOMPARE(s.openingFloat, 50000);
        try {
            // A second open session on the same till is refused, even when another user tries to
            // open it.
            openCash(fx.db(), QStringLiteral("1"), QStringLiteral("carla"), 0, at(8, 5));
            QFAIL("second open session");
        } catch (const Error& e) {
            QCOMPARE(e.text(), kMsgCashAlreadyOpen);
        }
        // Another till has a session of its own.
        QCOMPARE(openCash(fx.db(), QStringLiteral("2"), QStringLiteral("carla"), 0, at(8, 5)).number, 1);
        // Each till numbers its own sessions from 1. The opening date and time are stored in
        // separate columns, and "A" marks an open session.
        QCOMPARE(fx.rows(QStringLiteral("SELECT caja, numero, abrio, fechaabre, horaabre, base, estado FROM cajasesion ORDER BY idsesion")),
                 (QList<QStringList>{
                     {"1", "1", "ana", "2026-12-14", "08:00:00", "50000", "A"},
                     {"2", "1", "carla", "2026-12-14", "08:05:00", "0", "A"},
                 }));
    }

    void movementRefusals_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("in");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        // Each row is a single refusal.
        QTest::newRow("no session") << false << true << qint64(1000) << QStringLiteral("Cambio") << kMsgNoOpenCash;
        QTest::newRow("zero") << true << true << qint64(0) << QStringLiteral("Cambio") << kMsgZeroMovement;
        // A reason made only of spaces counts as no reason.
        QTest::newRow("no reason") << true << false << qint64(1000) << QStringLiteral("   ") << kMsgReasonNeeded;
        // The float is 10.000 and there are no sales, so withdrawing 10.001 takes out more than
        // the drawer holds.
        QTest::newRow("more than the drawer holds") << true << false << qint64(10001) << QStringLiteral("Pago") << kMsgOutExceedsCash;
    }
    void movementRefusals()
    {
        QFETCH(bool, open);
        QFETCH(bool, in);
        QFETCH(qint64, amount);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        tk::runCase([&] {
            tk::Folder fx;
            shop(fx);
            if (open)
                openCash(fx.db(), QStringLiteral("1"), QStringLiteral("ana"), 10000, at(8, 0));
            try {
                addCashMovement(fx.db(), QStringLiteral("1"), QStringLiteral("ana"), in, amount, reason, at(9, 0));
                QFAIL("accepted");
            } catch (const Error& e) {
                QCOMPARE(e.text(), message);
            }
            // A refused movement leaves no row behind.
            QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM cajamovimiento")), QStringLiteral("0"));
        });
    }

    // The running figures equal what the database holds.
    void runningFigures()
    {
        tk::Folder fx;
        shop(fx);
        const qint64 id = busyDay(fx);
        const CashFigures f = cashFigures(fx.db(), id);
        // The Z number stays 0 while the session is open; it is assigned at the close.
        QCOMPARE(f.zNumber, 0);
        QCOMPARE(f.session.openingFloat, 50000);
        QCOMPARE(f.openedByName, QStringLiteral("Ana Cajera"));
        // Only orders 1 and 2 count as sales: order 3 was voided, and its 2.000 appears under
        // voidValue instead.
        QCOMPARE(f.salesCount, 2);
        QCOMPARE(f.cashCount, 1);
        QCOMPARE(f.cashTotal, 9000);
        QCOMPARE(f.creditCount, 1);
        // The credit sale counts at 6.000, after its 1.000 discount, and the discount is reported
        // separately.
        QCOMPARE(f.creditTotal, 6000);
        QCOMPARE(QString::number(f.cashTotal), fx.value(QStringLiteral("SELECT sum(total) FROM ventas WHERE pago = 'Efectivo'")));
        QCOMPARE(QString::number(f.creditTotal), fx.value(QStringLiteral("SELECT sum(total) FROM ventas WHERE pago = 'Credito'")));
        QCOMPARE(f.discounts, 1000);
        QCOMPARE(f.iva, fx.value(QStringLiteral("SELECT sum(IVA) FROM ventas")).toDouble());
        QCOMPARE(f.cashOut, 5000);
        QCOMPARE(f.cashIn, 10000);
        // 50.000 + 9.000 + 10.000 − 5.000 = 64.000, matching busyDay.
        QCOMPARE(f.expected, 64000);
        QCOMPARE(f.firstOrder, 1);
        QCOMPARE(f.lastOrder, 2);
        QCOMPARE(f.voidCount, 1);
        QCOMPARE(f.voidValue, 2000);
        QCOMPARE(f.voids.first().number, 3);
        QCOMPARE(f.voids.first().reason, QStringLiteral("El cliente no la quiso"));
        QCOMPARE(f.voids.first().user, QStringLiteral("ana"));
        QCOMPARE(f.drawerOpenings, 1);
        QCOMPARE(f.movements.size(), 2);
        QCOMPARE(f.movements.first().reason, QStringLiteral("Compra de gas"));
        QVERIFY(cashSession(fx.db(), id)->open);
    }

    // The close: blind count short by 1.000, the Z stored whole and numbered;
    // a second session the same day starts from zero.
    void closeStoresNumberedZ()
    {
        tk::Folder fx;
        shop(fx);
        const qint64 id = busyDay(fx);
        // Counting 63.000 against 64.000 expected gives a difference (counted minus expected) of
        // −1.000.
        const CashFigures z = closeCash(fx.db(), id, QStringLiteral("ana"), false, 63000, {}, at(18, 0));
        QCOMPARE(z.zNumber, 1);
        QCOMPARE(z.expected, 64000);
        QCOMPARE(z.counted, 63000);
        QCOMPARE(z.difference, -1000);
        QCOMPARE(z.closedByName, QStringLiteral("Ana Cajera"));
        QCOMPARE(fx.rows(QStringLiteral("SELECT numero, idsesion, caja, fecha, hora, cerro, esperado, contado, diferencia FROM cortez")),
                 (QList<QStringList>{{"1", QString::number(id), "1", "2026-12-14", "18:00:00", "ana", "64000", "63000", "-1000"}}));
        QCOMPARE(fx.rows(QStringLiteral("SELECT estado, cerro, fechacierre, horacierre, contado FROM cajasesion")),
                 (QList<QStringList>{{"C", "ana", "2026-12-14", "18:00:00", "63000"}}));

        // Stored whole: what happens later does not change it.
        const QStringList text = cashReportLines(z);
        // Renaming the user and deleting every sale must leave the stored Z unchanged. This shows
        // storedZ reads what was saved at the close rather than recomputing from the current
        // tables.
        fx.exec(QStringLiteral("UPDATE usuario SET nombre = 'Otra' WHERE usuario = 'ana'; DELETE FROM ventas;"));
        const CashFigures again = storedZ(fx.db(), 1);
        QCOMPARE(cashReportLines(again), text);
        QVERIFY(text.contains(QStringLiteral("Diferencia                        -$ 1.000")));
        QVERIFY(text.contains(QStringLiteral("Efectivo esperado                 $ 64.000")));
        QVERIFY(text.contains(QStringLiteral("Órdenes anuladas                         1")));
        // Every report line must fit in 42 characters.
        for (const QString& l : text)
            QVERIFY2(l.size() <= 42, qPrintable(l));

        // The next session of the day starts from zero and gets Z number 2.
        const CashSession next = openCash(fx.db(), QStringLiteral("1"), QStringLiteral("ana"), 20000, at(18, 5));
        QCOMPARE(next.number, 2);
        const CashFigures f = cashFigures(fx.db(), next.id);
        QCOMPARE(f.salesCount, 0);
        QCOMPARE(f.cashTotal + f.creditTotal + f.cashIn + f.cashOut + f.voidCount + f.drawerOpenings, 0);
        QCOMPARE(f.expected, 20000);
        QCOMPARE(closeCash(fx.db(), next.id, QStringLiteral("ana"), false, 20000, {}, at(20, 0)).zNumber, 2);
        QCOMPARE(zReports(fx.db()).size(), 2);
        // The second Z is listed first, so zReports returns the newest Z first.
        QCOMPARE(zReports(fx.db()).first().number, 2);
    }

    void countByDenominations()
    {
        tk::Folder fx;
        shop(fx);
        const CashSession s = openCash(fx.db(), QStringLiteral("1"), QStringLiteral("ana"), 50000, at(8, 0));
        // When bills and coins are given, the typed 999 is ignored and the count is 2 × 20.000 +
        // 5.000 + 3 × 1.000 + 4 × 500 = 50.000. The 50.000 entry has a count of 0 and is not
        // stored, which leaves 4.
        const CashFigures z = closeCash(fx.db(), s.id, QStringLiteral("ana"), false, 999,
                                        {{50000, 0}, {20000, 2}, {5000, 1}, {1000, 3}, {500, 4}}, at(18, 0));
        QCOMPARE(z.counted, 50000);
        QCOMPARE(z.difference, 0);
        QCOMPARE(z.denominations.size(), 4);
        QCOMPARE(storedZ(fx.db(), 1).denominations.size(), 4);
        QVERIFY(cashReportLines(z).contains(QStringLiteral("  2 x $ 20.000                    $ 40.000")));
    }

    void whoMayClose_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("daysLater");
        QTest::addColumn<bool>("allowed");
        // The opener may close only on the day of opening; an administrator may close on any day.
        QTest::newRow("opener, same day") << "ana" << false << 0 << true;
        QTest::newRow("opener, next day") << "ana" << false << 1 << false;
        QTest::newRow("another employee") << "carla" << false << 0 << false;
        QTest::newRow("administrator, next day") << "beto" << true << 1 << true;
    }
    void whoMayClose()
    {
        QFETCH(QString, user);
        QFETCH(bool, admin);
        QFETCH(int, daysLater);
        QFETCH(bool, allowed);
        tk::runCase([&] {
            tk::Folder fx;
            shop(fx);
            const CashSession s = openCash(fx.db(), QStringLiteral("1"), QStringLiteral("ana"), 0, at(8, 0));
            const QDate day = kDay.addDays(daysLater);
            // sessionsOpenSince reports the session only from a later day on, never on the day it
            // was opened.
            QCOMPARE(sessionsOpenSince(fx.db(), day).size(), daysLater > 0 ? 1 : 0);
            try {
                closeCash(fx.db(), s.id, user, admin, 0, {}, at(9, 0, 0, day));
                QVERIFY(allowed);
            } catch (const Error& e) {
                QVERIFY(!allowed);
                QCOMPARE(e.text(), kMsgOnlyAdminCloses);
            }
            // A refused close leaves the session open and writes no Z.
            QCOMPARE(fx.value(QStringLiteral("SELECT estado FROM cajasesion")), allowed ? QStringLiteral("C") : QStringLiteral("A"));
            QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM cortez")), allowed ? QStringLiteral("1") : QStringLiteral("0"));
            if (allowed) {
                try {
                    // Closing a closed session is refused even for an administrator.
                    closeCash(fx.db(), s.id, user, true, 0, {}, at(10, 0, 0, day));
                    QFAIL("closed twice");
                } catch (const Error& e) {
                    QCOMPARE(e.text(), kMsgCashAlreadyClosed);
                }
            }
        });
    }

    // The close is one transaction: a failure on the way leaves the session
    // open and no Z, no audit row.
    void failedCloseLeavesSessionOpen()
    {
        TK_SQLITE_ONLY("la falla la provoca un disparador de SQLite");
        tk::Folder fx;
        shop(fx);
        const qint64 id = busyDay(fx);
        // The trigger makes inserting the Z fail partway through the close.
        fx.exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON cortez BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;"));
        QVERIFY_THROWS_EXCEPTION(DbError, closeCash(fx.db(), id, QStringLiteral("ana"), false, 63000, {}, at(18, 0)));
        // The session is still open, with no closer and no count; fx.rows shows NULL as "<null>".
        QCOMPARE(fx.rows(QStringLiteral("SELECT estado, cerro, contado FROM cajasesion")),
                 (QList<QStringList>{{"A", "<null>", "<null>"}}));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM cortez")), QStringLiteral("0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM auditoria WHERE accion = 'CERRAR CAJA'")), QStringLiteral("0"));
        fx.exec(QStringLiteral("DROP TRIGGER boom;"));
        // Once the trigger is dropped, the same close works and still gets Z number 1, so the
        // failed attempt used up no number.
        QCOMPARE(closeCash(fx.db(), id, QStringLiteral("ana"), false, 63000, {}, at(18, 0)).zNumber, 1);
    }

    void amountsAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        // -1 marks an amount parseAmount refuses; no valid amount here is negative.
        QTest::addColumn<qint64>("value");   // -1: refused
        QTest::newRow("plain") << "12500" << qint64(12500);
        QTest::newRow("grouped") << "1.250.000" << qint64(1250000);
        QTest::newRow("peso sign") << "$ 50.000" << qint64(50000);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("negative") << "-100" << qint64(-1);
        QTest::newRow("decimal") << "100,5" << qint64(-1);
        // "12.50" is refused because a group after a dot has only two digits; a comma decimal is
        // refused too.
        QTest::newRow("bad grouping") << "12.50" << qint64(-1);
        QTest::newRow("letters") << "mil" << qint64(-1);
    }
    void amountsAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        const auto v = parseAmount(text);
        QCOMPARE(v ? *v : qint64(-1), value);
    }

    // Deleting orders needs a reason and leaves a trace; so do the other
    // changes the trail records.
    void auditTrail()
    {
        tk::Folder fx;
        shop(fx);
        busyDay(fx);
        // A null reason and a reason of blanks are both refused before anything is deleted.
        for (const QString& reason : {QString(), QStringLiteral("  ")}) {
            try {
                deleteOrder(fx.db(), QStringLiteral("1"), reason);
                QFAIL("deleted without a reason");
            } catch (const Error& e) {
                QCOMPARE(e.text(), kMsgReasonNeeded);
            }
        }
        // Only orders 1 and 2 remain; order 3 was deleted in busyDay.
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM ventas")), QStringLiteral("2"));

        setAuditUser(QStringLiteral("beto"));
        // From here on audit rows name beto at 19:00, which separates them from busyDay's rows by
        // ana at 12:00.
        setAuditClock([] { return at(19, 0); });
        QCOMPARE(createUser(fx.db(), QStringLiteral("Dora"), QStringLiteral("dora"), QStringLiteral("x"), QStringLiteral("x"),
                            QStringLiteral("Empleado")),
                 UserCreation::Created);
        modifyUser(fx.db(), QStringLiteral("dora"), QStringLiteral("Dora"), QString(), QString(), QStringLiteral("Administrador"));
        QVERIFY(deleteUser(fx.db(), QStringLiteral("dora")));
        reopenOrder(fx.db(), QStringLiteral("2"));
        deleteAllOrders(fx.db(), QStringLiteral("Fin de temporada"));

        // The filter leaves out session and movement actions, keeping only order, drawer and user
        // changes.
        QCOMPARE(fx.rows(QStringLiteral("SELECT fecha, hora, usuario, accion, valores, motivo FROM auditoria "
                                        "WHERE accion NOT LIKE '%CAJA%' AND accion <> 'INGRESO O RETIRO DE EFECTIVO' ORDER BY idauditoria")),
                 (QList<QStringList>{
                     {"2026-12-14", "12:00:00", "ana", "ELIMINAR ORDEN",
                      "Orden 3 del 2026-12-14 10:00:00, cliente 0, Efectivo, total $ 2.000", "El cliente no la quiso"},
                     {"2026-12-14", "12:00:00", "ana", "ABRIR CAJÓN SIN VENTA", "", "Cambio de billete"},
                     {"2026-12-14", "19:00:00", "beto", "CREAR USUARIO", "Usuario dora (Dora), rol Empleado", ""},
                     {"2026-12-14", "19:00:00", "beto", "CAMBIAR ROL DE USUARIO", "Usuario dora: rol Empleado a Administrador", ""},
                     {"2026-12-14", "19:00:00", "beto", "ELIMINAR USUARIO", "Usuario dora (Dora), rol Administrador", ""},
                     {"2026-12-14", "19:00:00", "beto", "REABRIR ORDEN",
                      "Orden 2 del 2026-12-14 10:00:00, cliente 0, Credito, total $ 6.000", ""},
                     {"2026-12-14", "19:00:00", "beto", "ELIMINAR TODAS LAS ÓRDENES", "Órdenes: 1 (de la 1 a la 1), total $ 9.000",
                      "Fin de temporada"},
                 }));
        // The voids keep each deleted order with the session open then.
        QCOMPARE(fx.rows(QStringLiteral("SELECT ventas_cod, total, pago, usuario, motivo FROM cajaanulada ORDER BY idanulada")),
                 (QList<QStringList>{{"3", "2000", "Efectivo", "ana", "El cliente no la quiso"},
                                     {"1", "9000", "Efectivo", "beto", "Fin de temporada"}}));
        // After these deletions no sale is left tied to a session.
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM cajaventa")), QStringLiteral("0"));

        // readAudit filters by an inclusive date range and optionally by one action; a range with
        // no activity returns nothing.
        QCOMPARE(readAudit(fx.db(), QStringLiteral("2026-12-14"), QStringLiteral("2026-12-14"), kAuditDeleteOrder).size(), 1);
        QCOMPARE(readAudit(fx.db(), QStringLiteral("2026-12-15"), QStringLiteral("2026-12-31")).size(), 0);
    }

    // The preferences' counter, the inventory and an import leave their rows.
    void auditOfOtherChanges()
    {
        tk::Folder fx;
        shop(fx);
        setAuditUser(QStringLiteral("beto"));
        // Inventory control is switched to "C" before the inventory is opened.
        iniWriteAll({{QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("C")}});
        QCOMPARE(openInventory(fx.db()), kMsgOpened);
        QCOMPARE(closeInventory(), kMsgClosed);
        // One CSV line with its CRLF ending, which the audit row reports as 1 line read and 1 row
        // added.
        importBytes(fx.db(), ExchangeTable::Clientes, "777,Eva,Paz,300,Calle 9,\r\n");
        // The inventory's day is the computer's.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(fx.rows(QStringLiteral("SELECT usuario, accion, valores FROM auditoria ORDER BY idauditoria")),
                 (QList<QStringList>{
                     {"beto", "ABRIR INVENTARIO", "Inventario del " + today + ", 3 ingredientes"},
                     {"beto", "CERRAR INVENTARIO", "Inventario del " + today},
                     {"beto", "IMPORTAR", "Tabla cliente: 1 líneas leídas, 1 filas agregadas"},
                 }));
    }

    // The Z and the audit trail from the command line: the Z as the receipt
    // printer's text or as PDF, the audit as a table; errors write nothing.
    void commandLine()
    {
        tk::Folder fx;
        shop(fx);
        const qint64 id = busyDay(fx);
        const CashFigures z = closeCash(fx.db(), id, QStringLiteral("ana"), false, 63000, {}, at(18, 0));
        QString error;
        const QString text = fx.path(QStringLiteral("z1.txt"));
        // The arguments are report, from, to, output path and Z number; 0 means success.
        QCOMPARE(runReportCommand({QStringLiteral("z"), QString(), QString(), text, QStringLiteral("1")}, error), 0);
        // The text file holds the report lines joined by newlines, with a final newline, in UTF-8.
        QCOMPARE(fx.fileBytes(QStringLiteral("z1.txt")), (cashReportLines(z).join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        QCOMPARE(runReportCommand({QStringLiteral("z"), QString(), QString(), fx.path(QStringLiteral("z1.pdf")), QStringLiteral("1")}, error), 0);
        QVERIFY(fx.fileBytes(QStringLiteral("z1.pdf")).startsWith("%PDF"));
        QCOMPARE(runReportCommand({QStringLiteral("audit"), QStringLiteral("2026-12-14"), QStringLiteral("2026-12-14"),
                                   fx.path(QStringLiteral("a.csv")), QString()},
                                  error),
                 0);
        const QString csv = QString::fromUtf8(fx.fileBytes(QStringLiteral("a.csv")));
        QVERIFY2(csv.contains(QStringLiteral("ELIMINAR ORDEN")) && csv.contains(QStringLiteral("El cliente no la quiso")), qPrintable(csv));

        struct Bad {
            QString number;
            QString out;
            int rc;
            QString message;
        };
        // A missing number or an unsupported extension gives exit code 2, while a Z that does not
        // exist gives 1.
        const QList<Bad> bad = {
            {QString(), QStringLiteral("z.txt"), 2, QStringLiteral("Falta --number N: el número del corte Z (entero mayor que cero)")},
            {QStringLiteral("7"), QStringLiteral("z.txt"), 1, QStringLiteral("CORTE Z NO ENCONTRADO")},
            {QStringLiteral("1"), QStringLiteral("z.xlsx"), 2,
             QStringLiteral("El reporte \"z\" se escribe en PDF o en texto: use --out ARCHIVO.pdf o ARCHIVO.txt")},
        };
        for (const Bad& b : bad) {
            error.clear();
            QCOMPARE(runReportCommand({QStringLiteral("z"), QString(), QString(), fx.path(b.out), b.number}, error), b.rc);
            QCOMPARE(error, b.message);
            // No failing case creates its output file.
            QVERIFY(!QFile::exists(fx.path(b.out)));
        }
    }
};

QTEST_MAIN(CashTest)
#include "tst_cash.moc"
