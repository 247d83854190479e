/*
 * Implements the five work screens, one per Screen value, each a maximised main window with a tab
 * row, a menu bar, hidden screen-switching shortcuts and a four-panel status bar. The screens call
 * no other subsystem directly: menu items call std::function hooks in the shared FrameActions
 * table, and screens and the login window come from maker functions registered at start-up.
 * SwitchTo hides the current screen and opens the target. changeEvent hands the front screen's
 * maximised or normal state to the others. A one-second timer refreshes the status panels, and
 * closing asks for confirmation before also closing the login window.
 */
#include "shell/screens/workscreen.h"
#include "shell/screens/capslock.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/version.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>

using namespace trv;

namespace trv {
// Single shared hook table, created on first use. A hook left empty makes every menu item that
// uses it do nothing, because the hook0, hook1 and hook2 adapters in buildMenu test it before
// calling.
FrameActions& frameActions()
{
    static FrameActions a;
    return a;
}

namespace {
// make is what screen() calls and must be registered; find is what existing() calls and may stay
// null, in which case that screen counts as absent.
struct ScreenEntry {
    ScreenMaker make = nullptr;
    ScreenMaker find = nullptr;
};
ScreenEntry& screenEntry(Screen s)
{
    // One slot per Screen value; indexing by int(s) assumes s lies in 0..4, the same range the tab
    // row and the changeEvent loop walk.
    static ScreenEntry entries[5];
    return entries[int(s)];
}
} // namespace

// Overwrites both makers for s, so registering the same screen a second time replaces the earlier
// pair.
void registerScreenMakers(Screen s, ScreenMaker make, ScreenMaker find)
{
    screenEntry(s) = {make, find};
}

namespace {
LoginWindowMakers& loginWindow()
{
    static LoginWindowMakers makers;
    return makers;
}
} // namespace

// Stored by copy; closeEvent and SignOut read it later and skip any member that is null.
void registerLoginWindow(const LoginWindowMakers& makers)
{
    loginWindow() = makers;
}
} // namespace trv

namespace {

// Indexed by int(Screen) in buildTabRow, so the order must follow the Screen enumeration: Sale,
// Ingredients, Products, Clients, Categories.
const char* const kTabCaptions[5] = {"P. Venta", "Inventario", "Productos", "Clientes", "Categorias"};

// Object name for the tab button of screen button on screen owner; only the Products tab depends
// on the owner, e.g. B7 on the Products screen itself and BG7 on any other.
QString tabName(Screen owner, Screen button)
{
    switch (button) {
    case Screen::Sale:
        return QStringLiteral("BPV");
    case Screen::Ingredients:
        return QStringLiteral("b6");
    case Screen::Products:
        return owner == Screen::Products ? QStringLiteral("B7") : QStringLiteral("BG7");
    case Screen::Clients:
        return QStringLiteral("BG8");
    case Screen::Categories:
        return QStringLiteral("BG9");
    }
    return QString();
}

// Title for a screen opened by SwitchTo. Ingredients gets the "Ingredientes" title only when
// reached from the Sale screen by its tab, not by the Ctrl shortcut; Sale returns empty, since
// SwitchTo reshows it with ShowAgain instead of OpenScreen.
QString listTitle(Screen target, Screen from, bool fromWindowMenu)
{
    switch (target) {
    case Screen::Ingredients:
        return (!fromWindowMenu && from == Screen::Sale) ? versioned(QStringLiteral("Trivanta v%1 - Inventario - Ingredientes"))
                                                         : versioned(QStringLiteral("Trivanta V%1 - Inventario"));
    case Screen::Products:
        return versioned(QStringLiteral("Trivanta v%1 - Productos"));
    case Screen::Clients:
        return versioned(QStringLiteral("Trivanta v%1 - Clientes"));
    case Screen::Categories:
        return versioned(QStringLiteral("Trivanta v%1 - Categorias"));
    case Screen::Sale:
        break;
    }
    return QString();
}

// Keeps the window-state rule from bouncing between the screens.
bool g_propagating = false;

// Resolves the stored relative name with resolvePath, turns it into a local file URL and hands it
// to the dialogs' document opener.
void openDocument(const QString& stored)
{
    dialogs().OpenDocument(QUrl::fromLocalFile(resolvePath(stored)));
}

} // namespace

// Builds the frame in order: tab row, content area, menu, hidden shortcuts, status bar. The panels
// must exist before T1 starts because T1Timer writes to all four; the title and role rule come
// later from FrameOpening.
TWorkScreen::TWorkScreen(Screen which, QWidget* parent) : QMainWindow(parent), m_which(which)
{
    setMinimumSize(800, 600);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Frame"));
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(8, 6, 8, 4);
    v->setSpacing(6);
    buildTabRow(central);
    m_content = new QWidget(central);
    m_content->setObjectName(QStringLiteral("Content"));
    v->addWidget(m_content, 1);
    setCentralWidget(central);
    buildMenu();
    buildShortcuts();
    buildStatusBar();

    // Ticks once a second on every screen, hidden or not, and runs T1Timer inside guarded.
    T1 = new QTimer(this);
    T1->setObjectName(QStringLiteral("T1"));
    T1->setInterval(1000);
    connect(T1, &QTimer::timeout, this, [this] { guarded([this] { T1Timer(); }); });
    T1->start();
    // Timer1 and Timer2 are one-shot 1 ms timers started by changeEvent, Timer1 after a return to
    // normal state and Timer2 after a maximise; both then call showMaximized once the state change
    // has been handled, so the front screen ends up maximised either way.
    for (QTimer** t : {&Timer1, &Timer2}) {
        *t = new QTimer(this);
        (*t)->setSingleShot(true);
        (*t)->setInterval(1);
        on(*t, &QTimer::timeout, this, [this] {
            // A screen hidden in the meantime stays hidden.
            if (isVisible())
                showMaximized();
        });
    }
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2->setObjectName(QStringLiteral("Timer2"));
    watchCapsLock();
}

void TWorkScreen::buildTabRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("TabRow"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // Every screen gets all five tabs, its own included; FrameOpening later disables the one for
    // the screen itself.
    for (int i = 0; i < 5; ++i) {
        const auto s = Screen(i);
        QString caption = QString::fromUtf8(kTabCaptions[i]);
        // Only the Sale screen keeps the unaccented "Categorias" caption from kTabCaptions.
        if (s == Screen::Categories && m_which != Screen::Sale)
            caption = QStringLiteral("Categorías");
        auto* b = new QPushButton(caption, row);
        b->setObjectName(tabName(m_which, s));
        b->setProperty("tab", true);
        b->setFocusPolicy(Qt::TabFocus);
        h->addWidget(b);
        m_tabs[i] = b;
        // A tab click switches from this screen to s with fromWindowMenu false, which listTitle
        // uses to choose the Ingredients title.
        connect(b, &QPushButton::clicked, this, [this, s] { guarded([&] { SwitchTo(s, this, false); }); });
    }
    h->addStretch(1);
    // Relies on the parent's layout being the QVBoxLayout made in the constructor, so the row goes
    // above the content area added next.
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(row);
}

QPushButton* TWorkScreen::tabButton(Screen s) const
{
    return m_tabs[int(s)];
}

// No bounds check: i must be 0..3, the four panels made by buildStatusBar; tabButton likewise
// needs a valid Screen.
QLabel* TWorkScreen::panel(int i) const
{
    return m_panels[i];
}

QMenuBar* TWorkScreen::mainMenu() const
{
    return menuBar();
}

// Searches every descendant by object name, so it finds menu items and the hidden shortcut actions
// alike; returns null when no action has that name.
QAction* TWorkScreen::menuAction(const QString& name) const
{
    return findChild<QAction*>(name);
}

// Every item carries a tag and a hint, and the adapters pass both, only the hint, or neither. One
// FrameActions member can then serve several items told apart by tag, e.g. Exportar and Importar
// both call OpenExchangeDialog, with tags 1 and 2 and their own titles.
void TWorkScreen::buildMenu()
{
    QMenuBar* bar = menuBar();
    // The Ingredients screen names its bar MainMenu2, every other screen MainMenu1.
    bar->setObjectName(m_which == Screen::Ingredients ? QStringLiteral("MainMenu2") : QStringLiteral("MainMenu1"));
    const bool products = m_which == Screen::Products;

    auto item = [this](QMenu* m, const char* name, const QString& caption, int tag, const QString& hint,
                       std::function<void(int, const QString&)> run) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("tag", tag);
        a->setProperty("hint", hint);
        // The hint is kept as the tool tip only: a status tip would cover
        // the status bar's panels while the pointer is on the item.
        a->setToolTip(hint.isEmpty() ? caption : hint);
        // run, tag and hint are captured by value, so each action keeps its own copies after
        // buildMenu returns.
        connect(a, &QAction::triggered, this, [run, tag, hint] { guarded([&] { run(tag, hint); }); });
        return a;
    };
    // Each adapter reads its FrameActions member when the item is triggered, not when the menu is
    // built, so hooks wired after the screen exists still take effect, and an empty one is
    // skipped.
    auto hook0 = [](std::function<void()> FrameActions::*member) {
        return [member](int, const QString&) {
            if (const auto& f = frameActions().*member)
                f();
        };
    };
    auto hook2 = [](std::function<void(int, const QString&)> FrameActions::*member) {
        return [member](int tag, const QString& hint) {
            if (const auto& f = frameActions().*member)
                f(tag, hint);
        };
    };
    auto hook1 = [](std::function<void(const QString&)> FrameActions::*member) {
        return [member](int, const QString& hint) {
            if (const auto& f = frameActions().*member)
                f(hint);
        };
    };

    QMenu* archivo = bar->addMenu(QStringLiteral("Archivo"));
    archivo->setObjectName(QStringLiteral("MenuArchivo"));
    item(archivo, "MenuExportar", QStringLiteral("Exportar"), 1, versioned(QStringLiteral("Trivanta v%1 - Exportar")),
         hook2(&FrameActions::OpenExchangeDialog));
    item(archivo, "MenuImportar", QStringLiteral("Importar"), 2, versioned(QStringLiteral("Trivanta v%1 - Importar")),
         hook2(&FrameActions::OpenExchangeDialog));
    // MenuItem21, MenuAbrirCajon, MenuAuditoria and musuario are kept in members for
    // ApplyRoleRule.
    MenuItem21 = item(archivo, "MenuItem21", QStringLiteral("Preferencias"), 0, QString(),
                      hook0(&FrameActions::OpenPreferences));
    archivo->addSeparator();
    item(archivo, "MenuReimprimir", QStringLiteral("Reimprimir último tiquete"), 0, QString(),
         hook0(&FrameActions::ReprintLastReceipt));
    item(archivo, "MenuPendientes", QStringLiteral("Imprimir tiquetes pendientes"), 0, QString(),
         hook0(&FrameActions::PrintPendingReceipts));
    // The role is checked again when the item fires, in addition to ApplyRoleRule hiding and
    // disabling it for other roles.
    MenuAbrirCajon = item(archivo, "MenuAbrirCajon", QStringLiteral("Abrir cajón"), 0, QString(),
                          [](int, const QString&) {
                              // Only an administrator opens the drawer without a sale.
                              if (CurrentUser.role == QLatin1String("Administrador") && frameActions().OpenCashDrawer)
                                  frameActions().OpenCashDrawer();
                          });
    archivo->addSeparator();
    item(archivo, "MenuCerrarSesion", QStringLiteral("Cerrar sesión"), 0, QString(),
         [this](int, const QString&) { SignOut(); });
    item(archivo, "MenuSalir", QStringLiteral("Salir"), 0, QString(), [this](int, const QString&) { Salir(); });

    QMenu* reportes = bar->addMenu(products ? QStringLiteral("Reporte") : QStringLiteral("Reportes"));
    reportes->setObjectName(QStringLiteral("MenuReportes"));
    QMenu* ventas = reportes->addMenu(QStringLiteral("Ventas"));
    ventas->setObjectName(QStringLiteral("MenuVentas"));
    item(ventas, "MenuItemFecha", QStringLiteral("Fecha"), 1, QStringLiteral("Ventas por fecha"),
         hook2(&FrameActions::OpenSalesReportDialog));
    item(ventas, "MenuItemEfectivo", QStringLiteral("Efectivo"), 2, QStringLiteral("Ventas en efectivo"),
         hook2(&FrameActions::OpenSalesReportDialog));
    item(ventas, "MenuItemCredito", QStringLiteral("Credito"), 3, QStringLiteral("Ventas a credito"),
         hook2(&FrameActions::OpenSalesReportDialog));
    item(reportes, "MenuOrdenCompra", QStringLiteral("Orden de compra"), 0,
         versioned(QStringLiteral("Seleccione Una Orden - Trivanta V %1")), hook1(&FrameActions::OpenOrderList));
    item(reportes, "MenuMasVendidos", QStringLiteral("Productos más vendidos"), 0, QString(),
         hook0(&FrameActions::ShowBestSellersReport));
    item(reportes, "MenuReporteInventario", QStringLiteral("Reporte inventario"), 0,
         QStringLiteral("Reporte Inventario"), hook1(&FrameActions::OpenInventoryReportDialog));

    MenuAuditoria = item(reportes, "MenuAuditoria", QStringLiteral("Auditoría"), 0, QString(),
                         hook0(&FrameActions::ShowAudit));

    QMenu* caja = bar->addMenu(QStringLiteral("Caja"));
    caja->setObjectName(QStringLiteral("MenuCaja"));
    item(caja, "MenuAbrirCaja", QStringLiteral("Abrir caja"), 0, QString(), hook0(&FrameActions::OpenCash));
    item(caja, "MenuMovimientoCaja", QStringLiteral("Ingreso o retiro de efectivo"), 0, QString(),
         hook0(&FrameActions::CashMovement));
    item(caja, "MenuCorteX", QStringLiteral("Corte X"), 0, QString(), hook0(&FrameActions::ShowCashX));
    item(caja, "MenuCerrarCaja", QStringLiteral("Cerrar caja (Z)"), 0, QString(), hook0(&FrameActions::CloseCash));
    item(caja, "MenuCortesAnteriores", QStringLiteral("Cortes anteriores"), 0, QString(),
         hook0(&FrameActions::ShowZReports));

    QMenu* generar = bar->addMenu(QStringLiteral("Generar"));
    generar->setObjectName(QStringLiteral("MenuGenerar"));
    item(generar, "MenuListaProductos", products ? QStringLiteral("Lista de productos") : QStringLiteral("Lista productos"),
         0, QString(), hook0(&FrameActions::ShowProductList));
    item(generar, "MenuProductosIngredientes", QStringLiteral("Lista de productos - ingredientes"), 0, QString(),
         hook0(&FrameActions::ShowProductIngredientsReport));
    item(generar, "MenuDirectorioClientes", QStringLiteral("Directorio de clientes"), 0, QString(),
         hook0(&FrameActions::ShowClientDirectory));
    item(generar, "MenuCartaProductos", QStringLiteral("Carta de productos"), 0, QString(),
         hook0(&FrameActions::ShowMenuCard));
    item(generar, "MenuCodigoBarras", QStringLiteral("Código de barras"), 0, QString(),
         hook0(&FrameActions::ShowBarcodeReport));

    // Tags 1, 2 and 3 reach OpenUserAdministration as the create, modify and delete modes; tag 6
    // reaches OpenUserList as the number of the query to load.
    musuario = bar->addMenu(QStringLiteral("Usuarios"));
    musuario->setObjectName(QStringLiteral("musuario"));
    item(musuario, "MenuCrearUsuario", QStringLiteral("Crear"), 1, versioned(QStringLiteral("Trivanta v%1 - Crear Usuario")),
         hook2(&FrameActions::OpenUserAdministration));
    item(musuario, "MenuModificarUsuario", QStringLiteral("Modificar"), 2,
         versioned(QStringLiteral("Trivanta v%1 - Modificar Usuario")), hook2(&FrameActions::OpenUserAdministration));
    item(musuario, "MenuEliminarUsuario", QStringLiteral("Eliminar"), 3,
         versioned(QStringLiteral("Trivanta v%1 - Eliminar Usuario")), hook2(&FrameActions::OpenUserAdministration));
    item(musuario, "MenuVerUsuarios", QStringLiteral("Ver"), 6, versioned(QStringLiteral("Trivanta v%1 - Lista De Usuarios")),
         hook2(&FrameActions::OpenUserList));

    QMenu* cliente = bar->addMenu(QStringLiteral("Cliente"));
    cliente->setObjectName(QStringLiteral("MenuCliente"));
    QMenu* cumple = cliente->addMenu(QStringLiteral("Cumpleaños"));
    cumple->setObjectName(QStringLiteral("MenuCumpleanos"));
    // The three birthday items differ only in tag (9, 10, 11) and hint, both passed to the single
    // ShowBirthdayAlert hook.
    item(cumple, "MenuItemDia", QStringLiteral("Del día"), 9, QStringLiteral("Cumpleaños del dia"),
         hook2(&FrameActions::ShowBirthdayAlert));
    item(cumple, "MenuItemSemana", QStringLiteral("De la semana"), 10, QStringLiteral("Cumpleaños de la semana"),
         hook2(&FrameActions::ShowBirthdayAlert));
    item(cumple, "MenuItemMes", QStringLiteral("Del mes"), 11, QStringLiteral("Cumpleaños del mes"),
         hook2(&FrameActions::ShowBirthdayAlert));

    QMenu* ayuda = bar->addMenu(QStringLiteral("Ayuda"));
    ayuda->setObjectName(QStringLiteral("MenuAyuda"));
    // The manual and tutorial names go through resolvePath as local files; the bug report item
    // opens its address as a URL unchanged.
    item(ayuda, "MenuManual", QStringLiteral("Manual de usuario"), 0, QString(),
         [](int, const QString&) { openDocument(QStringLiteral("manual de usuario trivanta 1.0.pdf")); });
    item(ayuda, "MenuReportarError", QStringLiteral("Reportar un error"), 0, QString(),
         [](int, const QString&) { dialogs().OpenDocument(QUrl(QStringLiteral(TRV_BUGREPORT_URL))); });
    item(ayuda, "MenuTutorial", QStringLiteral("Ver tutorial primeros pasos"), 0, QString(),
         [](int, const QString&) { openDocument(QStringLiteral("tutorial\\tutorial.html")); });
    item(ayuda, "MenuAcerca", QStringLiteral("Acerca de..."), 0, QString(), hook0(&FrameActions::ShowAbout));
}

void TWorkScreen::buildShortcuts()
{
    // The window menu "Ventanas" is never shown: its items live on the window
    // so that their shortcuts work while the screen has the focus.
    struct Key {
        Screen target;
        const char* name;
        QKeySequence seq;
    };
    // One entry per screen; the loop skips the screen's own entry, so each screen gets four
    // shortcuts, e.g. the Sale screen has no Ctrl+V action.
    const Key keys[] = {
        {Screen::Sale, "MenuVentanaVenta", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {Screen::Ingredients, "MenuVentanaInventario", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {Screen::Products, "MenuVentanaProductos", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {Screen::Clients, "MenuVentanaClientes", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {Screen::Categories, "MenuVentanaCategorias", QKeySequence(Qt::CTRL | Qt::Key_T)},
    };
    auto* group = new QMenu(QStringLiteral("Ventanas"), this);
    group->setObjectName(QStringLiteral("Ventanas"));
    for (const Key& k : keys) {
        if (k.target == m_which)
            continue;
        auto* a = new QAction(QString::fromLatin1(k.name), this);
        a->setObjectName(QString::fromLatin1(k.name));
        a->setShortcut(k.seq);
        // WindowShortcut makes the keys work anywhere inside this window while the menu itself is
        // never shown.
        a->setShortcutContext(Qt::WindowShortcut);
        const Screen target = k.target;
        // fromWindowMenu is true here, so a shortcut from Sale to Ingredients gets the plain
        // Inventario title.
        connect(a, &QAction::triggered, this, [this, target] { guarded([&] { SwitchTo(target, this, true); }); });
        group->addAction(a);
        addAction(a);
    }
}

void TWorkScreen::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // Panels 1 to 3 get fixed widths of 200, 200 and 100; a width of 0 means no fixed width and a
    // stretch of 1, so panel 4 fills the rest of the bar.
    const int widths[4] = {200, 200, 100, 0};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        l->setTextFormat(Qt::PlainText);
        if (widths[i])
            l->setFixedWidth(widths[i]);
        bar->addWidget(l, widths[i] ? 0 : 1);
        m_panels[i] = l;
    }
}

// Rewrites the login, date and time, and caps-lock panels on each call, then reads the
// configuration to set the inventory panel.
void TWorkScreen::T1Timer()
{
    m_panels[0]->setText(QStringLiteral("Usuario en linea: ") + CurrentUser.login);
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[1]->setText(shortDate(now.date()) + QLatin1Char(' ') + longTime(now.time()));
    m_panels[2]->setText(capsLockOn() ? QStringLiteral("MAYUS:ON") : QStringLiteral("MAYUS:OFF"));
    // The tick runs every second on every screen: a settings file that
    // cannot be read leaves the panel as it was instead of raising an error
    // box each second (the next action that needs the file reports it).
    QString inv;
    try {
        inv = readConfig().inventoryState;
    } catch (const Error&) {
        return;
    }
    // A value other than A, C or N leaves panel 4 showing whatever it showed before.
    if (inv == QLatin1String("A"))
        m_panels[3]->setText(QStringLiteral("Inventario: Abierto"));
    else if (inv == QLatin1String("C"))
        m_panels[3]->setText(QStringLiteral("Inventario: Cerrado"));
    else if (inv == QLatin1String("N"))
        m_panels[3]->setText(QStringLiteral("Inventario: Inhabilitado"));
}

// Enables every tab except this screen's own, sets the title and applies the role rule for the
// user now signed in.
void TWorkScreen::FrameOpening(const QString& title)
{
    for (int i = 0; i < 5; ++i)
        m_tabs[i]->setEnabled(Screen(i) != m_which);
    setWindowTitle(title);
    ApplyRoleRule();
}

void TWorkScreen::ApplyRoleRule()
{
    // Employees lose the Usuarios menu, Preferencias and Auditoría; on Sale and Ingredients these
    // are also disabled, elsewhere only hidden.
    const bool employee = isEmployee();
    musuario->menuAction()->setVisible(!employee);
    MenuItem21->setVisible(!employee);
    MenuAuditoria->setVisible(!employee);
    // Exactly "Administrador", as user administration asks.
    const bool administrator = CurrentUser.role == QLatin1String("Administrador");
    // Shown and enabled only for the exact role string; any other role, employee or not, gets
    // neither.
    MenuAbrirCajon->setVisible(administrator);
    MenuAbrirCajon->setEnabled(administrator);
    if (m_which == Screen::Sale || m_which == Screen::Ingredients) {
        musuario->menuAction()->setEnabled(!employee);
        MenuItem21->setEnabled(!employee);
    }
}

void TWorkScreen::ShowScreen()
{
    showMaximized();
    raise();
    activateWindow();
    // Refreshes the panels at once instead of leaving them stale until the next tick, up to a
    // second later.
    guarded([this] { T1Timer(); });
}

void TWorkScreen::ShowAgain()
{
    ShowScreen();
}

void TWorkScreen::OnWindowStateRule(Qt::WindowStates)
{
}

void TWorkScreen::OnCloseConfirmed()
{
}

// Null when no finder is registered or when the finder returns none; unlike screen() it never
// throws.
TWorkScreen* TWorkScreen::existing(Screen s)
{
    const ScreenEntry& e = screenEntry(s);
    return e.find ? e.find() : nullptr;
}

// Throws std::logic_error naming the screen number when no maker has been registered for s.
TWorkScreen* TWorkScreen::screen(Screen s)
{
    const ScreenEntry& e = screenEntry(s);
    if (!e.make)
        throw std::logic_error("work screen not registered: " + std::to_string(int(s)));
    return e.make();
}

// Returns at once when from already is the target. Otherwise the current screen is hidden before
// the target opens: Sale is reshown as it was, any other target is opened through OpenScreen with
// 0 and a title from listTitle, taking Sale as the origin when from is null.
void TWorkScreen::SwitchTo(Screen target, TWorkScreen* from, bool fromWindowMenu)
{
    if (from && from->m_which == target)
        return;
    TWorkScreen* to = screen(target);
    if (from)
        from->hide();
    try {
        if (target == Screen::Sale)
            to->ShowAgain();
        else
            to->OpenScreen(0, listTitle(target, from ? from->m_which : Screen::Sale, fromWindowMenu));
    } catch (...) {
        // An opening that fails leaves the user where he was, not before an
        // empty desktop.
        if (from && !to->isVisible())
            from->ShowScreen();
        // Rethrown after the restore so the caller still sees the failure.
        throw;
    }
}

// g_propagating is tested first so the setWindowState calls below, which raise this event on the
// other screens, do not start a new round.
void TWorkScreen::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || g_propagating)
        return;
    // Only the screen in front follows the rule: the hidden ones receive the
    // state it hands them (and, on some platforms, late echoes of it), which
    // must not be handed around again.
    if (!isVisible())
        return;
    const Qt::WindowStates st = windowState();
    // Minimising, or an event whose old and new states match, is not handed on.
    if (static_cast<QWindowStateChangeEvent*>(e)->oldState() == st)
        return;
    if (st & Qt::WindowMinimized)
        return;
    // Example: maximising the Sale screen starts Timer2 and sets every other existing screen to
    // WindowMaximized; restoring it starts Timer1 and sets them to WindowNoState.
    const bool maximised = st & Qt::WindowMaximized;
    (maximised ? Timer2 : Timer1)->start();
    // Set only for the loop and the rule hook, then cleared, so changeEvent on the other screens
    // returns early meanwhile.
    g_propagating = true;
    for (int i = 0; i < 5; ++i) {
        TWorkScreen* other = existing(Screen(i));
        if (other && other != this)
            other->setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    }
    guarded([&] { OnWindowStateRule(st); });
    g_propagating = false;
}

// Goes through close() so that closeEvent asks for confirmation.
void TWorkScreen::Salir()
{
    close();
}

void TWorkScreen::closeEvent(QCloseEvent* e)
{
    // If asking fails inside guarded, yes stays false and the close is ignored.
    bool yes = false;
    guarded([&] { yes = dialogs().Ask(QStringLiteral("¿Desea cerrar Trivanta?")); });
    if (!yes) {
        e->ignore();
        return;
    }
    e->accept();
    // The list screens let go of their lists before the end.
    guarded([this] { OnCloseConfirmed(); });
    // After confirmation, the login window found by its registered finder is closed too; nothing
    // happens when no finder is registered or it returns null.
    if (QWidget* login = loginWindow().existing ? loginWindow().existing() : nullptr)
        login->close();
}

// Hides this screen and brings the login window forward in normal state; when no signedOut maker
// is registered or it returns null, the screen is only hidden.
void TWorkScreen::SignOut()
{
    QWidget* login = loginWindow().signedOut ? loginWindow().signedOut() : nullptr;
    hide();
    if (!login)
        return;
    login->showNormal();
    login->raise();
    login->activateWindow();
}
