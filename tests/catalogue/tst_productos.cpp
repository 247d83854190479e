// The products screen and the two recipe windows, driven as a user does.
#include "catalogue/catalogue_ops.h"
#include "catalogue/screens/productosproductos.h"
#include "catalogue/screens/seleccionaringrediente.h"
#include "catalogue/screens/umodificarp.h"
#include "catkit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace trv;

namespace {

// Every products test opens the screen this way. `roleRule` calls `OpenScreen` again on the same
// window to reapply role rules.
TFormSelecProductos* openProducts()
{
    auto* w = win<TFormSelecProductos>();
    w->OpenScreen(0, QStringLiteral("Trivanta v1.1 - Productos"));
    return w;
}

// Keys are added to whatever E1 and E2 already hold, so callers depend on the form having been
// cleared, as it is after a save. An empty category skips the combo and leaves its index at -1.
void typeProduct(TFormSelecProductos* w, const QString& name, const QString& price, const QString& category)
{
    QTest::keyClicks(w->E1, name);
    QTest::keyClicks(w->E2, price);
    if (!category.isEmpty())
        ck::choose(w->CB1, category);
}

// Controls checked by `roleRule`. An employee must see only the first eight, and an administrator
// must see them all.
const QStringList kAllControls = {"DBG", "E0", "BGRAButton10", "BGRAButton11", "B3", "B4", "B5", "B8", "B10", "B9",
                                  "B11", "BGRALabel1", "E1", "E2", "CB1", "IM1", "b12", "CHB1", "b2", "BGRAButton2",
                                  "Label1", "Label2", "Label3", "Label4"};

} // namespace

class ProductsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opening()
    {
        tk::Fixture fx(true);
        auto* w = openProducts();
        QCOMPARE(w->metaObject()->className(), "TFormSelecProductos");
        QCOMPARE(w->windowTitle(), QStringLiteral("Trivanta v1.1 - Productos"));
        // B7 is disabled on this screen.
        QVERIFY(!tk::child<QPushButton>(w, "B7")->isEnabled());
        // The grid's model is `listSource`, and `listSource`'s data set is `list`. Rows read from
        // the grid therefore come from `list`.
        QCOMPARE(w->listSource().DataSet(), &w->list());
        QCOMPARE(w->DBG->model(), &w->listSource());
        QCOMPARE(w->list().FieldNames(),
                 (QStringList{"ID_Producto", "Nombre", "Precio", "Nombre_Categoria", "Imagen"}));
        QCOMPARE(w->DBG->model()->rowCount(), 9);
        // Six categories are loaded, but none is selected at opening. `requiredFields` relies on
        // that for its "no category" case.
        QCOMPARE(w->CB1->count(), 6);
        QCOMPARE(w->CB1->itemText(0), QStringLiteral("Hamburguesas"));
        QCOMPARE(w->CB1->currentIndex(), -1);
        // b12 shows "Cargar..." as its text and "Agregar producto" as its hint.
        QCOMPARE(hintOf(w->b12), QStringLiteral("Agregar producto"));
        QCOMPARE(w->b12->text(), QStringLiteral("Cargar..."));
        QCOMPARE(w->CHB1->text(), QStringLiteral("Sin Ingredientes"));
        QCOMPARE(w->BGRALabel1->text(), QStringLiteral("Agregar / modificar producto"));
        // The preview is fixed at 100×100, which is also the largest picture `pictureRules`
        // accepts.
        QCOMPARE(w->IM1->size(), QSize(100, 100));
    }

    // Add a product with a picture and a two-ingredient recipe.
    void addWithPictureAndRecipe()
    {
        tk::Fixture fx(true);
        auto* w = openProducts();
        typeProduct(w, QStringLiteral("Pizza pollo"), QStringLiteral("7000"), QStringLiteral("Pizzas"));
        // Choosing a category sets that category's default picture path and displays the picture
        // before any file is loaded.
        QCOMPARE(w->currentPicturePath(), QStringLiteral("imagenes\\iconos\\pizzas.jpg"));
        QVERIFY(w->IM1->pixmap().width() > 0);

        // The queued answer is taken by the file chooser opened by b12. The picture is copied into
        // the products folder under the product's name, at its original size.
        fx.dialogs.answer(ck::makePicture(fx, QStringLiteral("pollo.png"), 100, 100));
        w->b12->click();
        QCOMPARE(w->currentPicturePath(), QStringLiteral("imagenes\\iconos\\productos\\Pizza pollo.png"));
        QCOMPARE(QImage(fx.path(QStringLiteral("imagenes/iconos/productos/Pizza pollo.png"))).size(), QSize(100, 100));

        QString title;
        // `whenModal` must be registered before the click, because b2 opens the recipe window
        // modally and blocks until the callback closes it.
        tk::whenModal([&](QWidget* m) {
            auto* d = qobject_cast<TFormseleccionaringredientes*>(m);
            QVERIFY(d);
            title = d->windowTitle();
            QCOMPARE(d->LB1->count(), 14);
            ck::selectItem(d->LB1, QStringLiteral("Queso"));
            // The quantity uses a decimal comma. Return assigns the ingredient just as B3 does and
            // empties the quantity field for the next one.
            QTest::keyClicks(d->E2, QStringLiteral("0,5"));
            QTest::keyClick(d->E2, Qt::Key_Return);
            QCOMPARE(d->E2->text(), QString());
            ck::selectItem(d->LB1, QStringLiteral("Tomate"));
            QTest::keyClicks(d->E2, QStringLiteral("1"));
            d->B3->click();
            // B2 closes the selection window, and the product save then completes.
            d->B2->click();
        });
        w->b2->click();
        QCOMPARE(title, QStringLiteral("Trivanta V1.1 - Seleccionar ingredientes"));
        QCOMPARE(fx.dialogs.texts("info"),
                 (QStringList{"INGREDIENTE ASIGNADO AL PRODUCTO", "INGREDIENTE ASIGNADO AL PRODUCTO", "PRODUCTO GUARDADO"}));
        const auto rows = fx.rows("SELECT idproducto, categoria_idcategoria, nom, precio, imagen, barcode FROM producto "
                                  "WHERE nom = 'Pizza pollo'");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].mid(0, 5), (QStringList{"10", "3", "Pizza pollo", "7000",
                                                 "imagenes\\iconos\\productos\\Pizza pollo.png"}));
        // The barcode is 13 characters long.
        QCOMPARE(rows[0][5].size(), 13);
        QVERIFY(rows[0][5].startsWith(QStringLiteral("0000101747")));
        QCOMPARE(fx.rows("SELECT ingredientes_codingrediente, cantidad, typeof(cantidad) FROM producto_has_ingredientes "
                         "WHERE producto_idproducto = 10 ORDER BY rowid"),
                 (QList<QStringList>{{"3", "0.5", "real"}, {"4", "1.0", "real"}}));
        QCOMPARE(w->E1->text(), QString());
        QCOMPARE(w->CB1->currentIndex(), -1);
        // After a save the form is cleared, the category is deselected and the list grows to ten
        // rows.
        QCOMPARE(w->DBG->model()->rowCount(), 10);
    }

    void withoutIngredientsSkipsRecipes()
    {
        tk::Fixture fx(true);
        auto* w = openProducts();
        typeProduct(w, QStringLiteral("Agua"), QStringLiteral("2000"), QStringLiteral("Gaseosas"));
        w->CHB1->setChecked(true);
        // Return in the price field saves, just as b2 does.
        QTest::keyClick(w->E2, Qt::Key_Return);
        // The recipe windows were never opened (they are made on first use).
        QVERIFY(!WindowRegistry::find<TFormseleccionaringredientes>());
        QCOMPARE(fx.dialogs.texts(), QStringList{"PRODUCTO GUARDADO"});
        // With no picture loaded, the category's default picture path is stored.
        QCOMPARE(fx.value("SELECT imagen FROM producto WHERE nom = 'Agua'"), QStringLiteral("imagenes\\iconos\\gaseosas.jpg"));

        // Modify skips the recipe window too.
        QVERIFY(ck::pickRow(w->DBG, 1, QStringLiteral("Agua")));
        w->B11->click();
        w->E2->clear();
        QTest::keyClicks(w->E2, QStringLiteral("2500"));
        // When CHB1 is checked, a modify also goes straight to saving without creating the recipe
        // editor.
        w->BGRAButton2->click();
        QVERIFY(!WindowRegistry::find<TFModificarP>());
        QCOMPARE(fx.dialogs.last(), QStringLiteral("PRODUCTO MODIFICADO"));
        QCOMPARE(fx.value("SELECT precio FROM producto WHERE nom = 'Agua'"), QStringLiteral("2500"));
    }

    void duplicateNameRefused()
    {
        tk::Fixture fx(true);
        auto* w = openProducts();
        typeProduct(w, QStringLiteral("HAMBURGUESA SENCILLA"), QStringLiteral("1"), QStringLiteral("Perros"));
        w->b2->click();
        // The name is refused as a duplicate. The form is reset and the count stays at nine.
        QCOMPARE(fx.dialogs.texts(), QStringList{"NOMBRE DEL PRODUCTO YA EXISTE"});
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto"), QStringLiteral("9"));
        QCOMPARE(w->E1->text(), QString());
        QCOMPARE(w->E2->text(), QString());
        QCOMPARE(w->CB1->currentIndex(), -1);
    }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        // A name of two spaces counts as empty, so the name is checked after trimming.
        QTest::newRow("name") << "  " << "100" << "Perros" << "Nombre Del Producto";
        QTest::newRow("price") << "Perro x" << "" << "Perros" << "Digite Precio Del Producto";
        QTest::newRow("category") << "Perro x" << "100" << "" << "Seleccione categoría del producto";
    }
    void requiredFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, category);
        QFETCH(QString, message);
        tk::Fixture fx(true);
        auto* w = openProducts();
        typeProduct(w, name, price, category);
        w->b2->click();
        // Modify must give the same message as add. Without these checks it would answer "PRODUCTO
        // NO ENCONTRADO" as in `modifyWithoutSelection`, so validation runs before the selection
        // lookup.
        w->BGRAButton2->click();
        QCOMPARE(fx.dialogs.texts(), (QStringList{message, message}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto"), QStringLiteral("9"));
    }

    void typingFiltersAndPaste()
    {
        tk::Fixture fx(true);
        auto* w = openProducts();
        // The price field keeps digits only.
        QTest::keyClicks(w->E2, QStringLiteral("1a2#"));
        QCOMPARE(w->E2->text(), QStringLiteral("12"));
        // Spaces, digits and dots survive in the name field. '#', '/' and 'é' are dropped while
        // 'Ñ' is kept.
        ck::typeText(w->E1, QStringLiteral("Ñame #1.5/é"));
        QCOMPARE(w->E1->text(), QStringLiteral("Ñame 1.5"));
        QGuiApplication::clipboard()->setText(QStringLiteral("99x"));
        // A paste that contains a non-digit is refused as a whole. It does not keep "99" and
        // leaves the price at "12".
        w->E2->paste();
        QCOMPARE(w->E2->text(), QStringLiteral("12"));
        QTest::keyClicks(w->E1, QString(60, QLatin1Char('a')));
        // Names stop at 50 characters.
        QCOMPARE(w->E1->text().size(), 50);
    }

    // Text that gets past the typing filters is refused before anything is stored.
    void bypassedFiltersRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in price") << "Perro x" << "12a" << "El precio debe ser un número entero, solo dígitos: \"12a\"";
        // Fourteen digits are all valid characters, but the price is refused for its size.
        QTest::newRow("huge price") << "Perro x" << "99999999999999" << "El precio \"99999999999999\" es demasiado grande";
        QTest::newRow("slash in name") << "Perro/x" << "100"
                                       << "El nombre del producto solo puede tener letras, números, espacios y puntos";
    }
    void bypassedFiltersRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, message);
        tk::Fixture fx(true);
        auto* w = openProducts();
        // Raising the length limits ensures `setText` delivers the full test text. The checks made
        // at save time are then the only ones left.
        w->E1->setMaxLength(100);
        w->E2->setMaxLength(100);
        w->E1->setText(name);
        w->E2->setText(price);
        ck::choose(w->CB1, QStringLiteral("Perros"));
        w->b2->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{message});
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto"), QStringLiteral("9"));
    }

    void pictureRules_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("saved");
        // Each side may be at most 100 pixels. 101 in either dimension is refused, and smaller
        // non-square sizes pass.
        QTest::newRow("100x100") << 100 << 100 << true;
        QTest::newRow("40x80") << 40 << 80 << true;
        QTest::newRow("101x50") << 101 << 50 << false;
        QTest::newRow("50x101") << 50 << 101 << false;
    }
    void pictureRules()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, saved);
        tk::Fixture fx(true);
        auto* s = openProducts();
        // The price is left empty because loading a picture only needs a name.
        typeProduct(s, QStringLiteral("Pizza"), QString(), QStringLiteral("Pizzas"));
        fx.dialogs.answer(ck::makePicture(fx, QStringLiteral("p.png"), w, h));
        s->b12->click();
        const QStringList files = QDir(fx.path("imagenes/iconos/productos")).entryList(QDir::Files);
        if (saved) {
            QCOMPARE(fx.dialogs.texts("info"), QStringList());
            QCOMPARE(files, QStringList{"Pizza.png"});
            QCOMPARE(s->currentPicturePath(), QStringLiteral("imagenes\\iconos\\productos\\Pizza.png"));
        } else {
            QCOMPARE(fx.dialogs.texts("info"),
                     QStringList{"La imagen cargada debe tener dimensiones de 100 x 100 pixels o menor en esta pagina "
                                 "https://www.iloveimg.com/es/redimensionar-imagen puedes redimensionar tu imagen de "
                                 "forma gratuita"});
            // A refused picture is never written to disk, and the path stays at the category's
            // default.
            QCOMPARE(files, QStringList());
            QCOMPARE(s->currentPicturePath(), QStringLiteral("imagenes\\iconos\\pizzas.jpg"));
            // The refused picture still stays in the preview at its own size.
            QCOMPARE(s->IM1->pixmap().size(), QSize(w, h));  // still shown
        }
    }

    void pictureNotAPicture()
    {
        tk::Fixture fx(true);
        auto* s = openProducts();
        typeProduct(s, QStringLiteral("Pizza"), QString(), QStringLiteral("Pizzas"));
        // A text file with a .jpg name cannot be read as an image. It is reported as an error and
        // nothing is copied.
        fx.dialogs.answer(ck::makeFile(fx, QStringLiteral("falsa.jpg"), "texto"));
        s->b12->click();
        QCOMPARE(fx.dialogs.texts("error"),
                 QStringList{"El archivo \"falsa.jpg\" no es una imagen que se pueda leer (use una imagen PNG o JPG); no "
                             "se cargó."});
        QCOMPARE(QDir(fx.path("imagenes/iconos/productos")).entryList(QDir::Files), QStringList());
        QCOMPARE(s->currentPicturePath(), QStringLiteral("imagenes\\iconos\\pizzas.jpg"));
        // Without a name there is no picture to name.
        s->E1->clear();
        // Pictures are named after the product, so an empty name stops the load with the name
        // prompt.
        s->b12->click();
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Nombre Del Producto"));
        // Cancelled chooser: nothing happens.
        QTest::keyClicks(s->E1, QStringLiteral("Pizza"));
        fx.dialogs.clear();
        // No answer is queued, so the chooser returns nothing. The only recorded dialog is the
        // chooser itself, of kind "picture", with no message after it.
        s->b12->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{fx.dialogs.shown.first().text});
        QCOMPARE(fx.dialogs.shown.first().kind, QStringLiteral("picture"));
    }

    void pictureNumbering()
    {
        tk::Fixture fx(true);
        // Pizza.png and Pizza1.png already exist as empty files, so the next free number is 2.
        for (const char* f : {"Pizza.png", "Pizza1.png"})
            QVERIFY(QFile(fx.path(QStringLiteral("imagenes/iconos/productos/") + QLatin1String(f))).open(QIODevice::WriteOnly));
        auto* s = openProducts();
        typeProduct(s, QStringLiteral("Pizza"), QString(), QString());
        fx.dialogs.answer(ck::makePicture(fx, QStringLiteral("p.png"), 30, 30));
        s->b12->click();
        QCOMPARE(s->currentPicturePath(), QStringLiteral("imagenes\\iconos\\productos\\Pizza2.png"));
        // The existing Pizza.png is still empty, so an existing file is never overwritten.
        QCOMPARE(fx.fileBytes("imagenes/iconos/productos/Pizza.png"), QByteArray());
    }

    void search()
    {
        tk::Fixture fx(true);
        auto* w = openProducts();
        w->E0->setText(QStringLiteral("pizza"));
        w->BGRAButton10->click();
        // Matching ignores case. With two matches the form stays empty.
        QCOMPARE(ck::column(w->DBG, 1), (QStringList{"Pizza jamon y queso", "Pizza hawaiana"}));
        QCOMPARE(w->E1->text(), QString());

        w->E0->setText(QStringLiteral("HAWAI"));
        // Return searches as the button does. A single match is also loaded into the form and
        // becomes the edited product.
        QTest::keyClick(w->E0, Qt::Key_Return);
        QCOMPARE(ck::column(w->DBG, 1), QStringList{"Pizza hawaiana"});
        QCOMPARE(w->E1->text(), QStringLiteral("Pizza hawaiana"));
        QCOMPARE(w->E2->text(), QStringLiteral("6500"));
        QCOMPARE(w->CB1->currentText(), QStringLiteral("Pizzas"));
        QCOMPARE(w->editedProduct(), QStringLiteral("Pizza hawaiana"));

        w->E0->setText(QStringLiteral("sushi"));
        w->BGRAButton10->click();
        // With no match a message is shown, the full list of nine returns and the form is cleared.
        QCOMPARE(fx.dialogs.texts(), QStringList{"NO SE ENCONTRÓ EL PRODUCTO"});
        QCOMPARE(w->DBG->model()->rowCount(), 9);
        QCOMPARE(w->E1->text(), QString());

        w->E0->setText(QStringLiteral("  "));
        w->BGRAButton10->click();
        // A whitespace-only search is refused with a prompt instead of listing everything.
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Digite Producto A Buscar"));

        // A product whose category is gone is still found.
        fx.exec("DELETE FROM categoria WHERE nombre = 'Jugos'");
        w->E0->setText(QStringLiteral("naranja"));
        w->BGRAButton10->click();
        QCOMPARE(ck::column(w->DBG, 1), QStringList{"Jugo de naranja"});

        w->BGRAButton11->click();
        QCOMPARE(w->E0->text(), QString());
        QCOMPARE(w->DBG->model()->rowCount(), 9);
    }

    void modifyWithRecipeChanges()
    {
        tk::Fixture fx(true);
        auto* w = openProducts();
        QVERIFY(ck::pickRow(w->DBG, 1, QStringLiteral("Perro sencillo")));
        // B11 loads the selected product, including its stored picture path.
        w->B11->click();
        QCOMPARE(w->E1->text(), QStringLiteral("Perro sencillo"));
        QCOMPARE(w->E2->text(), QStringLiteral("6500"));
        QCOMPARE(w->CB1->currentText(), QStringLiteral("Perros"));
        QCOMPARE(w->currentPicturePath(), QStringLiteral("imagenes\\iconos\\perros.jpg"));
        w->E1->clear();
        QTest::keyClicks(w->E1, QStringLiteral("Perro clasico"));
        w->E2->clear();
        QTest::keyClicks(w->E2, QStringLiteral("7000"));

        QStringList listed, afterRemove, afterAdd;
        QString title, nameShown;
        // The recipe editor opens modally from `BGRAButton2`. All checks on it run inside this
        // callback, and the results are collected for the asserts after it closes.
        tk::whenModal([&](QWidget* m) {
            auto* d = qobject_cast<TFModificarP*>(m);
            QVERIFY(d);
            title = d->windowTitle();
            // The editor shows the new name typed in E1, not the stored one, in a disabled box.
            nameShown = d->E1->text();
            QVERIFY(!d->E1->isEnabled());
            for (int i = 0; i < d->LB1->count(); ++i)
                listed << d->LB1->item(i)->text();
            // Change a quantity twice.
            ck::selectItem(d->LB1, QStringLiteral("Salsa de tomate"));
            // Selecting an ingredient puts its current quantity into E2.
            QCOMPARE(d->E2->text(), QStringLiteral("15"));
            d->E2->setText(QStringLiteral("12,5"));
            // Each change with `BGRAButton14` shows its own message. Only the last value, 10, is
            // stored.
            d->BGRAButton14->click();
            d->E2->setText(QStringLiteral("10"));
            d->BGRAButton14->click();
            // Remove one.
            ck::selectItem(d->LB1, QStringLiteral("Pan perro"));
            d->BGRAButton12->click();
            for (int i = 0; i < d->LB1->count(); ++i)
                afterRemove << d->LB1->item(i)->text();
            // Reloading the list enables the name box, which stays read-only.
            QVERIFY(d->E1->isEnabled());
            QVERIFY(d->E1->isReadOnly());
            QCOMPARE(d->E1->text(), QStringLiteral("Perro clasico"));
            // Add one through the selection window.
            tk::whenModal([&](QWidget* m2) {
                auto* s = qobject_cast<TFormseleccionaringredientes*>(m2);
                QVERIFY(s);
                QCOMPARE(s->windowTitle(), QStringLiteral("Añadir ingrediente"));
                ck::selectItem(s->LB1, QStringLiteral("Queso"));
                QTest::keyClicks(s->E2, QStringLiteral("2"));
                // Return in the list assigns the selected ingredient, just as B3 does.
                QTest::keyClick(s->LB1, Qt::Key_Return);
                s->B2->click();
            });
            d->BGRAButton11->click();
            for (int i = 0; i < d->LB1->count(); ++i)
                afterAdd << d->LB1->item(i)->text();
            d->b2->click();
        });
        w->BGRAButton2->click();
        QCOMPARE(title, QStringLiteral("Trivanta v1.1 - Modificar Producto"));
        QCOMPARE(nameShown, QStringLiteral("Perro clasico"));
        QCOMPARE(listed, (QStringList{"Salchicha", "Pan perro", "Salsa de tomate"}));
        QCOMPARE(afterRemove, (QStringList{"Salchicha", "Salsa de tomate"}));
        QCOMPARE(afterAdd, (QStringList{"Salchicha", "Salsa de tomate", "Queso"}));
        // One message is shown per quantity change, then one for the removal, one for the addition
        // and one for the final modify.
        QCOMPARE(fx.dialogs.texts("info"),
                 (QStringList{"Ingrediente modificado", "Ingrediente modificado", "INGREDIENTE ELIMINADO",
                              "INGREDIENTE ASIGNADO AL PRODUCTO", "PRODUCTO MODIFICADO"}));
        QCOMPARE(fx.rows("SELECT nom, precio, categoria_idcategoria, imagen FROM producto WHERE idproducto = 3"),
                 (QList<QStringList>{{"Perro clasico", "7000", "2", "imagenes\\iconos\\perros.jpg"}}));
        QCOMPARE(fx.rows("SELECT ingredientes_codingrediente, cantidad FROM producto_has_ingredientes WHERE "
                         "producto_idproducto = 3 ORDER BY rowid"),
                 (QList<QStringList>{{"6", "1.0"}, {"11", "10.0"}, {"3", "2.0"}}));
        QCOMPARE(w->E0->text(), QString());
        QCOMPARE(w->E1->text(), QString());

        // The next opening shows the name box disabled again.
        bool enabledAtOpening = true;
        tk::whenModal([&](QWidget* m) {
            auto* d = qobject_cast<TFModificarP*>(m);
            enabledAtOpening = d->E1->isEnabled();
            d->b2->click();
        });
        // Opening the editor directly for product 3 shows the name box disabled again, even though
        // the last session enabled it.
        win<TFModificarP>()->OpenRecipeEditor(0, QStringLiteral("Trivanta v1.1 - Modificar Producto"), 3);
        QVERIFY(!enabledAtOpening);
    }

    void recipeEditorRefusals()
    {
        tk::Fixture fx(true);
        auto* d = win<TFModificarP>();
        tk::whenModal([&](QWidget*) {
            // Modifying or removing with nothing selected both give the list prompt.
            d->BGRAButton14->click();   // nothing selected yet
            d->BGRAButton12->click();
            ck::selectItem(d->LB1, QStringLiteral("Salchicha"));
            d->E2->setText(QStringLiteral("1,2,3"));
            d->BGRAButton14->click();
            d->E2->clear();
            d->BGRAButton14->click();
            // Label3 starts collapsed at a height of 21 at most.
            QCOMPARE(d->Label3->height() <= 21 || d->Label3->maximumHeight() == 21, true);
            // Each click toggles Label3's maximum height between 21 and 72 and swaps its tooltip.
            QTest::mouseClick(d->Label3, Qt::LeftButton);
            QCOMPARE(d->Label3->maximumHeight(), 72);
            QCOMPARE(d->Label3->toolTip(), QStringLiteral("Ver menos"));
            QTest::mouseClick(d->Label3, Qt::LeftButton);
            QCOMPARE(d->Label3->maximumHeight(), 21);
            QCOMPARE(d->Label3->toolTip(), QStringLiteral("Ver màs"));
        });
        d->OpenRecipeEditor(0, QStringLiteral("Trivanta v1.1 - Modificar Producto"), 3);
        QCOMPARE(fx.dialogs.texts(),
                 (QStringList{"Lista De Ingredientes Del Producto", "Lista De Ingredientes Del Producto",
                              "La cantidad \"1,2,3\" no es un número válido", "Cantidad del ingrediente"}));
        // None of the refusals changed the stored quantity of ingredient 6.
        QCOMPARE(fx.value("SELECT cantidad FROM producto_has_ingredientes WHERE producto_idproducto = 3 AND "
                          "ingredientes_codingrediente = 6"),
                 QStringLiteral("1.0"));
    }

    void recipeSelectionRefusals()
    {
        tk::Fixture fx(true);
        auto* d = win<TFormseleccionaringredientes>();
        QString typedSearch;
        tk::whenModal([&](QWidget*) {
            d->B3->click();                                     // nothing selected
            ck::selectItem(d->LB1, QStringLiteral("Salchicha"));
            d->B3->click();                                     // no quantity
            // The quantity filter keeps digits and commas only.
            QTest::keyClicks(d->E2, QStringLiteral("1a,2,3"));  // letters dropped
            QCOMPARE(d->E2->text(), QStringLiteral("1,2,3"));
            // The duplicate check comes before the number check, so "1,2,3" on an ingredient
            // already in the recipe reports the duplicate.
            d->B3->click();                                     // already in the recipe, before the quantity
            ck::selectItem(d->LB1, QStringLiteral("Queso"));
            d->B3->click();                                     // not a number
            ck::selectItem(d->LB1, QStringLiteral("Salchicha"));
            d->E2->setText(QStringLiteral("1"));
            d->B3->click();                                     // already in the recipe
            // The ingredient search drops digits, so "pan 7" leaves "pan ".
            QTest::keyClicks(d->E1, QStringLiteral("pan 7"));
            typedSearch = d->E1->text();
            QTest::keyClick(d->E1, Qt::Key_Return);             // Enter does not close the window
            QVERIFY(d->isVisible());
            d->BGRAButton10->click();
            QCOMPARE(d->LB1->count(), 2);
            d->E1->setText(QStringLiteral("caviar"));
            // With no match the message is shown, all 14 ingredients return and the search text is
            // cleared.
            d->BGRAButton10->click();                           // no match: every ingredient again
            QCOMPARE(d->LB1->count(), 14);
            QCOMPARE(d->E1->text(), QString());
            d->E1->setText(QStringLiteral("queso"));
            d->BGRAButton10->click();
            QCOMPARE(d->LB1->count(), 1);
            d->BGRAButton11->click();
            QCOMPARE(d->LB1->count(), 14);
        });
        // The product is passed by name in lower case. Duplicates are still found against that
        // product's recipe, and nothing is added.
        d->OpenRecipeSelection(0, QStringLiteral("Trivanta V1.1 - Seleccionar ingredientes"),
                               QStringLiteral("perro sencillo"));
        QCOMPARE(typedSearch, QStringLiteral("pan "));
        QCOMPARE(fx.dialogs.texts(),
                 (QStringList{"Seleccione Ingrediente", "Digite Cantidad Del Ingrediente",
                              "INGREDIENTE YA ASIGNADO A ESTE PRODUCTO", "La cantidad \"1,2,3\" no es un número válido",
                              "INGREDIENTE YA ASIGNADO A ESTE PRODUCTO", "NO SE ENCONTRÓ EL INGREDIENTE"}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ingredientes WHERE producto_idproducto = 3"),
                 QStringLiteral("3"));
    }

    void modifyWithoutSelection()
    {
        tk::Fixture fx(true);
        auto* w = openProducts();
        typeProduct(w, QStringLiteral("Nada"), QStringLiteral("1"), QStringLiteral("Perros"));
        w->BGRAButton2->click();
        // With no product loaded, modify reports "PRODUCTO NO ENCONTRADO" and clears the form.
        QCOMPARE(fx.dialogs.texts(), QStringList{"PRODUCTO NO ENCONTRADO"});
        QCOMPARE(w->E1->text(), QString());
    }

    // Two products may share a name after a modification; each keeps its own row.
    void modifyToAnotherName()
    {
        tk::Fixture fx(true);
        auto* w = openProducts();
        // CHB1 is checked so the modify does not open the recipe editor.
        w->CHB1->setChecked(true);
        QVERIFY(ck::pickRow(w->DBG, 1, QStringLiteral("Gaseosa")));
        w->B11->click();
        w->E1->setText(QStringLiteral("Perro sencillo"));
        w->BGRAButton2->click();
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto WHERE nom = 'Perro sencillo'"), QStringLiteral("2"));
        // The row is picked by id in column 0, because two rows now share the name.
        QVERIFY(ck::pickRow(w->DBG, 0, QStringLiteral("8")));
        w->B11->click();
        w->E2->setText(QStringLiteral("3100"));
        w->BGRAButton2->click();
        QCOMPARE(fx.rows("SELECT idproducto, precio FROM producto WHERE nom = 'Perro sencillo' ORDER BY idproducto"),
                 (QList<QStringList>{{"3", "6500"}, {"8", "3100"}}));
    }

    void deleteCurrentAndAll()
    {
        tk::Fixture fx(true);
        // A sale line that refers to product 2 is added.
        fx.exec("INSERT INTO producto_has_ventas VALUES ('2', 1, 1)");
        auto* w = openProducts();
        QVERIFY(ck::pickRow(w->DBG, 1, QStringLiteral("Hamburguesa doble")));
        fx.dialogs.answer(false);
        w->B10->click();
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto"), QStringLiteral("9"));
        QVERIFY(ck::pickRow(w->DBG, 1, QStringLiteral("Hamburguesa doble")));
        fx.dialogs.answer(true);
        w->B10->click();
        QCOMPARE(fx.dialogs.texts("ask"),
                 (QStringList{"Esta seguro que desea eliminar este producto ", "Esta seguro que desea eliminar este producto "}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto WHERE idproducto = 2"), QStringLiteral("0"));
        // Deleting one product removes its recipe rows, but its sale line stays.
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ingredientes WHERE producto_idproducto = 2"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ventas"), QStringLiteral("1"));
        QCOMPARE(w->DBG->model()->rowCount(), 8);

        fx.dialogs.clear();
        fx.dialogs.answer(false);
        w->B9->click();
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto"), QStringLiteral("8"));
        fx.dialogs.answer(true);
        w->B9->click();
        QCOMPARE(fx.dialogs.texts("ask"),
                 (QStringList{"Esta seguro que desea borrar todos los productos ",
                              "Esta seguro que desea borrar todos los productos "}));
        // Delete-all empties products and sale lines but leaves the recipe rows in place.
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ventas"), QStringLiteral("0"));
        QVERIFY(fx.value("SELECT COUNT(*) FROM producto_has_ingredientes") != QStringLiteral("0"));
        QCOMPARE(w->DBG->model()->rowCount(), 0);

        fx.dialogs.clear();
        w->B9->click();
        w->B10->click();
        // With no products, both buttons show the same message, once each.
        QCOMPARE(fx.dialogs.texts(), (QStringList{"No hay productos registrados ", "No hay productos registrados "}));
    }

    void firstProductHasNoBarcode()
    {
        // This fixture has no `true` argument, so the test inserts its own category. The test then
        // expects the product table to contain only the two products it adds.
        tk::Fixture fx;
        fx.exec("INSERT INTO categoria VALUES (1, 'Perros', 'perros.jpg', 'imagenes\\iconos\\perros.jpg')");
        auto* w = openProducts();
        w->CHB1->setChecked(true);
        typeProduct(w, QStringLiteral("Perro"), QStringLiteral("5000"), QStringLiteral("Perros"));
        w->b2->click();
        typeProduct(w, QStringLiteral("Perro doble"), QStringLiteral("8000"), QStringLiteral("Perros"));
        w->b2->click();
        const auto rows = fx.rows("SELECT idproducto, barcode FROM producto ORDER BY idproducto");
        QCOMPARE(rows.size(), 2);
        // The first product gets an empty barcode and the second a 13-character one.
        QCOMPARE(rows[0][1], QString());
        QCOMPARE(rows[1][1].size(), 13);
        QVERIFY(rows[1][1].startsWith(QStringLiteral("0000029411")));
    }

    void roleRule()
    {
        tk::Fixture fx(true);
        CurrentUser = {QStringLiteral("ana"), QStringLiteral("Empleado"), QStringLiteral("2")};
        auto* w = openProducts();
        QCOMPARE(ck::shownControls(w, kAllControls),
                 (QStringList{"DBG", "E0", "BGRAButton10", "BGRAButton11", "B3", "B4", "B5", "B8"}));
        QVERIFY(!w->menuAction(QStringLiteral("MenuItem21"))->isVisible());
        // Reopening the same window as administrator must show every control again. Role rules are
        // reapplied on each `OpenScreen`.
        CurrentUser = {QStringLiteral("admin"), QStringLiteral("Administrador"), QStringLiteral("1")};
        w->OpenScreen(0, QStringLiteral("Trivanta v1.1 - Productos"));
        QCOMPARE(ck::shownControls(w, kAllControls), kAllControls);
    }
};

QTEST_MAIN(ProductsTest)
#include "tst_productos.moc"
