// The menu "Caja" through its windows: a shop's day opened with a float,
// sales, cash taken out, an order deleted with its reason and a blind close
// short by 1.000; the stored Z reports, the audit report for administrators
// only, who may close a session and what signing in announces.
#include "salekit.h"
#include "pos/shopkit.h"

#include "cash/audit.h"
#include "cash/cash.h"
#include "cash/screens/caja.h"
#include "pos/placeorder.h"
#include "printing/drawer.h"
#include "reports/cash_reports.h"
#include "reports/orders_ops.h"
#include "store/config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace trv;

namespace {

// Builds the shop used by every test here: the small shop, 100 units of each ingredient, and users
// 2 (beto, Administrador) and 3 (carla, Empleado). These ids and roles are the ones signIn is
// given later. It then writes the settings and calls wireCash.
void cashShop(tk::Fixture& fx)
{
    tk::smallShop(fx);
    fx.exec(QStringLiteral("UPDATE ingredientes SET cantidad = 100;"
                           "INSERT INTO usuario VALUES (2, 'Beto Admin', 'beto', '', 'Administrador');"
                           "INSERT INTO usuario VALUES (3, 'Carla Cajera', 'carla', '', 'Empleado');"));
    // Each triple is section, key and value. With caja/control at "SI", the first sale in
    // aShopsDay is refused until a session is opened.
    iniWriteAll({{QStringLiteral("caja"), QStringLiteral("control"), QStringLiteral("SI")},
                 {QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N")},
                 {QStringLiteral("general"), QStringLiteral("cliente"), QStringLiteral("NO")}});
    wireCash();
}

// Sets CurrentUser and the audit user together, so every audit row written afterwards names this
// login. The arguments are login, role and id, in that order.
void signIn(const char* login, const char* role, const char* id)
{
    CurrentUser = {QString::fromLatin1(login), QString::fromLatin1(role), QString::fromLatin1(id)};
    setAuditUser(CurrentUser.login);
}

// Takes the next order number, then places the order on till "1" using the real clock and the
// configuration read at that moment. Callers check the returned PlacedOrder's message or stored().
PlacedOrder sell(const QList<OrderLine>& lines, const QString& form, int paid, int discount = 0)
{
    Order o;
    o.number = nextOrderNumber(base());
    o.lines = lines;
    Payment p;
    p.form = form;
    p.paid = paid;
    p.discount = discount;
    return placeOrder(base(), o, p, QStringLiteral("1"), systemClock(), readConfig());
}

// The arguments come as name, quantity, price, but the braces put price before quantity, so keep
// the two orders apart when editing.
OrderLine item(const char* name, int quantity, int price)
{
    return {QString::fromUtf8(name), price, quantity, false, 0};
}

// The preview windows open now, closed.
int closePreviews()
{
    // Only visible top-level widgets named "PPDMain" are counted. A test that expects exactly one
    // report preview therefore also catches a window that was never opened, or a second one.
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("PPDMain") && w->isVisible()) {
            ++n;
            w->close();
        }
    }
    // Runs any deferred deletions now, so closed previews are gone before the next count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return n;
}

// Everything the user can read in a window.
QString textsOf(QWidget* w)
{
    // Gathers label texts, line-edit texts and the window title, joined by '|'. The blind close
    // checks that a '$' appears nowhere in this string.
    QStringList out;
    for (auto* l : w->findChildren<QLabel*>())
        out << l->text();
    for (auto* e : w->findChildren<QLineEdit*>())
        out << e->text();
    out << w->windowTitle();
    return out.join(QLatin1Char('|'));
}

// Registers a handler for the next modal dialog. It must be called before the menu action that
// opens the dialog is triggered. If the modal is not a W, QVERIFY2 fails with the class name
// found, or "none", and returns from the lambda, so f is never called with null.
template <class W>
void inModal(const std::function<void(W*)>& f)
{
    tk::whenModal([f](QWidget* m) {
        auto* w = qobject_cast<W*>(m);
        QVERIFY2(w, m ? m->metaObject()->className() : "none");
        f(w);
    });
}

} // namespace

class CajaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function, so a stray preview or a signed-in audit user does not carry
    // over into the next test.
    void cleanup()
    {
        closePreviews();
        setAuditUser(QString());
    }

    void aShopsDay()
    {
        tk::Fixture fx;
        cashShop(fx);
        signIn("ana", "Empleado", "1");
        Tpuntodeventaproductos* sale = tk::openSale();

        // With cash control on and no session open, the sale is refused and its message is the one
        // shown to the cashier.
        QCOMPARE(sell({item("Agua", 1, 2000)}, QStringLiteral("Efectivo"), 2000).message, kMsgMustOpenCash);

        // Open with a float, typed as the cashier writes it.
        bool seen = false;
        // The float is typed with dots as thousands separators; the stored base below reads 50000.
        inModal<TFAbrirCaja>([&](TFAbrirCaja* d) {
            seen = true;
            tk::type(d->E1, QStringLiteral("50.000"));
            QTest::mouseClick(d->B1, Qt::LeftButton);
        });
        sale->menuAction(QStringLiteral("MenuAbrirCaja"))->trigger();
        QVERIFY(seen);
        QCOMPARE(fx.dialogs.last(), QStringLiteral("CAJA ABIERTA"));
        QCOMPARE(fx.rows(QStringLiteral("SELECT numero, abrio, base, estado FROM cajasesion")),
                 (QList<QStringList>{{"1", "ana", "50000", "A"}}));

        // Order 1: 5.000 + 2 × 2.000 = 9.000 in cash. Order 2: 7.000 less 1.000 on credit. Order
        // 3: 2.000 in cash.
        QVERIFY(sell({item("Perro", 1, 5000), item("Agua", 2, 2000)}, QStringLiteral("Efectivo"), 10000).stored());
        QVERIFY(sell({item("Hamburguesa", 1, 7000)}, QStringLiteral("Credito"), 6000, 1000).stored());
        QVERIFY(sell({item("Agua", 1, 2000)}, QStringLiteral("Efectivo"), 2000).stored());

        // Cash taken out, with its reason.
        inModal<TFMovimientoCaja>([&](TFMovimientoCaja* d) {
            // R2 must already be checked. The 5.000 typed here is subtracted from the expected
            // cash at the close, so the test relies on that default being the withdrawal.
            QVERIFY(d->R2->isChecked());
            tk::type(d->E1, QStringLiteral("5000"));
            tk::type(d->E2, QStringLiteral("Compra de gas"));
            QTest::mouseClick(d->B1, Qt::LeftButton);
        });
        sale->menuAction(QStringLiteral("MenuMovimientoCaja"))->trigger();
        QCOMPARE(fx.dialogs.last(), QStringLiteral("MOVIMIENTO DE EFECTIVO REGISTRADO"));

        // Deletes order 3, the 2.000 cash sale. It becomes the session's single void, and cash
        // sales drop back to 9.000.
        deleteOrder(base(), QStringLiteral("3"), QStringLiteral("Se cobró dos veces"));

        // The running figures, nothing closed.
        sale->menuAction(QStringLiteral("MenuCorteX"))->trigger();
        // The X report opens one preview but leaves the session open ("A").
        QCOMPARE(closePreviews(), 1);
        QCOMPARE(fx.value(QStringLiteral("SELECT estado FROM cajasesion")), QStringLiteral("A"));

        // The blind close: nothing expected is shown before the count.
        seen = false;
        inModal<TFCerrarCaja>([&](TFCerrarCaja* d) {
            seen = true;
            QVERIFY2(!textsOf(d).contains(QLatin1Char('$')), qPrintable(textsOf(d)));
            QVERIFY(!d->SG1->isVisible());
            tk::type(d->E1, QStringLiteral("53.000"));
            // The yes answer is queued before the click, so the confirmation question that the
            // click raises is answered.
            fx.dialogs.answer(true);
            QTest::mouseClick(d->B1, Qt::LeftButton);
        });
        sale->menuAction(QStringLiteral("MenuCerrarCaja"))->trigger();
        QVERIFY(seen);
        QCOMPARE(fx.dialogs.texts(QStringLiteral("ask")).last(),
                 QStringLiteral("¿Cerrar la caja con $ 53.000 contados? El corte Z no se puede cambiar después."));
        QCOMPARE(closePreviews(), 1);
        // 50.000 + 9.000 in cash - 5.000 taken out = 54.000 expected, 53.000
        // counted; each figure as the database holds it.
        const CashFigures z = storedZ(base(), 1);
        QCOMPARE(z.expected, qint64(54000));
        QCOMPARE(z.counted, qint64(53000));
        QCOMPARE(z.difference, qint64(-1000));
        // Totals are checked against the database sums instead of constants, so they follow
        // whatever ventas holds.
        QCOMPARE(QString::number(z.cashTotal), fx.value(QStringLiteral("SELECT sum(total) FROM ventas WHERE pago = 'Efectivo'")));
        QCOMPARE(QString::number(z.creditTotal), fx.value(QStringLiteral("SELECT sum(total) FROM ventas WHERE pago = 'Credito'")));
        QCOMPARE(z.voidCount, qint64(1));
        QCOMPARE(z.voids.first().number, qint64(3));
        QCOMPARE(z.voids.first().reason, QStringLiteral("Se cobró dos veces"));

        // The stored Z reports, and one of them again.
        inModal<TFCortes>([&](TFCortes* d) {
            const QList<QStringList> rows = tk::grid(d->SG1);
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().first(), QStringLiteral("1"));
            // From column 5 on come expected, counted and difference; a shortage is shown as "-$
            // 1.000".
            QCOMPARE(rows.first().mid(5), (QStringList{"$ 54.000", "$ 53.000", "-$ 1.000"}));
            QTest::mouseClick(d->B1, Qt::LeftButton);
        });
        sale->menuAction(QStringLiteral("MenuCortesAnteriores"))->trigger();
        QCOMPARE(closePreviews(), 1);

        // The audit report is for administrators.
        sale->menuAction(QStringLiteral("MenuAuditoria"))->trigger();
        // Ana is an Empleado, so only the refusal is shown and no dialog opens.
        QCOMPARE(fx.dialogs.last(), QStringLiteral("SOLO UN ADMINISTRADOR PUEDE VER LA AUDITORÍA"));
        signIn("beto", "Administrador", "2");
        inModal<TFAuditoria>([&](TFAuditoria* d) {
            d->CB1->setCurrentText(kAuditDeleteOrder);
            QTest::mouseClick(d->B1, Qt::LeftButton);
        });
        sale->menuAction(QStringLiteral("MenuAuditoria"))->trigger();
        QCOMPARE(closePreviews(), 1);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const auto doc = auditReport(base(), today, today, kAuditDeleteOrder);
        QCOMPARE(doc->rows().size(), 1);
        // The row names ana even though beto is signed in now, because the audit user was ana when
        // order 3 was deleted.
        QCOMPARE(doc->rows().value(0, QStringLiteral("usuario")), QStringLiteral("ana"));
        QCOMPARE(doc->rows().value(0, QStringLiteral("motivo")), QStringLiteral("Se cobró dos veces"));

        // A second session the same day starts from zero.
        inModal<TFAbrirCaja>([&](TFAbrirCaja* d) {
            tk::type(d->E1, QStringLiteral("20000"));
            QTest::mouseClick(d->B1, Qt::LeftButton);
        });
        sale->menuAction(QStringLiteral("MenuAbrirCaja"))->trigger();
        // The session opened above is the one open on till "1", numbered 2 on the same day.
        const auto next = openCashSession(base(), QStringLiteral("1"));
        QVERIFY(next);
        QCOMPARE(next->number, 2);
        const CashFigures f = cashFigures(base(), next->id);
        // None of session 1's sales, voids or movements carry over; the expected cash is just the
        // new float.
        QCOMPARE(f.salesCount + f.voidCount + f.cashIn + f.cashOut, qint64(0));
        QCOMPARE(f.expected, qint64(20000));
    }

    // The drawer opened without a sale is written in the audit trail and
    // counted in the session's figures; a sale's opening is not.
    void drawerOpeningsWithoutSale()
    {
        tk::Fixture fx;
        cashShop(fx);
        signIn("beto", "Administrador", "2");
        // A session with a float of 0, so drawer openings are counted against an open session.
        const CashSession s = openCash(base(), QStringLiteral("1"), QStringLiteral("beto"), 0, QDateTime::currentDateTime());
        const QDateTime now = QDateTime::currentDateTime();
        // The sale's opening writes no audit row. The manual opening and the printer test each
        // write one, with motivo "Abrir cajón" and "Prueba de impresora", and only those two are
        // counted.
        recordDrawerOpening({DrawerOpening::Reason::Sale, QStringLiteral("1"), QStringLiteral("beto"), now});
        recordDrawerOpening({DrawerOpening::Reason::Manual, QString(), QStringLiteral("beto"), now});
        recordDrawerOpening({DrawerOpening::Reason::Test, QString(), QStringLiteral("beto"), now});
        QCOMPARE(fx.rows(QStringLiteral("SELECT usuario, accion, motivo FROM auditoria WHERE accion = 'ABRIR CAJÓN SIN VENTA'")),
                 (QList<QStringList>{{"beto", "ABRIR CAJÓN SIN VENTA", "Abrir cajón"},
                                     {"beto", "ABRIR CAJÓN SIN VENTA", "Prueba de impresora"}}));
        QCOMPARE(cashFigures(base(), s.id).drawerOpenings, qint64(2));
    }

    // A session left open since yesterday: announced at sign-in, closed only
    // by an administrator, here counted by bills and coins.
    void sessionLeftOpen()
    {
        tk::Fixture fx;
        cashShop(fx);
        const QDate yesterday = QDate::currentDate().addDays(-1);
        // Opened yesterday at 8:00 with a float of 10.000, so on sign-in today the session counts
        // as left open.
        openCash(base(), QStringLiteral("1"), QStringLiteral("ana"), 10000, QDateTime(yesterday, QTime(8, 0)));
        signIn("ana", "Empleado", "1");
        Tpuntodeventaproductos* sale = tk::openSale();

        // The announcement names the till, the opening date as dd/MM/yyyy, the session number and
        // who opened it.
        frameActions().SignedIn();
        QCOMPARE(fx.dialogs.last(), QStringLiteral("LA CAJA 1 QUEDÓ ABIERTA DESDE EL %1 (SESIÓN 1, ABRIÓ ana): "
                                                   "UN ADMINISTRADOR DEBE CERRARLA CON \"Cerrar caja (Z)\"")
                                        .arg(yesterday.toString(QStringLiteral("dd/MM/yyyy"))));

        // Ana opened this session but on an earlier day, so closing it is refused and the session
        // stays open.
        sale->menuAction(QStringLiteral("MenuCerrarCaja"))->trigger();
        QCOMPARE(fx.dialogs.last(), kMsgOnlyAdminCloses);
        QCOMPARE(fx.value(QStringLiteral("SELECT estado FROM cajasesion")), QStringLiteral("A"));

        signIn("beto", "Administrador", "2");
        inModal<TFCerrarCaja>([&](TFCerrarCaja* d) {
            // Checking CB1 switches to counting by bills and coins. The grid appears, and E1
            // becomes read-only because it is computed from the grid.
            d->CB1->setChecked(true);
            QVERIFY(d->SG1->isVisible());
            QVERIFY(d->E1->isReadOnly());
            // One 10.000 note and three 50 coins: 10.000 + 150 = 10.150 counted. Column 2 holds
            // each row's subtotal.
            d->SG1->item(3, 1)->setText(QStringLiteral("1"));   // 10.000
            d->SG1->item(10, 1)->setText(QStringLiteral("3"));  // 50
            QCOMPARE(d->E1->text(), QStringLiteral("10150"));
            QCOMPARE(d->SG1->item(10, 2)->text(), QStringLiteral("$ 150"));
            fx.dialogs.answer(true);
            QTest::mouseClick(d->B1, Qt::LeftButton);
        });
        sale->menuAction(QStringLiteral("MenuCerrarCaja"))->trigger();
        QCOMPARE(closePreviews(), 1);
        // 10.150 counted against 10.000 expected gives an overage of 150, stored as a positive
        // difference.
        QCOMPARE(fx.rows(QStringLiteral("SELECT numero, cerro, esperado, contado, diferencia FROM cortez")),
                 (QList<QStringList>{{"1", "beto", "10000", "10150", "150"}}));
        // Only the two rows given a count are stored with the Z.
        QCOMPARE(storedZ(base(), 1).denominations.size(), 2);
        // Signing in again after the close adds no new announcement, so the "DEBE CERRARLA" text
        // still appears exactly once.
        frameActions().SignedIn();
        QCOMPARE(fx.dialogs.texts(QStringLiteral("info")).filter(QStringLiteral("DEBE CERRARLA")).size(), 1);
    }
};

QTEST_MAIN(CajaTest)
#include "tst_caja.moc"
