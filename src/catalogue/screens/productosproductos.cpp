/*
 * Builds the product screen, a list searched by name beside an edit panel for name, price,
 * category, picture and a no-ingredients box. It ties those controls to the methods below. The
 * product being edited is remembered in m_editedId, m_editedName and m_picturePath. A single
 * search hit or SelectForModification sets all three, ChooseCategory and LoadPicture replace the
 * path, and AddProduct and ModifyProduct read them. A successful add or modify opens a recipe
 * window for the product unless the no-ingredients box is ticked. PrepareOpening reloads the
 * categories and the list on each opening.
 */
#include "catalogue/screens/productosproductos.h"
#include "catalogue/catalogue_ops.h"
#include "catalogue/screens/screenkit.h"
#include "catalogue/screens/seleccionaringrediente.h"
#include "catalogue/screens/umodificarp.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"
#include "store/paths.h"
#include "store/ubase.h"
#include "store/version.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace trv;
using namespace trv::cat;

namespace {
// The single ? takes the pattern matched against the name; the LEFT JOIN keeps products without a
// category, whose category name comes back null.
const QString kSearchSql = QStringLiteral(
    "SELECT p.idproducto AS \"ID_Producto\", p.nom AS \"Nombre\", p.precio AS \"Precio\", c.nombre AS \"Nombre_Categoria\", "
    "p.imagen AS \"Imagen\" FROM producto p LEFT JOIN categoria c ON c.idcategoria = p.categoria_idcategoria "
    "WHERE p.nom LIKE ? ESCAPE '\\' ORDER BY p.rowid");
}

TFormSelecProductos::TFormSelecProductos(QWidget* parent) : TListScreen(Screen::Products, parent)
{
    setObjectName(QStringLiteral("TFormSelecProductos"));
    setWindowTitle(QStringLiteral("Trivanta v1.0 - Productos"));  // until the frame opens it with its title

    QWidget* c = content();
    QHBoxLayout* h = listScreenRow(c);

    // ---- the list
    QVBoxLayout* list = buildListSide(this, c,
                                      {.searchHint = QStringLiteral("Digite Producto A Buscar"),
                                       .gridHint = QStringLiteral("Lista De Productos"),
                                       .first = {&B3, QStringLiteral("B3")},
                                       .previous = {&B4, QStringLiteral("B4")},
                                       .next = {&B5, QStringLiteral("B5")},
                                       .last = {&B8, QStringLiteral("B8")},
                                       .select = {&B11, QStringLiteral("B11"),
                                                  QStringLiteral("Selecciona producto actual para modificar")},
                                       .remove = {&B10, QStringLiteral("B10"),
                                                  QStringLiteral("Borrar producto actual")},
                                       .removeAll = {&B9, QStringLiteral("B9"), QStringLiteral("Borrar Todos")}});
    h->addLayout(list, 1);

    // ---- the edit panel
    EditPanel panel =
        buildEditPanel(c, QStringLiteral("PanelEdicion"), QStringLiteral("Agregar / modificar producto"));
    m_editPanel = panel.frame;
    m_editPanel->setMinimumWidth(320);
    m_editPanel->setMaximumWidth(440);
    BGRALabel1 = panel.heading;

    QFormLayout* form = panel.form;
    E1 = hintedEdit(m_editPanel, QStringLiteral("E1"), QStringLiteral("Nombre Del Producto"), 50);
    filterChars(E1, isNameChar, true);
    QLabel* l1 = fieldLabel(m_editPanel, QStringLiteral("Label1"), QStringLiteral("Producto"), E1);
    form->addRow(l1, E1);

    E2 = hintedEdit(m_editPanel, QStringLiteral("E2"), QStringLiteral("Digite Precio Del Producto"), 12);
    digitsOnly(E2, false);
    QLabel* l2 = fieldLabel(m_editPanel, QStringLiteral("Label2"), QStringLiteral("Precio"), E2);
    form->addRow(l2, E2);

    CB1 = new QComboBox(m_editPanel);
    CB1->setObjectName(QStringLiteral("CB1"));
    // Not editable, so only a listed category can be chosen.
    CB1->setEditable(false);
    setHint(CB1, QStringLiteral("Seleccione categoría del producto"));
    QLabel* l3 = fieldLabel(m_editPanel, QStringLiteral("Label3"), QStringLiteral("Categoría"), CB1);
    form->addRow(l3, CB1);

    auto* picRow = new QHBoxLayout;
    IM1 = pictureBox(m_editPanel, QStringLiteral("IM1"));
    b12 = textButton(m_editPanel, QStringLiteral("b12"), QStringLiteral("Cargar..."),
                     QStringLiteral("Agregar producto"));
    picRow->addWidget(IM1);
    picRow->addWidget(b12, 0, Qt::AlignBottom);
    picRow->addStretch(1);
    QLabel* l4 = fieldLabel(m_editPanel, QStringLiteral("Label4"), QStringLiteral("Imagen"), b12);
    form->addRow(l4, picRow);

    CHB1 = new QCheckBox(QStringLiteral("Sin Ingredientes"), m_editPanel);
    CHB1->setObjectName(QStringLiteral("CHB1"));
    CHB1->setChecked(false);
    // The empty label text keeps the check box in the field column under the other controls.
    form->addRow(QString(), CHB1);

    addEditButtons(panel, {&b2, QStringLiteral("b2"), QStringLiteral("Agregar producto")},
                   {&BGRAButton2, QStringLiteral("BGRAButton2"), QStringLiteral("Modificar producto")});
    panel.layout->addStretch(1);
    h->addWidget(m_editPanel, 0);

    // The whole edit panel and the select, delete and delete-all buttons go to setEditorOnly as
    // one group.
    setEditorOnly({m_editPanel, BGRALabel1, E1, l1, E2, l2, CB1, l3, IM1, l4, b12, CHB1, b2, BGRAButton2, B10, B9, B11});

    // ---- handlers
    on(BGRAButton10, &QPushButton::clicked, this, [this] { Search(); });
    on(E0, &QLineEdit::returnPressed, this, [this] { Search(); });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { Reset(); });
    on(B11, &QPushButton::clicked, this, [this] { SelectForModification(); });
    on(B10, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
    on(B9, &QPushButton::clicked, this, [this] { DeleteAll(); });
    // activated fires only on a user's choice, not on the setCurrentIndex calls in fillFrom or
    // PrepareOpening, so loading a product keeps its own picture.
    on(CB1, &QComboBox::activated, this, [this] { ChooseCategory(CB1->currentText()); });
    on(b12, &QPushButton::clicked, this, [this] { LoadPicture(); });
    on(b2, &QPushButton::clicked, this, [this] { AddProduct(); });
    on(E1, &QLineEdit::returnPressed, this, [this] { AddProduct(); });
    on(E2, &QLineEdit::returnPressed, this, [this] { AddProduct(); });
    on(BGRAButton2, &QPushButton::clicked, this, [this] { ModifyProduct(); });
}

void TFormSelecProductos::PrepareOpening()
{
    ClearControls({E0, E1, E2, CB1});
    clearPicture(IM1);
    for (QWidget* w : {static_cast<QWidget*>(E1), static_cast<QWidget*>(E2), static_cast<QWidget*>(CB1)})
        w->setEnabled(true);
    // The categories are reloaded on each opening, and index -1 leaves none chosen until the user
    // picks one.
    CB1->clear();
    CB1->addItems(categoryNames());
    CB1->setCurrentIndex(-1);
    ListAll();
}

void TFormSelecProductos::OnWindowStateRule(Qt::WindowStates)
{
    // The window states are ignored; the frame callback runs on every change when one is set.
    if (const auto& f = frameActions().ProductsStateChanged)
        f();
}

void TFormSelecProductos::ListAll()
{
    listNumbered(5);
}

void TFormSelecProductos::clearEdit()
{
    // The controls and picture box are emptied, but m_editedId, m_editedName and m_picturePath
    // keep their values.
    ClearControls({E1, E2, CB1});
    clearPicture(IM1);
}

void TFormSelecProductos::fillFrom(const QString& name, const QString& price, const QString& category,
                                   const QString& picture)
{
    E1->setText(name);
    E2->setText(price);
    // MatchFixedString compares without case; a category not in the box, such as the empty name of
    // an uncategorised product, gives -1 and leaves none chosen.
    CB1->setCurrentIndex(CB1->findText(category, Qt::MatchFixedString));
    showStoredPicture(IM1, picture);
}

void TFormSelecProductos::Search()
{
    if (!ValidateControls({E0}))
        return;
    listQuery(kSearchSql, {containsPattern(E0->text())});
    // Counting stops at two, since only none, one or several matches lead to different steps; with
    // several, the list shows them and the fields stay as they were.
    const int n = list().CountUpTo(2);
    // With no match the full list comes back before the message.
    if (n == 0) {
        ListAll();
        dialogs().Info(QStringLiteral("NO SE ENCONTRÓ EL PRODUCTO"));
        clearEdit();
    } else if (n == 1) {
        // The single product found becomes the product being edited, so that
        // Modify acts on what the fields show.
        list().First();
        const auto& q = list();
        fillFrom(q.Text(QStringLiteral("Nombre")), q.Text(QStringLiteral("Precio")),
                 q.Text(QStringLiteral("Nombre_Categoria")), q.Text(QStringLiteral("Imagen")));
        m_editedName = q.Text(QStringLiteral("Nombre"));
        // The id is kept so ModifyProduct can target this product even after its name is edited.
        m_editedId = q.FieldByName(QStringLiteral("ID_Producto")).toLongLong();
        m_picturePath = q.Text(QStringLiteral("Imagen"));
    }
}

void TFormSelecProductos::SelectForModification()
{
    if (!hasCurrentRow())
        return;
    const QString name = currentField(QStringLiteral("Nombre")).toString();
    const QString picture = currentField(QStringLiteral("Imagen")).toString();
    fillFrom(name, currentField(QStringLiteral("Precio")).toString(),
             currentField(QStringLiteral("Nombre_Categoria")).toString(), picture);
    m_editedName = name;
    m_editedId = currentField(QStringLiteral("ID_Producto")).toLongLong();
    m_picturePath = picture;
}

void TFormSelecProductos::ChooseCategory(const QString& name)
{
    const auto c = findCategory(name);
    if (!c)
        return;
    // The category's picture replaces the product's picture path, even one loaded before.
    m_picturePath = kIconFolder + c->imagen;
    showStoredPicture(IM1, m_picturePath);
}

void TFormSelecProductos::LoadPicture()
{
    // The name is required first because saveProductPicture receives it with the image.
    if (!ValidateControls({E1}))
        return;
    const QString path = dialogs().OpenPicture(resolvePath(QStringLiteral("imagenes")));
    // An empty path ends here with the picture unchanged.
    if (path.isEmpty())
        return;
    const QImage img = readPicture(path);
    showImage(IM1, img);
    // An oversized image is still shown but not saved, and m_picturePath keeps its previous value.
    if (exceedsIconSize(img)) {
        dialogs().Info(resizeMessage());
        return;
    }
    m_picturePath = saveProductPicture(img, E1->text());
}

void TFormSelecProductos::AddProduct()
{
    if (!ValidateControls({E1, E2, CB1}))
        return;
    // The picture path is whatever was set last: a category picture, a loaded file or a selected
    // product's.
    const ProductInput in{E1->text(), E2->text(), CB1->currentText(), m_picturePath};
    checkProductInput(in);
    const auto id = addProduct(in);
    // An empty id is reported as a duplicate name, and no recipe window is opened.
    if (!id) {
        dialogs().Info(QStringLiteral("NOMBRE DEL PRODUCTO YA EXISTE"));
        clearEdit();
        E1->setFocus();
        ListAll();
        return;
    }
    // The recipe selection gets the tag property of b2 as first argument, then the new name and
    // id, unless Sin Ingredientes is ticked.
    if (!CHB1->isChecked())
        win<TFormseleccionaringredientes>()->OpenRecipeSelection(
            b2->property("tag").toInt(), versioned(QStringLiteral("Trivanta V%1 - Seleccionar ingredientes")), in.name, *id);
    dialogs().Info(QStringLiteral("PRODUCTO GUARDADO"));
    clearEdit();
    E1->setFocus();
    ListAll();
}

void TFormSelecProductos::ModifyProduct()
{
    if (!ValidateControls({E1, E2, CB1}))
        return;
    const ProductInput in{E1->text(), E2->text(), CB1->currentText(), m_picturePath};
    checkProductInput(in);
    // The stored id wins; without one the product is looked up by the name remembered at
    // selection, not the name now typed.
    std::optional<qint64> id = m_editedId;
    if (!id && !m_editedName.isEmpty())
        id = productIdByName(m_editedName);
    // The || stops modifyProduct from running when no id was found; both cases give the same
    // message.
    if (!id || !modifyProduct(*id, in)) {
        dialogs().Info(QStringLiteral("PRODUCTO NO ENCONTRADO"));
        clearEdit();
        E1->setFocus();
        return;
    }
    // The recipe editor opens for the same id unless the product is marked as having no
    // ingredients.
    if (!CHB1->isChecked())
        win<TFModificarP>()->OpenRecipeEditor(BGRAButton2->property("tag").toInt(),
                                               versioned(QStringLiteral("Trivanta v%1 - Modificar Producto")), *id);
    dialogs().Info(QStringLiteral("PRODUCTO MODIFICADO"));
    E0->clear();
    clearEdit();
    ListAll();
    E1->setFocus();
}

void TFormSelecProductos::DeleteCurrent()
{
    // An empty catalogue gets a message and a missing current row does nothing. The list is
    // reloaded and the form emptied on every path, a declined question included.
    if (productCount() == 0) {
        dialogs().Info(QStringLiteral("No hay productos registrados "));
    } else if (hasCurrentRow()) {
        const qint64 id = currentField(QStringLiteral("ID_Producto")).toLongLong();
        // The product is checked again before asking, so one removed meanwhile is not offered for
        // deletion.
        if (productExists(id) && dialogs().Ask(QStringLiteral("Esta seguro que desea eliminar este producto ")))
            deleteProduct(id);
    }
    ListAll();
    clearEdit();
}

void TFormSelecProductos::DeleteAll()
{
    if (productCount() == 0) {
        dialogs().Info(QStringLiteral("No hay productos registrados "));
        return;
    }
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea borrar todos los productos ")))
        return;
    deleteAllProducts();
    ListAll();
    clearEdit();
}

void TFormSelecProductos::Reset()
{
    ListAll();
    // This screen listens to no textChanged of E0, so clearing it does not list again.
    E0->clear();
    clearEdit();
}
