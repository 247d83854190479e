#pragma once
// The frame shared by the five work screens (sale, products, ingredients,
// clients, categories): main menu, tab row, hidden window-menu shortcuts,
// status bar, the role rule, the maximised rule, the close question and
// signing out. Each screen derives from TWorkScreen and fills content().
#include "shell/screens/gui.h"
#include "shell/screens/registry.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace trv {

enum class Screen { Sale, Ingredients, Products, Clients, Categories };

// What the menu items open. A hook that is not set does nothing.
struct FrameActions {
    std::function<void(int mode, const QString& title)> OpenExchangeDialog;   // 1 export, 2 import
    std::function<void()> OpenPreferences;
    std::function<void(int mode, const QString& title)> OpenSalesReportDialog; // 1, 2, 3
    std::function<void(const QString& title)> OpenOrderList;
    std::function<void()> ShowBestSellersReport;
    std::function<void(const QString& title)> OpenInventoryReportDialog;
    std::function<void()> ShowProductList;
    std::function<void()> ShowProductIngredientsReport;
    std::function<void()> ShowClientDirectory;
    std::function<void()> ShowMenuCard;
    std::function<void()> ShowBarcodeReport;
    std::function<void(int mode, const QString& title)> OpenUserAdministration; // 1, 2, 3
    std::function<void(int n, const QString& title)> OpenUserList;             // 6
    std::function<void(int n, const QString& title)> ShowBirthdayAlert;        // 9, 10, 11
    std::function<void()> ShowAbout;
    // Runs when the products screen follows the window-state rule (the sale
    // screen redraws its category icons for the new size).
    std::function<void()> ProductsStateChanged;
    // The stored order counter changed (preferences, an import of sales): the
    // sale screen shows the next number again.
    std::function<void()> OrderNumberChanged;
    // Menu "Caja": open the cash, cash in or out, the running figures (X),
    // the close (Z), the stored Z reports; "Auditoría" under "Reportes".
    std::function<void()> OpenCash;
    std::function<void()> CashMovement;
    std::function<void()> ShowCashX;
    std::function<void()> CloseCash;
    std::function<void()> ShowZReports;
    std::function<void()> ShowAudit;
    // After each sign-in, once the sale screen is up.
    std::function<void()> SignedIn;
    // The receipt printer: "Reimprimir último tiquete", "Imprimir tiquetes
    // pendientes" and "Abrir cajón" (shown to the role "Administrador" only).
    std::function<void()> ReprintLastReceipt;
    std::function<void()> PrintPendingReceipts;
    std::function<void()> OpenCashDrawer;
};
FrameActions& frameActions();

} // namespace trv

class TWorkScreen : public QMainWindow {
    Q_OBJECT
public:
    explicit TWorkScreen(trv::Screen which, QWidget* parent = nullptr);

    trv::Screen which() const { return m_which; }
    // The screen's opening operation (the mode is the Tag of what asked).
    virtual void OpenScreen(int mode, const QString& title) = 0;

    // The area under the tab row that each screen fills.
    QWidget* content() const { return m_content; }
    QPushButton* tabButton(trv::Screen s) const;
    QLabel* panel(int i) const;  // 0..3
    QMenuBar* mainMenu() const;
    QAction* menuAction(const QString& objectName) const;

    // Hides `from` (when given) and brings `target` to the front: the sale
    // screen is shown as it was, the others run their opening operation.
    static void SwitchTo(trv::Screen target, TWorkScreen* from, bool fromWindowMenu);
    static TWorkScreen* screen(trv::Screen s);       // created on first use
    static TWorkScreen* existing(trv::Screen s);     // null when not created

public Q_SLOTS:
    void T1Timer();      // status tick
    void SignOut();      // "Cerrar sesión"
    void Salir();        // close question

protected:
    // The frame's part of every opening: tool tips, own tab button disabled,
    // window title, role rule.
    void FrameOpening(const QString& title);
    void ShowScreen();
    virtual void ApplyRoleRule();
    // Extra work of a screen when the window-state rule changes the state.
    virtual void OnWindowStateRule(Qt::WindowStates state);
    // Extra work when the close question is answered Yes.
    virtual void OnCloseConfirmed();
    // Called when the sale screen is brought back by a switch.
    virtual void ShowAgain();

    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    QTimer* T1;
    QTimer* Timer1;
    QTimer* Timer2;
    QMenu* musuario;
    QAction* MenuItem21;
    QAction* MenuAuditoria;   // administrators only
    QAction* MenuAbrirCajon;   // "Abrir cajón": administrators only

private:
    void buildMenu();
    void buildTabRow(QWidget* parent);
    void buildShortcuts();
    void buildStatusBar();

    trv::Screen m_which;
    QWidget* m_content;
    QPushButton* m_tabs[5];
    QLabel* m_panels[4];
    bool m_closingConfirmed = false;
};

namespace trv {

// The registry of the work screens: each subsystem's wire file registers the
// window class of its screen, and the frame, the login and the menus reach
// the screens through it (TWorkScreen::screen()/existing()) without knowing
// their classes.
using ScreenMaker = TWorkScreen* (*)();
void registerScreenMakers(Screen s, ScreenMaker make, ScreenMaker find);

template <class T>
bool registerScreen(Screen s)
{
    registerScreenMakers(
        s, []() -> TWorkScreen* { return win<T>(); },
        []() -> TWorkScreen* { return WindowRegistry::find<T>(); });
    return true;
}

// The login window as the frame knows it: brought back after "Cerrar sesión"
// and closed with the program. The login window's own file registers it, so
// that the frame does not know its class.
struct LoginWindowMakers {
    // The login window (made on first use) with its fields refilled from the
    // remember file, ready to be shown again.
    QWidget* (*signedOut)() = nullptr;
    QWidget* (*existing)() = nullptr;  // null when not made
};
void registerLoginWindow(const LoginWindowMakers& makers);

} // namespace trv
