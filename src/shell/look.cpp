/*
 * Sets the application-wide look in three layers: the Fusion style, a palette for the window,
 * base, text, button, highlight and tool-tip roles, and a style sheet. The sheet styles widgets by
 * type, by a dynamic property set to "true" (tab, big, accent, money, total, heading, link, card
 * and others) and by window class. A screen therefore picks a variant by setting a property
 * instead of carrying its own style. Because everything is set on the QApplication, it reaches
 * every widget of the program.
 */
#include "shell/look.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace trv {

void applyLook(QApplication& app)
{
    // Fusion draws the same way on every platform and follows the palette, so the colors below
    // take effect whatever the system style is.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Roles that are not set on this palette resolve to the default colors.
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xfb, 0xf5, 0xec));
    p.setColor(QPalette::WindowText, QColor(0x3b, 0x2a, 0x1e));
    // Base is the background of entry fields and item views, and Text is the text drawn on it;
    // AlternateBase is only used by views that have alternating row colors turned on.
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xf7, 0xee, 0xe2));
    p.setColor(QPalette::Text, QColor(0x2b, 0x20, 0x18));
    p.setColor(QPalette::Button, QColor(0xf1, 0xe4, 0xd3));
    p.setColor(QPalette::ButtonText, QColor(0x3b, 0x2a, 0x1e));
    // The style sheet repeats this same highlight value as the views' selection-background-color,
    // in the focus borders and in the accent buttons, so changing it here means changing it there
    // too.
    p.setColor(QPalette::Highlight, QColor(0xc0, 0x5a, 0x1c));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // The QToolTip rule near the end of the style sheet sets the same pair of colors.
    p.setColor(QPalette::ToolTipBase, QColor(0x3b, 0x2a, 0x1e));
    p.setColor(QPalette::ToolTipText, Qt::white);
    app.setPalette(p);
    // An attribute selector such as [big="true"] matches a widget's dynamic property when the
    // widget is polished, so a property changed later needs the widget re-polished before a rule
    // follows it. A disabled tab button takes the accent colors instead of the greyed look of
    // other disabled buttons. Class selectors such as TFRepVentas QPushButton reach only the
    // controls inside that window. The two QMessageBox QPushButton rules set different properties,
    // so both apply.
    app.setStyleSheet(QStringLiteral(R"(
QPushButton { padding: 6px 14px; border-radius: 6px; border: 1px solid #c9a98a; background: #f6e7d4; }
QPushButton:hover { background: #fbefdf; }
QPushButton:pressed { background: #ecd3b5; }
QPushButton:disabled { color: #a89a8c; background: #efe7dc; border-color: #ddd0c0; }
QPushButton:focus { border: 2px solid #c05a1c; }
QPushButton[tab="true"] { min-width: 96px; min-height: 30px; font-weight: bold; }
QPushButton[tab="true"]:disabled { background: #c05a1c; color: white; border-color: #a44c17; }
QPushButton[big="true"] { min-height: 44px; font-size: 15px; font-weight: bold; }
QPushButton[accent="true"] { background: #c05a1c; color: white; border-color: #a44c17; }
QPushButton[accent="true"]:hover { background: #d0692a; }
QPushButton[order="true"] { min-height: 60px; font-size: 22px; }
QLineEdit[big="true"] { font-size: 16px; min-height: 30px; }
QLineEdit[money="true"] { font-size: 18px; min-height: 34px; }
QLineEdit[total="true"] { font-size: 24px; font-weight: bold; color: #8c3f12; background: #fff7ee; }
QTableWidget[order="true"] { font-size: 16px; }
QListWidget[categories="true"] { font-size: 14px; font-weight: bold; }
QListWidget[touch="true"] { font-size: 15px; }
QListWidget[touch="true"]::item { padding: 4px; }
QListWidget[summary="true"] { font-size: 14px; }
QLineEdit { lineedit-password-character: 42; }
QLineEdit, QComboBox, QDateEdit { padding: 4px; border: 1px solid #cdb8a3; border-radius: 4px; background: white; }
QLineEdit:focus, QComboBox:focus, QDateEdit:focus { border: 2px solid #c05a1c; }
QLineEdit:disabled, QComboBox:disabled { background: #f1e9df; color: #8a7b6c; border-color: #ddd0c0; }
QLabel[heading="true"] { font-size: 18px; font-weight: bold; color: #8c3f12; }
QStatusBar QLabel { padding: 0 6px; border-right: 1px solid #d8c4ae; }
QTableView, QListWidget, QListView { border: 1px solid #d8c4ae; selection-background-color: #c05a1c; }
QHeaderView::section { background: #efdcc6; padding: 4px; border: none; border-right: 1px solid #d8c4ae; font-weight: bold; }
QGroupBox { font-weight: bold; border: 1px solid #d8c4ae; border-radius: 6px; margin-top: 10px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }
QFrame[card="true"] { background: white; border: 1px solid #e0cbb4; border-radius: 12px; }
QFrame[card="true"] QLabel { background: transparent; }
QLabel[link="true"] { color: #8c3f12; }
QLabel[link="true"][hover="true"] { color: rgb(0, 0, 255); }
QLabel[version="true"] { font-weight: bold; color: #8c3f12; }
TBalloonHint { background: black; border: 1px solid #606060; border-radius: 6px; }
TBalloonHint QLabel { color: white; background: transparent; }
TBalloonHint QLabel#BalloonTitle { font-weight: bold; }
TFacerca { background: #fbf5ec; border: 1px solid #c9a98a; }
TFacerca QLabel, TFacerca QLabel[link="true"] { color: rgb(140, 70, 0); }
TFacerca QLabel[large="true"] { font-size: 20px; font-weight: bold; }
TFacerca QLabel[link="true"][hover="true"] { color: rgb(0, 0, 255); text-decoration: line-through; }
QToolTip { color: white; background: #3b2a1e; border: none; padding: 4px; }
/* The cashier's windows and every message box: controls a finger can hit
   (at least 44 px tall) and text read at arm's length. */
Tpuntodeventaproductos QPushButton, Tpuntodeventaproductos QLineEdit,
TFApro QPushButton, TFApro QLineEdit,
TFormseleccionarcliente QPushButton, TFormseleccionarcliente QLineEdit,
TFPersonalizar QPushButton, TFPersonalizar QLineEdit,
TFAgregarIng QPushButton, TFAgregarIng QLineEdit,
TNotificar QPushButton, TFRepVentas QPushButton, TFRepVentas QDateEdit,
TFRepoteInve QPushButton, TFRepoteInve QDateEdit,
QMessageBox QPushButton { min-height: 44px; }
Tpuntodeventaproductos QRadioButton, Tpuntodeventaproductos QCheckBox,
TFPersonalizar QRadioButton, TFPersonalizar QCheckBox,
TFRepVentas QRadioButton, TFRepVentas QCheckBox { min-height: 44px; }
Tpuntodeventaproductos QRadioButton::indicator, Tpuntodeventaproductos QCheckBox::indicator,
TFRepVentas QRadioButton::indicator, TFRepVentas QCheckBox::indicator { width: 22px; height: 22px; }
TFApro QListWidget::item, TFormseleccionarcliente QListWidget::item,
TFPersonalizar QListWidget::item, TFAgregarIng QListWidget::item,
TNotificar QListWidget::item { min-height: 44px; }
QMessageBox QPushButton { min-width: 110px; font-size: 15px; }
QMessageBox QLabel#qt_msgbox_label { font-size: 16px; }
)"));
}

} // namespace trv
