/*
 * A non-modal window for building a custom product. The catalogue LB1 can be searched; products
 * moved into LB2 have their recipes merged into the ingredient grid SG1. Ingredients can also be
 * added through TFAgregarIng or removed one row at a time. SG1 is the working state:
 * ingredientRows reads it out and showRows writes it back whole. AcceptCustomProduct validates,
 * sends the line to the order first, then asks whether to keep the product in the catalogue or
 * store it as a temporary product. Further signals report a stored temporary product or a failure.
 */
#include "pos/screens/upersonalizar.h"
#include "shell/screens/helpfold.h"
#include "pos/screens/uagregaring.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "shell/screens/registry.h"
#include "store/ubase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace trv;

namespace {

// Shown in Label7; HelpFold folds it, and clicks on the label toggle it through the event filter.
const QString kHelp = QStringLiteral(
    "Seleccione los productos que desea personalizar. A continuación, en la última\n"
    "columna le aparecen los ingredientes de los productos que seleccionó.\n"
    "Si desea quitar productos o ingredientes, utilice los botones situados\n"
    "en la parte inferior de las respectivas columnas.");

QLineEdit* box(QWidget* parent, const char* name, const QString& hint)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    setHint(e, hint);
    return e;
}

// Each list gets the "touch" property along with its name and hint.
QListWidget* list(QWidget* parent, const char* name, const QString& hint)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    setHint(l, hint);
    l->setProperty("touch", true);
    return l;
}

// Wraps textButton and turns autoDefault off.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    QPushButton* b = textButton(parent, QString::fromLatin1(name), caption, hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Qt::Window makes it a separate top-level window although it has a parent.
TFPersonalizar::TFPersonalizar(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TFPersonalizar"));

    // ---- starting products: the catalogue, then the chosen ones
    E0 = box(this, "E0", QStringLiteral("Nombre Del Producto A Buscar"));
    E0->setText(QStringLiteral("Buscar:"));
    E0->setPlaceholderText(QStringLiteral("Buscar:"));
    selectsSearchPrompt(E0);
    BGRAButton10 = button(this, "BGRAButton10", QStringLiteral("Buscar"), QStringLiteral("Buscar"));
    BGRAButton15 = button(this, "BGRAButton15", QStringLiteral("Reestablecer"), QStringLiteral("Reestablecer"));
    LB1 = list(this, "LB1", QStringLiteral("Seleccione Un Producto"));
    BGRAButton11 = button(this, "BGRAButton11", QStringLiteral("+"), QStringLiteral("Agregar producto"));
    LB2 = list(this, "LB2", QStringLiteral("Seleccione Productos"));
    BGRAButton12 = button(this, "BGRAButton12", QStringLiteral("-"), QStringLiteral("Quitar producto"));

    // ---- the ingredient grid: names come from the products and the picker,
    // quantities are typed.
    SG1 = new QTableWidget(0, 2, this);
    SG1->setObjectName(QStringLiteral("SG1"));
    setHint(SG1, QStringLiteral("La Tabla Ingrediente debe contener por lo menos un ingrediente\n"
                                "y las cantidades no puede quedar en blanco"));
    SG1->setHorizontalHeaderLabels({QStringLiteral("Ingrediente"), QStringLiteral("Cantidad")});
    SG1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing a digit on a selected quantity cell start editing it directly.
    SG1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    SG1->verticalHeader()->setVisible(false);
    SG1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    SG1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    SG1->setColumnWidth(1, 110);
    BGRAButton14 = button(this, "BGRAButton14", QStringLiteral("+"), QStringLiteral("Agregar ingrediente"));
    BGRAButton13 = button(this, "BGRAButton13", QStringLiteral("-"), QStringLiteral("Quitar ingrediente"));

    // ---- the product
    E1 = box(this, "E1", QStringLiteral("Nombre Del Producto"));
    E2 = box(this, "E2", QStringLiteral("Precio Del Producto"));
    E3 = box(this, "E3", QStringLiteral("Cantidad Del Producto"));
    for (QLineEdit* e : {E2, E3}) {
        digitsOnly(e);
        // Nine digits is at most 999,999,999, below the int limit of 2,147,483,647, so the later
        // toInt cannot overflow.
        e->setMaxLength(9);  // every amount fits a whole number
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    b2 = button(this, "b2", QStringLiteral("Aceptar"), QStringLiteral("Aceptar"));
    b2->setProperty("big", true);
    b2->setProperty("accent", true);
    b3 = button(this, "b3", QStringLiteral("Cerrar"), QStringLiteral("Cerrar"));
    b3->setProperty("big", true);

    Label7 = new QLabel(kHelp, this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setCursor(Qt::PointingHandCursor);
    Label7->installEventFilter(this);
    // The hint "Ver menos" matches the text shown unfolded, as ToggleHelp sets it when folded() is
    // false.
    m_help = new HelpFold(Label7, 21, 69, false);
    setHint(Label7, QStringLiteral("Ver menos"));

    // ---- layout: three columns (catalogue, chosen products, ingredients),
    // the product's boxes and the buttons below.
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label7);
    auto* columns = new QHBoxLayout;

    auto* c1 = new QVBoxLayout;
    c1->addWidget(new QLabel(QStringLiteral("Seleccione productos"), this));
    auto* search = new QHBoxLayout;
    search->addWidget(E0, 1);
    search->addWidget(BGRAButton10);
    search->addWidget(BGRAButton15);
    c1->addLayout(search);
    c1->addWidget(LB1, 1);
    c1->addWidget(BGRAButton11);
    // The three columns share the width in the ratio 3:2:3, catalogue, chosen products and
    // ingredients.
    columns->addLayout(c1, 3);

    auto* c2 = new QVBoxLayout;
    c2->addWidget(new QLabel(QStringLiteral("Productos seleccionados"), this));
    c2->addWidget(LB2, 1);
    c2->addWidget(BGRAButton12);
    columns->addLayout(c2, 2);

    auto* c3 = new QVBoxLayout;
    c3->addWidget(new QLabel(QStringLiteral("Ingredientes"), this));
    c3->addWidget(SG1, 1);
    auto* ingButtons = new QHBoxLayout;
    ingButtons->addWidget(BGRAButton14);
    ingButtons->addWidget(BGRAButton13);
    c3->addLayout(ingButtons);
    columns->addLayout(c3, 3);
    v->addLayout(columns, 1);

    auto* product = new QGridLayout;
    const QString captions[3] = {QStringLiteral("Producto"), QStringLiteral("Precio"), QStringLiteral("Cantidad")};
    QLineEdit* boxes[3] = {E1, E2, E3};
    for (int i = 0; i < 3; ++i) {
        // Labels are named Label1 to Label3 and each is tied to the box below it.
        product->addWidget(fieldLabel(this, QStringLiteral("Label%1").arg(i + 1), captions[i], boxes[i]), 0, i);
        product->addWidget(boxes[i], 1, i);
    }
    product->setColumnStretch(0, 3);
    product->setColumnStretch(1, 1);
    product->setColumnStretch(2, 1);
    v->addLayout(product);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(b2);
    buttons->addWidget(b3);
    v->addLayout(buttons);
    resize(980, 640);

    on(BGRAButton11, &QPushButton::clicked, this, [this] { AddStartingProduct(); });
    on(BGRAButton12, &QPushButton::clicked, this, [this] { RemoveStartingProduct(); });
    on(BGRAButton14, &QPushButton::clicked, this, [this] { AddIngredientRow(); });
    on(BGRAButton13, &QPushButton::clicked, this, [this] { RemoveIngredientRow(); });
    on(BGRAButton10, &QPushButton::clicked, this, [this] { SearchStartingProducts(); });
    on(E0, &QLineEdit::returnPressed, this, [this] { SearchStartingProducts(); });
    on(BGRAButton15, &QPushButton::clicked, this, [this] { ResetSearch(); });
    on(b2, &QPushButton::clicked, this, [this] { AcceptCustomProduct(); });
    on(b3, &QPushButton::clicked, this, [this] { close(); });
}

void TFPersonalizar::OpenCustomProduct(int tag, const QString& title)
{
    // Every list, the grid and the product boxes are emptied before the catalogue is listed again,
    // so nothing from a previous product is left.
    clearAll();
    E0->clear();
    setWindowTitle(title);
    // The opener's tag is kept as a property on "Aceptar".
    b2->setProperty("tag", tag);
    listAllProducts();
    // raise and activateWindow bring the window to the front when it is already open, because it
    // is not modal.
    show();
    raise();
    activateWindow();
}

void TFPersonalizar::listAllProducts()
{
    LB1->clear();
    LB1->addItems(productNames(base()));
    // No row is current or selected after listing, so a product must be picked before "+" can act.
    LB1->setCurrentRow(-1);
    LB1->clearSelection();
}

void TFPersonalizar::clearAll()
{
    ClearControls({E1, E2, E3, LB1, LB2, SG1});
}

QList<IngredientRow> TFPersonalizar::ingredientRows() const
{
    QList<IngredientRow> rows;
    for (int r = 0; r < SG1->rowCount(); ++r) {
        const QTableWidgetItem* name = SG1->item(r, 0);
        const QTableWidgetItem* qty = SG1->item(r, 1);
        // A missing item reads as empty text, so the list always has one entry per grid row, in
        // grid order.
        rows.append({name ? name->text() : QString(), qty ? qty->text() : QString()});
    }
    return rows;
}

void TFPersonalizar::showRows(const QList<IngredientRow>& rows)
{
    // Rows beyond the new count are dropped, and every remaining cell is replaced with a new item.
    SG1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // The ingredient's name comes from the recipes or the picker; only
        // the quantity is typed.
        auto* name = new QTableWidgetItem(rows.at(r).name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        SG1->setItem(r, 0, name);
        auto* qty = new QTableWidgetItem(rows.at(r).quantity);
        qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SG1->setItem(r, 1, qty);
    }
}

void TFPersonalizar::AddStartingProduct()
{
    if (!ValidateControls({LB1}))
        return;
    // The first selected item of the catalogue is the product added.
    const QString name = LB1->selectedItems().first()->text();
    // A product already chosen is refused with a message, and neither list nor grid changes.
    if (!LB2->findItems(name, Qt::MatchExactly).isEmpty()) {
        dialogs().Info(QStringLiteral("YA ESTA EN LA LISTA"));
        return;
    }
    // The recipe is merged into rows read from the grid, so quantities already typed are kept. LB2
    // changes only after gatherRecipe returns, so an exception leaves both the list and the grid
    // unchanged.
    QList<IngredientRow> rows = ingredientRows();
    gatherRecipe(base(), rows, name);
    LB2->addItem(name);
    showRows(rows);
    LB2->clearSelection();
    LB2->setCurrentRow(-1);
}

void TFPersonalizar::RemoveStartingProduct()
{
    if (!ValidateControls({LB2}))
        return;
    // takeItem hands the item over to the caller, and deleting it frees it.
    delete LB2->takeItem(LB2->row(LB2->selectedItems().first()));
    LB2->clearSelection();
    // The names still chosen are passed to dropUnusedIngredients, which decides which rows go; the
    // grid is rewritten with the result.
    QStringList remaining;
    for (int i = 0; i < LB2->count(); ++i)
        remaining << LB2->item(i)->text();
    QList<IngredientRow> rows = ingredientRows();
    dropUnusedIngredients(base(), rows, remaining);
    showRows(rows);
}

void TFPersonalizar::AddIngredientRow()
{
    // The picker is shared. It is reparented here as a dialog so it opens over this window.
    auto* picker = win<TFAgregarIng>();
    if (picker->parentWidget() != this)
        picker->setParent(this, picker->windowFlags() | Qt::Dialog);
    // UniqueConnection keeps repeated clicks from connecting twice; otherwise one pick would add
    // the ingredient and then report it as already listed.
    connect(picker, &TFAgregarIng::ingredientChosen, this, &TFPersonalizar::AddPickedIngredient, Qt::UniqueConnection);
    picker->OpenIngredientPicker(1, QStringLiteral("AGREGAR INGREDIENTE"));
}

bool TFPersonalizar::AddHandIngredient(const QString& name)
{
    QList<IngredientRow> rows = ingredientRows();
    // A name already in the grid returns false and leaves the grid as it is.
    if (hasIngredientRow(rows, name))
        return false;
    // The quantity starts empty, to be typed in the grid, so validate fails until it is filled.
    rows.append({name, QString()});
    showRows(rows);
    SG1->scrollToBottom();
    // Selecting the new row makes it current, so "-" can remove it at once.
    SG1->selectRow(SG1->rowCount() - 1);
    return true;
}

void TFPersonalizar::AddPickedIngredient(const QString& name)
{
    if (!AddHandIngredient(name))
        dialogs().Info(QStringLiteral("INGREDIENTE YA ESTA EN LA LISTA"));
}

void TFPersonalizar::RemoveIngredientRow()
{
    // A row just added by hand can go although its quantity is still empty.
    const int r = SG1->currentRow();
    // Without a current row the grid's hint is shown as the message and focus moves to the grid.
    if (SG1->rowCount() == 0 || r < 0 || r >= SG1->rowCount()) {
        dialogs().Info(hintOf(SG1));
        SG1->setFocus();
        return;
    }
    const QString name = SG1->item(r, 0) ? SG1->item(r, 0)->text() : QString();
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea eliminar este ingrediente: ") + name))
        return;
    // Only the grid row goes; LB2 and the other rows stay.
    SG1->removeRow(r);
}

void TFPersonalizar::SearchStartingProducts()
{
    if (!ValidateControls({E0}))
        return;
    const QStringList found = searchProductNames(base(), E0->text());
    LB1->clear();
    LB1->addItems(found);
    // When nothing is found, a message is shown and the full catalogue is listed again, so LB1 is
    // never left empty by a search.
    if (found.isEmpty()) {
        dialogs().Info(QStringLiteral("PRODUCTOS NO ENCONTRADOS"));
        listAllProducts();
    }
}

void TFPersonalizar::ResetSearch()
{
    E0->clear();
    listAllProducts();
}

bool TFPersonalizar::validate()
{
    // A quantity still in its editor counts: leaving the cell commits it.
    const QModelIndex current = SG1->currentIndex();
    SG1->setCurrentIndex(QModelIndex());
    SG1->setCurrentIndex(current);
    // Checks run in this order, E1, E2, E3, the grid, then LB2, and stop at the first failure with
    // that control's hint.
    for (QWidget* w : QList<QWidget*>{E1, E2, E3, SG1, LB2}) {
        bool ok = true;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The trimmed text is written back, so a box holding only spaces counts as empty.
            e->setText(trimControl(e->text()));
            ok = !e->text().isEmpty();
            if (ok && e == E3)
                ok = e->text().toInt() >= 1;
        } else if (w == SG1) {
            ok = gridComplete(ingredientRows());
        } else if (w == LB2) {
            ok = LB2->count() > 0;
        }
        if (!ok) {
            dialogs().Info(hintOf(w));
            // Focus moves only to a control that can take it.
            if (w->isEnabled() && w->isVisible())
                w->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void TFPersonalizar::AcceptCustomProduct()
{
    if (!validate())
        return;
    // Texts become the product's values here, once.
    CustomProduct p;
    // Price and quantity are converted from the texts already checked by validate.
    p.name = E1->text();
    p.price = toInt(E2->text());
    const int quantity = toInt(E3->text());
    p.recipe = customRecipe(base(), ingredientRows());

    // Sent before the question, so the order already has the line while the user decides whether
    // to keep the product.
    emit customLineChosen(p.name, p.price, quantity);
    const bool keep = dialogs().Ask(QStringLiteral("Desea agregar este producto a la base de datos"));
    // tempId stays 0 when the product is kept in the catalogue.
    qint64 tempId = 0;
    try {
        if (keep) {
            // A false result means the name is taken: the window stays open with its fields
            // cleared and focus on the name.
            if (!keepCustomProduct(base(), p)) {
                dialogs().Info(QStringLiteral("NOMBRE DEL PRODUCTO YA EXISTE"));
                clearAll();
                E1->setFocus();
                return;
            }
            dialogs().Info(QStringLiteral("PRODUCTO GUARDADO"));
        } else {
            tempId = storeTemporaryProduct(base(), p);
        }
    } catch (...) {
        // Nothing was stored: the line goes again, the window keeps what was typed.
        emit customLineWithdrawn();
        // After withdrawing the line, the exception goes on to the caller.
        throw;
    }
    // Sent only when storing as a temporary product succeeded.
    if (!keep)
        emit temporaryProductStored(tempId);
    clearAll();
    close();
}

void TFPersonalizar::ToggleHelp()
{
    m_help->setFolded(!m_help->folded());
    // The hint names the next action: "Ver más" when folded and "Ver menos" when unfolded.
    setHint(Label7, m_help->folded() ? QStringLiteral("Ver más") : QStringLiteral("Ver menos"));
}

bool TFPersonalizar::eventFilter(QObject* o, QEvent* e)
{
    // A release on Label7 toggles the help through guarded, and returning true keeps the label
    // from handling the event.
    if (o == Label7 && e->type() == QEvent::MouseButtonRelease) {
        guarded([this] { ToggleHelp(); });
        return true;
    }
    return QWidget::eventFilter(o, e);
}
