// The frame of the five work screens: menu items with their Tags and hints,
// the tab row and the hidden window shortcuts, the status bar, the role rule,
// the window-state rule, the close question and signing out.
#include "testkit.h"

#include "catalogue/screens/clientes.h"
#include "catalogue/screens/productosproductos.h"
#include "catalogue/screens/ucategorias.h"
#include "inventory/screens/inventario.h"
#include "pos/screens/pventaproductos.h"
#include "shell/screens/pventas.h"
#include "shell/signin.h"
#include "shell/screens/uusuarios.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>

using trv::Screen;

namespace {

// The five work screens in tab order; helpers and tests walk this array, so captions and loops
// come out in this order, from "P. Venta" to the categories tab.
const Screen kAll[5] = {Screen::Sale, Screen::Ingredients, Screen::Products, Screen::Clients, Screen::Categories};

// Returns the lower-case hex MD5 of the text's UTF-8 bytes. For example, "l1" becomes a
// 32-character hex string, and that string is what ends up in the clave column.
QString md5(const QString& s)
{
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Inserts a user row by putting the four values into the SQL text. The password is stored as its
// MD5 hex, and the role goes into categoria, the column the role rule and the later sign-in of
// "luis" depend on.
void addUser(tk::Fixture& fx, const QString& name, const QString& login, const QString& password, const QString& role)
{
    fx.exec(QStringLiteral("INSERT INTO usuario (nombre, usuario, clave, categoria) VALUES ('%1', '%2', '%3', '%4')")
                .arg(name, login, md5(password), role));
}

// Signs in the way the login screen does after a right password.
Tpuntodeventaproductos* signedIn(const QString& login = QStringLiteral("ana"),
                                 const QString& role = QStringLiteral("Administrador"))
{
    // Sets the current user directly instead of checking a password, so "ana" needs no row in
    // usuario; only the login and the role matter to the tests below.
    trv::CurrentUser = {login, role, QStringLiteral("1")};
    // The login window is shown first and minimised only after the sale screen has started, the
    // state a real sign-in leaves; signOut later checks that the login window is minimised.
    auto* login_ = trv::win<Tpuntodeventacategoria>();
    login_->show();
    // The demo's first start opens the tutorial; not what these tests see.
    if (auto* d = dynamic_cast<trv::ScriptedDialogs*>(&trv::dialogs()))
        d->clear();
    // The sale screen is started with window 1 and its title, as the login screen would; callers
    // get it back so they can click its tabs or read its panels.
    auto* sale = trv::win<Tpuntodeventaproductos>();
    sale->StartSaleScreen(1, QStringLiteral("Trivanta v1.1 - Punto de venta"));
    login_->showMinimized();
    return sale;
}

// Uses existing() rather than screen(), so looking does not create a screen that was never opened;
// only the visible ones are returned, in kAll order.
QList<TWorkScreen*> shownScreens()
{
    QList<TWorkScreen*> out;
    for (Screen s : kAll) {
        if (TWorkScreen* w = TWorkScreen::existing(s); w && w->isVisible())
            out << w;
    }
    return out;
}

// Returns null when no screen or more than one screen is visible, so a test that checks front()
// also checks that exactly one work screen is showing.
TWorkScreen* front()
{
    const auto shown = shownScreens();
    return shown.size() == 1 ? shown.first() : nullptr;
}

// Object names of the tab buttons. Only the products button depends on the owner: on the products
// screen itself it is "B7", on any other screen "BG7".
QString tabName(Screen owner, Screen target)
{
    switch (target) {
    case Screen::Sale: return QStringLiteral("BPV");
    case Screen::Ingredients: return QStringLiteral("b6");
    case Screen::Products: return owner == Screen::Products ? QStringLiteral("B7") : QStringLiteral("BG7");
    case Screen::Clients: return QStringLiteral("BG8");
    case Screen::Categories: return QStringLiteral("BG9");
    }
    // Only reached for a value outside the five enumerators; an empty name then makes the child
    // lookup in tabRow fail.
    return {};
}

// The window is activated and the helper waits for it before the key goes out, so the Ctrl
// shortcut reaches the intended screen. A failed wait records the failure and returns from this
// helper only; the calling test carries on.
void pressShortcut(QWidget* w, Qt::Key key)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, key, Qt::ControlModifier);
}

// A recursive object-name search among the screen's children, so it also finds submenus nested
// under the menu bar.
QMenu* topMenu(TWorkScreen* w, const QString& name)
{
    return w->findChild<QMenu*>(name);
}

} // namespace

// Lets Screen be a QTest data column and be read back with QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(trv::Screen)

class TestFrame : public QObject {
    Q_OBJECT
private:
    // Held as a member so the folder lives for the whole run; every test writes its remember key
    // under it.
    QTemporaryDir configHome;

private slots:
    // Runs once before any test function, so the environment variable is set before signOut writes
    // the remember file.
    void initTestCase()
    {
        // The remember key lives in the user's configuration folder: keep
        // the tests away from the real one.
        QVERIFY(configHome.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    }

    // One row per work screen; each row checks that screen's own menu bar.
    void menuItems_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::newRow("sale") << Screen::Sale;
        QTest::newRow("ingredients") << Screen::Ingredients;
        QTest::newRow("products") << Screen::Products;
        QTest::newRow("clients") << Screen::Clients;
        QTest::newRow("categories") << Screen::Categories;
    }
    // The ingredients screen's menu bar carries a different object name, and the products screen
    // titles one top menu "Reporte" instead of "Reportes"; every other caption is the same on all
    // five screens.
    void menuItems()
    {
        QFETCH(Screen, screen);
        tk::Fixture fx(true);
        signedIn();
        TWorkScreen* w = TWorkScreen::screen(screen);
        const bool products = screen == Screen::Products;
        QCOMPARE(w->mainMenu()->objectName(),
                 screen == Screen::Ingredients ? QStringLiteral("MainMenu2") : QStringLiteral("MainMenu1"));
        QStringList titles;
        for (QAction* a : w->mainMenu()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"Archivo", products ? "Reporte" : "Reportes", "Caja", "Generar", "Usuarios",
                                      "Cliente", "Ayuda"}));
        QCOMPARE(topMenu(w, "musuario")->title(), QStringLiteral("Usuarios"));
        QCOMPARE(topMenu(w, "MenuVentas")->title(), QStringLiteral("Ventas"));
        QCOMPARE(topMenu(w, "MenuCumpleanos")->title(), QStringLiteral("Cumpleaños"));

        // An item with no tag or hint property reads back as 0 and as an empty string, so for this
        // check an absent property and a zero tag are the same thing.
        struct Item {
            const char* name;
            QString caption;
            int tag;
            QString hint;
        };
        // The expected name, caption, tag and hint of every menu item. The product-list caption is
        // the one entry that depends on the screen.
        const QList<Item> items = {
            {"MenuExportar", "Exportar", 1, "Trivanta v1.1 - Exportar"},
            {"MenuImportar", "Importar", 2, "Trivanta v1.1 - Importar"},
            {"MenuItem21", "Preferencias", 0, ""},
            {"MenuCerrarSesion", "Cerrar sesión", 0, ""},
            {"MenuSalir", "Salir", 0, ""},
            {"MenuItemFecha", "Fecha", 1, "Ventas por fecha"},
            {"MenuItemEfectivo", "Efectivo", 2, "Ventas en efectivo"},
            {"MenuItemCredito", "Credito", 3, "Ventas a credito"},
            {"MenuOrdenCompra", "Orden de compra", 0, "Seleccione Una Orden - Trivanta V 1.1"},
            {"MenuMasVendidos", "Productos más vendidos", 0, ""},
            {"MenuReporteInventario", "Reporte inventario", 0, "Reporte Inventario"},
            {"MenuAuditoria", "Auditoría", 0, ""},
            {"MenuAbrirCaja", "Abrir caja", 0, ""},
            {"MenuMovimientoCaja", "Ingreso o retiro de efectivo", 0, ""},
            {"MenuCorteX", "Corte X", 0, ""},
            {"MenuCerrarCaja", "Cerrar caja (Z)", 0, ""},
            {"MenuCortesAnteriores", "Cortes anteriores", 0, ""},
            {"MenuListaProductos", products ? "Lista de productos" : "Lista productos", 0, ""},
            {"MenuProductosIngredientes", "Lista de productos - ingredientes", 0, ""},
            {"MenuDirectorioClientes", "Directorio de clientes", 0, ""},
            {"MenuCartaProductos", "Carta de productos", 0, ""},
            {"MenuCodigoBarras", "Código de barras", 0, ""},
            {"MenuCrearUsuario", "Crear", 1, "Trivanta v1.1 - Crear Usuario"},
            {"MenuModificarUsuario", "Modificar", 2, "Trivanta v1.1 - Modificar Usuario"},
            {"MenuEliminarUsuario", "Eliminar", 3, "Trivanta v1.1 - Eliminar Usuario"},
            {"MenuVerUsuarios", "Ver", 6, "Trivanta v1.1 - Lista De Usuarios"},
            {"MenuItemDia", "Del día", 9, "Cumpleaños del dia"},
            {"MenuItemSemana", "De la semana", 10, "Cumpleaños de la semana"},
            {"MenuItemMes", "Del mes", 11, "Cumpleaños del mes"},
            {"MenuManual", "Manual de usuario", 0, ""},
            {"MenuReportarError", "Reportar un error", 0, ""},
            {"MenuTutorial", "Ver tutorial primeros pasos", 0, ""},
            {"MenuAcerca", "Acerca de...", 0, ""},
        };
        // menuAction looks the item up by object name; QVERIFY2 stops the row with that name
        // before a missing action is used.
        for (const Item& it : items) {
            QAction* a = w->menuAction(QString::fromLatin1(it.name));
            QVERIFY2(a, it.name);
            QCOMPARE(a->text(), it.caption);
            QCOMPARE(a->property("tag").toInt(), it.tag);
            QCOMPARE(a->property("hint").toString(), it.hint);
        }
    }

    // Swaps each frame hook for a recorder, triggers the menu items in a fixed order, and checks
    // which hook ran with which tag and hint.
    void menuItemsCallTheirWindows()
    {
        tk::Fixture fx(true);
        TWorkScreen* w = signedIn();
        QStringList calls;
        auto& a = trv::frameActions();
        // Builds a recorder for hooks that take a tag and a hint. The inner lambda keeps `calls`
        // by reference and the label by value, so each hook writes, for example, "sales 2 Ventas
        // en efectivo".
        auto two = [&](const char* what) {
            return [&calls, what](int tag, const QString& hint) {
                calls << QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(tag).arg(hint);
            };
        };
        auto one = [&](const char* what) {
            return [&calls, what](const QString& hint) { calls << QStringLiteral("%1 %2").arg(QLatin1String(what), hint); };
        };
        // Recorder for hooks with no arguments; it records the label alone, such as "x" for the X
        // cut.
        auto none = [&](const char* what) { return [&calls, what] { calls << QString::fromLatin1(what); }; };
        a.OpenExchangeDialog = two("exchange");
        a.OpenPreferences = none("preferences");
        a.OpenSalesReportDialog = two("sales");
        a.OpenOrderList = one("orders");
        a.ShowBestSellersReport = none("best");
        a.OpenInventoryReportDialog = one("inventory");
        a.ShowProductList = none("products");
        a.ShowProductIngredientsReport = none("recipes");
        a.ShowClientDirectory = none("clients");
        a.ShowMenuCard = none("card");
        a.ShowBarcodeReport = none("barcodes");
        a.OpenUserAdministration = two("users");
        a.OpenUserList = two("list");
        a.ShowBirthdayAlert = two("birthdays");
        a.ShowAbout = none("about");
        a.ShowAudit = none("audit");
        a.OpenCash = none("open cash");
        a.CashMovement = none("cash in or out");
        a.ShowCashX = none("x");
        a.CloseCash = none("z");
        a.ShowZReports = none("past z");
        // The manual, the error report and the tutorial are triggered too, but they open documents
        // through the dialogs instead of a hook, so they are missing from `calls`. Sign-out and
        // exit are not triggered here.
        for (const char* n : {"MenuExportar", "MenuImportar", "MenuItem21", "MenuItemFecha", "MenuItemEfectivo",
                              "MenuItemCredito", "MenuOrdenCompra", "MenuMasVendidos", "MenuReporteInventario",
                              "MenuAuditoria", "MenuAbrirCaja", "MenuMovimientoCaja", "MenuCorteX", "MenuCerrarCaja",
                              "MenuCortesAnteriores",
                              "MenuListaProductos", "MenuProductosIngredientes", "MenuDirectorioClientes",
                              "MenuCartaProductos", "MenuCodigoBarras", "MenuCrearUsuario", "MenuModificarUsuario",
                              "MenuEliminarUsuario", "MenuVerUsuarios", "MenuItemDia", "MenuItemSemana", "MenuItemMes",
                              "MenuAcerca", "MenuManual", "MenuReportarError", "MenuTutorial"})
            w->menuAction(QString::fromLatin1(n))->trigger();
        // Follows the trigger order one item at a time, which is why "audit" and the cash entries
        // come after the inventory report and before the product lists.
        QCOMPARE(calls, (QStringList{
                            "exchange 1 Trivanta v1.1 - Exportar", "exchange 2 Trivanta v1.1 - Importar", "preferences",
                            "sales 1 Ventas por fecha", "sales 2 Ventas en efectivo", "sales 3 Ventas a credito",
                            "orders Seleccione Una Orden - Trivanta V 1.1", "best", "inventory Reporte Inventario",
                            "audit", "open cash", "cash in or out", "x", "z", "past z", "products", "recipes", "clients", "card", "barcodes", "users 1 Trivanta v1.1 - Crear Usuario",
                            "users 2 Trivanta v1.1 - Modificar Usuario", "users 3 Trivanta v1.1 - Eliminar Usuario",
                            "list 6 Trivanta v1.1 - Lista De Usuarios", "birthdays 9 Cumpleaños del dia",
                            "birthdays 10 Cumpleaños de la semana", "birthdays 11 Cumpleaños del mes", "about"}));
        // The three document items open, in trigger order: the manual as a file URL inside the
        // fixture folder, the bug-report address, and the tutorial page.
        QCOMPARE(fx.dialogs.texts("document"),
                 (QStringList{QUrl::fromLocalFile(fx.path("manual de usuario trivanta 1.0.pdf")).toString(),
                              QStringLiteral(TRV_BUGREPORT_URL),
                              QUrl::fromLocalFile(fx.path("tutorial/tutorial.html")).toString()}));
    }

    // Each of the five screens holds all five tab buttons, its own included; tabButton must return
    // the same object that the name lookup finds.
    void tabRow()
    {
        tk::Fixture fx(true);
        signedIn();
        for (Screen owner : kAll) {
            TWorkScreen* w = TWorkScreen::screen(owner);
            for (Screen target : kAll) {
                auto* b = tk::child<QPushButton>(w, tabName(owner, target));
                QVERIFY(b);
                QCOMPARE(w->tabButton(target), b);
            }
            QStringList captions;
            for (Screen target : kAll)
                captions << w->tabButton(target)->text();
            // Only the sale screen spells its last tab "Categorias" without the accent.
            QCOMPARE(captions, (QStringList{"P. Venta", "Inventario", "Productos", "Clientes",
                                            owner == Screen::Sale ? "Categorias" : "Categorías"}));
        }
    }

    // The title depends on the route. Reaching ingredients from sale gives "Inventario -
    // Ingredientes" with "v1.1", while reaching it from products or clients gives "V1.1 -
    // Inventario".
    void switching_data()
    {
        QTest::addColumn<Screen>("from");
        QTest::addColumn<Screen>("to");
        QTest::addColumn<QString>("title");
        QTest::newRow("sale to ingredients") << Screen::Sale << Screen::Ingredients << "Trivanta v1.1 - Inventario - Ingredientes";
        QTest::newRow("sale to products") << Screen::Sale << Screen::Products << "Trivanta v1.1 - Productos";
        QTest::newRow("sale to clients") << Screen::Sale << Screen::Clients << "Trivanta v1.1 - Clientes";
        QTest::newRow("sale to categories") << Screen::Sale << Screen::Categories << "Trivanta v1.1 - Categorias";
        QTest::newRow("products to ingredients") << Screen::Products << Screen::Ingredients << "Trivanta V1.1 - Inventario";
        QTest::newRow("clients to ingredients") << Screen::Clients << Screen::Ingredients << "Trivanta V1.1 - Inventario";
        QTest::newRow("ingredients to categories") << Screen::Ingredients << Screen::Categories << "Trivanta v1.1 - Categorias";
        QTest::newRow("categories to products") << Screen::Categories << Screen::Products << "Trivanta v1.1 - Productos";
        QTest::newRow("clients to sale") << Screen::Clients << Screen::Sale << "Trivanta v1.1 - Punto de venta";
    }
    // Goes first from sale to `from`, then clicks the `to` tab, and checks that the switch hides
    // the old screen and maximises the new one.
    void switching()
    {
        QFETCH(Screen, from);
        QFETCH(Screen, to);
        QFETCH(QString, title);
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn();
        if (from != Screen::Sale)
            QTest::mouseClick(sale->tabButton(from), Qt::LeftButton);
        TWorkScreen* start = front();
        QVERIFY(start);
        QCOMPARE(start->which(), from);
        // A screen's own tab button is disabled while that screen is in front.
        QVERIFY(!start->tabButton(from)->isEnabled());
        QTest::mouseClick(start->tabButton(to), Qt::LeftButton);
        TWorkScreen* now = front();
        QVERIFY(now);
        QCOMPARE(now->which(), to);
        // Switching hides the previous screen instead of leaving two windows shown.
        QVERIFY(!start->isVisible());
        QCOMPARE(now->windowTitle(), title);
        QVERIFY(now->isMaximized());
        // After the switch only the new screen's own button is disabled; the other four can be
        // clicked.
        for (Screen s : kAll)
            QCOMPARE(now->tabButton(s)->isEnabled(), s != to);
        // A plain switch must not ask anything or show any message.
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    void shortcuts()
    {
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn();
        // Ctrl+V on the sale screen does nothing.
        pressShortcut(sale, Qt::Key_V);
        QCOMPARE(front(), sale);
        QCOMPARE(sale->windowTitle(), QStringLiteral("Trivanta v1.1 - Punto de venta"));
        struct Step {
            Qt::Key key;
            Screen to;
            QString title;
        };
        // Each step starts from whatever screen is in front after the previous one, so for example
        // Ctrl+C is tested both from categories' successor, sale, and from ingredients'
        // predecessor, clients.
        const Step steps[] = {
            {Qt::Key_I, Screen::Ingredients, "Trivanta V1.1 - Inventario"},
            {Qt::Key_P, Screen::Products, "Trivanta v1.1 - Productos"},
            {Qt::Key_C, Screen::Clients, "Trivanta v1.1 - Clientes"},
            {Qt::Key_T, Screen::Categories, "Trivanta v1.1 - Categorias"},
            {Qt::Key_V, Screen::Sale, "Trivanta v1.1 - Punto de venta"},
            {Qt::Key_C, Screen::Clients, "Trivanta v1.1 - Clientes"},
            {Qt::Key_I, Screen::Ingredients, "Trivanta V1.1 - Inventario"},
            {Qt::Key_V, Screen::Sale, "Trivanta v1.1 - Punto de venta"},
        };
        // pressShortcut activates the screen in front, then front() must name the step's target
        // and show its title.
        for (const Step& s : steps) {
            TWorkScreen* before = front();
            QVERIFY(before);
            pressShortcut(before, s.key);
            TWorkScreen* now = front();
            QVERIFY(now);
            QCOMPARE(now->which(), s.to);
            QCOMPARE(now->windowTitle(), s.title);
        }
        // Each screen's window menu holds the other four.
        for (Screen s : kAll) {
            TWorkScreen* w = TWorkScreen::screen(s);
            QStringList keys;
            for (QAction* a : w->findChild<QMenu*>("Ventanas")->actions())
                keys << a->shortcut().toString(QKeySequence::PortableText);
            QCOMPARE(keys.size(), 4);
            // The window menu is either hidden or absent from the menu bar, so its shortcuts work
            // without a visible entry.
            QVERIFY(!w->findChild<QMenu*>("Ventanas")->menuAction()->isVisible()
                    || !w->mainMenu()->actions().contains(w->findChild<QMenu*>("Ventanas")->menuAction()));
        }
    }

    void shortcutsFromATextField()
    {
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn();
        QTest::mouseClick(sale->tabButton(Screen::Clients), Qt::LeftButton);
        TWorkScreen* clients = front();
        // A text field is added to the clients screen so that the following keys start from a
        // focused editor.
        auto* edit = new QLineEdit(clients->content());
        edit->show();
        clients->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(clients));
        edit->setFocus();
        // Copy and paste keep their meaning inside a text field...
        QGuiApplication::clipboard()->setText(QStringLiteral("7701234"));
        // Ctrl+V pastes the clipboard text into the field instead of switching to the sale screen;
        // the front screen stays clients.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("7701234"));
        QCOMPARE(front(), clients);
        // ...the other screens' keys work from there.
        QTest::keyClick(edit, Qt::Key_P, Qt::ControlModifier);
        // Ctrl+P is not an editing key, so it still switches screens from inside the field.
        QCOMPARE(front()->which(), Screen::Products);
    }

    // Ticks the status timer by hand, then checks the four panels' texts, widths and object names,
    // and the Caps Lock indicator.
    void statusBar()
    {
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn("ana");
        // Called directly so the panels fill without waiting for the one-second timer.
        sale->T1Timer();
        QCOMPARE(sale->panel(0)->text(), QStringLiteral("Usuario en linea: ana"));
        // The clock panel reads as day/month/year and hours:minutes:seconds, for example
        // "14/12/2026 10:00:00"; the next check ties its date to today.
        QVERIFY(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(sale->panel(1)->text()).hasMatch());
        QVERIFY(sale->panel(1)->text().startsWith(QDate::currentDate().toString("dd/MM/yyyy")));
        QCOMPARE(sale->panel(2)->text(), QStringLiteral("MAYUS:OFF"));
        QCOMPARE(sale->panel(3)->text(), QStringLiteral("Inventario: Cerrado"));   // the demo's settings
        // Only the first three widths are fixed; the inventory panel's width is not checked.
        QCOMPARE(sale->panel(0)->width(), 200);
        QCOMPARE(sale->panel(1)->width(), 200);
        QCOMPARE(sale->panel(2)->width(), 100);
        // Panels 0 to 3 are named Panel1 to Panel4.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sale->panel(i)->objectName(), QStringLiteral("Panel%1").arg(i + 1));
        // Caps Lock pressed: the next tick shows it.
        QTest::keyClick(sale, Qt::Key_CapsLock);
        // The indicator changes only on the next tick, not on the key press itself.
        sale->T1Timer();
        QCOMPARE(sale->panel(2)->text(), QStringLiteral("MAYUS:ON"));
        QTest::keyClick(sale, Qt::Key_CapsLock);
        sale->T1Timer();
        QCOMPARE(sale->panel(2)->text(), QStringLiteral("MAYUS:OFF"));
        // The timer runs on every screen, shown or hidden.
        for (Screen s : kAll) {
            // Every screen's T1 timer runs at 1000 ms, including screens that are hidden.
            auto* t = TWorkScreen::screen(s)->findChild<QTimer*>("T1");
            QVERIFY(t && t->isActive());
            QCOMPARE(t->interval(), 1000);
        }
    }

    // Only the exact upper-case "A", "C" and "N" change the panel. Any other value, such as "x" or
    // "a", leaves the text from the previous tick.
    void inventoryPanel_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("panel");
        QTest::newRow("A") << "A" << "Inventario: Abierto";
        QTest::newRow("C") << "C" << "Inventario: Cerrado";
        QTest::newRow("N") << "N" << "Inventario: Inhabilitado";
        QTest::newRow("other keeps the panel") << "x" << "Inventario: Abierto";
        QTest::newRow("lower case keeps the panel") << "a" << "Inventario: Abierto";
    }
    // "A" is written and ticked first, so the rows that keep the panel expect "Inventario:
    // Abierto" after the second tick.
    void inventoryPanel()
    {
        QFETCH(QString, value);
        QFETCH(QString, panel);
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn();
        trv::iniWrite("inventario", "controlinv", "A");
        sale->T1Timer();
        trv::iniWrite("inventario", "controlinv", value);
        sale->T1Timer();
        QCOMPARE(sale->panel(3)->text(), panel);
    }

    // With no settings file the inventory panel stays empty, and the tick must not create
    // Config.ini.
    void inventoryPanelWithoutSettingsFile()
    {
        tk::Fixture fx;   // no Config.ini
        QVERIFY(!trv::iniExists());
        TWorkScreen* sale = signedIn();
        sale->T1Timer();
        QCOMPARE(sale->panel(3)->text(), QString());
        QVERIFY(!trv::iniExists());
    }

    // A folder named Config.ini cannot be read as settings. Two ticks show that the failure
    // repeats without any dialog and that the panels keep their last texts.
    void inventoryPanelWithUnreadableSettingsFile()
    {
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn();
        sale->T1Timer();
        QCOMPARE(sale->panel(3)->text(), QStringLiteral("Inventario: Cerrado"));
        // A folder where the settings file should be: it cannot be read.
        QVERIFY(QFile::remove(fx.path("Config.ini")));
        QVERIFY(QDir(fx.dir.path()).mkdir("Config.ini"));
        // Clears the dialogs recorded so far, so that only what the two ticks show is counted.
        fx.dialogs.clear();
        sale->T1Timer();
        sale->T1Timer();
        QCOMPARE(sale->panel(3)->text(), QStringLiteral("Inventario: Cerrado"));
        QCOMPARE(sale->panel(0)->text(), QStringLiteral("Usuario en linea: ana"));
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    // Markup in a login or a message must show as literal text, both on the status bar and in the
    // real message boxes.
    void textsShownAsTheyAre()
    {
        tk::Fixture fx(true);
        // A login brought in from elsewhere may hold markup: it is shown as
        // typed, on the status bar and in messages.
        TWorkScreen* sale = signedIn(QStringLiteral("<b>ana</b>"));
        sale->T1Timer();
        QCOMPARE(sale->panel(0)->text(), QStringLiteral("Usuario en linea: <b>ana</b>"));
        // All four panels use plain text, not only the user panel.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sale->panel(i)->textFormat(), Qt::PlainText);
        // The real Qt dialogs, not the fixture's scripted ones, so the actual message box can be
        // inspected.
        trv::QtDialogs qt;
        const QString text = QStringLiteral("Bienvenido: <i>Ana</i>");
        // Kind 0 is Info, 1 is Error and 2 is Ask; each must put the text into a plain-text box.
        for (int kind = 0; kind < 3; ++kind) {
            bool seen = false;
            // The checks run inside the callback for the modal box. The flag proves the callback
            // ran, since checks that never run would let the test pass.
            tk::whenModal([&](QWidget* m) {
                auto* box = qobject_cast<QMessageBox*>(m);
                QVERIFY(box);
                seen = true;
                QCOMPARE(box->text(), text);
                QCOMPARE(box->textFormat(), Qt::PlainText);
            });
            if (kind == 0)
                qt.Info(text);
            else if (kind == 1)
                qt.Error(text);
            else
                QVERIFY(!qt.Ask(text));
            // Without this the test would pass even if no box ever appeared.
            QVERIFY(seen);
        }
    }

    // Only the exact role "Empleado" hides the restricted items. "Cajero" and the lower-case
    // "empleado" both keep them.
    void roleRule_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Empleado") << "Empleado" << false;
        QTest::newRow("Administrador") << "Administrador" << true;
        QTest::newRow("other role") << "Cajero" << true;
        QTest::newRow("lower case") << "empleado" << true;
    }
    // Visits every screen for the signed-in role, then checks the users menu, preferences and
    // audit on all five screens.
    void roleRule()
    {
        QFETCH(QString, role);
        QFETCH(bool, shown);
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn("luis", role);
        // Clicking through all the tabs gives each screen one visit under this user before the
        // role is checked.
        QTest::mouseClick(sale->tabButton(Screen::Ingredients), Qt::LeftButton);
        for (Screen target : {Screen::Products, Screen::Clients, Screen::Categories, Screen::Sale}) {
            QTest::mouseClick(front()->tabButton(target), Qt::LeftButton);
        }
        for (Screen s : kAll) {
            TWorkScreen* w = TWorkScreen::screen(s);
            QCOMPARE(topMenu(w, "musuario")->menuAction()->isVisible(), shown);
            QCOMPARE(w->menuAction("MenuItem21")->isVisible(), shown);
            QCOMPARE(w->menuAction("MenuAuditoria")->isVisible(), shown);
            // Enabled state is checked only on the sale and ingredients screens; on the others
            // only visibility is checked.
            if (s == Screen::Sale || s == Screen::Ingredients) {
                QCOMPARE(topMenu(w, "musuario")->menuAction()->isEnabled(), shown);
                QCOMPARE(w->menuAction("MenuItem21")->isEnabled(), shown);
            }
        }
    }

    // Restoring the sale screen from maximised brings the hidden screens to normal size with it,
    // and a timer then maximises them all again.
    void windowStateRule()
    {
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn();
        // Create the others (hidden) by visiting them.
        for (Screen s : {Screen::Ingredients, Screen::Products, Screen::Clients, Screen::Categories, Screen::Sale})
            QTest::mouseClick(front()->tabButton(s), Qt::LeftButton);
        QCOMPARE(front(), sale);
        QVERIFY(sale->isMaximized());
        // Timer1 is single-shot at 1 ms; Timer2 is only checked for being idle.
        auto* timer1 = sale->findChild<QTimer*>("Timer1");
        auto* timer2 = sale->findChild<QTimer*>("Timer2");
        QVERIFY(timer1 && timer2);
        QVERIFY(timer1->isSingleShot());
        QCOMPARE(timer1->interval(), 1);

        // Waits for any timers started while switching screens to finish, so the next checks start
        // from an idle state.
        QTRY_VERIFY(!timer1->isActive() && !timer2->isActive());
        // Minimising does nothing more.
        sale->showMinimized();
        // Minimising starts neither timer and does not minimise the hidden screens.
        QVERIFY(!timer1->isActive());
        QVERIFY(!timer2->isActive());
        for (Screen s : {Screen::Ingredients, Screen::Products, Screen::Clients, Screen::Categories})
            QVERIFY(!(TWorkScreen::screen(s)->windowState() & Qt::WindowMinimized));

        // Restored to normal size: the others follow, then it is maximised
        // again.
        sale->setWindowState(Qt::WindowNoState);
        // Restoring to normal size starts Timer1 right away, and the hidden screens take the
        // normal state at once.
        QVERIFY(timer1->isActive());
        for (Screen s : {Screen::Ingredients, Screen::Products, Screen::Clients, Screen::Categories})
            QCOMPARE(TWorkScreen::screen(s)->windowState(), Qt::WindowNoState);
        // The return to maximised comes later from the timer, hence the waiting check.
        QTRY_VERIFY(sale->isMaximized());
        // The hidden screens are maximised again too, but stay hidden; the sale screen remains the
        // only one in front.
        for (Screen s : {Screen::Ingredients, Screen::Products, Screen::Clients, Screen::Categories}) {
            QVERIFY(TWorkScreen::screen(s)->isMaximized());
            QVERIFY(!TWorkScreen::screen(s)->isVisible());
        }
        QCOMPARE(front(), sale);
    }

    // Answering no to the close question must change nothing: no close step runs, the database and
    // Config.ini stay as they were, and clients stays in front.
    void closeQuestionNo()
    {
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn();
        QTest::mouseClick(sale->tabButton(Screen::Clients), Qt::LeftButton);
        TWorkScreen* clients = front();
        QStringList ran;
        // A registered close step records itself when run; with the answer no it must never run.
        trv::addCloseStep("paso", [&] { ran << "paso"; });
        // Three counts joined with UNION ALL give one row per table: sales, clients and users.
        const auto before = fx.rows("SELECT count(*) FROM ventas UNION ALL SELECT count(*) FROM cliente "
                                    "UNION ALL SELECT count(*) FROM usuario");
        const QByteArray ini = fx.fileBytes("Config.ini");
        // Queues the answer the scripted dialogs give to the next question.
        fx.dialogs.answer(false);
        clients->menuAction("MenuSalir")->trigger();
        QCOMPARE(fx.dialogs.shown.size(), 1);
        QCOMPARE(fx.dialogs.shown.first().kind, QStringLiteral("ask"));
        QCOMPARE(fx.dialogs.shown.first().text, QStringLiteral("¿Desea cerrar Trivanta?"));
        QCOMPARE(front(), clients);
        // The minimised login window still counts as visible, and it stays that way.
        QVERIFY(trv::win<Tpuntodeventacategoria>()->isVisible());
        QVERIFY(ran.isEmpty());
        QCOMPARE(fx.rows("SELECT count(*) FROM ventas UNION ALL SELECT count(*) FROM cliente "
                         "UNION ALL SELECT count(*) FROM usuario"), before);
        QCOMPARE(fx.fileBytes("Config.ini"), ini);
        // Closing the window asks the same.
        fx.dialogs.clear();
        fx.dialogs.answer(false);
        // close() returns false because the window refused to close after the no answer.
        QVERIFY(!clients->close());
        QCOMPARE(fx.dialogs.texts(), QStringList{"¿Desea cerrar Trivanta?"});
        QCOMPARE(front(), clients);
    }

    // Closing is tested through the exit menu item and through the window itself, on the sale
    // screen and on other screens.
    void closeQuestionYes_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("sale, Salir") << Screen::Sale << true;
        QTest::newRow("sale, window") << Screen::Sale << false;
        QTest::newRow("products, window") << Screen::Products << false;
        QTest::newRow("ingredients, Salir") << Screen::Ingredients << true;
    }
    // After a yes answer the close steps run once, every window is hidden, and a list screen has
    // let go of its data.
    void closeQuestionYes()
    {
        QFETCH(Screen, screen);
        QFETCH(bool, byMenu);
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn();
        if (screen != Screen::Sale)
            QTest::mouseClick(sale->tabButton(screen), Qt::LeftButton);
        TWorkScreen* w = front();
        QCOMPARE(w->which(), screen);
        QStringList ran;
        trv::addCloseStep("inventario", [&] { ran << "inventario"; });
        fx.dialogs.answer(true);
        if (byMenu)
            w->menuAction("MenuSalir")->trigger();
        else
            QVERIFY(w->close());
        QCOMPARE(fx.dialogs.texts(), QStringList{"¿Desea cerrar Trivanta?"});
        // The registered step runs exactly once, whichever way the close started.
        QCOMPARE(ran, QStringList{"inventario"});
        QVERIFY(!trv::win<Tpuntodeventacategoria>()->isVisible());
        QVERIFY(shownScreens().isEmpty());
        // The sale screen is not a list screen; the other screens must leave their list source
        // unset and their list inactive.
        if (screen != Screen::Sale) {
            auto* list = qobject_cast<TListScreen*>(w);
            QVERIFY(list);
            QCOMPARE(list->listSource().DataSet(), static_cast<TDataset*>(nullptr));
            QVERIFY(!list->list().Active());
        }
    }

    // Signing out hides all work screens and brings the login window back, filled from the
    // remember file written just before.
    void signOut()
    {
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn("ana");
        QTest::mouseClick(sale->tabButton(Screen::Products), Qt::LeftButton);
        TWorkScreen* products = front();
        auto* login = trv::win<Tpuntodeventacategoria>();
        QVERIFY(login->isMinimized());
        // Writes the remember file that the login window reads during sign-out; the next checks
        // expect the same login, password and ticked box back.
        trv::writeRememberFile("ANA", "clave1");
        products->menuAction("MenuCerrarSesion")->trigger();
        QVERIFY(shownScreens().isEmpty());
        QVERIFY(login->isVisible());
        QVERIFY(!login->isMinimized());
        QCOMPARE(login->E2->text(), QStringLiteral("ANA"));
        QCOMPARE(login->E3->text(), QStringLiteral("clave1"));
        QVERIFY(login->CheckB->isChecked());
        QCOMPARE(trv::CurrentUser.login, QStringLiteral("ana"));   // kept until the next sign-in
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    // With no remember file the login field stays empty and the box unticked.
    void signOutWithoutRememberFile()
    {
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn("ana");
        auto* login = trv::win<Tpuntodeventacategoria>();
        sale->SignOut();
        QVERIFY(!sale->isVisible());
        QVERIFY(login->isVisible() && !login->isMinimized());
        QCOMPARE(login->E2->text(), QString());
        QVERIFY(!login->CheckB->isChecked());
    }

    // Signs in again as an employee from a login window brought back by hand, while the products
    // screen is in front.
    void signInAgainFromTheRestoredLogin()
    {
        tk::Fixture fx(true);
        addUser(fx, "Luis Caja", "luis", "l1", "Empleado");
        TWorkScreen* sale = signedIn("ana");
        QTest::mouseClick(sale->tabButton(Screen::Products), Qt::LeftButton);
        TWorkScreen* products = front();
        auto* login = trv::win<Tpuntodeventacategoria>();
        login->showNormal();   // brought back by hand from the task bar
        // luis was stored with the MD5 of "l1", so typing the plain password signs him in.
        QTest::keyClicks(login->E2, "luis");
        QTest::keyClicks(login->E3, "l1");
        QTest::mouseClick(login->BGRAButton1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"Bienvenido: Luis Caja"});
        // A new sign-in starts on the sale screen and hides the screen that was in front before.
        QCOMPARE(front(), static_cast<TWorkScreen*>(sale));
        QVERIFY(!products->isVisible());
        // The employee role hides the users menu on the sale screen right away.
        QVERIFY(!topMenu(sale, "musuario")->menuAction()->isVisible());
    }

    // Makes the ingredients screen fail to open by removing Consultas.txt and dropping its table,
    // then checks that the sale screen stays in front.
    void failedOpeningKeepsThePreviousScreen()
    {
        tk::Fixture fx(true);
        TWorkScreen* sale = signedIn();
        QFile::remove(fx.path("Consultas.txt"));
        fx.exec("DROP TABLE ingredientes");
        QTest::mouseClick(sale->tabButton(Screen::Ingredients), Qt::LeftButton);
        // Skips when opening the screen reports no error, since then there is no failure to check.
        if (fx.dialogs.texts("error").isEmpty())
            QSKIP("this ingredients screen reads nothing when it opens");
        // After the failed opening the sale screen is still the only screen in front.
        QCOMPARE(front(), sale);
    }

    // A new installation from the first administrator to closing the
    // program, through the real windows.
    void firstDayAtTheCounter()
    {
        tk::Fixture fx(true);
        // Connects the real login and work windows instead of the signedIn helper, so this test
        // follows the whole path.
        trv::wireShell();
        QStringList ran;
        trv::addCloseStep("inventario", [&] { ran << "inventario"; });
        auto* login = trv::win<Tpuntodeventacategoria>();
        login->show();
        QTest::keyClicks(login->E1, "Ana Perez");
        QTest::keyClicks(login->E2, "ana");
        QTest::keyClicks(login->E3, "clave1");
        // With E1, E2 and E3 filled, BGRAButton2 registers the user; BGRAButton1 then signs in
        // with the same login and password.
        QTest::mouseClick(login->BGRAButton2, Qt::LeftButton);
        QCOMPARE(fx.dialogs.last(), QStringLiteral("USUARIO REGISTRADO"));
        QTest::mouseClick(login->BGRAButton1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Bienvenido: Ana Perez"));
        TWorkScreen* sale = front();
        QVERIFY(sale && sale->which() == Screen::Sale);
        QCOMPARE(sale->panel(0)->text(), QStringLiteral("Usuario en linea: ana"));
        QVERIFY(sale->statusBar()->isVisible());

        // Around the five screens by buttons and shortcuts.
        QTest::mouseClick(sale->tabButton(Screen::Products), Qt::LeftButton);
        QCOMPARE(front()->which(), Screen::Products);
        pressShortcut(front(), Qt::Key_C);
        QCOMPARE(front()->which(), Screen::Clients);
        QTest::mouseClick(front()->tabButton(Screen::Categories), Qt::LeftButton);
        QCOMPARE(front()->which(), Screen::Categories);
        pressShortcut(front(), Qt::Key_I);
        QCOMPARE(front()->which(), Screen::Ingredients);
        QTest::mouseClick(front()->tabButton(Screen::Sale), Qt::LeftButton);
        QCOMPARE(front(), sale);

        // An employee.
        tk::whenModal([&](QWidget* m) {
            // Runs when the users dialog opens: it fills E1 to E4 and CB1, presses B1 and then B6.
            auto* u = qobject_cast<TFUsuarios*>(m);
            QVERIFY(u);
            QTest::keyClicks(u->E1, "Luis Caja");
            QTest::keyClicks(u->E2, "luis");
            QTest::keyClicks(u->E3, "l1");
            QTest::keyClicks(u->E4, "l1");
            QTest::keyClicks(u->CB1, "Empleado");
            QTest::mouseClick(u->B1, Qt::LeftButton);
            QTest::mouseClick(u->B6, Qt::LeftButton);
        });
        // Opens the users dialog through the menu; the callback above handles it while it is
        // shown.
        sale->menuAction("MenuCrearUsuario")->trigger();
        QCOMPARE(fx.dialogs.last(), QStringLiteral("USUARIO GUARDADO"));
        // The new user is stored with the role typed into CB1.
        QCOMPARE(fx.rows("SELECT usuario, categoria FROM usuario WHERE usuario = 'luis'"),
                 (QList<QStringList>{{"luis", "Empleado"}}));

        // Sign out, in as the employee.
        sale->menuAction("MenuCerrarSesion")->trigger();
        QVERIFY(login->isVisible() && !login->isMinimized());
        QVERIFY(shownScreens().isEmpty());
        QTest::keyClicks(login->E2, "luis");
        QTest::keyClicks(login->E3, "l1");
        // Return in the password field signs in just as the button does.
        QTest::keyClick(login->E3, Qt::Key_Return);
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Bienvenido: Luis Caja"));
        QCOMPARE(front(), sale);
        QCOMPARE(sale->panel(0)->text(), QStringLiteral("Usuario en linea: luis"));
        // Under the employee role, every screen hides the users menu and preferences.
        for (Screen s : {Screen::Ingredients, Screen::Products, Screen::Clients, Screen::Categories, Screen::Sale}) {
            QTest::mouseClick(front()->tabButton(s), Qt::LeftButton);
            TWorkScreen* w = front();
            QCOMPARE(w->which(), s);
            QVERIFY(!topMenu(w, "musuario")->menuAction()->isVisible());
            QVERIFY(!w->menuAction("MenuItem21")->isVisible());
        }

        // Closing through the question.
        fx.dialogs.answer(true);
        // Closing by the window asks the question, runs the close step and hides the login window
        // too.
        QVERIFY(sale->close());
        QCOMPARE(fx.dialogs.last(), QStringLiteral("¿Desea cerrar Trivanta?"));
        QCOMPARE(ran, QStringList{"inventario"});
        QVERIFY(!login->isVisible());
        QVERIFY(shownScreens().isEmpty());
    }
};

// Creates the application, runs every private slot as a test, and returns the number of failures.
QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
