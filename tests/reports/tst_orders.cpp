// The order list window as a user meets it from the menu: the list, moving in
// it, the search, the help label, the order document, taking an order back to
// the sale screen and placing it again, deleting, and the role rule.
#include "testkit.h"
#include "salekit.h"
#include "orderskit.h"

#include "pos/screens/pventaproductos.h"
#include "reports/screens/uordenr.h"
#include "reports/screens/urorden.h"
#include "shell/screens/linklabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace trv;
using tk::items;
using tk::grid;

using tk::openSale;

namespace {

// Title the menu action receives for the list; the first test expects the window to show exactly
// this text.
const QString kListTitle = QStringLiteral("Seleccione Una Orden - Trivanta V 1.1");

// Opens the list from the menu and runs `f` inside it.
void withList(const std::function<void(TFRordenr*)>& f)
{
    // Set only after `f` has run, so the check after the menu call fails when no modal window
    // appeared or when it was not a TFRordenr (the QVERIFY on `d` returns from the lambda before
    // reaching this flag).
    bool ran = false;
    // The hook is installed before the menu action so that `f` runs while the list is still open.
    // By the time OpenOrderList returns, the list has closed, as the row count check at the end of
    // the first test shows.
    tk::whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFRordenr*>(w);
        QVERIFY(d);
        f(d);
        ran = true;
    });
    frameActions().OpenOrderList(kListTitle);
    QVERIFY(ran);
}

// Reads the five shown columns (number, client id, date, time, total) of row `r` as text, so a
// whole row can be compared in one QCOMPARE.
QStringList row(TFRordenr* d, int r)
{
    QStringList out;
    for (int c = 0; c < 5; ++c)
        out << d->model()->data(d->model()->index(r, c)).toString();
    return out;
}

// Four-character mask of the move buttons B1 to B4 (tooltips "Primero", "Anterior", "Siguiente",
// "Ultimo"), '1' for enabled. On the first of three rows the mask is "0011": nothing lies before,
// so only forward moves are on.
QString enabled(TFRordenr* d)
{
    QString s;
    for (QPushButton* b : {d->B1, d->B2, d->B3, d->B4})
        s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Seeds the stored orders 5, 6 and 8 and logs in "ana" with `role`, then wires the sale and order
// screens. The default role is the one that sees both delete buttons; "Empleado" does not.
void setUp(tk::Fixture& fx, const QString& role = QStringLiteral("Administrador"))
{
    ok::addOrders(fx);
    CurrentUser = {QStringLiteral("ana"), role, QStringLiteral("1")};
    wirePos();
    wireOrders();
}

} // namespace

// Each slot builds its own Fixture, so no slot sees the orders, stock or dialogs left by another.
class OrdersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheFirstOrderSelected()
    {
        tk::Fixture fx(true);
        setUp(fx);
        withList([&](TFRordenr* d) {
            QCOMPARE(d->windowTitle(), kListTitle);
            QCOMPARE(d->metaObject()->className(), "TFRordenr");
            QCOMPARE(d->model()->rowCount(), 3);
            // Order 5 is the first row; its total of 32000 comes back later as the sale total
            // after it is reopened.
            QCOMPARE(row(d, 0), (QStringList{"5", "1020304050", "2026-03-02", "10:15:00", "32000"}));
            // Order 8 carries client id "0", the order whose client is gone in the reopen test
            // below.
            QCOMPARE(row(d, 2), (QStringList{"8", "0", "2026-03-02", "20:00:00", "9000"}));
            QCOMPARE(d->selectedRow(), 0);
            QCOMPARE(enabled(d), QStringLiteral("0011"));
            QVERIFY(d->B11->isVisibleTo(d));
            QVERIFY(d->B12->isVisibleTo(d));
            // The progress bar stays hidden on opening; the reopen tests check it is hidden again
            // once the work ends.
            QVERIFY(d->PG1->isHidden());
            QCOMPARE(d->BGRALabel1->text(), QStringLiteral("Seleccione una orden"));
            QCOMPARE(d->B9->text(), QStringLiteral("Detalles"));
            QCOMPARE(d->B10->text(), QStringLiteral("Cerrar"));
            const QStringList hints = {d->BGRAButton10->toolTip(), d->BGRAButton11->toolTip(), d->B1->toolTip(),
                                       d->B2->toolTip(), d->B3->toolTip(), d->B4->toolTip(), d->B9->toolTip(),
                                       d->B5->toolTip(), d->B12->toolTip(), d->B11->toolTip()};
            QCOMPARE(hints, (QStringList{"Buscar", "Reestablecer", "Primero", "Anterior", "Siguiente", "Ultimo",
                                         "Detalles de la orden", "Modificar orden", "Borrar actual", "Borrar todos"}));
            // Every widget must also be reachable by its object name, not only through the members
            // used above.
            for (const char* name : {"SG1", "E1", "BGRAButton10", "BGRAButton11", "B1", "B2", "B3", "B4", "B9", "B5",
                                     "B12", "B11", "B10", "PG1", "Label1", "BGRALabel1"})
                QVERIFY2(d->findChild<QWidget*>(QString::fromLatin1(name)), name);
        });
        // Closing cuts the list back to its header.
        QCOMPARE(win<TFRordenr>()->model()->rowCount(), 0);
    }

    void employeesCannotDelete()
    {
        tk::Fixture fx(true);
        setUp(fx, QStringLiteral("Empleado"));
        withList([&](TFRordenr* d) {
            // The role rule hides both delete buttons from employees, while "Modificar orden" (B5)
            // stays visible to them.
            QVERIFY(!d->B11->isVisibleTo(d));
            QVERIFY(!d->B12->isVisibleTo(d));
            QVERIFY(d->B5->isVisibleTo(d));
        });
    }

    void navigationFollowsTheSelectedRow()
    {
        tk::Fixture fx(true);
        setUp(fx);
        withList([&](TFRordenr* d) {
            // Each move recomputes the mask from the new row: the last row gives "1100", a middle
            // row "1111", and the first row "0011".
            d->B4->click();
            QCOMPARE(d->selectedRow(), 2);
            QCOMPARE(enabled(d), QStringLiteral("1100"));
            d->B2->click();
            QCOMPARE(d->selectedRow(), 1);
            QCOMPARE(enabled(d), QStringLiteral("1111"));
            d->B3->click();
            QCOMPARE(d->selectedRow(), 2);
            QCOMPARE(enabled(d), QStringLiteral("1100"));
            d->B1->click();
            QCOMPARE(d->selectedRow(), 0);
            QCOMPARE(enabled(d), QStringLiteral("0011"));
            // A click on a row applies the same rule.
            QTest::mouseClick(d->SG1->viewport(), Qt::LeftButton, {}, d->SG1->visualRect(d->model()->index(1, 0)).center());
            QCOMPARE(d->selectedRow(), 1);
            QCOMPARE(enabled(d), QStringLiteral("1111"));
        });
    }

    void aSingleOrderLeavesNoMoveEnabled()
    {
        tk::Fixture fx(true);
        setUp(fx);
        // Leaves only order 6. One row is both first and last, so all four moves are off ("0000").
        fx.exec(QStringLiteral("DELETE FROM ventas WHERE cod <> 6"));
        withList([&](TFRordenr* d) {
            QCOMPARE(d->model()->rowCount(), 1);
            QCOMPARE(enabled(d), QStringLiteral("0000"));
        });
    }

    void searchSelectsOrSaysNotFound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        // A row of -1 means not found: a miss clears the selection and the search box and shows
        // one message. A hit leaves the typed text in place.
        QTest::newRow("number") << "8" << 2;
        QTest::newRow("cedula prefix") << "7955" << 1;
        // Only the stored ISO form of a date matches. The same day written as "03/03/2026" finds
        // nothing.
        QTest::newRow("date") << "2026-03-03" << 1;
        QTest::newRow("date typed otherwise") << "03/03/2026" << -1;
        QTest::newRow("unknown") << "12345" << -1;
    }
    void searchSelectsOrSaysNotFound()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        tk::Fixture fx(true);
        setUp(fx);
        withList([&](TFRordenr* d) {
            // The selection starts on the last row, so a hit must move it and a miss must clear it
            // to -1 rather than leave row 2 selected.
            d->B4->click();
            QTest::keyClicks(d->E1, text);
            d->BGRAButton10->click();
            QCOMPARE(d->selectedRow(), row);
            if (row >= 0) {
                QVERIFY(fx.dialogs.shown.isEmpty());
                QCOMPARE(d->E1->text(), text);
            } else {
                QCOMPARE(fx.dialogs.texts(), QStringList{"ORDEN NO ENCONTRADA"});
                QCOMPARE(d->E1->text(), QString());
            }
            // "Reestablecer" empties the search and goes back to the first order.
            QTest::keyClicks(d->E1, QStringLiteral("x"));
            d->BGRAButton11->click();
            QCOMPARE(d->E1->text(), QString());
            QCOMPARE(d->selectedRow(), 0);
        });
    }

    void enterInTheSearchBoxSearchesOnce()
    {
        tk::Fixture fx(true);
        setUp(fx);
        withList([&](TFRordenr* d) {
            QTest::keyClicks(d->E1, QStringLiteral("nada"));
            QTest::keyClick(d->E1, Qt::Key_Return);
            QCOMPARE(fx.dialogs.texts(), QStringList{"ORDEN NO ENCONTRADA"});
            // Return in the search box must neither press "Detalles" (no order document opens) nor
            // close the list.
            QVERIFY(!WindowRegistry::find<TFOrden>());
            QVERIFY(d->isVisible());
            QTest::keyClicks(d->E1, QStringLiteral("7955"));
            QTest::keyClick(d->E1, Qt::Key_Return);
            QCOMPARE(d->selectedRow(), 1);
            // Still one message: the second search found order 6 and added none, and each Return
            // searched only once.
            QCOMPARE(fx.dialogs.shown.size(), 1);
        });
    }

    void helpLabelExpandsAndCollapses()
    {
        tk::Fixture fx(true);
        setUp(fx);
        withList([&](TFRordenr* d) {
            // Compared character for character, spacing and line breaks included.
            QCOMPARE(d->Label1->text(),
                     QStringLiteral("Seleccione una orden y de clic en\"detalles\" para\n"
                                    "obtener más información de la orden seleccionada.\n"
                                    "Utilice el buscador para encontrar una orden \nfácilmente."));
            // Collapsed the label is 21 high. Each click toggles it between 21 and 69 and swaps
            // the tooltip between "Ver más" and "Ver menos".
            QCOMPARE(d->Label1->height(), 21);
            QCOMPARE(d->Label1->toolTip(), QStringLiteral("Ver más"));
            QTest::mouseClick(d->Label1, Qt::LeftButton);
            QCOMPARE(d->Label1->height(), 69);
            QCOMPARE(d->Label1->toolTip(), QStringLiteral("Ver menos"));
            QTest::mouseClick(d->Label1, Qt::LeftButton);
            QCOMPARE(d->Label1->height(), 21);
            QCOMPARE(d->Label1->toolTip(), QStringLiteral("Ver más"));
        });
    }

    void detailsShowsTheDocumentInItsPreview()
    {
        tk::Fixture fx(true);
        setUp(fx);
        withList([&](TFRordenr* d) {
            // Selects order 6 (second row) before asking for its document.
            d->B3->click();
            d->B9->click();
            QVERIFY(fx.dialogs.shown.isEmpty());
            auto* doc = WindowRegistry::find<TFOrden>();
            QVERIFY(doc && doc->document() && doc->preview());
            QCOMPARE(doc->preview()->windowTitle(), QStringLiteral("REPORTE ORDEN DE COMPRA"));
            QCOMPARE(doc->preview()->objectName(), QStringLiteral("PPDMain"));
            QVERIFY(doc->preview()->isVisible());
            // It belongs to the modal list, so the list lets it take clicks.
            QCOMPARE(doc->preview()->parentWidget(), static_cast<QWidget*>(d));
            // The grid Kgg shows the same document with its merges.
            QAbstractItemModel* m = doc->Kgg->model();
            // Order 6 has one product line: six heading rows (0 to 5), the line at row 6, then
            // four footer rows, which gives 11. The five-row footer of the two-line order in the
            // operations test follows the same layout.
            QCOMPARE(m->rowCount(), 11);
            QCOMPARE(m->columnCount(), 6);
            QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("6"));
            QCOMPARE(m->index(6, 0).data().toString(), QStringLiteral("Gaseosa"));
            // Row 0 merges the title over columns 2 and 3, and row 6 merges the product name over
            // columns 0 and 1. Row 7, the seller row, merges nothing.
            QCOMPARE(doc->Kgg->columnSpan(0, 2), 2);
            QCOMPARE(doc->Kgg->columnSpan(6, 0), 2);
            QCOMPARE(doc->Kgg->columnSpan(7, 0), 1);
        });
    }

    void detailsWithoutLogoEndsWithTheFileError()
    {
        tk::Fixture fx(true);
        setUp(fx);
        // Without the logo file in the fixture folder, "Detalles" ends with an error dialog naming
        // the file, and no document window is left open.
        QVERIFY(QFile::remove(fx.path(QStringLiteral("Reporte.png"))));
        withList([&](TFRordenr* d) {
            d->B9->click();
            QCOMPARE(fx.dialogs.texts(QStringLiteral("error")), QStringList{"No se encuentra el archivo \"Reporte.png\""});
            QVERIFY(!WindowRegistry::find<TFOrden>());
        });
    }

    void withoutSelectionNothingHappens()
    {
        tk::Fixture fx(true);
        setUp(fx);
        // The sale screen is opened first so the test can show that the buttons below leave it
        // untouched.
        auto* sale = openSale();
        withList([&](TFRordenr* d) {
            QTest::keyClicks(d->E1, QStringLiteral("nada"));
            d->BGRAButton10->click();
            // The failed search leaves no row selected.
            QCOMPARE(d->selectedRow(), -1);
            // The not-found message is dropped, and a "yes" is queued that any confirmation would
            // consume. Because nothing is shown at all, the three buttons return before even
            // asking.
            fx.dialogs.clear();
            fx.dialogs.answer(true);
            for (QPushButton* b : {d->B9, d->B5, d->B12})
                b->click();
            QVERIFY(fx.dialogs.shown.isEmpty());
            QCOMPARE(d->model()->rowCount(), 3);
        });
        QVERIFY(!WindowRegistry::find<TFOrden>());
        // The sale keeps its new order number 1, no order was deleted, and item 1's stock is still
        // the seeded 60.0.
        QCOMPARE(items(sale->LB1), QStringList{"Orden de compra Nº: 1"});
        QCOMPARE(sale->orderNumber(), QStringLiteral("1"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM ventas")), QStringLiteral("3"));
        QCOMPARE(ok::stock(fx, 1), QStringLiteral("60.0"));
    }

    void reopenPutsTheOrderOnTheSaleScreenAndItIsPlacedAgain()
    {
        tk::Fixture fx(true);
        setUp(fx);
        // These three settings are written before the sale screen opens. With them in place,
        // placing the order again shows only the sale message checked below.
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
        iniWrite(QStringLiteral("inventario"), QStringLiteral("mostraring"), QStringLiteral("NO"));
        iniWrite(QStringLiteral("general"), QStringLiteral("impresion"), QStringLiteral("NO"));
        auto* sale = openSale();
        withList([&](TFRordenr* d) {
            d->B5->click();
            QVERIFY(fx.dialogs.shown.isEmpty());
            QVERIFY(d->PG1->isHidden());
            // Reopening removes the order from the stored ones, so order 6 moves up to the first
            // row.
            QCOMPARE(d->model()->rowCount(), 2);  // the order left the stored ones
            QCOMPARE(row(d, 0).first(), QStringLiteral("6"));
        });
        QCOMPARE(items(sale->LB1), (QStringList{"Orden de compra Nº: 5", "Cedula del cliente: ", "1020304050",
                                                "Nombre del cliente:", "Laura Gómez"}));
        QCOMPARE(sale->orderNumber(), QStringLiteral("5"));
        QCOMPARE(sale->clientCedula(), QStringLiteral("1020304050"));
        QVERIFY(sale->clientChosen());
        // 2 × 8500 + 1 × 15000 = 32000, the total shown in E2 and the list's total for order 5.
        QCOMPARE(grid(sale->SG1), (QList<QStringList>{{"Hamburguesa sencilla", "8500", "2"}, {"Pizza mitad y mitad", "15000", "1"}}));
        QCOMPARE(sale->E2->text(), QStringLiteral("32000"));
        // The reopened lines can be edited again by double-click.
        QVERIFY(sale->SG1->editTriggers() & QAbstractItemView::DoubleClicked);
        // Reopening gives stock back: item 1 goes from 60 to 62 for the two hamburgers, and item 3
        // from 80 to 82.
        QCOMPARE(ok::stock(fx, 1), QStringLiteral("62.0"));
        QCOMPARE(ok::stock(fx, 3), QStringLiteral("82.0"));

        // One hamburger less, then placed again under its old number.
        sale->SG1->selectRow(0);
        // Lowers the first line to one hamburger. The total becomes 8500 + 15000 = 23500; paying
        // 30000 leaves 30000 − 23500 = 6500 change.
        sale->BGRAButton13->click();
        QTest::keyClicks(sale->E3, QStringLiteral("30000"));
        sale->b2->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{"VENTA REALIZADA\r\nCAMBIO = 6500"});
        // The order is stored again under its old number 5, with the same client and the new
        // total.
        QCOMPARE(fx.rows(QStringLiteral("SELECT cod, cliente_cedula, total FROM ventas WHERE cod = 5")),
                 (QList<QStringList>{{"5", "1020304050", "23500"}}));
        // The custom pizza is stored under id "07", its temporary product, and not under catalogue
        // product 7.
        QCOMPARE(fx.rows(QStringLiteral("SELECT producto_idproducto, cantidad FROM producto_has_ventas WHERE ventas_cod = 5 ORDER BY rowid")),
                 (QList<QStringList>{{"1", "1"}, {"07", "1"}}));
        // Stock: the two hamburgers came back, one went out again.
        QCOMPARE(ok::stock(fx, 1), QStringLiteral("61.0"));
        // Each figure is the reopened stock minus what the new sale takes: item 1 62→61, item 2
        // 47→46, item 3 82→80, item 8 18.5→18.0. The reopened values are those checked in the
        // operations test.
        QCOMPARE(ok::stock(fx, 2), QStringLiteral("46.0"));
        QCOMPARE(ok::stock(fx, 3), QStringLiteral("80.0"));
        QCOMPARE(ok::stock(fx, 8), QStringLiteral("18.0"));
    }

    void reopenThatFailsLeavesTheSaleScreenAlone()
    {
        tk::Fixture fx(true);
        setUp(fx);
        // A trigger that makes any delete from ventas fail, so reopening order 5 fails partway.
        fx.exec(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON ventas BEGIN SELECT RAISE(ABORT, 'ventas bloqueadas'); END"));
        auto* sale = openSale();
        withList([&](TFRordenr* d) {
            d->B5->click();
            // The SQLite message is passed through in the error dialog.
            QCOMPARE(fx.dialogs.texts(QStringLiteral("error")), QStringList{"Error de la base de datos. Detalle de SQLite: ventas bloqueadas"});
            QVERIFY(d->PG1->isHidden());
            QCOMPARE(d->model()->rowCount(), 3);
        });
        QCOMPARE(items(sale->LB1), QStringList{"Orden de compra Nº: 1"});
        QCOMPARE(sale->SG1->rowCount(), 0);
        // Item 1 is back at 60.0 and all three lines of order 5 remain. The stock given back
        // before the failure did not stay, and the sale screen still shows a fresh order 1 with no
        // lines.
        QCOMPARE(ok::stock(fx, 1), QStringLiteral("60.0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM producto_has_ventas WHERE ventas_cod = 5")), QStringLiteral("3"));
    }

    void reopenOfAnOrderWhoseClientIsGone()
    {
        tk::Fixture fx(true);
        setUp(fx);
        auto* sale = openSale();
        // A client is chosen first, so the test shows that reopening an order with client id "0"
        // clears that choice instead of keeping it.
        sale->SetClient(QStringLiteral("79555123"));
        withList([&](TFRordenr* d) {
            // Goes to order 8, the last row, before reopening it.
            d->B4->click();
            d->B5->click();
        });
        QCOMPARE(items(sale->LB1), QStringList{"Orden de compra Nº: 8"});
        QCOMPARE(sale->clientCedula(), QStringLiteral("0"));
        QVERIFY(!sale->clientChosen());
        QCOMPARE(grid(sale->SG1), (QList<QStringList>{{"Perro especial", "9000", "1"}}));
    }

    void deleteCurrentAsksFirst()
    {
        tk::Fixture fx(true);
        setUp(fx);
        withList([&](TFRordenr* d) {
            // Selects order 6. The prompt below names it.
            d->B3->click();
            // The first "no" stops at the confirmation, so no reason is asked and the order stays.
            fx.dialogs.answer(false);
            d->B12->click();
            QCOMPARE(fx.dialogs.texts(QStringLiteral("ask")), QStringList{"Esta seguro que desea borrar esta orden "});
            QCOMPARE(d->model()->rowCount(), 3);
            // Cancelling the reason keeps the order.
            fx.dialogs.answer(true);
            d->B12->click();
            QCOMPARE(d->model()->rowCount(), 3);
            fx.dialogs.answer(true);
            fx.dialogs.answer(QStringLiteral("Pedido repetido"));
            d->B12->click();
            QCOMPARE(fx.dialogs.texts(QStringLiteral("text")).last(), QStringLiteral("Escriba el motivo para borrar la orden 6:"));
            QCOMPARE(d->model()->rowCount(), 2);
            QCOMPARE(row(d, 1).first(), QStringLiteral("8"));
        });
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM ventas WHERE cod = 6")), QStringLiteral("0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM producto_has_ventas WHERE ventas_cod = 6")), QStringLiteral("0"));
        // Unlike reopening, deleting gives no stock back: item 13 stays at 48.0.
        QCOMPARE(ok::stock(fx, 13), QStringLiteral("48.0"));  // no stock back
        // One audit row records the action together with the reason typed.
        QCOMPARE(fx.value(QStringLiteral("SELECT accion || ' / ' || motivo FROM auditoria")),
                 QStringLiteral("ELIMINAR ORDEN / Pedido repetido"));
    }

    void deleteAllEmptiesTheList()
    {
        tk::Fixture fx(true);
        setUp(fx);
        withList([&](TFRordenr* d) {
            // One confirmation and one reason are enough for the whole list. The audit holds a
            // single row for the deletion of everything.
            fx.dialogs.answer(true);
            fx.dialogs.answer(QStringLiteral("Cierre del mes"));
            d->B11->click();
            QCOMPARE(fx.dialogs.texts(QStringLiteral("ask")),
                     QStringList{"Esta seguro que desea borrar todas las órdenes de compra"});
            QCOMPARE(d->model()->rowCount(), 0);
        });
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM ventas")), QStringLiteral("0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM producto_has_ventas")), QStringLiteral("0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT accion || ' / ' || motivo FROM auditoria")),
                 QStringLiteral("ELIMINAR TODAS LAS ÓRDENES / Cierre del mes"));
    }
};

QTEST_MAIN(OrdersTest)
#include "tst_orders.moc"
