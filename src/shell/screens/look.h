#pragma once
#include "shell/screens/gui.h"
#include <QColor>

class QApplication;
class QTableView;
class QWidget;

namespace trv {
// The one look of the program: Fusion, a warm palette and one style sheet.
// The cashier's windows and message boxes get controls a finger can hit
// (kTouchSize tall), grid and list rows of the same height, and fonts and
// picture tiles that grow with the window on large screens.
void applyLook(QApplication& app);

inline constexpr int kTouchSize = 44;

// How much the program's fonts, controls, rows and tiles grow: 1 up to
// 1366x768, then in steps of a tenth with the work screens' size, at most
// 1.6. One scale for every window.
double programScale();
// Gives a window that is about to show the program's scale now (windows get
// it as they show; a window measured before that asks for it).
void scaleWindow(QWidget* w);

// Places a window centred on `opener` (the screen's centre without one),
// wholly on the opener's screen with its frame and title bar, made smaller
// when the screen is smaller than the window. The look does this for every
// window that opens, work screens (maximised) aside.
void placeWindow(QWidget* w, const QWidget* opener);

// Whether `w` belongs to one of the cashier's windows (the sale screen, its
// pickers, the custom product, the remaining stock, the sales dates) or to a
// message box.
bool isCashierWindow(const QWidget* w);

// Sizes the grid's columns to their contents (titles and the rows in view)
// and gives the room left to the column titled "Nombre" (the last column when
// none is). When the contents are wider than the grid, the widest columns
// narrow alike until the row fits, their texts elided and shown whole as the
// cell's tooltip; only a grid too narrow for that scrolls sideways. Follows
// the grid's size and its model's changes.
void fitGridColumns(QTableView* grid);

// The colours of the ingredient stock levels, on the grid and in its legend.
struct StockColours {
    QColor background;
    QColor text;
};
StockColours warningColours();
StockColours alertColours();
} // namespace trv
