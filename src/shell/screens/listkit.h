#pragma once
// Pieces shared by the list work screens (products, categories, clients,
// ingredients) and the small dialogs: named buttons, labels and fields, the
// list side of a screen (search row, the grid `DBG` on the screen's own list,
// the buttons that move in the list, select and delete) and the edit panel
// with its heading.
#include "shell/screens/gui.h"
#include <QString>
#include <QStyle>
#include <QVariant>
#include <QVariantList>

class QAbstractProxyModel;
class QDialog;
class QFormLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;
class TDataSource;
class TQuery;

namespace trv {

// A button that shows a picture from the style and its hint as tool tip.
QPushButton* iconButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap icon);
// A button with a caption and a hint.
QPushButton* textButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint);
// A label that names a control.
QLabel* fieldLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy);
// The heading of a window or panel.
QLabel* headingLabel(QWidget* parent, const QString& name, const QString& text);
// A text field with its hint; maxLength 0 leaves the length free; a password
// field shows asterisks.
// The buttons that delete: a short caption beside their icon ("Borrar", or
// "Borrar todos" for the one that deletes every row), the look's colour for
// deleting (stronger for every row) and room between them and their
// neighbours. Their hints and confirmations stay as they are.
inline constexpr int kDestructiveGap = 24;
void markDestructive(QPushButton* b, bool all);
// Appends the delete-one and delete-all buttons to `row`, marked and apart.
void addDestructiveButtons(QHBoxLayout* row, QPushButton* one, QPushButton* all);

QLineEdit* hintedEdit(QWidget* parent, const QString& name, const QString& hint, int maxLength = 0,
                      bool password = false);

// ---- the list side of a list screen

// A button of a list screen: the member it goes in, its name (objectName) and
// hint.
struct ListButton {
    ListButton() = default;
    ListButton(QPushButton** m, const QString& n, const QString& h = QString()) : member(m), name(n), hint(h) {}
    QPushButton** member = nullptr;
    QString name;
    QString hint;
};

// The names and hints of the list side's controls. The search field is `E0`,
// its buttons `BGRAButton10` (search) and `BGRAButton11` (reset), the grid
// `DBG`; the moving buttons' hints are "Primero", "Anterior", "Siguiente",
// "Ultimo".
struct ListSidePlan {
    QString searchHint = {};
    QString searchPlaceholder = QStringLiteral("Buscar:");
    QString gridHint = {};                     // empty: no hint on the grid
    QAbstractProxyModel* gridProxy = nullptr;  // what the grid shows of the list, when not its data source
    ListButton first = {}, previous = {}, next = {}, last = {};
    ListButton select = {}, remove = {}, removeAll = {};
};

struct ListSide {
    QVBoxLayout* layout = nullptr;  // search row, grid, button row
    QLineEdit* search = nullptr;
    QPushButton* searchButton = nullptr;
    QPushButton* resetButton = nullptr;
    QTableView* grid = nullptr;
};

// Builds the list side on `parent`: the grid bound to the list's data source
// (through the proxy when one is given), the moving buttons already moving
// the list's cursor; each button is stored in its member. The caller
// connects search, reset, select and the deletes.
ListSide buildListSide(QWidget* parent, TQuery& list, TDataSource& source, const ListSidePlan& plan);

// The same for a screen whose members are named `E0`, `BGRAButton10`,
// `BGRAButton11` and `DBG`, on the screen's list (`list()`, `listSource()`):
// fills them and gives the side's layout.
template <class Screen>
QVBoxLayout* buildListSide(Screen* screen, QWidget* parent, const ListSidePlan& plan)
{
    const ListSide side = buildListSide(parent, screen->list(), screen->listSource(), plan);
    screen->E0 = side.search;
    screen->BGRAButton10 = side.searchButton;
    screen->BGRAButton11 = side.resetButton;
    screen->DBG = side.grid;
    return side.layout;
}

// The row that holds a list screen's content: the list side, then the panels.
QHBoxLayout* listScreenRow(QWidget* content);

// The edit panel beside the list: a framed panel `name` with its heading
// `BGRALabel1`, then the labelled fields' form, then whatever goes in `layout`.
struct EditPanel {
    QFrame* frame = nullptr;
    QVBoxLayout* layout = nullptr;
    QLabel* heading = nullptr;
    QFormLayout* form = nullptr;
};
EditPanel buildEditPanel(QWidget* parent, const QString& name, const QString& heading);

// The panel's row of the add button (captioned "Agregar", the accent) and
// the modify button ("Modificar"), at the panel's layout end.
void addEditButtons(const EditPanel& panel, const ListButton& add, const ListButton& modify);

// ---- a picker window: the heading `BGRALabel1`, a line of help `Label1`,
// the search box `E1` with "Buscar" (`BGRAButton10`) and "Reestablecer"
// (`BGRAButton11`), the list `LB1` (touch size), and the accept (captioned
// "Aceptar", the accent) and close ("Cerrar") buttons at the bottom right.
// No button is pressed by Enter: Enter belongs to the search box and the list.
struct PickerPlan {
    QString heading;
    QString help;
    QString searchHint;
    QString searchButtonHint;
    QString resetHint;
    QString listHint;
    ListButton accept;
    ListButton close;
};
struct Picker {
    QLabel* help = nullptr;
    QLineEdit* search = nullptr;
    QPushButton* searchButton = nullptr;
    QPushButton* resetButton = nullptr;
    QListWidget* list = nullptr;
};
Picker buildPicker(QDialog* dialog, const PickerPlan& plan);

} // namespace trv
