// The four list screens (products, categories, clients, ingredients) share
// one list side: the same search row, icon buttons that carry their hint as
// tool tip, and moving buttons that move the list with the grid following;
// and one ending: the close question, after which the screen's list is let go.
#include "catalogue/screens/clientes.h"
#include "catalogue/screens/productosproductos.h"
#include "catalogue/screens/ucategorias.h"
#include "inventory/screens/inventario.h"
#include "testkit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace trv;

namespace {

// Indices of the four screens, passed through the data tables as plain ints; open() sends
// Ingredients, and any value outside the first three, to the inventory screen.
enum Which { Products, Categories, Clients, Ingredients };

// Opens one list screen as the administrator. The window comes from win<>, so repeated calls in
// one test reach the same instance. OpenScreen is given 0 and the program's name, which is the
// name closeReleasesTheList later expects in the close question.
TListScreen* open(int which)
{
    CurrentUser = {QStringLiteral("admin"), QStringLiteral("Administrador"), QStringLiteral("1")};
    TListScreen* w = nullptr;
    switch (which) {
    case Products:
        w = win<TFormSelecProductos>();
        break;
    case Categories:
        w = win<TCategorias>();
        break;
    case Clients:
        w = win<TFormClientes>();
        break;
    default:
        w = win<TFinventario>();
        break;
    }
    w->OpenScreen(0, QStringLiteral("Trivanta"));
    return w;
}

} // namespace

class ListScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names one screen's buttons, because their object names differ between screens. The
    // hints of the two search buttons and the four moving ones are the same on every screen and
    // are added in listSide, so each row carries only the three hints that differ.
    void listSide_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("moving");     // first, previous, next, last
        QTest::addColumn<QStringList>("others");     // select, delete, delete all
        QTest::addColumn<QStringList>("otherHints");
        QTest::addColumn<QString>("searchHint");
        // Products is the only screen whose last button is B8 and whose select button is B11; the
        // other three share the B9, B10, B8 order for select, delete and delete all.
        QTest::newRow("productos") << int(Products) << QStringList{"B3", "B4", "B5", "B8"}
                                   << QStringList{"B11", "B10", "B9"}
                                   << QStringList{"Selecciona producto actual para modificar", "Borrar producto actual",
                                                  "Borrar Todos"}
                                   << QStringLiteral("Digite Producto A Buscar");
        QTest::newRow("categorias") << int(Categories) << QStringList{"B2", "B3", "B5", "B7"}
                                    << QStringList{"B9", "B10", "B8"}
                                    << QStringList{"Selecciona categoría actual para modificar",
                                                   "Borrar categoría actual", "Borrar todas las categorías"}
                                    << QStringLiteral("Digite categoría a buscar");
        QTest::newRow("clientes") << int(Clients) << QStringList{"B2", "B4", "B5", "B7"}
                                  << QStringList{"B9", "B10", "B8"}
                                  << QStringList{"Seleccionar cliente actual para modificar", "Borrar cliente actual",
                                                 "Borra todos los clientes"}
                                  << QStringLiteral("Digite Cliente A Buscar");
        QTest::newRow("inventario") << int(Ingredients) << QStringList{"B3", "B4", "B5", "B7"}
                                    << QStringList{"B9", "B10", "B8"}
                                    << QStringList{"Selecciona para modificar", "Borrar ingrediente actual",
                                                   "Borrar todos los ingrediente"}
                                    << QStringLiteral("Digite Ingrediente A Buscar");
    }

    void listSide()
    {
        QFETCH(int, which);
        QFETCH(QStringList, moving);
        QFETCH(QStringList, others);
        QFETCH(QStringList, otherHints);
        QFETCH(QString, searchHint);
        tk::Fixture fx(true);
        TListScreen* w = open(which);

        QCOMPARE(tk::child<QLineEdit>(w, "E0")->toolTip(), searchHint);
        // Names and hints are paired by index: two search-row buttons, four moving buttons, then
        // select, delete and delete all, nine in each list. The search field E0 is checked apart
        // because it is a line edit, not a button.
        QStringList names = QStringList{"BGRAButton10", "BGRAButton11"} + moving + others;
        QStringList hints = QStringList{"Buscar", "Reestablecer", "Primero", "Anterior", "Siguiente", "Ultimo"}
                            + otherHints;
        for (int i = 0; i < names.size(); ++i) {
            auto* b = tk::child<QPushButton>(w, names.at(i));
            QVERIFY2(b, qPrintable(names.at(i)));
            QCOMPARE(b->toolTip(), hints.at(i));
            QVERIFY2(!b->icon().isNull(), qPrintable(names.at(i)));
            // The delete buttons name what they do beside their icon.
            if (names.at(i) == others.at(1))
                QCOMPARE(b->text(), QStringLiteral("Borrar"));
            else if (names.at(i) == others.at(2))
                QCOMPARE(b->text(), QStringLiteral("Borrar todos"));
            else
                QVERIFY2(b->text().isEmpty(), qPrintable(names.at(i)));
            // Each icon button keeps at least 44 px of width and 36 px of height, whatever its
            // text.
            QVERIFY(b->minimumWidth() >= 44 && b->minimumHeight() >= 36);
        }

        // Moving: the list's cursor moves and the grid's current row follows.
        auto* grid = tk::child<QTableView>(w, "DBG");
        // RecNo counts from zero, so the last record is RecordCount() - 1. With five records the
        // clicks go: last to 4, previous to 3, first to 0, next to 1, and the grid's current row
        // matches each time. At least three records are needed: with two, previous from the last
        // would land on 0, the same row first gives, and the grid pick of row 2 below would fall
        // outside the list.
        TQuery& q = w->list();
        QVERIFY(q.RecordCount() > 2);
        QTest::mouseClick(tk::child<QPushButton>(w, moving.at(3)), Qt::LeftButton);
        QCOMPARE(q.RecNo(), q.RecordCount() - 1);
        QCOMPARE(grid->currentIndex().row(), q.RecordCount() - 1);
        QTest::mouseClick(tk::child<QPushButton>(w, moving.at(1)), Qt::LeftButton);
        QCOMPARE(q.RecNo(), q.RecordCount() - 2);
        QCOMPARE(grid->currentIndex().row(), q.RecordCount() - 2);
        QTest::mouseClick(tk::child<QPushButton>(w, moving.at(0)), Qt::LeftButton);
        QCOMPARE(q.RecNo(), 0);
        QCOMPARE(grid->currentIndex().row(), 0);
        QTest::mouseClick(tk::child<QPushButton>(w, moving.at(2)), Qt::LeftButton);
        QCOMPARE(q.RecNo(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);

        // Picking a row in the grid moves the list's cursor.
        grid->setCurrentIndex(grid->model()->index(2, 0));
        // The link works both ways: the grid's current index drives the list's cursor, not only
        // the buttons do.
        QCOMPARE(q.RecNo(), 2);
    }

    void closeReleasesTheList_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("productos") << int(Products);
        QTest::newRow("categorias") << int(Categories);
        QTest::newRow("clientes") << int(Clients);
        QTest::newRow("inventario") << int(Ingredients);
    }

    // Each close asks the question once. After No the screen stays shown, its source still points
    // at its list and the list stays open. After Yes the source is emptied and the list closed,
    // and both closes record the same question text.
    void closeReleasesTheList()
    {
        QFETCH(int, which);
        tk::Fixture fx(true);
        TListScreen* w = open(which);
        // "No" keeps the screen and its list.
        fx.dialogs.answer(false);
        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(w->listSource().DataSet(), &w->list());
        QVERIFY(w->list().Active());
        // "Yes" lets the screen's list go.
        fx.dialogs.answer(true);
        w->close();
        QCOMPARE(fx.dialogs.texts("ask"), QStringList({"¿Desea cerrar Trivanta?", "¿Desea cerrar Trivanta?"}));
        QCOMPARE(w->listSource().DataSet(), nullptr);
        QVERIFY(!w->list().Active());
    }
};

QTEST_MAIN(ListScreensTest)
#include "tst_listscreens.moc"
