// A day at the counter through the wired program: the real start-up wiring,
// sign-in, the catalogue, the inventory period, a sale with its receipt and
// remaining stock, a write-off, and the end of the day.
#include "salekit.h"
#include "testkit.h"
#include "app/startup.h"
#include "catalogue/screens/ucategorias.h"
#include "inventory/screens/inventario.h"
#include "inventory/screens/udetallesbajas.h"
#include "pos/screens/unotificar.h"
#include "pos/screens/pventaproductos.h"
#include "pos/screens/seleccionarcliente.h"
#include "pos/screens/uagregarp.h"
#include "shell/screens/pventas.h"
#include "shell/screens/workscreen.h"
#include "store/settings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace trv;
using tk::items;

namespace {
// Returns the first item whose text matches exactly, or nullptr when none does.
QListWidgetItem* itemNamed(QListWidget* l, const QString& text)
{
    for (int i = 0; i < l->count(); ++i) {
        if (l->item(i)->text() == text)
            return l->item(i);
    }
    return nullptr;
}

// Selects the first row whose cell in the given column matches the text exactly. With no match, a
// failure naming the text is recorded.
void selectRowWithText(QTableView* grid, int column, const QString& text)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        if (grid->model()->index(r, column).data().toString() == text) {
            grid->selectRow(r);
            return;
        }
    }
    QFAIL(qPrintable("no row " + text));
}
} // namespace

class JourneyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The cashier's hands stay on the keyboard and the scanner: sign in,
    // three scans, one more of the last with "+", the discount, the amount
    // paid, Enter.
    void aSaleWithoutTheMouse()
    {
        tk::Fixture fx(true, false);
        // The windows are built through the start-up path, so the keyboard flow below runs through
        // the real wiring.
        Starter::createWindows();
        // With this setting the sale below is recorded without an open inventory. The other
        // journey, which does not write it, shows the refusal instead.
        iniWrite("inventario", "controlinv", "N");
        auto* login = WindowRegistry::find<Tpuntodeventacategoria>();
        login->E1->setText("Ana Ruiz");
        login->E2->setText("ana");
        login->E3->setText("clave1");
        // This click registers the user, as the other journey's "USUARIO REGISTRADO" message shows
        // for the same button. The fields are then emptied so that sign-in is typed from the
        // keyboard alone.
        login->BGRAButton2->click();
        login->E1->clear();
        login->E2->clear();
        login->E3->clear();
        login->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login));
        // A person types more slowly than a scanner.
        auto keys = [](const QString& text, int pauseMs = 60) {
            // Each helper sends its input to whatever has the focus at that moment, so every step
            // also checks that the program moved the focus where a keyboard user needs it.
            QWidget* w = QApplication::focusWidget();
            QVERIFY2(w, "nothing has the focus");
            QTest::keyClicks(w, text, Qt::NoModifier, pauseMs);
        };
        auto scan = [](const QString& code) {
            QWidget* w = QApplication::focusWidget();
            QVERIFY2(w, "nothing has the focus");
            tk::scan(w, code);
        };
        auto key = [](int k) {
            QWidget* w = QApplication::focusWidget();
            QVERIFY2(w, "nothing has the focus");
            QTest::keyClick(w, Qt::Key(k));
        };
        // Returns the focused control's object name, or an empty string when nothing has the
        // focus.
        auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };

        // The focus starts on E2. The texts typed before and after the Tab then sign in on Return.
        QCOMPARE(focused(), QString("E2"));
        keys("ana");
        key(Qt::Key_Tab);
        keys("clave1");
        key(Qt::Key_Return);
        QCOMPARE(fx.dialogs.last(), QString("Bienvenido: Ana Ruiz"));
        auto* sale = WindowRegistry::find<Tpuntodeventaproductos>();
        QVERIFY(sale && sale->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(sale));
        // Signing in opens the sale window with the focus already in the search box, ready for the
        // scanner.
        QCOMPARE(focused(), QString("editbuscar"));

        for (const char* name : {"Hamburguesa sencilla", "Gaseosa", "Jugo de naranja"}) {
            // Each barcode is read from the database by product name rather than written into the
            // test.
            scan(fx.value(QString("SELECT barcode FROM producto WHERE nom = '%1'").arg(name)));
        }
        // Plus repeats the last scanned product by raising its quantity, so the juice line shows 2
        // instead of a fourth row appearing.
        key(Qt::Key_Plus);
        QCOMPARE(tk::grid(sale->SG1), (QList<QStringList>{{"Hamburguesa sencilla", "8500", "1"},
                                                         {"Gaseosa", "3000", "1"},
                                                         {"Jugo de naranja", "4000", "2"}}));
        QCOMPARE(sale->E2->text(), QString("19500"));  // 8500 + 3000 + 2 x 4000
        QCOMPARE(focused(), QString("editbuscar"));

        key(Qt::Key_Tab);
        QCOMPARE(focused(), QString("E1"));
        keys("0");
        key(Qt::Key_Tab);
        QCOMPARE(focused(), QString("E3"));
        keys("20000");
        // The log is emptied so that only this sale's dialogs are compared below.
        fx.dialogs.clear();
        fx.dialogs.answer(true);  // no client: go on
        QStringList remaining;
        bool closedByEnter = false;
        // The handler runs when the next modal window opens during the sale. It records column 1
        // of each row, then presses Enter, after which the window must be hidden and its rows
        // cleared.
        tk::whenModal([&](QWidget* m) {
            auto* n = qobject_cast<TNotificar*>(m);
            QVERIFY(n);
            // The cashier's Enter reaches the window once it is in front.
            QVERIFY(QTest::qWaitForWindowActive(n));
            for (int r = 0; r < n->SG1->rowCount(); ++r)
                remaining << n->SG1->item(r, 1)->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            closedByEnter = !n->isVisible() && n->SG1->rowCount() == 0;
        });
        // Return in E3 finishes the sale. The change is 20000 - 19500 = 500, as the dialog text
        // shows.
        key(Qt::Key_Return);
        QVERIFY(closedByEnter);
        QVERIFY(remaining.contains("Pan hamburguesa"));
        QCOMPARE(fx.dialogs.texts(), (QStringList{"No ha seleccionado un cliente desea continuar: ",
                                                  "VENTA REALIZADA\r\nCAMBIO = 500\r\n¿DESEA IMPRIMIR LA ORDEN DE COMPRA?"}));
        QCOMPARE(fx.rows("SELECT total, pagado, cambio, pago FROM ventas"),
                 (QList<QStringList>{{"19500", "20000", "500", "Efectivo"}}));
        // There are three rows, not four: the repeated juice (product 9) is saved once with
        // quantity 2.
        QCOMPARE(fx.rows("SELECT producto_idproducto, cantidad FROM producto_has_ventas ORDER BY rowid"),
                 (QList<QStringList>{{"1", "1"}, {"8", "1"}, {"9", "2"}}));
        // The order is emptied once it is saved.
        QCOMPARE(sale->lineCount(), 0);

        // A new order starts in the discount box; the next scan still adds
        // its product.
        QCOMPARE(sale->focusWidget(), static_cast<QWidget*>(sale->E1));
        sale->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sale));
        // Scanning works from the discount box too: the product lands on the order, E1 keeps its
        // 0, and the focus returns to the search box.
        scan(fx.value("SELECT barcode FROM producto WHERE nom = 'Gaseosa'"));
        QCOMPARE(sale->lineCount(), 1);
        QCOMPARE(sale->E1->text(), QString("0"));
        QCOMPARE(focused(), QString("editbuscar"));
    }

    void aDayAtTheCounter()
    {
        tk::Fixture fx(true, false);
        // The ISO date text is the form that the gastos and debajas tables store, and it is used
        // in the queries and the write-off check below.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        Starter::createWindows();  // login, data module, wiring of every subsystem
        // The printed receipt goes to this PDF file, which is read back as text after the sale.
        fx.dialogs.pdfPath = fx.path("tiquete.pdf");

        // First start: register the administrator and sign in.
        auto* login = WindowRegistry::find<Tpuntodeventacategoria>();
        QTest::keyClicks(login->E1, "Ana Ruiz");
        QTest::keyClicks(login->E2, "ana");
        QTest::keyClicks(login->E3, "clave1");
        // On first start there is no user, so this click registers the typed user before the next
        // click signs in.
        login->BGRAButton2->click();
        QCOMPARE(fx.dialogs.last(), QString("USUARIO REGISTRADO"));
        login->BGRAButton1->click();
        QCOMPARE(fx.dialogs.last(), QString("Bienvenido: Ana Ruiz"));
        auto* sale = WindowRegistry::find<Tpuntodeventaproductos>();
        QVERIFY(sale && sale->isVisible());
        QCOMPARE(sale->windowTitle(), QString("Trivanta v1.1 - Punto de venta"));
        // Six categories are listed before one is added below.
        QCOMPARE(items(sale->LV1).size(), 6);

        // Selling with the inventory closed is refused.
        QVERIFY(sale->AddProductLine("Gaseosa", 1));
        QTest::keyClicks(sale->E3, "3000");
        fx.dialogs.clear();
        sale->b2->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{"DEBE ABRIR EL INVENTARIO O DESHABILITAR LA OPCIÓN EN PREFERENCIAS"});
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QString("0"));

        // A new category shows on the sale screen when the cashier comes back.
        sale->tabButton(Screen::Categories)->click();
        auto* cats = WindowRegistry::find<TCategorias>();
        QVERIFY(cats->isVisible() && !sale->isVisible());
        QTest::keyClicks(cats->E1, "Postres");
        // The picture is chosen in the combo box by its file name.
        cats->CB1->setCurrentIndex(cats->CB1->findText("suizos.jpg"));
        cats->B1->click();
        QCOMPARE(fx.dialogs.last(), QString("CATEGORÍA AGREGADA"));
        cats->tabButton(Screen::Sale)->click();
        QVERIFY(sale->isVisible());
        // Coming back refreshes the category list, so the new category appears without a restart.
        QVERIFY(items(sale->LV1).contains("Postres"));
        QCOMPARE(sale->lineCount(), 1);  // the order survived the visit

        // Open the inventory on the ingredients screen.
        sale->tabButton(Screen::Ingredients)->click();
        auto* inv = WindowRegistry::find<TFinventario>();
        QCOMPARE(inv->windowTitle(), QString("Trivanta v1.1 - Inventario - Ingredientes"));
        // Opening the inventory writes 14 gastos rows dated today.
        inv->B11->click();
        QCOMPARE(fx.dialogs.last(), QString("INVENTARIO ABIERTO"));
        QCOMPARE(fx.value("SELECT count(*) FROM gastos WHERE fecha = '" + today + "'"), QString("14"));
        // The timer slot is called directly so that the status bar panel updates without waiting
        // for the timer.
        inv->T1Timer();
        QCOMPARE(inv->panel(3)->text(), QString("Inventario: Abierto"));

        // Back to the sale: a burger from its category picture, a soda by
        // barcode, a client, a discount, the payment.
        inv->tabButton(Screen::Sale)->click();
        QVERIFY(sale->isVisible());
        sale->RemoveLine();  // asked and answered No: the soda stays
        QCOMPARE(sale->lineCount(), 1);
        // Return on a category opens the product picker for that category.
        sale->LV1->setCurrentItem(itemNamed(sale->LV1, "Hamburguesas"));
        QTest::keyClick(sale->LV1, Qt::Key_Return);
        auto* picker = WindowRegistry::find<TFApro>();
        QVERIFY(picker && picker->isVisible());
        QCOMPARE(picker->windowTitle(), QString("Trivanta V1.1 - Añadir producto"));
        picker->LV1->setCurrentItem(itemNamed(picker->LV1, "Hamburguesa sencilla"));
        picker->E1->clear();
        QTest::keyClicks(picker->E1, "2");
        // The picked product arrives on the order with a count of 2, as the total and the saved
        // lines below show.
        picker->b3->click();
        picker->b2->click();
        const QString code = fx.value("SELECT barcode FROM producto WHERE nom = 'Gaseosa'");
        sale->editbuscar->clear();
        // The soda is entered by barcode in the search box. The order already holds one soda, so
        // its line rises to 2.
        QTest::keyClicks(sale->editbuscar, code);
        QTest::keyClick(sale->editbuscar, Qt::Key_Return);
        // The client picker is modal. The handler selects the entry whose text starts with the
        // wanted name and confirms it.
        tk::whenModal([&](QWidget* m) {
            auto* p = qobject_cast<TFormseleccionarcliente*>(m);
            QVERIFY(p);
            for (int i = 0; i < p->LB1->count(); ++i) {
                if (p->LB1->item(i)->text().startsWith("Laura"))
                    p->LB1->setCurrentRow(i);
            }
            p->B3->click();
        });
        // This click opens the client picker that the handler above answers.
        sale->BGRAButton1->click();
        QCOMPARE(sale->clientCedula(), QString("1020304050"));
        sale->E1->clear();
        QTest::keyClicks(sale->E1, "1000");
        sale->E3->clear();
        QTest::keyClicks(sale->E3, "30000");
        QCOMPARE(sale->E2->text(), QString("22000"));  // 2 x 8500 + 2 x 3000 - 1000

        QList<int> remainingRows;
        // The remaining-stock window must open exactly once, with 6 rows, and is closed by its
        // button.
        tk::whenModal([&](QWidget* m) {
            auto* n = qobject_cast<TNotificar*>(m);
            QVERIFY(n);
            remainingRows << n->SG1->rowCount();
            n->BGRAButton1->click();
        });
        fx.dialogs.clear();
        fx.dialogs.answer(true);  // print the receipt
        sale->b2->click();
        // The change is 30000 - 22000 = 8000.
        QCOMPARE(fx.dialogs.texts("ask"), QStringList{"VENTA REALIZADA\r\nCAMBIO = 8000\r\n¿DESEA IMPRIMIR LA ORDEN DE COMPRA?"});
        QCOMPARE(remainingRows, QList<int>{6});
        QCOMPARE(fx.rows("SELECT cod, cliente_cedula, descuento, total, pagado, cambio, pago FROM ventas"),
                 (QList<QStringList>{{"1", "1020304050", "1000", "22000", "30000", "8000", "Efectivo"}}));
        // The rows follow the order's line order: the soda (8) first because it was added first,
        // then the burger (1), each with quantity 2.
        QCOMPARE(fx.rows("SELECT producto_idproducto, cantidad FROM producto_has_ventas ORDER BY rowid"),
                 (QList<QStringList>{{"8", "2"}, {"1", "2"}}));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE nom = 'Pan hamburguesa'"), QString("58.0"));
        // For the period opened above, two sodas are recorded as spent and the final count drops
        // to 46.0.
        QCOMPARE(fx.rows("SELECT cantfin, gastado FROM gastos WHERE ingredientes_nom = 'Gaseosa 350 ml'"),
                 (QList<QStringList>{{"46.0", "2.0"}}));
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QString("1"));
        // After sale 1, the next order number shown is 2.
        QCOMPARE(items(sale->LB1), QStringList{"Orden de compra Nº: 2"});
        // The text receipt carries the client's cedula and name, with CRLF line ends.
        QVERIFY(fx.fileBytes("Venta.txt").contains("Cedula: 1020304050\r\nNombre: Laura Gómez\r\n"));
        QProcess text;
        // The PDF receipt is turned into text by an external tool. The product name is cut to 15
        // characters, "Hamburguesa sen", and followed by the quantity and the unit price.
        text.start("pdftotext", {fx.path("tiquete.pdf"), "-"});
        QVERIFY(text.waitForFinished(20000));
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains("Hamburguesa sen - 2 - 8500"));

        // A spoiled tomato is written off and shows in the detail window.
        sale->tabButton(Screen::Ingredients)->click();
        // Column 1 of the grid holds the ingredient name.
        selectRowWithText(inv->DBG, 1, "Tomate");
        inv->B9->click();
        QTest::keyClicks(inv->Ebajas, "2");
        // Writing off 2 leaves 8.0 both in the ingredient's stock and in the open period's final
        // count.
        inv->B13->click();
        QCOMPARE(fx.dialogs.last(), QString("BAJA REALIZADA"));
        QCOMPARE(fx.rows("SELECT ingredientes_nom, fecha, numero FROM debajas"),
                 (QList<QStringList>{{"Tomate", today, "2.0"}}));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE nom = 'Tomate'"), QString("8.0"));
        QCOMPARE(fx.value("SELECT cantfin FROM gastos WHERE ingredientes_nom = 'Tomate'"), QString("8.0"));
        selectRowWithText(inv->DBG, 1, "Tomate");
        QStringList detail;
        // The detail window is modal. Column 1 of its first row shows the written-off amount as 2,
        // while the table stores 2.0.
        tk::whenModal([&](QWidget* m) {
            auto* d = qobject_cast<TFdetallebajas*>(m);
            QVERIFY(d);
            detail << d->DBGrid1->model()->index(0, 1).data().toString();
        });
        inv->B14->click();
        QCOMPARE(detail, QStringList{"2"});

        // The end of the day: the close question, then the offer to close the
        // open inventory.
        fx.dialogs.clear();
        fx.dialogs.answer(true);  // ¿Desea cerrar Trivanta?
        fx.dialogs.answer(true);  // ¿Desea cerrar el inventario?
        // Closing this window ends the program. Both questions are asked in the order the answers
        // were queued, the login window is hidden, controlinv becomes "C" and the inventory date
        // is cleared.
        inv->close();
        QCOMPARE(fx.dialogs.texts("ask"), QStringList({"¿Desea cerrar Trivanta?", "¿Desea cerrar el inventario?"}));
        QVERIFY(!login->isVisible());
        QCOMPARE(iniRead("inventario", "controlinv"), QString("C"));
        QCOMPARE(iniRead("inventario", "fechainv"), QString());
    }
};

QTEST_MAIN(JourneyTest)
#include "tst_journey.moc"
