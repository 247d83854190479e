// The categories screen, driven as a user does.
#include "catalogue/catalogue_ops.h"
#include "catalogue/screens/ucategorias.h"
#include "catkit.h"

#include <QLabel>
#include <QPushButton>

using namespace trv;

namespace {

// Opens the categories screen through OpenScreen with the v1.1 title, which also reloads the icon
// list and the grid.
TCategorias* openCategories()
{
    auto* w = win<TCategorias>();
    w->OpenScreen(0, QStringLiteral("Trivanta v1.1 - Categorias"));
    return w;
}

// Text of the message shown when a loaded icon is larger than 100 x 100 pixels.
const QString kResize = QStringLiteral(
    "La imagen cargada debe tener dimensiones de 100 x 100 pixels o menor en esta pagina "
    "https://www.iloveimg.com/es/redimensionar-imagen puedes redimensionar tu imagen de forma gratuita");

// The list, search and navigation controls come first, up to B7. From BGRALabel1 onward are the
// ones an employee does not see, as roleRule checks.
const QStringList kAllControls = {"DBG", "E0", "BGRAButton10", "BGRAButton11", "B2", "B3", "B5", "B7", "B10", "B8",
                                  "B9", "BGRALabel1", "E1", "CB1", "Im1", "b4", "B1", "BGRAButton2", "Label1", "Label2"};

} // namespace

class CategoriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before OpenScreen the window has its built-in title and the 15 icon names it starts with.
    // OpenScreen then reads iconos.txt: the appended "postres.png" adds a 16th name and the empty
    // line adds nothing.
    void opening()
    {
        tk::Fixture fx(true);
        auto* w = win<TCategorias>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Trivanta v1.0 - Categorias"));
        QCOMPARE(w->CB1->count(), 15);  // the names known before the list file is read
        fx.exec("INSERT INTO categoria VALUES (NULL, 'Postres', 'postres.png', 'imagenes\\iconos\\postres.png')");
        QFile f(fx.path("imagenes/iconos/iconos.txt"));
        QVERIFY(f.open(QIODevice::Append));
        f.write("postres.png\n\n");
        f.close();
        w->OpenScreen(0, QStringLiteral("Trivanta v1.1 - Categorias"));
        QCOMPARE(w->metaObject()->className(), "TCategorias");
        QCOMPARE(w->windowTitle(), QStringLiteral("Trivanta v1.1 - Categorias"));
        // BG9 is the tab button of this screen, disabled because this screen is the one open.
        QVERIFY(!tk::child<QPushButton>(w, "BG9")->isEnabled());
        QCOMPARE(tk::child<QPushButton>(w, "BG9")->text(), QStringLiteral("Categorías"));
        QCOMPARE(w->CB1->count(), 16);
        QCOMPARE(w->CB1->itemText(15), QStringLiteral("postres.png"));
        // No icon is chosen after opening, so the preview starts empty.
        QCOMPARE(w->CB1->currentIndex(), -1);
        // The grid shows the list through listSource, with the two field names as its columns; the
        // category inserted directly appears last.
        QCOMPARE(w->listSource().DataSet(), &w->list());
        QCOMPARE(w->DBG->model(), &w->listSource());
        QCOMPARE(w->list().FieldNames(), (QStringList{"Nombre", "Nombre_Imagen"}));
        QCOMPARE(ck::column(w->DBG, 0).last(), QStringLiteral("Postres"));
        QCOMPARE(w->BGRALabel1->text(), QStringLiteral("Agregar / modificar categoría"));
        QCOMPARE(hintOf(w->B1), QStringLiteral("Agregar "));
    }

    // A new category with a new icon, named after the category.
    void addWithNewIcon()
    {
        // A 10 x 10 Postres.png already exists, so the loaded 100 x 90 picture is stored as
        // Postres1.png and the old file stays as it was.
        tk::Fixture fx(true);
        QImage old(10, 10, QImage::Format_RGB32);
        old.fill(Qt::black);
        old.save(fx.path("imagenes/iconos/Postres.png"));
        const QByteArray list = fx.fileBytes("imagenes/iconos/iconos.txt");
        auto* w = openCategories();
        QTest::keyClicks(w->E1, QStringLiteral("Postres"));
        fx.dialogs.answer(ck::makePicture(fx, QStringLiteral("torta.png"), 100, 90));
        w->b4->click();
        // The picture dialog is the first one shown, and it opens in the imagenes folder.
        QCOMPARE(fx.dialogs.shown.first().kind, QStringLiteral("picture"));
        QCOMPARE(QDir(fx.dialogs.shown.first().text), QDir(fx.path("imagenes")));
        QCOMPARE(QImage(fx.path("imagenes/iconos/Postres1.png")).size(), QSize(100, 90));
        QCOMPARE(QImage(fx.path("imagenes/iconos/Postres.png")).size(), QSize(10, 10));
        QCOMPARE(fx.fileBytes("imagenes/iconos/iconos.txt"), list + "Postres1.png\n");
        QCOMPARE(w->CB1->currentText(), QStringLiteral("Postres1.png"));
        QCOMPARE(w->Im1->pixmap().size(), QSize(100, 90));

        // Return in E1 adds the category as B1 does. Afterwards the form is cleared and the grid
        // gains the row.
        QTest::keyClick(w->E1, Qt::Key_Return);
        QCOMPARE(fx.dialogs.texts("info"), QStringList{"CATEGORÍA AGREGADA"});
        QCOMPARE(fx.rows("SELECT nombre, imagen, ruta FROM categoria WHERE nombre = 'Postres'"),
                 (QList<QStringList>{{"Postres", "Postres1.png", "imagenes\\iconos\\Postres1.png"}}));
        QCOMPARE(w->E1->text(), QString());
        QCOMPARE(w->CB1->currentIndex(), -1);
        QVERIFY(w->Im1->pixmap().isNull());
        QCOMPARE(ck::column(w->DBG, 0).last(), QStringLiteral("Postres"));
        // The new icon is offered at the next opening too.
        w->OpenScreen(0, QStringLiteral("Trivanta v1.1 - Categorias"));
        QCOMPARE(w->CB1->itemText(w->CB1->count() - 1), QStringLiteral("Postres1.png"));
    }

    // Each refusal leaves iconos.txt unchanged and the combo box at its 15 names.
    void iconRefusals()
    {
        tk::Fixture fx(true);
        const QByteArray list = fx.fileBytes("imagenes/iconos/iconos.txt");
        auto* w = openCategories();
        // No name, no icon.
        w->b4->click();
        // Without a name, b4 only shows this prompt and no file dialog opens.
        QCOMPARE(fx.dialogs.texts(), QStringList{"Digite nombre de la categoría"});
        QTest::keyClicks(w->E1, QStringLiteral("Postres"));
        // Too large: shown, not saved.
        fx.dialogs.clear();
        // 120 x 80 is over the 100 x 100 limit: the picture is previewed, the resize message is
        // shown as info, and nothing is stored.
        fx.dialogs.answer(ck::makePicture(fx, QStringLiteral("grande.png"), 120, 80));
        w->b4->click();
        QCOMPARE(fx.dialogs.texts("info"), QStringList{kResize});
        QCOMPARE(w->Im1->pixmap().size(), QSize(120, 80));
        // Not a picture.
        fx.dialogs.clear();
        fx.dialogs.answer(ck::makeFile(fx, QStringLiteral("nota.jpg"), "hola"));
        w->b4->click();
        QCOMPARE(fx.dialogs.texts("error"),
                 QStringList{"El archivo \"nota.jpg\" no es una imagen que se pueda leer (use una imagen PNG o JPG); no "
                             "se cargó."});
        QVERIFY(!QFileInfo::exists(fx.path("imagenes/iconos/Postres.png")));
        QCOMPARE(fx.fileBytes("imagenes/iconos/iconos.txt"), list);
        QCOMPARE(w->CB1->count(), 15);
    }

    // Without iconos.txt the screen reports the missing file and still opens, with the 6 demo
    // categories and the 15 built-in names. Loading an icon then reports the same error and writes
    // neither the icon nor a new list.
    void missingIconList()
    {
        tk::Fixture fx(true);
        QVERIFY(QFile::remove(fx.path("imagenes/iconos/iconos.txt")));
        auto* w = openCategories();
        const QString msg = QStringLiteral("No se encuentra el archivo de la lista de iconos imagenes\\iconos\\iconos.txt");
        QCOMPARE(fx.dialogs.texts("error"), QStringList{msg});
        QVERIFY(w->isVisible());
        QCOMPARE(w->DBG->model()->rowCount(), 6);
        QCOMPARE(w->CB1->count(), 15);
        QTest::keyClicks(w->E1, QStringLiteral("Postres"));
        fx.dialogs.answer(ck::makePicture(fx, QStringLiteral("torta.png"), 50, 50));
        w->b4->click();
        QCOMPARE(fx.dialogs.texts("error"), (QStringList{msg, msg}));
        QVERIFY(!QFileInfo::exists(fx.path("imagenes/iconos/Postres.png")));
        QVERIFY(!QFileInfo::exists(fx.path("imagenes/iconos/iconos.txt")));
    }

    // A name that got past the typing filter still names a file inside the icon folder.
    void pastedNameStaysInFolder()
    {
        tk::Fixture fx(true);
        auto* w = openCategories();
        // The typing filter drops slashes as they are typed, so "../x/y" becomes "..xy". setText
        // then puts a path into E1 without passing through the filter.
        QTest::keyClicks(w->E1, QStringLiteral("../x/y"));
        QCOMPARE(w->E1->text(), QStringLiteral("..xy"));
        w->E1->setText(QStringLiteral("../../Postres/x"));
        fx.dialogs.answer(ck::makePicture(fx, QStringLiteral("torta.png"), 50, 50));
        w->b4->click();
        // The icon is still stored inside the icon folder, under a name that is neither a path nor
        // starts with a dot.
        const QString file = w->CB1->currentText();
        QVERIFY2(!file.contains('/') && !file.contains('\\') && !file.startsWith('.'), qPrintable(file));
        QVERIFY(QFileInfo::exists(fx.path(QStringLiteral("imagenes/iconos/") + file)));
        // The category itself is refused with that name.
        fx.dialogs.clear();
        // The category name itself is checked when saving, so the count stays at the 6 demo
        // categories.
        w->B1->click();
        QCOMPARE(fx.dialogs.texts(),
                 QStringList{"El nombre de la categoría solo puede tener letras, números, espacios y puntos"});
        QCOMPARE(fx.value("SELECT COUNT(*) FROM categoria"), QStringLiteral("6"));
    }

    // An icon list line that points outside the icon folder previews nothing
    // and cannot be stored.
    void iconListLineLeavingTheFolder()
    {
        // The appended line ../../Config.png is offered in the combo box, but no preview is drawn
        // and saving is refused with the line quoted.
        tk::Fixture fx(true);
        QFile f(fx.path("imagenes/iconos/iconos.txt"));
        QVERIFY(f.open(QIODevice::Append));
        f.write("../../Config.png\n");
        f.close();
        auto* w = openCategories();
        QTest::keyClicks(w->E1, QStringLiteral("Rara"));
        ck::choose(w->CB1, QStringLiteral("../../Config.png"));
        QVERIFY(w->Im1->pixmap().isNull());
        w->B1->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{"Nombre de imagen no permitido: ../../Config.png"});
        QCOMPARE(fx.value("SELECT COUNT(*) FROM categoria"), QStringLiteral("6"));
    }

    // The three clicks check, in order, a missing name, a missing icon and a name already stored.
    // 'BEBIDAS' matches "Bebidas", so the duplicate check ignores letter case. The count of 7 is
    // the 6 demo categories plus the inserted one, and the form is cleared after the duplicate.
    void duplicateAndRequired()
    {
        tk::Fixture fx(true);
        fx.exec("INSERT INTO categoria VALUES (NULL, 'BEBIDAS', 'jugos.jpg', 'imagenes\\iconos\\jugos.jpg')");
        auto* w = openCategories();
        w->B1->click();
        QTest::keyClicks(w->E1, QStringLiteral("Bebidas"));
        w->B1->click();
        ck::choose(w->CB1, QStringLiteral("aguar.jpg"));
        // Choosing an icon from the list previews it.
        QVERIFY(!w->Im1->pixmap().isNull());
        w->B1->click();
        QCOMPARE(fx.dialogs.texts(),
                 (QStringList{"Digite nombre de la categoría", "Escoja la imagen de la categoría", "CATEGORÍA YA EXISTE"}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM categoria"), QStringLiteral("7"));
        QCOMPARE(w->E1->text(), QString());
        QCOMPARE(w->CB1->currentIndex(), -1);
    }

    // BGRAButton2 changes the category last loaded into the form. With none loaded it reports
    // CATEGORÍA NO ENCONTRADA even when name and icon are filled in.
    void modifyKeepsProducts()
    {
        tk::Fixture fx(true);
        auto* w = openCategories();
        w->BGRAButton2->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{"Digite nombre de la categoría"});
        QTest::keyClicks(w->E1, QStringLiteral("Nada"));
        ck::choose(w->CB1, QStringLiteral("aguar.jpg"));
        w->BGRAButton2->click();
        QCOMPARE(fx.dialogs.last(), QStringLiteral("CATEGORÍA NO ENCONTRADA"));

        QVERIFY(ck::pickRow(w->DBG, 0, QStringLiteral("Perros")));
        // B9 loads the selected grid row into the form: its name, its icon and the preview.
        w->B9->click();
        QCOMPARE(w->E1->text(), QStringLiteral("Perros"));
        QCOMPARE(w->CB1->currentText(), QStringLiteral("perros.jpg"));
        QVERIFY(!w->Im1->pixmap().isNull());
        w->E1->clear();
        QTest::keyClicks(w->E1, QStringLiteral("Salchipapas"));
        ck::choose(w->CB1, QStringLiteral("suizos.jpg"));
        w->BGRAButton2->click();
        QCOMPARE(fx.dialogs.last(), QStringLiteral("CATEGORÍA MODIFICADA"));
        // Renaming keeps id 2, so the two products that point to category 2 stay linked.
        QCOMPARE(fx.rows("SELECT idcategoria, nombre, imagen, ruta FROM categoria WHERE idcategoria = 2"),
                 (QList<QStringList>{{"2", "Salchipapas", "suizos.jpg", "imagenes\\iconos\\suizos.jpg"}}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto WHERE categoria_idcategoria = 2"), QStringLiteral("2"));
        // The category being edited keeps the old name.
        QCOMPARE(w->editedCategory(), QStringLiteral("Perros"));
        // The edited name is still Perros, which no longer exists, so a further change is not
        // found.
        QTest::keyClicks(w->E1, QStringLiteral("Otra"));
        ck::choose(w->CB1, QStringLiteral("suizos.jpg"));
        w->BGRAButton2->click();
        QCOMPARE(fx.dialogs.last(), QStringLiteral("CATEGORÍA NO ENCONTRADA"));
    }

    // Search matches part of the name in any letter case. Several matches fill only the grid,
    // while a single match, as with JUG, also loads the category into the form and makes it the
    // edited one.
    void search()
    {
        tk::Fixture fx(true);
        auto* w = openCategories();
        w->E0->setText(QStringLiteral("as"));
        w->BGRAButton10->click();
        QCOMPARE(ck::column(w->DBG, 0), (QStringList{"Hamburguesas", "Pizzas", "Arepas", "Gaseosas"}));
        QCOMPARE(w->E1->text(), QString());
        w->E0->setText(QStringLiteral("JUG"));
        QTest::keyClick(w->E0, Qt::Key_Return);
        QCOMPARE(ck::column(w->DBG, 0), QStringList{"Jugos"});
        QCOMPARE(w->editedCategory(), QStringLiteral("Jugos"));
        QCOMPARE(w->E1->text(), QStringLiteral("Jugos"));
        QCOMPARE(w->CB1->currentText(), QStringLiteral("jugos.jpg"));
        // A search with no match shows a message, lists all 6 categories again and clears the
        // form.
        w->E0->setText(QStringLiteral("sushi"));
        w->BGRAButton10->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{"No se encontró la categoría"});
        QCOMPARE(w->DBG->model()->rowCount(), 6);
        QCOMPARE(w->E1->text(), QString());
        // Emptying the search field lists every category again.
        w->E0->setText(QStringLiteral("piz"));
        w->BGRAButton10->click();
        QCOMPARE(w->DBG->model()->rowCount(), 1);
        // A search field holding only spaces counts as empty: the grid returns to all rows without
        // the button being clicked, and the button then asks for a search text.
        w->E0->setText(QStringLiteral("  "));
        QCOMPARE(w->DBG->model()->rowCount(), 6);
        w->BGRAButton10->click();
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Digite categoría a buscar"));
        w->E0->setText(QStringLiteral("piz"));
        w->BGRAButton10->click();
        // BGRAButton11 clears the search field and lists every category.
        w->BGRAButton11->click();
        QCOMPARE(w->E0->text(), QString());
        QCOMPARE(w->DBG->model()->rowCount(), 6);
    }

    void deleteKeepsProducts()
    {
        tk::Fixture fx(true);
        auto* w = openCategories();
        QVERIFY(ck::pickRow(w->DBG, 0, QStringLiteral("Pizzas")));
        // answer(false) declines the confirmation, so nothing is removed. Both attempts ask the
        // same question.
        fx.dialogs.answer(false);
        w->B10->click();
        QCOMPARE(fx.value("SELECT COUNT(*) FROM categoria"), QStringLiteral("6"));
        QVERIFY(ck::pickRow(w->DBG, 0, QStringLiteral("Pizzas")));
        fx.dialogs.answer(true);
        w->B10->click();
        QCOMPARE(fx.dialogs.texts("ask"), (QStringList{"Esta seguro que desea eliminar esta categoria ",
                                                       "Esta seguro que desea eliminar esta categoria "}));
        // Deleting Pizzas leaves its two products in category 3 in place.
        QCOMPARE(fx.value("SELECT COUNT(*) FROM categoria WHERE nombre = 'Pizzas'"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto WHERE categoria_idcategoria = 3"), QStringLiteral("2"));
        QCOMPARE(w->DBG->model()->rowCount(), 5);

        fx.dialogs.answer(true);
        // B8 removes every category after confirmation, and the 9 demo products remain.
        w->B8->click();
        QCOMPARE(fx.dialogs.texts("ask").last(), QStringLiteral("Esta seguro que desea borrar todas las categorías "));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM categoria"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto"), QStringLiteral("9"));
        QCOMPARE(w->DBG->model()->rowCount(), 0);
    }

    // As employee, only the grid, the search controls and B2, B3, B5 and B7 are shown, and
    // MenuItem21 is hidden. After the role changes, OpenScreen shows every control again, so
    // visibility is set on opening.
    void roleRule()
    {
        tk::Fixture fx(true);
        CurrentUser = {QStringLiteral("ana"), QStringLiteral("Empleado"), QStringLiteral("2")};
        auto* w = openCategories();
        QCOMPARE(ck::shownControls(w, kAllControls),
                 (QStringList{"DBG", "E0", "BGRAButton10", "BGRAButton11", "B2", "B3", "B5", "B7"}));
        QVERIFY(!w->menuAction(QStringLiteral("MenuItem21"))->isVisible());
        CurrentUser.role = QStringLiteral("Administrador");
        w->OpenScreen(0, QStringLiteral("Trivanta v1.1 - Categorias"));
        QCOMPARE(ck::shownControls(w, kAllControls), kAllControls);
    }
};

QTEST_MAIN(CategoriesTest)
#include "tst_categorias.moc"
