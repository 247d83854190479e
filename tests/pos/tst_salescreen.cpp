// The sale screen as the cashier uses it: categories and the product picker,
// barcodes, the order grid, the client picker, placing the order in every
// refused state and a complete sale down to the stored rows and the receipt.
#include "salekit.h"
#include "catalogue_gen.h"
#include "testkit.h"

#include "pos/screens/unotificar.h"
#include "pos/screens/icons.h"
#include "pos/screens/pventaproductos.h"
#include "pos/screens/seleccionarcliente.h"
#include "pos/screens/uagregarp.h"
#include "pos/screens/uprogresos.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

using namespace trv;
using tk::items;
using tk::grid;

using tk::select;
using tk::type;
using tk::openSale;

namespace {

// The title the sale screen must show, also passed when the screen is started again for a user.
const QString kTitle = QStringLiteral("Trivanta v1.1 - Punto de venta");

// Opens the picker of a category from the sale screen and adds a product.
TFApro* pick(Tpuntodeventaproductos* s, const QString& category, const QString& product, const QString& qty)
{
    // Selecting a category and pressing Return opens the product picker, which is then looked up
    // in WindowRegistry. nullptr comes back when no picker window exists. Otherwise the quantity
    // is typed before b3 adds the line, and the picker stays open and is returned for further
    // checks.
    select(s->LV1, category);
    QTest::keyClick(s->LV1, Qt::Key_Return);
    auto* p = WindowRegistry::find<TFApro>();
    if (!p)
        return nullptr;
    select(p->LV1, product);
    type(p->E1, qty);
    p->b3->click();
    return p;
}

// Reads the barcode stored for a product, so tests type the stored code instead of a literal.
QString barcodeOf(tk::Fixture& fx, const QString& nom)
{
    return fx.value(QStringLiteral("SELECT barcode FROM producto WHERE nom = '%1'").arg(nom));
}

bool transparentIcon(QListWidgetItem* it)
{
    // Renders the icon at 100 × 100 and tests the centre pixel. Alpha 0 there means the item got
    // an empty icon, so its picture was not loaded.
    const QImage img = it->icon().pixmap(100, 100).toImage();
    return qAlpha(img.pixel(50, 50)) == 0;
}

} // namespace

class SaleScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startShowsCategoriesAndTheOrderNumber()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        QCOMPARE(s->windowTitle(), kTitle);
        QCOMPARE(items(s->LV1), (QStringList{"Hamburguesas", "Perros", "Pizzas", "Arepas", "Gaseosas", "Jugos"}));
        // The fresh screen shows order number 1 with discount and total "0" and the first payment
        // button checked. The Sale tab button is disabled while this screen is shown.
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 1"});
        QCOMPARE(s->E1->text(), QStringLiteral("0"));
        QCOMPARE(s->E2->text(), QStringLiteral("0"));
        QVERIFY(s->RB1->isChecked());
        QCOMPARE(s->b2->property("tag").toInt(), 1);
        QVERIFY(!s->tabButton(Screen::Sale)->isEnabled());
        QCOMPARE(s->SG1->horizontalHeaderItem(1)->text(), QStringLiteral("Valor U"));
        QVERIFY(!transparentIcon(s->LV1->item(0)));
        QCOMPARE(s->metaObject()->className(), "Tpuntodeventaproductos");
    }

    void pickerAddsAndMergesLines()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        // Adding 2 and then 3 of the same product merges into one grid line of 5. The total is 5 ×
        // 8500 = 42500.
        TFApro* p = pick(s, QStringLiteral("Hamburguesas"), QStringLiteral("Hamburguesa sencilla"), QStringLiteral("2"));
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->windowTitle(), QStringLiteral("Trivanta V1.1 - Añadir producto"));
        QCOMPARE(p->BGRALabel1->text(), QStringLiteral("Categoria Hamburguesas"));
        QCOMPARE(items(p->LV1), (QStringList{"Hamburguesa sencilla", "Hamburguesa doble"}));
        // Opening the picker leaves no category selected on the sale screen.
        QVERIFY(s->LV1->selectedItems().isEmpty());
        QCOMPARE(items(p->LB2), (QStringList{"Información del producto", "================================",
                                             "Nombre: Hamburguesa sencilla", "Precio: 8500", "Categoría: Hamburguesas"}));
        type(p->E1, QStringLiteral("3"));
        p->b3->click();
        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Hamburguesa sencilla", "8500", "5"}}));
        // The picker's LB1 logs one entry per addition, not one per grid line.
        QCOMPARE(items(p->LB1), (QStringList{"Hamburguesa sencilla", "Hamburguesa sencilla"}));
        QCOMPARE(s->E2->text(), QStringLiteral("42500"));

        // Double click adds with the typed quantity; Esc closes.
        select(p->LV1, QStringLiteral("Hamburguesa doble"));
        // The double click uses the quantity still typed, 3, and adds a second grid line for the
        // other product.
        emit p->LV1->itemDoubleClicked(p->LV1->currentItem());
        QCOMPARE(s->SG1->rowCount(), 2);
        QTest::keyClick(p, Qt::Key_Escape);
        QVERIFY(!p->isVisible());

        // A second category; the picker starts again with quantity 1 and empty lists.
        pick(s, QStringLiteral("Gaseosas"), QStringLiteral("Gaseosa"), QStringLiteral("1"));
        QCOMPARE(items(p->LB1), QStringList{"Gaseosa"});
        QCOMPARE(grid(s->SG1).last(), (QStringList{"Gaseosa", "3000", "1"}));
        QCOMPARE(s->E2->text(), QStringLiteral("83000"));  // 5 x 8500 + 3 x 12500 + 3000
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    void pickerRefusals()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        s->LV1->clearSelection();
        // Return with no category selected shows a message and opens nothing.
        QTest::keyClick(s->LV1, Qt::Key_Return);
        QCOMPARE(fx.dialogs.texts(), QStringList{"Seleccione una categoría"});
        // The quantity is left empty, so this first add is refused.
        TFApro* p = pick(s, QStringLiteral("Jugos"), QStringLiteral("Jugo de naranja"), QString());
        QVERIFY(p);
        p->LV1->clearSelection();
        // With no product selected the message is "Seleccione Un Articulo", though the quantity is
        // still empty. The product is therefore checked before the quantity, and quantity 0 is
        // refused like an empty one.
        p->b3->click();
        select(p->LV1, QStringLiteral("Jugo de naranja"));
        type(p->E1, QStringLiteral("0"));
        p->b3->click();
        QCOMPARE(fx.dialogs.texts(), (QStringList{"Seleccione una categoría", "Digite la cantidad de productos",
                                                  "Seleccione Un Articulo", "Digite la cantidad de productos"}));
        QCOMPARE(s->SG1->rowCount(), 0);
        // Letters cannot be typed into the quantity.
        type(p->E1, QStringLiteral("a2b"));
        // The quantity box drops letters as they are typed and keeps only the digits.
        QCOMPARE(p->E1->text(), QStringLiteral("2"));
        // A category without products.
        fx.exec("INSERT INTO categoria VALUES (NULL, 'Postres', 'nada.png', '')");
        s->LoadCategoryIcons();
        fx.dialogs.clear();
        select(s->LV1, QStringLiteral("Postres"));
        QTest::keyClick(s->LV1, Qt::Key_Return);
        QCOMPARE(p->LV1->count(), 0);
        QCOMPARE(p->BGRALabel1->text(), QStringLiteral("Categoria Postres"));
    }

    void barcodeAddsOneUnit()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        QCOMPARE(s->editbuscar->text(), QStringLiteral("Buscar:"));
        type(s->editbuscar, barcodeOf(fx, QStringLiteral("Gaseosa")));
        // Return and Enter both add one unit, so the two presses give quantity 2.
        QTest::keyClick(s->editbuscar, Qt::Key_Return);
        QTest::keyClick(s->editbuscar, Qt::Key_Enter);
        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Gaseosa", "3000", "2"}}));
        // The box keeps the code after adding.
        QCOMPARE(s->editbuscar->text(), barcodeOf(fx, QStringLiteral("Gaseosa")));
        type(s->editbuscar, QStringLiteral("7700000000000"));
        QTest::keyClick(s->editbuscar, Qt::Key_Return);
        // An unknown code shows one message and leaves the grid alone.
        QCOMPARE(fx.dialogs.texts(), QStringList{"El producto no existe"});
        QCOMPARE(s->SG1->rowCount(), 1);
        s->BGRAButton11->click();
        QCOMPARE(s->editbuscar->text(), QString());
        // Enter on the emptied box adds nothing, even with a product stored without barcode.
        fx.exec("UPDATE producto SET barcode = '' WHERE nom = 'Jugo de naranja'");
        QTest::keyClick(s->editbuscar, Qt::Key_Return);
        // The emptied box is looked up like any code and refused with the same message. A product
        // stored with an empty barcode is therefore not matched.
        QCOMPARE(fx.dialogs.texts(), QStringList(2, "El producto no existe"));
        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Gaseosa", "3000", "2"}}));
    }

    void plusMinusAndRemove()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        // Nothing happens on an empty order, and nothing is asked.
        s->BGRAButton14->click();
        s->BGRAButton13->click();
        s->BGRAButton3->click();
        QVERIFY(fx.dialogs.shown.isEmpty());

        for (const char* n : {"Gaseosa", "Perro sencillo", "Jugo de naranja"})
            QVERIFY(s->AddProductLine(QString::fromUtf8(n), 1));
        QCOMPARE(s->E2->text(), QStringLiteral("13500"));
        s->SG1->selectRow(1);
        // The plus button and the plus key each add one to the selected line: 1 → 3.
        s->BGRAButton14->click();
        QTest::keyClick(s->SG1, Qt::Key_Plus);
        QCOMPARE(grid(s->SG1).at(1).at(2), QStringLiteral("3"));
        // Four minus clicks and the minus key bring 3 down to 1 and stop there. The line is
        // neither removed nor set to 0, and the total is back to 13500.
        for (int i = 0; i < 4; ++i)
            s->BGRAButton13->click();
        QTest::keyClick(s->SG1, Qt::Key_Minus);
        QCOMPARE(grid(s->SG1).at(1).at(2), QStringLiteral("1"));
        QCOMPARE(s->E2->text(), QStringLiteral("13500"));

        // Removal asks first; answering No keeps all three lines.
        fx.dialogs.answer(false);
        s->BGRAButton3->click();
        QCOMPARE(s->SG1->rowCount(), 3);
        fx.dialogs.answer(true);
        s->BGRAButton3->click();
        // Each removal attempt asks and names the product, whichever answer is given.
        QCOMPARE(fx.dialogs.texts("ask"), QStringList(2, "Esta seguro que desea eliminar este producto: Perro sencillo"));
        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Gaseosa", "3000", "1"}, {"Jugo de naranja", "4000", "1"}}));
        // Only the line taken off leaves its trace in the audit trail.
        QCOMPARE(fx.rows("SELECT accion, valores FROM auditoria"),
                 (QList<QStringList>{{"QUITAR PRODUCTO DEL PEDIDO",
                                      "Orden " + QString::number(trv::nextOrderNumber(fx.db())) + ": 1 x Perro sencillo a $ 6.500"}}));
        // The audit row checked above names the order by the number not yet placed and writes the
        // price 6500 as "6.500". Removing Perro leaves 3000 + 4000 = 7000.
        QCOMPARE(s->E2->text(), QStringLiteral("7000"));
        // An unknown product name returns false and adds nothing.
        QVERIFY(!s->AddProductLine(QStringLiteral("No existe"), 1));
        QCOMPARE(s->SG1->rowCount(), 2);
    }

    void theOrderAlwaysHasASelectedLine()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        for (const char* n : {"Gaseosa", "Perro sencillo", "Jugo de naranja"})
            QVERIFY(s->AddProductLine(QString::fromUtf8(n), 1));
        // Without any click the line just added is the selected one, and "+" acts on it.
        QCOMPARE(s->SG1->selectedItems().first()->row(), 2);
        s->BGRAButton14->click();
        QTest::keyClick(s->SG1, Qt::Key_Plus);
        // The plus button and plus key both act on Jugo, row 2: 1 → 3.
        QCOMPARE(grid(s->SG1).at(2).at(2), QStringLiteral("3"));
        // A merged line becomes the selected one.
        QVERIFY(s->AddProductLine(QStringLiteral("Gaseosa"), 1));
        // Adding Gaseosa again merges into row 0, raises it to 2 and selects it.
        QCOMPARE(s->SG1->selectedItems().first()->row(), 0);
        QCOMPARE(grid(s->SG1).at(0).at(2), QStringLiteral("2"));
        // Removing the middle line selects the line that moved up into its place.
        s->SG1->selectRow(1);
        fx.dialogs.answer(true);
        s->BGRAButton3->click();
        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Gaseosa", "3000", "2"}, {"Jugo de naranja", "4000", "3"}}));
        // The plus button now acts on Jugo, which moved up to row 1: 3 → 4.
        s->BGRAButton14->click();
        QCOMPARE(grid(s->SG1).at(1).at(2), QStringLiteral("4"));
        // Removing the last line selects the new last one.
        fx.dialogs.answer(true);
        s->BGRAButton3->click();
        QCOMPARE(fx.dialogs.texts("ask").last(), QStringLiteral("Esta seguro que desea eliminar este producto: Jugo de naranja"));
        // After Jugo goes, the minus button acts on Gaseosa, the only line left: 2 → 1, total
        // 3000.
        s->BGRAButton13->click();
        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Gaseosa", "3000", "1"}}));
        QCOMPARE(s->E2->text(), QStringLiteral("3000"));
    }

    void discountAndPaidAcceptDigitsOnly()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        s->AddProductLine(QStringLiteral("Gaseosa"), 2);
        // Letters, dots, commas and minus signs are dropped as typed. "a1.0,0-" becomes a discount
        // of 100, and the total becomes 6000 − 100 = 5900.
        type(s->E1, QStringLiteral("a1.0,0-"));
        QCOMPARE(s->E1->text(), QStringLiteral("100"));
        QCOMPARE(s->E2->text(), QStringLiteral("5900"));
        type(s->E3, QStringLiteral("x6e0,00"));
        QCOMPARE(s->E3->text(), QStringLiteral("6000"));
        // Paid 6000 against a total of 5900 gives change 100.
        QCOMPARE(s->totals().change, 100);
        type(s->E1, QStringLiteral("6000"));
        QCOMPARE(s->E2->text(), QStringLiteral("6000"));
        // The total box is computed and cannot be typed into.
        QVERIFY(s->E2->isReadOnly());
        s->RB2->setChecked(true);
        // RB2 selects "Credito" as the payment method, and the amount paid still covers the order.
        QCOMPARE(s->PaymentMethod(), QStringLiteral("Credito"));
        QVERIFY(s->PaymentCovers());
        QVERIFY(fx.dialogs.shown.isEmpty());

        // Pasted text holding anything but digits is refused as a whole.
        QGuiApplication::clipboard()->setText(QStringLiteral("12a"));
        // Pasting replaces the whole selection; "12a" holds a letter, so the paste is dropped and
        // "6000" stays.
        s->E3->selectAll();
        s->E3->paste();
        QCOMPARE(s->E3->text(), QStringLiteral("6000"));

        // A price stored as text that is not a number gives a message, not a crash.
        fx.exec("UPDATE producto SET precio = 'tres mil' WHERE nom = 'Jugo de naranja'");
        type(s->editbuscar, barcodeOf(fx, QStringLiteral("Jugo de naranja")));
        QTest::keyClick(s->editbuscar, Qt::Key_Return);
        // The error quotes the bad stored price under the grid column name "Valor U".
        QCOMPARE(fx.dialogs.texts("error"), QStringList{"Valor U: \"tres mil\" no es un número entero válido"});
    }

    void clientAttachedAndCleared()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        // whenModal installs a handler for the next modal window, here the client picker. It
        // checks the title, picks Marta and confirms with B3.
        tk::whenModal([](QWidget* m) {
            auto* picker = qobject_cast<TFormseleccionarcliente*>(m);
            QVERIFY(picker);
            QCOMPARE(picker->windowTitle(), QStringLiteral("Seleccione un cliente"));
            select(picker->LB1, QStringLiteral("Marta Rodríguez - 52987654 - 3205550303"));
            picker->B3->click();
        });
        s->BGRAButton1->click();
        // Choosing a client appends four lines under the order number: the cedula label and value,
        // then the name label and value.
        QCOMPARE(items(s->LB1), (QStringList{"Orden de compra Nº: 1", "Cedula Del Cliente: ", "52987654",
                                             "Nombre Del Cliente:", "Marta Rodríguez"}));
        QVERIFY(s->clientChosen());
        QCOMPARE(s->clientCedula(), QStringLiteral("52987654"));
        s->SetClient(QStringLiteral("no-existe"));  // unknown cedula: nothing changes
        QCOMPARE(s->LB1->count(), 5);
        QCOMPARE(s->clientCedula(), QStringLiteral("52987654"));
        // BGRAButton12 drops the client: LB1 returns to the order line alone and the cedula to
        // "0".
        s->BGRAButton12->click();
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 1"});
        QCOMPARE(s->clientCedula(), QStringLiteral("0"));
        QVERIFY(!s->clientChosen());
    }

    // A long client list shows its first lines at once and the others as it
    // is scrolled down; every client (the generic one left out) can be
    // reached and chosen, and a search finds the last one.
    void clientPickerListsEveryClientWhenScrolled()
    {
        // An empty fixture filled by fillCatalogue with 1500 clients, more than the list shows at
        // first.
        tk::Fixture fx;
        tk::CatalogueSize size;
        size.clients = 1500;
        size.products = 20;
        size.categories = 2;
        size.ingredients = 1;
        size.pictures = 1;
        tk::fillCatalogue(fx.dir.path(), size);
        auto* s = openSale();
        QStringList listed;
        QString found;
        tk::whenModal([&](QWidget* m) {
            auto* p = qobject_cast<TFormseleccionarcliente*>(m);
            QVERIFY(p);
            // Each pass lets the list lay itself out and take in more rows, then scrolls to the
            // new bottom. The size check below confirms that 100 passes reach all 1500.
            for (int k = 0; k < 100; ++k) {
                QCoreApplication::processEvents();  // lays the list out again
                QScrollBar* bar = p->LB1->verticalScrollBar();
                bar->setValue(bar->maximum());
            }
            listed = items(p->LB1);
            // Searching for the last generated cedula lists a single client. Row 0 then selects it
            // and B3 attaches it to the order.
            type(p->E1, tk::generatedCedula(1499));
            p->BGRAButton10->click();
            found = items(p->LB1).join(QLatin1Char('|'));
            p->LB1->setCurrentRow(0);
            p->B3->click();
        });
        s->BGRAButton1->click();
        // All 1500 generated clients are listed in generation order, and the generic client is not
        // among them.
        QCOMPARE(listed.size(), 1500);
        QVERIFY(listed.first().contains(QStringLiteral(" - ") + tk::generatedCedula(0) + QStringLiteral(" - ")));
        QVERIFY(listed.last().contains(QStringLiteral(" - ") + tk::generatedCedula(1499) + QStringLiteral(" - ")));
        QCOMPARE(listed.filter(QStringLiteral("Cliente General")), QStringList());
        QCOMPARE(found.count(QLatin1Char('|')), 0);
        QVERIFY(found.contains(tk::generatedCedula(1499)));
        QCOMPARE(s->clientCedula(), tk::generatedCedula(1499));
    }

    // A category with many products shows its first pictures at once and the
    // others as the list is scrolled down, in stored order; any of them can
    // be added.
    void productPickerListsEveryProductWhenScrolled()
    {
        tk::Fixture fx;
        tk::CatalogueSize size;
        size.clients = 1;
        // 600 products over two categories. Category 1 gets the odd indices 1, 3 … 599, which is
        // 300 products.
        size.products = 600;
        size.categories = 2;
        size.ingredients = 1;
        size.pictures = 3;
        tk::fillCatalogue(fx.dir.path(), size);
        auto* s = openSale();
        select(s->LV1, tk::generatedCategoryName(1));
        QTest::keyClick(s->LV1, Qt::Key_Return);
        auto* p = WindowRegistry::find<TFApro>();
        QVERIFY(p && p->isVisible());
        // The same scroll-and-lay-out loop as for clients, until all 300 products are in the list.
        for (int k = 0; k < 100; ++k) {
            QCoreApplication::processEvents();  // lays the list out again
            QScrollBar* bar = p->LV1->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
        QStringList expected;
        for (int i = 1; i < 600; i += 2)
            expected << tk::generatedProductName(i);
        QCOMPARE(items(p->LV1), expected);
        // Row 299, the last of the 300, got its picture after scrolling.
        QVERIFY(!p->LV1->item(299)->icon().isNull());
        p->LV1->setCurrentRow(299);
        p->b3->click();
        // Adding row 299 adds product 599, with no message.
        QCOMPARE(items(p->LB1), QStringList{tk::generatedProductName(599)});
        QCOMPARE(fx.dialogs.texts(), QStringList());
    }

    // A picture is decoded once, but a file written again (another picture
    // under the same name) is read again.
    void changedPictureFileIsReadAgain()
    {
        tk::Fixture fx;
        const QString stored = QStringLiteral("imagenes\\iconos\\productos\\cambia.png");
        // Writes a plain-colour picture of the given width. The file on disk uses forward slashes,
        // while the stored form passed to pictureIcon uses backslashes.
        auto write = [&](Qt::GlobalColor color, int w) {
            QImage img(w, 60, QImage::Format_RGB32);
            img.fill(color);
            QVERIFY(img.save(fx.path("imagenes/iconos/productos/cambia.png"), "PNG"));
        };
        // Samples the colour at the centre of the icon drawn at kIconSide.
        auto centre = [](const QIcon& icon) {
            return icon.pixmap(kIconSide, kIconSide).toImage().pixelColor(kIconSide / 2, kIconSide / 2);
        };
        write(Qt::red, 80);
        QString error;
        QCOMPARE(centre(pictureIcon(stored, &error)), QColor(Qt::red));
        QCOMPARE(error, QString());
        // A second call still gives red from the picture decoded the first time.
        QCOMPARE(centre(pictureIcon(stored, &error)), QColor(Qt::red));
        // The picture is rewritten blue at another width. Its modification time is then moved 5 s
        // ahead, so it reads as newer even if the rewrite falls within the same timestamp.
        write(Qt::blue, 90);
        QFile f(fx.path("imagenes/iconos/productos/cambia.png"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(centre(pictureIcon(stored, &error)), QColor(Qt::blue));
        QCOMPARE(error, QString());
        QVERIFY(QFile::remove(fx.path("imagenes/iconos/productos/cambia.png")));
        // With the file gone, the icon is transparent and the error names the stored backslash
        // path.
        QCOMPARE(centre(pictureIcon(stored, &error)).alpha(), 0);
        QVERIFY(error.startsWith(QStringLiteral("No se puede leer la imagen imagenes\\iconos\\productos\\cambia.png")));
    }

    void clientPickerSearches()
    {
        tk::Fixture fx(true);
        // A client with cedula "0" is the generic one. The picker leaves it out of the list and
        // out of searches, so 4 clients are listed.
        fx.exec("INSERT INTO cliente VALUES ('0', 'Laura', 'Generica', '000', 'X', NULL, '', '')");
        auto* s = openSale();
        QStringList seen;
        tk::whenModal([&](QWidget* m) {
            auto* p = qobject_cast<TFormseleccionarcliente*>(m);
            seen << QString::number(p->LB1->count());
            QCOMPARE(p->E1->text(), QStringLiteral("Buscar:"));
            p->BGRAButton10->click();  // "Buscar:" matches nobody: everyone is listed
            seen << QString::number(p->LB1->count());
            // "0303" matches Marta's phone number and lists her alone.
            type(p->E1, QStringLiteral("0303"));
            p->BGRAButton10->click();
            seen << items(p->LB1);
            type(p->E1, QStringLiteral("Laura"));
            // Return searches like the button. "Laura" finds only Laura Gómez, not the generic
            // Laura.
            QTest::keyClick(p->E1, Qt::Key_Return);
            seen << items(p->LB1);
            type(p->E1, QStringLiteral("Generica"));  // only the generic client matches
            p->BGRAButton10->click();
            seen << QString::number(p->LB1->count());
            p->B3->click();  // nothing selected
            QVERIFY(p->isVisible());
            // BGRAButton11 empties the search box and lists all 4 again.
            p->BGRAButton11->click();
            seen << p->E1->text() << QString::number(p->LB1->count());
            select(p->LB1, QStringLiteral("Camilo Torres - 1098765432 - 3005550404"));
            // B2 closes the picker with Camilo selected but attaches no client.
            p->B2->click();
        });
        s->BGRAButton1->click();
        QCOMPARE(seen, (QStringList{"4", "4", "Marta Rodríguez - 52987654 - 3205550303",
                                    "Laura Gómez - 1020304050 - 3105550101", "4", "", "4"}));
        // Two searches that found nobody and one confirm without a selection give the only three
        // messages.
        QCOMPARE(fx.dialogs.texts(), (QStringList{"NO SE ENCONTRO EL CLIENTE", "NO SE ENCONTRO EL CLIENTE",
                                                  "Seleccione Un Cliente"}));
        QVERIFY(!s->clientChosen());
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 1"});
    }

    void placingIsRefused_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("messages");
        // The refusals in the order they are checked: inventory settings, then stock, then the
        // client question, then lines, then payment. Rows past the stock check therefore expect
        // the client question before their own message.
        const QString inv = QStringLiteral("DEBE ABRIR EL INVENTARIO O DESHABILITAR LA OPCIÓN EN PREFERENCIAS");
        const QString ask = QStringLiteral("No ha seleccionado un cliente desea continuar: ");
        QTest::newRow("no settings file") << "nofile" << QStringList{inv};
        QTest::newRow("inventory closed") << "closed" << QStringList{inv};
        QTest::newRow("inventory undecided") << "undecided" << QStringList{inv};
        QTest::newRow("inventory open without its date")
            << "nodate"
            << QStringList{"EL INVENTARIO FIGURA ABIERTO PERO SIN FECHA VÁLIDA EN Config.ini: CIERRE EL INVENTARIO Y "
                           "ÁBRALO DE NUEVO"};
        QTest::newRow("inventory open, date not a date") << "baddate" << QStringList{"EL INVENTARIO FIGURA ABIERTO PERO "
                                                                                   "SIN FECHA VÁLIDA EN Config.ini: CIERRE "
                                                                                   "EL INVENTARIO Y ÁBRALO DE NUEVO"};
        QTest::newRow("shortage") << "shortage"
                                  << QStringList{"No existe suficiente cantidad del ingrediente Lechuga Para El Producto "
                                                 "Hamburguesa doble"};
        QTest::newRow("client question answered No") << "no" << QStringList{ask};
        QTest::newRow("no lines") << "empty" << QStringList{ask, "No ha seleccionado productos"};
        QTest::newRow("no paid amount") << "unpaid" << QStringList{ask, "Ingrese Valor Pagado"};
        QTest::newRow("paid below total") << "short" << QStringList{ask, "EL VALOR PAGADO ES INFERIOR A TOTAL DE LA VENTA"};
    }
    void placingIsRefused()
    {
        QFETCH(QString, situation);
        tk::Fixture fx(true);
        // Inventory control is off while lines are added. Each row changes the settings only after
        // the order is entered, so the click reads them as changed.
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
        auto* s = openSale();
        const QByteArray stock = fx.rows("SELECT cantidad FROM ingredientes").isEmpty() ? QByteArray() : QByteArray("x");
        const QList<QStringList> before = fx.rows("SELECT * FROM ingredientes ORDER BY rowid");
        if (situation != QLatin1String("empty")) {
            s->AddProductLine(QStringLiteral("Hamburguesa sencilla"), 2);
            s->AddProductLine(QStringLiteral("Hamburguesa doble"), 1);  // 3 Lechuga: just enough
        }
        // Discount 500 and paid 100000 let every row pass payment, except those that change E3.
        type(s->E1, QStringLiteral("500"));
        type(s->E3, QStringLiteral("100000"));
        if (situation == QLatin1String("nofile"))
            QFile::remove(fx.path("Config.ini"));
        else if (situation == QLatin1String("closed"))
            iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("C"));
        else if (situation == QLatin1String("undecided"))
            iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("a"));
        else if (situation == QLatin1String("nodate") || situation == QLatin1String("baddate"))
            iniWriteAll({{QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("A")},
                         {QStringLiteral("inventario"), QStringLiteral("fechainv"),
                          situation == QLatin1String("nodate") ? QString() : QStringLiteral("14/12/2026")}});
        else if (situation == QLatin1String("shortage"))
            s->AddProductLine(QStringLiteral("Hamburguesa doble"), 1);
        else if (situation == QLatin1String("no"))
            fx.dialogs.answer(false);
        else if (situation == QLatin1String("unpaid")) {
            fx.dialogs.answer(true);
            s->E3->clear();
        } else if (situation == QLatin1String("short")) {
            fx.dialogs.answer(true);
            type(s->E3, QStringLiteral("100"));
        } else
            fx.dialogs.answer(true);
        // Placing the order stops at the first refusal; the assertions below check that nothing
        // was written.
        s->b2->click();

        QTEST(fx.dialogs.texts(), "messages");
        // Nothing was stored: no ventas rows or order lines, no generic client, stock and counter
        // unchanged, and the progress window is not left showing.
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM producto_has_ventas"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM cliente WHERE cedula = '0'"), QStringLiteral("0"));
        QCOMPARE(fx.rows("SELECT * FROM ingredientes ORDER BY rowid"), before);
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QStringLiteral("0"));
        QVERIFY(!win<TFprogreso>()->isVisible());
        if (situation == QLatin1String("nofile")) {
            // The missing Config.ini is written again, holding controlinv=C.
            QCOMPARE(fx.fileBytes("Config.ini").trimmed(), QByteArray("[inventario]\ncontrolinv=C").trimmed());
            QCOMPARE(s->E1->text(), QStringLiteral("500"));
        } else if (situation == QLatin1String("closed") || situation == QLatin1String("undecided")
                   || situation == QLatin1String("nodate") || situation == QLatin1String("baddate")) {
            // Inventory refusals keep the discount. The later refusals reset it to "0", while the
            // order lines stay in every case.
            QCOMPARE(s->E1->text(), QStringLiteral("500"));
        } else {
            QCOMPARE(s->E1->text(), QStringLiteral("0"));
        }
        // The shortage row's extra doble merged into its existing line, so two lines remain except
        // in the empty row.
        QCOMPARE(s->SG1->rowCount(), situation == QLatin1String("empty") ? 0 : 2);
        Q_UNUSED(stock);
    }

    void completeSale_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("inventory open") << "A";
        QTest::newRow("no inventory control") << "N";
    }
    void completeSale()
    {
        QFETCH(QString, control);
        tk::Fixture fx(true);
        // The screen stamps sales with today's date, so the gastos row and the period date use
        // today too.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), control);
        iniWrite(QStringLiteral("inventario"), QStringLiteral("fechainv"), today);
        fx.exec(QStringLiteral("INSERT INTO gastos VALUES (1, 'Pan hamburguesa', 1, '%1', 60, 60, 0)").arg(today));
        // The seller row for user 1, printed as Vendedor on the receipt.
        fx.exec("INSERT INTO usuario VALUES (1, 'Administrador General', 'admin', '', 'Administrador')");
        fx.dialogs.pdfPath = fx.path("recibo.pdf");
        auto* s = openSale();

        pick(s, QStringLiteral("Hamburguesas"), QStringLiteral("Hamburguesa sencilla"), QStringLiteral("1"));
        pick(s, QStringLiteral("Hamburguesas"), QStringLiteral("Hamburguesa doble"), QStringLiteral("1"));
        // The picker is closed before the barcode is typed on the sale screen.
        WindowRegistry::find<TFApro>()->close();
        type(s->editbuscar, barcodeOf(fx, QStringLiteral("Gaseosa")));
        QTest::keyClick(s->editbuscar, Qt::Key_Return);
        s->SetClient(QStringLiteral("1020304050"));
        type(s->E1, QStringLiteral("1000"));
        type(s->E3, QStringLiteral("40000"));
        s->RB2->setChecked(true);
        // The total is 8500 + 12500 + 3000 − 1000 = 23000.
        QCOMPARE(s->E2->text(), QStringLiteral("23000"));

        QList<QStringList> remaining;
        // The handler for the remaining-stock window records its grid, then presses Cerrar.
        tk::whenModal([&](QWidget* m) {
            auto* n = qobject_cast<TNotificar*>(m);
            QVERIFY(n);
            QCOMPARE(n->windowTitle(), QStringLiteral("Cantidad Restante De Ingredientes"));
            remaining = grid(n->SG1);
            n->BGRAButton1->click();
        });
        fx.dialogs.answer(true);  // print the receipt
        bool progressShownAtTheEnd = true;
        // Records at each dialog whether the progress window is still showing; it must be hidden
        // before the final messages.
        fx.dialogs.onShow = [&](const ScriptedDialogs::Shown&) { progressShownAtTheEnd = win<TFprogreso>()->isVisible(); };
        s->b2->click();
        fx.dialogs.onShow = nullptr;
        QVERIFY(!progressShownAtTheEnd);
        // Progress maximum 3, one step per order line.
        QCOMPARE(win<TFprogreso>()->barpro->maximum(), 3);
        QCOMPARE(win<TFprogreso>()->windowTitle(), QStringLiteral("PROGRESO"));

        // The change is 17000 = 40000 − 23000, and the print question is asked in the same
        // message. The empty second text belongs to one further dialog.
        QCOMPARE(fx.dialogs.texts(), (QStringList{"VENTA REALIZADA\r\nCAMBIO = 17000\r\n¿DESEA IMPRIMIR LA ORDEN DE COMPRA?", ""}));
        QCOMPARE(fx.rows("SELECT cod, usuario_idusuario, cliente_cedula, fecha, descuento, total, sub, IVA, pago, pagado, cambio FROM ventas"),
                 (QList<QStringList>{{"1", "1", "1020304050", today, "1000", "23000", "19320.0", "3680.0", "Credito", "40000", "17000"}}));
        QCOMPARE(fx.rows("SELECT * FROM producto_has_ventas ORDER BY rowid"),
                 (QList<QStringList>{{"1", "1", "1"}, {"2", "1", "1"}, {"8", "1", "1"}}));
        // Each burger takes one Pan hamburguesa, leaving 58. Under "A" the gastos row's cantfin
        // follows to 58 and gastado records the 2 used.
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE nom = 'Pan hamburguesa'"), QStringLiteral("58.0"));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE nom = 'Carne de res'"), QStringLiteral("42.0"));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE nom = 'Gaseosa 350 ml'"), QStringLiteral("47.0"));
        QCOMPARE(fx.value("SELECT ultima FROM cliente WHERE cedula = '1020304050'"), today);
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QStringLiteral("1"));
        if (control == QLatin1String("A"))
            QCOMPARE(fx.rows("SELECT cantfin, gastado FROM gastos"), (QList<QStringList>{{"58.0", "2.0"}}));
        else
            QCOMPARE(fx.rows("SELECT cantfin, gastado FROM gastos"), (QList<QStringList>{{"60.0", "0.0"}}));

        // Bread is used by both burgers and listed once with what is left.
        QCOMPARE(remaining.first(), (QStringList{"", "Pan hamburguesa", "58"}));
        QCOMPARE(remaining.size(), 7);
        // Cerrar cleared the remaining-stock grid.
        QCOMPARE(win<TNotificar>()->SG1->rowCount(), 0);

        // The screen is ready for the next order.
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 2"});
        QCOMPARE(s->SG1->rowCount(), 0);
        QCOMPARE(s->E1->text(), QStringLiteral("0"));
        QCOMPARE(s->E3->text(), QString());
        QVERIFY(!s->clientChosen());

        // The receipt was saved and printed.
        QVERIFY(fx.fileBytes("Venta.txt").contains("Tiquete :16T00001\r\n"));
        QVERIFY(fx.fileBytes("Venta.txt").contains("Vendedor: Administrador General\r\n"));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {fx.path("recibo.pdf"), QStringLiteral("-")});
        p.waitForFinished(30000);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Hamburguesa sen - 1 - 8500")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Nombre: Laura Gómez")));
    }

    void takenOrderNumberMovesToTheNext()
    {
        tk::Fixture fx(true);
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
        iniWrite(QStringLiteral("inventario"), QStringLiteral("mostraring"), QStringLiteral("NO"));
        iniWrite(QStringLiteral("general"), QStringLiteral("impresion"), QStringLiteral("NO"));
        auto* s = openSale();
        // Order 1 is taken in ventas after the screen already shows 1 as its number.
        fx.exec("INSERT INTO ventas (cod, total) VALUES (1, 99)");
        s->AddProductLine(QStringLiteral("Gaseosa"), 1);
        s->SetClient(QStringLiteral("79555123"));
        type(s->E3, QStringLiteral("5000"));
        s->b2->click();
        // Registration is refused. The number moves to 2, the line stays, paid and discount are
        // cleared, and no order line is stored.
        QCOMPARE(fx.dialogs.texts(), QStringList{"CÓDIGO DE VENTA YA REGISTRADO"});
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 2"});
        QCOMPARE(s->SG1->rowCount(), 1);
        QCOMPARE(s->E3->text(), QString());
        QCOMPARE(s->E1->text(), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM producto_has_ventas"), QStringLiteral("0"));

        type(s->E3, QStringLiteral("5000"));
        s->b2->click();
        // With mostraring and impresion set to NO there is no stock window and no print question.
        // The change is 5000 − 3000 = 2000.
        QCOMPARE(fx.dialogs.texts().last(), QStringLiteral("VENTA REALIZADA\r\nCAMBIO = 2000"));
        QCOMPARE(fx.rows("SELECT cod, cliente_cedula, total FROM ventas WHERE cod = 2"),
                 (QList<QStringList>{{"2", "79555123", "3000"}}));
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 3"});
    }

    void printingErrorKeepsTheSale()
    {
        tk::Fixture fx(true);
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
        iniWrite(QStringLiteral("inventario"), QStringLiteral("mostraring"), QStringLiteral("NO"));
        // A font size that is not a number makes only the receipt fail, after the sale is stored.
        iniWrite(QStringLiteral("facturacion"), QStringLiteral("tamletra"), QStringLiteral("siete"));
        auto* s = openSale();
        s->AddProductLine(QStringLiteral("Gaseosa"), 1);
        type(s->E3, QStringLiteral("3000"));
        fx.dialogs.answer(true);  // generic client
        fx.dialogs.answer(true);  // print
        s->b2->click();
        // One error naming "siete". The sale is kept, the generic client is created, and the
        // screen is reset to order 2.
        QCOMPARE(fx.dialogs.texts("error").size(), 1);
        QVERIFY(fx.dialogs.texts("error").first().contains(QStringLiteral("siete")));
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("1"));
        QCOMPARE(fx.rows("SELECT cedula, nom FROM cliente WHERE cedula = '0'"), (QList<QStringList>{{"0", "XXXXXXX"}}));
        QCOMPARE(s->SG1->rowCount(), 0);
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 2"});

        // The generic client is created once; the question is asked again.
        s->AddProductLine(QStringLiteral("Gaseosa"), 1);
        type(s->E3, QStringLiteral("3000"));
        fx.dialogs.answer(true);
        fx.dialogs.answer(false);
        s->b2->click();
        // Each sale asks twice, once about the client and once about printing, so two sales give 4
        // questions.
        QCOMPARE(fx.dialogs.texts("ask").size(), 4);
        QCOMPARE(fx.value("SELECT count(*) FROM cliente WHERE cedula = '0'"), QStringLiteral("1"));
        QCOMPARE(fx.value("SELECT count(*) FROM ventas WHERE cliente_cedula = '0'"), QStringLiteral("2"));
    }

    void aFailedRegistrationIsShownAndKeepsTheOrder()
    {
        tk::Fixture fx(true);
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
        // The trigger aborts any update of cliente. Registration updates the client's row, so the
        // sale fails partway through.
        fx.exec("CREATE TRIGGER falla BEFORE UPDATE ON cliente BEGIN SELECT RAISE(ABORT, 'base de datos bloqueada'); END;");
        const QList<QStringList> stock = fx.rows("SELECT * FROM ingredientes ORDER BY rowid");
        auto* s = openSale();
        s->AddProductLine(QStringLiteral("Perro especial"), 2);
        s->SetClient(QStringLiteral("79555123"));
        type(s->E3, QStringLiteral("20000"));
        s->b2->click();
        // The error dialog shows the SQLite message after a fixed prefix.
        QCOMPARE(fx.dialogs.texts(), QStringList{"Error de la base de datos. Detalle de SQLite: base de datos bloqueada"});
        QCOMPARE(fx.dialogs.shown.first().kind, QStringLiteral("error"));
        // Everything is undone. The order, its client and number 1 stay on screen for another
        // attempt.
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM producto_has_ventas"), QStringLiteral("0"));
        QCOMPARE(fx.rows("SELECT * FROM ingredientes ORDER BY rowid"), stock);
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QStringLiteral("0"));
        QVERIFY(!win<TFprogreso>()->isVisible());
        QCOMPARE(s->SG1->rowCount(), 1);
        QCOMPARE(s->LB1->item(0)->text(), QStringLiteral("Orden de compra Nº: 1"));
        QVERIFY(s->clientChosen());
    }

    void withoutClientQuestionTheGenericClientIsUsed()
    {
        tk::Fixture fx(true);
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
        iniWrite(QStringLiteral("inventario"), QStringLiteral("mostraring"), QStringLiteral("NO"));
        // With the client question turned off, a sale without a client goes to cedula "0" without
        // asking. Unlike answering Yes, this creates no cliente row.
        iniWrite(QStringLiteral("general"), QStringLiteral("cliente"), QStringLiteral("NO"));
        iniWrite(QStringLiteral("general"), QStringLiteral("impresion"), QStringLiteral("NO"));
        auto* s = openSale();
        s->AddProductLine(QStringLiteral("Gaseosa"), 1);
        type(s->E3, QStringLiteral("3000"));
        s->b2->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{"VENTA REALIZADA\r\nCAMBIO = 0"});
        QCOMPARE(fx.value("SELECT cliente_cedula FROM ventas"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM cliente WHERE cedula = '0'"), QStringLiteral("0"));
    }

    void signingInAgainKeepsOnlyThePaidBox()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        s->AddProductLine(QStringLiteral("Gaseosa"), 1);
        s->SetClient(QStringLiteral("79555123"));
        type(s->E1, QStringLiteral("200"));
        type(s->E3, QStringLiteral("5000"));
        s->RB2->setChecked(true);
        // Starting the screen again resets the discount, lines, payment method and client, but
        // keeps the paid amount.
        s->StartSaleScreen(1, kTitle);
        QCOMPARE(s->E3->text(), QStringLiteral("5000"));
        QCOMPARE(s->E1->text(), QStringLiteral("0"));
        QCOMPARE(s->SG1->rowCount(), 0);
        QVERIFY(s->RB1->isChecked());
        QVERIFY(!s->clientChosen());
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 1"});
    }

    void categoryPicturesFollowTheExtensionRule()
    {
        tk::Fixture fx(true);
        // An upper-case ".JPG" and a ".jpeg" extension both give an empty icon, with no message.
        fx.exec("UPDATE categoria SET imagen = 'pizzas.JPG' WHERE nombre = 'Pizzas';"
                "UPDATE categoria SET imagen = 'perros.jpeg' WHERE nombre = 'Perros';");
        auto* s = openSale();
        QVERIFY(!transparentIcon(s->LV1->item(0)));
        QVERIFY(transparentIcon(s->LV1->item(1)));
        QVERIFY(transparentIcon(s->LV1->item(2)));
        QCOMPARE(s->LV1->iconSize(), QSize(100, 100));
        QVERIFY(fx.dialogs.shown.isEmpty());
        // A missing picture leaves an empty icon, the rest is listed and the cashier is told.
        fx.exec("UPDATE categoria SET imagen = 'borrada.png' WHERE nombre = 'Arepas'");
        s->LoadCategoryIcons();
        QCOMPARE(s->LV1->count(), 6);
        QVERIFY(transparentIcon(s->LV1->item(3)));
        QCOMPARE(fx.dialogs.texts("error").size(), 1);
    }

    void productPicturesFollowTheExtensionRule()
    {
        tk::Fixture fx(true);
        // The same picture as perros.jpg, copied under ".jpeg". The empty icon below therefore
        // comes from the extension, not from the content.
        QVERIFY(QFile::copy(fx.path("imagenes/iconos/perros.jpg"), fx.path("imagenes/iconos/perros.jpeg")));
        fx.exec("UPDATE producto SET imagen = 'imagenes\\iconos\\perros.jpeg' WHERE nom = 'Perro especial'");
        auto* s = openSale();
        select(s->LV1, QStringLiteral("Perros"));
        QTest::keyClick(s->LV1, Qt::Key_Return);
        auto* p = WindowRegistry::find<TFApro>();
        QVERIFY(p);
        QCOMPARE(items(p->LV1), (QStringList{"Perro sencillo", "Perro especial"}));
        QCOMPARE(p->LV1->iconSize(), QSize(100, 100));
        QVERIFY(!transparentIcon(p->LV1->item(0)));
        // The same picture named "jpeg" is not read: an empty icon, and no message.
        QVERIFY(transparentIcon(p->LV1->item(1)));
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    void orderSurvivesAVisitToAnotherScreen()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        s->AddProductLine(QStringLiteral("Gaseosa"), 3);
        // SwitchTo hides the sale screen without discarding it. Coming back shows the same order
        // and reloads the categories, now 7 with Postres.
        TWorkScreen::SwitchTo(Screen::Clients, s, false);
        QVERIFY(!s->isVisible());
        fx.exec("INSERT INTO categoria VALUES (NULL, 'Postres', 'postres.png', '')");
        TWorkScreen::SwitchTo(Screen::Sale, TWorkScreen::existing(Screen::Clients), false);
        QVERIFY(s->isVisible());
        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Gaseosa", "3000", "3"}}));
        QCOMPARE(s->LV1->count(), 7);
    }

    void windowStateReachesThePickerAndReloadsIcons()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        TFApro* p = pick(s, QStringLiteral("Jugos"), QStringLiteral("Jugo de naranja"), QStringLiteral("1"));
        QVERIFY(p && p->isVisible());
        fx.exec("INSERT INTO categoria VALUES (NULL, 'Postres', 'postres.png', '')");
        // Leaving the maximised state passes on to the open picker and reloads the category list,
        // now 7.
        s->setWindowState(Qt::WindowNoState);
        QVERIFY(!(p->windowState() & Qt::WindowMaximized));
        QCOMPARE(s->LV1->count(), 7);
        // The frame maximises the sale screen again at once; the picker follows.
        QTRY_VERIFY(s->windowState() & Qt::WindowMaximized);
        QTRY_VERIFY(p->windowState() & Qt::WindowMaximized);
    }

    void remainingStockWindowKeepsLinesUntilCerrar()
    {
        tk::Fixture fx;
        auto* n = win<TNotificar>();
        // Noting a name already listed replaces its quantity: Pan 3 then 1 keeps one row showing
        // 1. "pan" differs in case and gets its own row. Quantities show a decimal comma, 2.5 as
        // "2,5", and column 0 is hidden.
        n->NoteRemaining(QStringLiteral("Pan"), 3);
        n->NoteRemaining(QStringLiteral("pan"), 2.5);
        n->NoteRemaining(QStringLiteral("Pan"), 1);
        QCOMPARE(grid(n->SG1), (QList<QStringList>{{"", "Pan", "1"}, {"", "pan", "2,5"}}));
        QVERIFY(n->SG1->isColumnHidden(0));
        tk::whenModal([](QWidget* m) { static_cast<QDialog*>(m)->reject(); });  // the frame's close box
        n->ShowRemaining();
        // Closing through the frame keeps the rows; Cerrar, BGRAButton1, clears them and hides the
        // window.
        QCOMPARE(n->SG1->rowCount(), 2);
        tk::whenModal([](QWidget* m) { static_cast<TNotificar*>(m)->BGRAButton1->click(); });
        n->ShowRemaining();
        QCOMPARE(n->SG1->rowCount(), 0);
        QVERIFY(!n->isVisible());
    }
};

QTEST_MAIN(SaleScreenTest)
#include "tst_salescreen.moc"
