// A day at the counter on the demo data: the administrator adds a category
// with a new icon, a product with a picture and a two-ingredient recipe,
// changes the recipe, adds and finds clients; the employee only looks and
// searches. Set TRV_SHOTS to a folder to keep a picture of each screen.
#include "catalogue/screens/clientes.h"
#include "catalogue/screens/productosproductos.h"
#include "catalogue/screens/seleccionaringrediente.h"
#include "catalogue/screens/ucategorias.h"
#include "catalogue/screens/umodificarp.h"
#include "catkit.h"
#include "shell/screens/look.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

using namespace trv;

namespace {
// Saves a grab of w as name.png in the folder named by TRV_SHOTS, creating the folder if needed,
// and does nothing when the variable is empty. processEvents runs first so that pending layout and
// painting finish and the grab shows the current screen.
void shot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TRV_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

class CatalogueTour : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The application look is applied only when pictures are kept, so runs without TRV_SHOTS use
    // the default style.
    void initTestCase()
    {
        if (!qEnvironmentVariableIsEmpty("TRV_SHOTS"))
            applyLook(*qApp);
    }

    // Works on one fixture with demo data, as the administrator role. Later checks rely on earlier
    // steps, such as the Postres category existing when the product is given it.
    void administratorDay()
    {
        tk::Fixture fx(true);
        CurrentUser = {QStringLiteral("admin"), QStringLiteral("Administrador"), QStringLiteral("1")};

        // A category with a new icon.
        TWorkScreen::SwitchTo(Screen::Categories, nullptr, false);
        auto* cat = win<TCategorias>();
        QVERIFY(cat->isVisible());
        ck::typeText(cat->E1, QStringLiteral("Postres"));
        QImage icon(96, 96, QImage::Format_RGB32);
        icon.fill(QColor(0x8e, 0x44, 0xad));
        icon.save(fx.path("scratch.png"));
        // Queues the path that the next file dialog returns, so it must come before the click on
        // b4 that opens that dialog.
        fx.dialogs.answer(fx.path("scratch.png"));
        cat->b4->click();
        shot(cat, QStringLiteral("categorias"));
        cat->B1->click();
        // No Postres.png exists in this fixture, so the icon keeps the category's name without a
        // number.
        QCOMPARE(fx.rows("SELECT nombre, imagen FROM categoria WHERE nombre = 'Postres'"),
                 (QList<QStringList>{{"Postres", "Postres.png"}}));

        // A product of that category with a picture and a two-ingredient recipe.
        cat->tabButton(Screen::Products)->click();
        auto* prod = win<TFormSelecProductos>();
        QVERIFY(prod->isVisible() && !cat->isVisible());
        QCOMPARE(prod->windowTitle(), QStringLiteral("Trivanta v1.1 - Productos"));
        ck::typeText(prod->E1, QStringLiteral("Torta de queso"));
        ck::typeText(prod->E2, QStringLiteral("5500"));
        ck::choose(prod->CB1, QStringLiteral("Postres"));
        fx.dialogs.answer(ck::makePicture(fx, QStringLiteral("torta.png"), 100, 100));
        prod->b12->click();
        shot(prod, QStringLiteral("productos"));
        // whenModal registers the handler for the next modal dialog. It is set before b2 is
        // clicked, because the dialog b2 opens runs modally until B2 closes it. Return in E2
        // assigns the selected ingredient with the typed quantity.
        tk::whenModal([&](QWidget* m) {
            auto* d = qobject_cast<TFormseleccionaringredientes*>(m);
            QVERIFY(d);
            d->resize(460, 480);
            ck::selectItem(d->LB1, QStringLiteral("Queso"));
            ck::typeText(d->E2, QStringLiteral("0,5"));
            shot(d, QStringLiteral("seleccionar_ingredientes"));
            QTest::keyClick(d->E2, Qt::Key_Return);
            ck::selectItem(d->LB1, QStringLiteral("Pan hamburguesa"));
            ck::typeText(d->E2, QStringLiteral("1"));
            QTest::keyClick(d->E2, Qt::Key_Return);
            d->B2->click();
        });
        prod->b2->click();
        // Each assignment shows its own message, and the save message comes after both.
        QCOMPARE(fx.dialogs.texts("info"),
                 (QStringList{"CATEGORÍA AGREGADA", "INGREDIENTE ASIGNADO AL PRODUCTO",
                              "INGREDIENTE ASIGNADO AL PRODUCTO", "PRODUCTO GUARDADO"}));
        QCOMPARE(fx.rows("SELECT p.nom, c.nombre, p.imagen FROM producto p JOIN categoria c ON "
                         "c.idcategoria = p.categoria_idcategoria WHERE p.nom = 'Torta de queso'"),
                 (QList<QStringList>{{"Torta de queso", "Postres", "imagenes\\iconos\\productos\\Torta de queso.png"}}));
        // The demo data holds nine products, so the new one gets id 10. Rows come back in the
        // order they were inserted, and "1" is stored as 1.0.
        QCOMPARE(fx.rows("SELECT i.nom, r.cantidad FROM producto_has_ingredientes r JOIN ingredientes i ON "
                         "i.codingrediente = r.ingredientes_codingrediente WHERE r.producto_idproducto = 10 "
                         "ORDER BY r.rowid"),
                 (QList<QStringList>{{"Queso", "0.5"}, {"Pan hamburguesa", "1.0"}}));

        // Change its recipe.
        prod->E0->setText(QStringLiteral("torta"));
        // A search with a single match loads that product into the form, hence its name in E1.
        prod->BGRAButton10->click();
        QCOMPARE(prod->E1->text(), QStringLiteral("Torta de queso"));
        QVERIFY(ck::pickRow(prod->DBG, 1, QStringLiteral("Torta de queso")));
        prod->B11->click();
        // In the change dialog, BGRAButton14 sets the selected ingredient's quantity and
        // BGRAButton12 removes the selected ingredient. b2 closes the dialog, and BGRAButton2 on
        // the products screen then stores the change.
        tk::whenModal([&](QWidget* m) {
            auto* d = qobject_cast<TFModificarP*>(m);
            QVERIFY(d);
            d->resize(480, 500);
            ck::selectItem(d->LB1, QStringLiteral("Queso"));
            d->E2->setText(QStringLiteral("0,75"));
            d->BGRAButton14->click();
            shot(d, QStringLiteral("modificar_receta"));
            ck::selectItem(d->LB1, QStringLiteral("Pan hamburguesa"));
            d->BGRAButton12->click();
            d->b2->click();
        });
        prod->BGRAButton2->click();
        // Only Queso remains, which the query shows as ingredient code 3 with 0.75.
        QCOMPARE(fx.rows("SELECT ingredientes_codingrediente, cantidad FROM producto_has_ingredientes WHERE "
                         "producto_idproducto = 10"),
                 (QList<QStringList>{{"3", "0.75"}}));
        QCOMPARE(fx.dialogs.last(), QStringLiteral("PRODUCTO MODIFICADO"));

        // Clients: add two, find one.
        prod->tabButton(Screen::Clients)->click();
        auto* cli = win<TFormClientes>();
        QVERIFY(cli->isVisible());
        // Clears and retypes the six text fields in order, then sets the birthday text directly.
        // An empty birthday leaves it unset.
        auto addClient = [&](const QStringList& f, const QString& birthday) {
            QLineEdit* e[] = {cli->E1, cli->E2, cli->E3, cli->E4, cli->E5, cli->E6};
            for (int i = 0; i < 6; ++i) {
                e[i]->clear();
                ck::typeText(e[i], f[i]);
            }
            cli->DE1->setStoredText(birthday);
            cli->B1->click();
        };
        addClient({"1033445566", "Sofía", "Martínez", "3014445566", "Calle 80 # 20-11", "sofia@correo.co"},
                  QStringLiteral("1995-08-30"));
        addClient({"71222333", "Jorge", "Díaz", "3157778899", "Carrera 43 # 10-5", ""}, QString());
        QCOMPARE(fx.dialogs.texts("info").mid(fx.dialogs.texts("info").size() - 2),
                 (QStringList{"CLIENTE GUARDADO", "CLIENTE GUARDADO"}));
        QTest::keyClicks(cli->E0, QStringLiteral("1033"));
        // FlushSearch runs the search typed into E0 at once instead of waiting.
        cli->FlushSearch();
        QCOMPARE(ck::column(cli->DBG, 1), QStringList{"Sofía"});
        cli->B9->click();
        shot(cli, QStringLiteral("clientes"));
        // fx.value shows NULL as "<null>", so the client saved without a birthday holds an empty
        // value, not NULL.
        QCOMPARE(fx.value("SELECT fechaN FROM cliente WHERE cedula = '71222333'"), QString());
    }

    // The employee role hides every edit control listed on both screens, while searching still
    // works.
    void employeeDay()
    {
        tk::Fixture fx(true);
        CurrentUser = {QStringLiteral("ana"), QStringLiteral("Empleado"), QStringLiteral("2")};
        TWorkScreen::SwitchTo(Screen::Products, nullptr, false);
        auto* prod = win<TFormSelecProductos>();
        QCOMPARE(ck::shownControls(prod, {"E1", "E2", "CB1", "IM1", "b12", "CHB1", "b2", "BGRAButton2", "B9", "B10", "B11"}),
                 QStringList());
        prod->E0->setText(QStringLiteral("perro"));
        prod->BGRAButton10->click();
        QCOMPARE(ck::column(prod->DBG, 1), (QStringList{"Perro sencillo", "Perro especial"}));
        shot(prod, QStringLiteral("productos_empleado"));
        prod->tabButton(Screen::Categories)->click();
        auto* cat = win<TCategorias>();
        QCOMPARE(ck::shownControls(cat, {"E1", "CB1", "Im1", "b4", "B1", "BGRAButton2", "B8", "B9", "B10"}), QStringList());
        cat->E0->setText(QStringLiteral("pizza"));
        // Return in E0 starts the category search, as the search button does.
        QTest::keyClick(cat->E0, Qt::Key_Return);
        QCOMPARE(ck::column(cat->DBG, 0), QStringList{"Pizzas"});
        shot(cat, QStringLiteral("categorias_empleado"));
    }
};

QTEST_MAIN(CatalogueTour)
#include "tst_catalogue_tour.moc"
