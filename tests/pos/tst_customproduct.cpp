// The custom product as the cashier composes it: starting products and the
// ingredient grid they gather, ingredients added and removed by hand, the
// checks before anything is added, and both answers of the acceptance down
// to the stored rows and the stock a sale of it consumes.
#include "salekit.h"
#include "testkit.h"

#include "store/barcode.h"
#include "pos/screens/pventaproductos.h"
#include "pos/screens/uagregaring.h"
#include "pos/screens/upersonalizar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace trv;
using tk::items;
using tk::grid;

using tk::select;
using tk::type;
using tk::openSale;

namespace {

// The custom window's title, which windowTextsListsAndRefusals compares exactly.
const QString kTitle = QStringLiteral("Trivanta V1.1 - Personalizar producto");
// The grid's hint doubles as the one refusal message for every grid problem: no rows, an empty
// quantity, or a quantity that is not a single plain number (see acceptanceRefusals_data).
const QString kGridHint = QStringLiteral("La Tabla Ingrediente debe contener por lo menos un ingrediente\n"
                                         "y las cantidades no puede quedar en blanco");
// The question asked when accepting. The answer No stores a temporary product (productotemp,
// proingtemp); Yes stores a catalogue product (producto, producto_has_ingredientes).
const QString kKeepQuestion = QStringLiteral("Desea agregar este producto a la base de datos");

// Opens the custom-product window with the sale screen's button.
TFPersonalizar* openCustom(Tpuntodeventaproductos* s)
{
    // The click does not return the window, so it is looked up in WindowRegistry. Later tests call
    // this again and keep using their first pointer, since the registry gives the same window each
    // time.
    s->BGRAButton2->click();
    return WindowRegistry::find<TFPersonalizar>();
}

// The ingredient grid as "name=quantity".
QStringList ingredients(TFPersonalizar* w)
{
    // Each row becomes "name=quantity", and a row with no quantity yet gives "Queso=". Every row
    // needs at least two columns, because r.at(1) is read.
    QStringList out;
    for (const QStringList& r : grid(w->SG1))
        out << r.at(0) + QLatin1Char('=') + r.at(1);
    return out;
}

// Selects the product in the available list LB1 and presses the "Agregar producto" button, which
// moves it to LB2 and gathers its recipe into SG1.
void addStarting(TFPersonalizar* w, const QString& product)
{
    select(w->LB1, product);
    w->BGRAButton11->click();
}

// Selects the product in LB2 and presses "Quitar producto", which drops the rows that only that
// product brought in.
void removeStarting(TFPersonalizar* w, const QString& product)
{
    select(w->LB2, product);
    w->BGRAButton12->click();
}

// Finds the first row whose column 0 matches name exactly, with letter case counting. Rows without
// an item are skipped. Gives -1 when nothing matches.
int rowOf(QTableWidget* t, const QString& name)
{
    for (int r = 0; r < t->rowCount(); ++r) {
        if (t->item(r, 0) && t->item(r, 0)->text() == name)
            return r;
    }
    return -1;
}

// Types a quantity into the grid's cell as the cashier does: the cell's
// editor, then Enter.
void typeQuantity(TFPersonalizar* w, const QString& ingredient, const QString& text)
{
    // A missing ingredient fails here with its name as the message; the QVERIFY2 returns from this
    // helper only.
    const int r = rowOf(w->SG1, ingredient);
    QVERIFY2(r >= 0, qPrintable(ingredient));
    // The cell is made current before editing so that the editor opens on column 1 (the quantity)
    // of that row, not on whatever cell was current.
    w->SG1->setCurrentCell(r, 1);
    w->SG1->editItem(w->SG1->item(r, 1));
    QLineEdit* editor = nullptr;  // the open one; closed editors linger hidden until deleted
    // The last visible line edit under the viewport is taken as the open editor.
    for (QLineEdit* e : w->SG1->viewport()->findChildren<QLineEdit*>()) {
        if (e->isVisible())
            editor = e;
    }
    QVERIFY(editor);
    // Select-all then Backspace empties the old quantity, so the typed text replaces it: "1"
    // followed by typing "2,5" gives "2,5", not "12,5".
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    // Return commits the editor's text to the cell.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid takes the text from its editor
}

// The window's name, price and quantity boxes, in that order; type() replaces each box's text.
void fillProduct(TFPersonalizar* w, const QString& name, const QString& price, const QString& qty)
{
    type(w->E1, name);
    type(w->E2, price);
    type(w->E3, qty);
}

// Gives the ingredient's code from the fixture database, used to build the expected rows of the
// recipe tables.
qint64 code(tk::Fixture& fx, const QString& ingredient)
{
    return fx.value(QStringLiteral("SELECT codingrediente FROM ingredientes WHERE nom = '%1'").arg(ingredient)).toLongLong();
}

// Gives the stock as the database returns it, with its decimal point, e.g. "45.0".
QString stock(tk::Fixture& fx, const QString& ingredient)
{
    return fx.value(QStringLiteral("SELECT cantidad FROM ingredientes WHERE nom = '%1'").arg(ingredient));
}

// Places the order on the sale screen with the generic client, no receipt.
void placeOrder(tk::Fixture& fx, Tpuntodeventaproductos* s, const QString& paid)
{
    // These are the same four settings changeFigureFollowsThePaidAmount writes before paying. With
    // them, the only dialog that paying shows is the sale message the callers check.
    iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
    iniWrite(QStringLiteral("inventario"), QStringLiteral("mostraring"), QStringLiteral("NO"));
    iniWrite(QStringLiteral("general"), QStringLiteral("cliente"), QStringLiteral("NO"));
    iniWrite(QStringLiteral("general"), QStringLiteral("impresion"), QStringLiteral("NO"));
    // The box is cleared before typing, so the paid amount replaces any earlier text rather than
    // adding to it.
    s->E3->clear();
    QTest::keyClicks(s->E3, paid);
    // Earlier dialogs are dropped, so callers' texts() holds only what the payment shows.
    fx.dialogs.clear();
    s->b2->click();
}

} // namespace

// Each slot builds its own Fixture and opens a fresh sale screen. No state passes between slots.
class CustomProductTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Steps: "+P" chooses starting product P, "-P" takes it away, "*I" adds
    // ingredient I by hand, "I=q" types quantity q for I.
    void gatheringAndRemoval_data()
    {
        // steps is read left to right by gatheringAndRemoval. expected is the grid in row order,
        // as produced by ingredients().
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // "0,25" shows that quantities appear with a decimal comma, not a point.
        QTest::newRow("one product: its recipe in order, quantities with a decimal comma")
            << QStringList{"+Pizza hawaiana"}
            << QStringList{"Masa pizza=0,25", "Jamon=1", "Pina=1", "Queso=1"};
        // Queso comes with the first product's 2 and is not added again. With the order reversed
        // (next row), Carne de res keeps sencilla's 1 and only Queso=2 is appended at the end.
        QTest::newRow("a shared ingredient appears once with the first product's quantity")
            << QStringList{"+Hamburguesa doble", "+Hamburguesa sencilla"}
            << QStringList{"Pan hamburguesa=1", "Carne de res=2", "Queso=2", "Tomate=1", "Lechuga=1", "Salsa de tomate=20"};
        QTest::newRow("the other way round")
            << QStringList{"+Hamburguesa sencilla", "+Hamburguesa doble"}
            << QStringList{"Pan hamburguesa=1", "Carne de res=1", "Tomate=1", "Lechuga=1", "Salsa de tomate=20", "Queso=2"};
        // The typed 2,5 for Salchicha is not reset to the recipe's value when Perro especial,
        // which also uses Salchicha, is added.
        QTest::newRow("a typed quantity stays when another product shares the ingredient")
            << QStringList{"+Perro sencillo", "Salchicha=2,5", "+Perro especial"}
            << QStringList{"Salchicha=2,5", "Pan perro=1", "Salsa de tomate=15", "Queso=1", "Jamon=1"};
        // Afterwards only Perro sencillo's three rows remain. The hand-added Naranja leaves with
        // Perro especial, while Salchicha, added by hand too, keeps Perro sencillo's quantity 1.
        QTest::newRow("removing one of two drops exactly its own ingredients, by hand ones too")
            << QStringList{"+Perro sencillo", "+Perro especial", "*Naranja", "*Salchicha", "-Perro especial"}
            << QStringList{"Salchicha=1", "Pan perro=1", "Salsa de tomate=15"};
        // Salsa de tomate, added by hand with 5, is also in Perro sencillo, so it survives the
        // removal of Arepa con queso with its typed 5 and keeps its first position.
        QTest::newRow("an ingredient by hand that a remaining product uses stays")
            << QStringList{"+Arepa con queso", "*Salsa de tomate", "Salsa de tomate=5", "+Perro sencillo", "-Arepa con queso"}
            << QStringList{"Salsa de tomate=5", "Salchicha=1", "Pan perro=1"};
        // The row shared by both products stays in place, at the top, with the removed product's
        // 20.
        QTest::newRow("removing the first of two keeps the shared rows")
            << QStringList{"+Hamburguesa sencilla", "+Perro sencillo", "-Hamburguesa sencilla"}
            << QStringList{"Salsa de tomate=20", "Salchicha=1", "Pan perro=1"};
        QTest::newRow("removing the last product empties the grid")
            << QStringList{"+Gaseosa", "*Naranja", "-Gaseosa"} << QStringList{};
        QTest::newRow("choosing again after removing gathers again")
            << QStringList{"+Gaseosa", "-Gaseosa", "+Jugo de naranja"} << QStringList{"Naranja=3"};
    }
    // Dispatches on each step's first character. Any step that is not "+", "-" or "*" is split at
    // its first "=" into ingredient and quantity.
    void gatheringAndRemoval()
    {
        QFETCH(QStringList, steps);
        tk::Fixture fx(true);
        TFPersonalizar* w = openCustom(openSale());
        QVERIFY(w);
        for (const QString& step : steps) {
            // Meaningful only for the three prefixed forms; a quantity step reads the whole step
            // instead.
            const QString arg = step.mid(1);
            if (step.startsWith(QLatin1Char('+')))
                addStarting(w, arg);
            else if (step.startsWith(QLatin1Char('-')))
                removeStarting(w, arg);
            else if (step.startsWith(QLatin1Char('*')))
                w->AddHandIngredient(arg);
            else
                typeQuantity(w, step.section(QLatin1Char('='), 0, 0), step.section(QLatin1Char('='), 1));
        }
        QTEST(ingredients(w), "expected");
        // None of the steps may raise a dialog.
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    // A single scenario in sequence: the state of the window after each block carries into the
    // next, so the blocks cannot be reordered freely.
    void windowTextsListsAndRefusals()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        TFPersonalizar* w = openCustom(s);
        // The window opens visible and non-modal, so the sale screen stays usable beside it.
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(w->windowTitle(), kTitle);
        QCOMPARE(w->b2->property("tag").toInt(), 1);
        QCOMPARE(w->metaObject()->className(), "TFPersonalizar");
        // The nine catalogue products, in this order, with none selected.
        QCOMPARE(items(w->LB1), (QStringList{"Hamburguesa sencilla", "Hamburguesa doble", "Perro sencillo", "Perro especial",
                                             "Pizza jamon y queso", "Pizza hawaiana", "Arepa con queso", "Gaseosa",
                                             "Jugo de naranja"}));
        QVERIFY(w->LB1->selectedItems().isEmpty());
        QCOMPARE(w->E0->text(), QString());
        QCOMPARE(hintOf(w->SG1), kGridHint);
        QCOMPARE(w->SG1->horizontalHeaderItem(0)->text(), QStringLiteral("Ingrediente"));
        QCOMPARE(w->SG1->horizontalHeaderItem(1)->text(), QStringLiteral("Cantidad"));
        const QList<QPair<QWidget*, QString>> hints = {
            {w->LB1, "Seleccione Un Producto"}, {w->LB2, "Seleccione Productos"}, {w->E1, "Nombre Del Producto"},
            {w->E2, "Precio Del Producto"}, {w->E3, "Cantidad Del Producto"}, {w->E0, "Nombre Del Producto A Buscar"},
            {w->BGRAButton11, "Agregar producto"}, {w->BGRAButton12, "Quitar producto"},
            {w->BGRAButton14, "Agregar ingrediente"}, {w->BGRAButton13, "Quitar ingrediente"},
            {w->BGRAButton10, "Buscar"}, {w->BGRAButton15, "Reestablecer"}};
        for (const auto& h : hints)
            QCOMPARE(hintOf(h.first), h.second);
        QCOMPARE(w->b2->text(), QStringLiteral("Aceptar"));
        QCOMPARE(w->b3->text(), QStringLiteral("Cerrar"));
        // Price and quantity take digits only.
        type(w->E2, QStringLiteral("9a.0,0"));
        QCOMPARE(w->E2->text(), QStringLiteral("900"));

        // The help label folds and unfolds.
        QVERIFY(w->Label7->text().startsWith(QStringLiteral("Seleccione los productos que desea personalizar.")));
        // Three line breaks make four lines at 69 px. One click folds the label to 21 px and
        // switches the hint to "Ver más"; a second click restores it.
        QCOMPARE(w->Label7->text().count(QLatin1Char('\n')), 3);
        QCOMPARE(w->Label7->height(), 69);
        QCOMPARE(hintOf(w->Label7), QStringLiteral("Ver menos"));
        QTest::mouseClick(w->Label7, Qt::LeftButton);
        QCOMPARE(w->Label7->height(), 21);
        QCOMPARE(hintOf(w->Label7), QStringLiteral("Ver más"));
        QTest::mouseClick(w->Label7, Qt::LeftButton);
        QCOMPARE(w->Label7->height(), 69);

        // Refusals of the product lists and the search.
        w->BGRAButton11->click();
        addStarting(w, QStringLiteral("Gaseosa"));
        // Adding leaves LB2 unselected, which is why the remove click further down has nothing to
        // remove.
        QVERIFY(w->LB2->selectedItems().isEmpty());
        addStarting(w, QStringLiteral("Gaseosa"));
        w->BGRAButton12->click();
        w->BGRAButton10->click();
        type(w->E0, QStringLiteral("zzz"));
        w->BGRAButton10->click();
        // After a search with no match, LB1 still lists all nine products.
        QCOMPARE(w->LB1->count(), 9);
        QCOMPARE(fx.dialogs.texts(), (QStringList{"Seleccione Un Producto", "YA ESTA EN LA LISTA", "Seleccione Productos",
                                                  "Nombre Del Producto A Buscar", "PRODUCTOS NO ENCONTRADOS"}));
        // The search matches part of the name regardless of letter case, and Return in the box
        // acts like the search button.
        type(w->E0, QStringLiteral("perro"));
        QTest::keyClick(w->E0, Qt::Key_Return);
        QCOMPARE(items(w->LB1), (QStringList{"Perro sencillo", "Perro especial"}));
        // No product name contains "%", so this is refused like "zzz" and the full list of nine
        // comes back.
        type(w->E0, QStringLiteral("%"));  // taken literally
        w->BGRAButton10->click();
        QCOMPARE(w->LB1->count(), 9);
        QCOMPARE(fx.dialogs.last(), QStringLiteral("PRODUCTOS NO ENCONTRADOS"));
        type(w->E0, QStringLiteral("Pizza"));
        w->BGRAButton10->click();
        // Reestablecer empties the search box and restores all nine products after the "Pizza"
        // search narrowed them.
        w->BGRAButton15->click();
        QCOMPARE(w->E0->text(), QString());
        QCOMPARE(w->LB1->count(), 9);

        // Removing an ingredient row asks first; one just added by hand can
        // go before it has a quantity.
        w->AddHandIngredient(QStringLiteral("Queso"));
        QCOMPARE(ingredients(w), (QStringList{"Gaseosa 350 ml=1", "Queso="}));
        fx.dialogs.clear();
        // The first answer No keeps both rows; the second answer Yes removes Queso. The question
        // is asked each time, hence two identical asks.
        fx.dialogs.answer(false);
        w->BGRAButton13->click();
        QCOMPARE(w->SG1->rowCount(), 2);
        fx.dialogs.answer(true);
        w->BGRAButton13->click();
        QCOMPARE(fx.dialogs.texts("ask"), QStringList(2, "Esta seguro que desea eliminar este ingrediente: Queso"));
        QCOMPARE(ingredients(w), QStringList{"Gaseosa 350 ml=1"});

        // Opening again empties everything; Cerrar closes without touching the order.
        fillProduct(w, QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("1"));
        w->b3->click();
        QVERIFY(!w->isVisible());
        // Reopens the same window: w stays valid, and the returned pointer is not needed.
        openCustom(s);
        QCOMPARE(w->LB2->count(), 0);
        QCOMPARE(w->SG1->rowCount(), 0);
        QCOMPARE(w->E1->text(), QString());
        // Cerrar never touched the sale's order, which is still empty.
        QCOMPARE(s->SG1->rowCount(), 0);
    }

    // The modal picker's script runs inside whenModal and starts when BGRAButton14 opens it. seen
    // records the list counts and the filtered text.
    void ingredientPicker()
    {
        tk::Fixture fx(true);
        TFPersonalizar* w = openCustom(openSale());
        addStarting(w, QStringLiteral("Gaseosa"));
        QStringList seen;
        tk::whenModal([&](QWidget* m) {
            auto* p = qobject_cast<TFAgregarIng*>(m);
            QVERIFY(p);
            QCOMPARE(p->windowTitle(), QStringLiteral("AGREGAR INGREDIENTE"));
            QCOMPARE(p->B1->property("tag").toInt(), 1);
            QCOMPARE(hintOf(p->LB1), QStringLiteral("Lista De Ingredientes"));
            seen << QString::number(p->LB1->count());
            // B1 with nothing selected gives the list's hint "Lista De Ingredientes" as a message.
            p->B1->click();  // nothing selected
            select(p->LB1, QStringLiteral("Naranja"));
            p->B1->click();
            select(p->LB1, QStringLiteral("Gaseosa 350 ml"));
            QTest::keyClick(p->LB1, Qt::Key_Return);  // already in the grid
            p->BGRAButton10->click();  // empty search
            // Digits, point and minus are dropped while letters and blanks stay, leaving "Pan ",
            // which then matches the two Pan ingredients.
            QTest::keyClicks(p->E1, QStringLiteral("Pan 1.-"));  // letters and blanks only
            seen << p->E1->text();
            p->BGRAButton10->click();
            seen << items(p->LB1);
            p->E1->clear();
            QTest::keyClicks(p->E1, QStringLiteral("zzz"));
            // A search with no match just empties the list, with no message, so the dialog list
            // holds only three texts.
            QTest::keyClick(p->E1, Qt::Key_Return);
            seen << QString::number(p->LB1->count());
            // BGRAButton11 clears the box and restores all 14 ingredients.
            p->BGRAButton11->click();
            seen << p->E1->text() << QString::number(p->LB1->count());
            select(p->LB1, QStringLiteral("Queso"));
            emit p->LB1->itemDoubleClicked(p->LB1->currentItem());
            QVERIFY(p->isVisible());  // stays open after each addition
            p->B4->click();
        });
        w->BGRAButton14->click();
        QCOMPARE(seen, (QStringList{"14", "Pan ", "Pan hamburguesa", "Pan perro", "0", "", "14"}));
        QCOMPARE(fx.dialogs.texts(), (QStringList{"Lista De Ingredientes", "INGREDIENTE YA ESTA EN LA LISTA",
                                                  "Digite Ingrediente A Buscar"}));
        // Ingredients added through the picker enter the grid without a quantity.
        QCOMPARE(ingredients(w), (QStringList{"Gaseosa 350 ml=1", "Naranja=", "Queso="}));
    }

    // Each missing or wrong input shows its control's hint; nothing enters
    // the order and nothing is stored.
    void acceptanceRefusals_data()
    {
        // field names what is spoiled: E1, E2 or E3, the whole grid, LB2, or otherwise an
        // ingredient whose quantity cell gets value. message is the only dialog expected.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // A name of blanks only counts as no name.
        QTest::newRow("no name") << "E1" << "  " << "Nombre Del Producto";
        QTest::newRow("no price") << "E2" << "" << "Precio Del Producto";
        QTest::newRow("no quantity") << "E3" << "" << "Cantidad Del Producto";
        QTest::newRow("quantity zero") << "E3" << "0" << "Cantidad Del Producto";
        QTest::newRow("empty ingredient quantity") << "Naranja" << "" << kGridHint;
        // These four quantities are refused, while the "0,5" typed in the setup is accepted: one
        // comma decimal passes, but a second separator, words or a minus sign do not.
        QTest::newRow("quantity typed with two commas") << "Naranja" << "1,5,0" << kGridHint;
        QTest::newRow("quantity typed with a point and a comma") << "Salchicha" << "1.000,5" << kGridHint;
        QTest::newRow("quantity typed in words") << "Salchicha" << "dos" << kGridHint;
        QTest::newRow("negative quantity") << "Salchicha" << "-1" << kGridHint;
        QTest::newRow("no ingredients") << "grid" << "" << kGridHint;
        QTest::newRow("no starting product") << "LB2" << "" << "Seleccione Productos";
    }
    // Builds a product that would be accepted, then spoils exactly one input, so that each data
    // row checks a single refusal.
    void acceptanceRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        tk::Fixture fx(true);
        auto* s = openSale();
        TFPersonalizar* w = openCustom(s);
        addStarting(w, QStringLiteral("Perro sencillo"));
        w->AddHandIngredient(QStringLiteral("Naranja"));
        typeQuantity(w, QStringLiteral("Naranja"), QStringLiteral("0,5"));
        // The name's outer blanks are trimmed; the last check sees "Perro de la casa".
        fillProduct(w, QStringLiteral(" Perro de la casa "), QStringLiteral("9000"), QStringLiteral("2"));
        if (field == QLatin1String("E1"))
            type(w->E1, value);
        else if (field == QLatin1String("E2"))
            type(w->E2, value);
        else if (field == QLatin1String("E3"))
            type(w->E3, value);
        else if (field == QLatin1String("grid"))
            w->SG1->setRowCount(0);
        else if (field == QLatin1String("LB2"))
            w->LB2->clear();
        else
            typeQuantity(w, field, value);
        w->b2->click();
        QFETCH(QString, message);
        // Exactly one message is shown: the checks stop at the first failure.
        QCOMPARE(fx.dialogs.texts(), QStringList{message});
        QVERIFY(w->isVisible());
        // Nothing reached the order or the database; 9 is the catalogue's fixture count.
        QCOMPARE(s->SG1->rowCount(), 0);
        QCOMPARE(fx.value("SELECT count(*) FROM productotemp"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM proingtemp"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QStringLiteral("9"));
        // The E1 row replaced the name, so only the other rows can check the kept, trimmed text.
        if (field != QLatin1String("E1"))
            QCOMPARE(w->E1->text(), QStringLiteral("Perro de la casa"));  // trimmed, kept
    }

    // Answer No: a temporary product. Two of them under the same name each
    // keep their own recipe, enter the order as two lines, and the sale
    // consumes each one's own ingredients.
    void temporaryProductsAreSoldWithTheirOwnRecipes()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        // The order already holds one line, so the custom line is the order's second.
        s->AddProductLine(QStringLiteral("Perro sencillo"), 1);
        TFPersonalizar* w = openCustom(s);
        addStarting(w, QStringLiteral("Perro sencillo"));
        w->AddHandIngredient(QStringLiteral("Naranja"));
        typeQuantity(w, QStringLiteral("Naranja"), QStringLiteral("0,5"));
        fillProduct(w, QStringLiteral("Perro de la casa"), QStringLiteral("9000"), QStringLiteral("2"));
        bool lineShownWhenAsked = false;
        // Records whether the order already had its second line when the question appeared, which
        // shows that the line enters the order before the answer.
        fx.dialogs.onShow = [&](const ScriptedDialogs::Shown&) { lineShownWhenAsked = s->SG1->rowCount() == 2; };
        fx.dialogs.answer(false);
        w->b2->click();
        // The hook is removed so that later dialogs cannot overwrite the recorded flag.
        fx.dialogs.onShow = nullptr;
        QVERIFY(lineShownWhenAsked);
        QCOMPARE(fx.dialogs.texts(), QStringList{kKeepQuestion});
        QVERIFY(!w->isVisible());
        QCOMPARE(w->SG1->rowCount(), 0);
        QCOMPARE(w->E1->text(), QString());
        const QString first = fx.value("SELECT idproducto FROM productotemp");
        // One temporary product row: its id, 0, the name and the price as typed.
        QCOMPARE(fx.rows("SELECT * FROM productotemp"), (QList<QStringList>{{first, "0", "Perro de la casa", "9000"}}));
        // The recipe rows in insertion order: Perro sencillo's gathered rows, then the hand-added
        // Naranja. Quantities are stored as reals, so "0,5" reads back as "0.5".
        QCOMPARE(fx.rows("SELECT * FROM proingtemp ORDER BY rowid"),
                 (QList<QStringList>{{first, QString::number(code(fx, "Salchicha")), "1.0"},
                                     {first, QString::number(code(fx, "Pan perro")), "1.0"},
                                     {first, QString::number(code(fx, "Salsa de tomate")), "15.0"},
                                     {first, QString::number(code(fx, "Naranja")), "0.5"}}));
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QStringLiteral("9"));

        // The same name again, from another product: a line of its own, a
        // recipe of its own.
        openCustom(s);
        addStarting(w, QStringLiteral("Perro especial"));
        fillProduct(w, QStringLiteral("Perro de la casa"), QStringLiteral("9500"), QStringLiteral("1"));
        fx.dialogs.answer(false);
        w->b2->click();
        // The newest temporary id; it must differ from the first, even though the name is the
        // same.
        const QString second = fx.value("SELECT max(idproducto) FROM productotemp");
        QVERIFY(second != first);
        QCOMPARE(fx.rows(QStringLiteral("SELECT ingredientes_codingrediente, cantidad FROM proingtemp "
                                        "WHERE producto_idproducto = %1 ORDER BY rowid").arg(second)),
                 (QList<QStringList>{{QString::number(code(fx, "Salchicha")), "1.0"},
                                     {QString::number(code(fx, "Pan perro")), "1.0"},
                                     {QString::number(code(fx, "Queso")), "1.0"},
                                     {QString::number(code(fx, "Jamon")), "1.0"}}));
        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Perro sencillo", "6500", "1"},
                                                   {"Perro de la casa", "9000", "2"},
                                                   {"Perro de la casa", "9500", "1"}}));
        // The total is 6500 × 1 + 9000 × 2 + 9500 × 1 = 34000.
        QCOMPARE(s->E2->text(), QStringLiteral("34000"));
        // A catalogue product of the same name as a custom line never merges into it.
        s->AddProductLine(QStringLiteral("Perro sencillo"), 1);
        // Still three lines, so the catalogue line absorbed the second Perro sencillo, which is
        // sold with quantity 2. The total becomes 40500, and paying 50000 leaves the change 9500.
        QCOMPARE(s->SG1->rowCount(), 3);

        placeOrder(fx, s, QStringLiteral("50000"));
        QCOMPARE(fx.dialogs.texts(), QStringList{"VENTA REALIZADA\r\nCAMBIO = 9500"});
        // All three lines belong to sale 1. Custom lines are recorded as "0" followed by their
        // temporary id, which keeps them apart from catalogue id 3.
        QCOMPARE(fx.rows("SELECT producto_idproducto, ventas_cod, cantidad FROM producto_has_ventas ORDER BY rowid"),
                 (QList<QStringList>{{"3", "1", "2"}, {"0" + first, "1", "2"}, {"0" + second, "1", "1"}}));
        // Perro sencillo x2, the first custom x2, the second x1.
        QCOMPARE(stock(fx, "Salchicha"), QStringLiteral("45.0"));
        QCOMPARE(stock(fx, "Pan perro"), QStringLiteral("45.0"));
        QCOMPARE(stock(fx, "Salsa de tomate"), QStringLiteral("3940.0"));
        QCOMPARE(stock(fx, "Naranja"), QStringLiteral("99.0"));
        QCOMPARE(stock(fx, "Queso"), QStringLiteral("79.0"));
        QCOMPARE(stock(fx, "Jamon"), QStringLiteral("59.0"));
    }

    // Answer Yes: a catalogue product of category "Personalizado" with a
    // barcode and a recipe; a name already in the catalogue is refused and
    // keeps the window open.
    void keptProductsGoToTheCatalogue()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        TFPersonalizar* w = openCustom(s);
        addStarting(w, QStringLiteral("Hamburguesa sencilla"));
        // The typed 1,5 replaces the recipe's 1 for Carne de res and must reach the stored recipe
        // as 1.5.
        typeQuantity(w, QStringLiteral("Carne de res"), QStringLiteral("1,5"));
        fillProduct(w, QStringLiteral("Hamburguesa de la casa"), QStringLiteral("15000"), QStringLiteral("1"));
        fx.dialogs.answer(true);
        w->b2->click();
        QCOMPARE(fx.dialogs.texts(), (QStringList{kKeepQuestion, "PRODUCTO GUARDADO"}));
        QVERIFY(!w->isVisible());
        // Accepting a kept product creates category 0 "Personalizado" with its picture paths.
        QCOMPARE(fx.rows("SELECT * FROM categoria WHERE idcategoria = 0"),
                 (QList<QStringList>{{"0", "Personalizado", "personalizado.jpg", "imagenes\\iconos\\personalizado.png"}}));
        const QList<QStringList> product = fx.rows("SELECT * FROM producto WHERE nom = 'Hamburguesa de la casa'");
        QCOMPARE(product.size(), 1);
        // Id 10 follows the fixture's nine products. Category 0, the name, the price and the
        // category's icon path come next.
        QCOMPARE(product.first().mid(0, 5),
                 (QStringList{"10", "0", "Hamburguesa de la casa", "15000", "imagenes\\iconos\\personalizado.png"}));
        // Column 5 holds the barcode: its first ten digits are fixed, and the whole code must pass
        // the EAN-13 check.
        const QString barcode = product.first().at(5);
        QCOMPARE(barcode.left(10), QStringLiteral("0000101747"));
        QVERIFY2(tk::isEan13(barcode), qPrintable(barcode));
        QCOMPARE(fx.rows("SELECT * FROM producto_has_ingredientes WHERE producto_idproducto = 10 ORDER BY rowid"),
                 (QList<QStringList>{{"10", QString::number(code(fx, "Pan hamburguesa")), "1.0"},
                                     {"10", QString::number(code(fx, "Carne de res")), "1.5"},
                                     {"10", QString::number(code(fx, "Tomate")), "1.0"},
                                     {"10", QString::number(code(fx, "Lechuga")), "1.0"},
                                     {"10", QString::number(code(fx, "Salsa de tomate")), "20.0"}}));
        // A kept product leaves no temporary rows.
        QCOMPARE(fx.value("SELECT count(*) FROM productotemp"), QStringLiteral("0"));
        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Hamburguesa de la casa", "15000", "1"}}));
        // The new category shows a picture on the sale screen, without a file error.
        QVERIFY(QFile::exists(fx.path("imagenes/iconos/personalizado.jpg")));
        QVERIFY(QFile::exists(fx.path("imagenes/iconos/personalizado.png")));
        // With the files present, reloading the icons lists seven categories, Personalizado first,
        // without an error dialog.
        s->LoadCategoryIcons();
        QCOMPARE(s->LV1->count(), 7);
        QCOMPARE(s->LV1->item(0)->text(), QStringLiteral("Personalizado"));
        QVERIFY(fx.dialogs.texts("error").isEmpty());

        // The same name again (any letter case): refused, the window stays
        // open and emptied, the line stays on the order, nothing is written.
        openCustom(s);
        addStarting(w, QStringLiteral("Gaseosa"));
        fillProduct(w, QStringLiteral("HAMBURGUESA DE LA CASA"), QStringLiteral("1000"), QStringLiteral("1"));
        fx.dialogs.clear();
        fx.dialogs.answer(true);
        w->b2->click();
        // The name check ignores letter case and runs after the question, so both texts appear.
        QCOMPARE(fx.dialogs.texts(), (QStringList{kKeepQuestion, "NOMBRE DEL PRODUCTO YA EXISTE"}));
        QVERIFY(w->isVisible());
        QCOMPARE(w->E1->text(), QString());
        // Refusal empties even the available list LB1, which is why Reestablecer is pressed before
        // the next addStarting.
        QCOMPARE(w->LB1->count(), 0);
        QCOMPARE(w->LB2->count(), 0);
        QCOMPARE(w->SG1->rowCount(), 0);
        // Counts are unchanged: 10 products and 7 categories. The line that entered the order
        // before the question stays on it, so the order has 2 lines.
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QStringLiteral("10"));
        QCOMPARE(fx.value("SELECT count(*) FROM categoria"), QStringLiteral("7"));
        QCOMPARE(s->SG1->rowCount(), 2);

        // A second kept product reuses the category.
        w->BGRAButton15->click();
        addStarting(w, QStringLiteral("Gaseosa"));
        fillProduct(w, QStringLiteral("Gaseosa grande"), QStringLiteral("4000"), QStringLiteral("1"));
        fx.dialogs.answer(true);
        w->b2->click();
        // Still one category 0; the second kept product takes id 11 within it.
        QCOMPARE(fx.value("SELECT count(*) FROM categoria WHERE idcategoria = 0"), QStringLiteral("1"));
        QCOMPARE(fx.rows("SELECT idproducto, categoria_idcategoria FROM producto WHERE nom = 'Gaseosa grande'"),
                 (QList<QStringList>{{"11", "0"}}));

        // Sold like any catalogue product, with its own recipe.
        placeOrder(fx, s, QStringLiteral("20000"));
        // Three lines are sold: two as product 10 (the accepted line and the one left by the
        // refused name) and one as 11. Carne de res drops by 2 × 1.5 = 3.
        QCOMPARE(fx.rows("SELECT producto_idproducto, cantidad FROM producto_has_ventas ORDER BY rowid"),
                 (QList<QStringList>{{"10", "1"}, {"10", "1"}, {"11", "1"}}));
        QCOMPARE(stock(fx, "Carne de res"), QStringLiteral("42.0"));
    }

    // Storing is all or nothing: when a write fails, no row of the product
    // stays, the line leaves the order again and the window keeps its input.
    void aFailedAcceptanceStoresNothing_data()
    {
        // keep is the answer given to the question: true for the catalogue path, false for the
        // temporary one.
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("temporary") << false;
    }
    void aFailedAcceptanceStoresNothing()
    {
        QFETCH(bool, keep);
        tk::Fixture fx(true);
        // Each trigger aborts any recipe row with quantity 3 in either recipe table. Naranja's 3
        // is written after Perro sencillo's rows (1, 1, 15), so those earlier rows must be undone
        // too.
        fx.exec("CREATE TRIGGER full1 BEFORE INSERT ON proingtemp WHEN NEW.cantidad = 3 "
                "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;"
                "CREATE TRIGGER full2 BEFORE INSERT ON producto_has_ingredientes WHEN NEW.cantidad = 3 "
                "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
        auto* s = openSale();
        TFPersonalizar* w = openCustom(s);
        addStarting(w, QStringLiteral("Perro sencillo"));
        w->AddHandIngredient(QStringLiteral("Naranja"));
        typeQuantity(w, QStringLiteral("Naranja"), QStringLiteral("3"));
        fillProduct(w, QStringLiteral("Perro naranja"), QStringLiteral("7000"), QStringLiteral("1"));
        fx.dialogs.answer(keep);
        w->b2->click();
        // The error dialog carries SQLite's own message from the trigger.
        QCOMPARE(fx.dialogs.texts("error"), QStringList{"Error de la base de datos. Detalle de SQLite: disco lleno"});
        // Every table is back to the fixture's counts: no temporary rows, 9 products, 6
        // categories, and no recipe rows for ids above 9. For the kept path this also undoes the
        // new category.
        QCOMPARE(fx.value("SELECT count(*) FROM productotemp"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM proingtemp"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QStringLiteral("9"));
        QCOMPARE(fx.value("SELECT count(*) FROM categoria"), QStringLiteral("6"));
        QCOMPARE(fx.value("SELECT count(*) FROM producto_has_ingredientes WHERE producto_idproducto > 9"), QStringLiteral("0"));
        // The line that entered the order before the question leaves it again, and the total
        // returns to "0".
        QCOMPARE(s->SG1->rowCount(), 0);
        QCOMPARE(s->E2->text(), QStringLiteral("0"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->E1->text(), QStringLiteral("Perro naranja"));
        // The window keeps its input: the name and the four rows (three gathered plus Naranja).
        QCOMPARE(ingredients(w).size(), 4);
    }
};

// Runs under QTEST_MAIN, with no fixed screen size, unlike the counter tests.
QTEST_MAIN(CustomProductTest)
#include "tst_customproduct.moc"
