/*
 * The categories screen on TListScreen. The list side gives search and navigation; the edit panel
 * holds a name, an icon picked from a combo box and a preview. Selecting a row, or a search with
 * exactly one hit, copies the name and icon into the panel and records the name in m_edited.
 * ModifyCategory later uses m_edited as the key of the row to change. PrepareOpening reloads the
 * icon list and the whole list on each opening. Adding, modifying and deleting each reload the
 * list with ListAll.
 */
#include "catalogue/screens/ucategorias.h"
#include "catalogue/catalogue_ops.h"
#include "catalogue/screens/screenkit.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"
#include "store/paths.h"
#include "store/setup.h"
#include "store/ubase.h"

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
// The single ? takes the pattern from containsPattern. ESCAPE makes backslash the LIKE escape
// character, so an escaped % or _ matches literally. The aliases are the column names later read
// with list().Text and currentField.
const QString kSearchSql = QStringLiteral(
    "SELECT nombre AS \"Nombre\", imagen AS \"Nombre_Imagen\" FROM categoria WHERE nombre LIKE ? ESCAPE '\\' ORDER BY rowid");
}

TCategorias::TCategorias(QWidget* parent) : TListScreen(Screen::Categories, parent)
{
    setObjectName(QStringLiteral("TCategorias"));
    setWindowTitle(QStringLiteral("Trivanta v1.0 - Categorias"));  // until the frame opens it with its title

    QWidget* c = content();
    QHBoxLayout* h = listScreenRow(c);

    // ---- the list
    QVBoxLayout* list = buildListSide(this, c,
                                      {.searchHint = QStringLiteral("Digite categoría a buscar"),
                                       .first = {&B2, QStringLiteral("B2")},
                                       .previous = {&B3, QStringLiteral("B3")},
                                       .next = {&B5, QStringLiteral("B5")},
                                       .last = {&B7, QStringLiteral("B7")},
                                       .select = {&B9, QStringLiteral("B9"),
                                                  QStringLiteral("Selecciona categoría actual para modificar")},
                                       .remove = {&B10, QStringLiteral("B10"),
                                                  QStringLiteral("Borrar categoría actual")},
                                       .removeAll = {&B8, QStringLiteral("B8"),
                                                     QStringLiteral("Borrar todas las categorías")}});
    h->addLayout(list, 1);

    // ---- the edit panel
    EditPanel panel =
        buildEditPanel(c, QStringLiteral("PanelEdicion"), QStringLiteral("Agregar / modificar categoría"));
    m_editPanel = panel.frame;
    m_editPanel->setMinimumWidth(320);
    m_editPanel->setMaximumWidth(440);
    BGRALabel1 = panel.heading;

    QFormLayout* form = panel.form;
    E1 = hintedEdit(m_editPanel, QStringLiteral("E1"), QStringLiteral("Digite nombre de la categoría"), 20);
    filterChars(E1, isNameChar, true);
    QLabel* l1 = fieldLabel(m_editPanel, QStringLiteral("Label1"), QStringLiteral("Nombre"), E1);
    form->addRow(l1, E1);

    CB1 = new QComboBox(m_editPanel);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setEditable(false);
    setHint(CB1, QStringLiteral("Escoja la imagen de la categoría"));
    CB1->addItems(defaultIconNames());
    // Index -1 leaves no icon chosen until the user picks one.
    CB1->setCurrentIndex(-1);
    QLabel* l2 = fieldLabel(m_editPanel, QStringLiteral("Label2"), QStringLiteral("Imagen"), CB1);
    form->addRow(l2, CB1);

    auto* picRow = new QHBoxLayout;
    Im1 = pictureBox(m_editPanel, QStringLiteral("Im1"));
    setHint(Im1, QStringLiteral("Imagen"));
    b4 = textButton(m_editPanel, QStringLiteral("b4"), QStringLiteral("Cargar..."), QStringLiteral("Abrir imagen"));
    picRow->addWidget(Im1);
    picRow->addWidget(b4, 0, Qt::AlignBottom);
    picRow->addStretch(1);
    form->addRow(QString(), picRow);

    addEditButtons(panel, {&B1, QStringLiteral("B1"), QStringLiteral("Agregar ")},
                   {&BGRAButton2, QStringLiteral("BGRAButton2"), QStringLiteral("Modificar categoría")});
    panel.layout->addStretch(1);
    h->addWidget(m_editPanel, 0);

    setEditorOnly({m_editPanel, BGRALabel1, E1, l1, CB1, l2, Im1, b4, B1, BGRAButton2, B10, B8, B9});

    // ---- handlers
    on(BGRAButton10, &QPushButton::clicked, this, [this] { Search(); });
    on(E0, &QLineEdit::returnPressed, this, [this] { Search(); });
    // Emptying the search box, as judged after trimControl, brings back the full list without
    // pressing Reset.
    on(E0, &QLineEdit::textChanged, this, [this] {
        if (trimControl(E0->text()).isEmpty())
            ListAll();
    });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { Reset(); });
    on(B9, &QPushButton::clicked, this, [this] { SelectForModification(); });
    on(B10, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
    on(B8, &QPushButton::clicked, this, [this] { DeleteAll(); });
    // Every change of the combo's text, including those from setIcon, refreshes the preview.
    // LoadNewIcon blocks this on purpose.
    on(CB1, &QComboBox::currentTextChanged, this, [this] { ChooseIcon(CB1->currentText()); });
    on(b4, &QPushButton::clicked, this, [this] { LoadNewIcon(); });
    on(B1, &QPushButton::clicked, this, [this] { AddCategory(); });
    on(E1, &QLineEdit::returnPressed, this, [this] { AddCategory(); });
    on(BGRAButton2, &QPushButton::clicked, this, [this] { ModifyCategory(); });
}

void TCategorias::PrepareOpening()
{
    // A missing icon list is reported; the screen opens with the list it had.
    guarded([this] {
        const QStringList icons = readIconList();
        // Signals are blocked while the combo is refilled, so clearing and adding items does not
        // fire ChooseIcon for each change.
        const QSignalBlocker block(CB1);
        CB1->clear();
        CB1->addItems(icons);
        CB1->setCurrentIndex(-1);
    });
    // This reset runs even when reading the icon list failed inside guarded, so the screen still
    // opens clean.
    ClearControls({E0, E1, CB1});
    clearPicture(Im1);
    E1->setEnabled(true);
    CB1->setEnabled(true);
    ListAll();
}

void TCategorias::ListAll()
{
    listNumbered(3);
}

void TCategorias::clearEdit(bool search)
{
    if (search)
        E0->clear();
    ClearControls({E1, CB1});
    clearPicture(Im1);
}

void TCategorias::setIcon(const QString& file)
{
    // MatchFixedString compares without letter case, so a stored "Pan.png" selects an item
    // "pan.png".
    int i = CB1->findText(file, Qt::MatchFixedString);
    if (i < 0 && !file.trimmed().isEmpty()) {
        // An icon that the icon list does not name still shows.
        CB1->addItem(file);
        i = CB1->count() - 1;
    }
    // A blank file leaves i at -1, which clears the selection. ChooseIcon then sees empty text and
    // clears the preview.
    CB1->setCurrentIndex(i);
    ChooseIcon(CB1->currentText());
}

void TCategorias::Search()
{
    if (!ValidateControls({E0}))
        return;
    listQuery(kSearchSql, {containsPattern(E0->text())});
    // Counting up to 2 is enough to tell none, one and several apart. With several hits the
    // filtered list stays and the panel is left untouched.
    const int n = list().CountUpTo(2);
    if (n == 1) {
        list().First();
        m_edited = list().Text(QStringLiteral("Nombre"));
        E1->setText(m_edited);
        setIcon(list().Text(QStringLiteral("Nombre_Imagen")));
    } else if (n == 0) {
        // With no hit the full list returns and the panel is cleared, but the search text is kept,
        // since clearEdit gets false.
        ListAll();
        dialogs().Info(QStringLiteral("No se encontró la categoría"));
        clearEdit(false);
    }
}

void TCategorias::SelectForModification()
{
    if (!hasCurrentRow())
        return;
    // m_edited keeps the name as it was, so ModifyCategory can find the row even after E1 is
    // changed.
    m_edited = currentField(QStringLiteral("Nombre")).toString();
    E1->setText(m_edited);
    setIcon(currentField(QStringLiteral("Nombre_Imagen")).toString());
}

void TCategorias::ChooseIcon(const QString& file)
{
    if (file.trimmed().isEmpty())
        clearPicture(Im1);
    else
        showStoredPicture(Im1, kIconFolder + file);
}

void TCategorias::LoadNewIcon()
{
    // A name is required first because the saved icon file is named after E1's text.
    if (!ValidateControls({E1}))
        return;
    const QString path = dialogs().OpenPicture(resolvePath(QStringLiteral("imagenes")));
    if (path.isEmpty())
        return;
    const QImage img = readPicture(path);
    // The picked image is previewed before the size check. An oversized one is shown but is
    // neither saved nor added to the combo.
    showImage(Im1, img);
    if (exceedsIconSize(img)) {
        dialogs().Info(resizeMessage());
        return;
    }
    const QString file = saveCategoryIcon(img, E1->text());
    // Signals are blocked so the new item becomes current without ChooseIcon reading back from
    // disk what is already previewed.
    const QSignalBlocker block(CB1);
    CB1->addItem(file);
    CB1->setCurrentIndex(CB1->count() - 1);
}

void TCategorias::AddCategory()
{
    if (!ValidateControls({E1, CB1}))
        return;
    checkCategoryInput(E1->text(), CB1->currentText());
    // A false result from addCategory is reported as a category that already exists.
    if (!addCategory(E1->text(), CB1->currentText())) {
        dialogs().Info(QStringLiteral("CATEGORÍA YA EXISTE"));
        ClearControls({E1, CB1});
        E1->setFocus();
        return;
    }
    dialogs().Info(QStringLiteral("CATEGORÍA AGREGADA"));
    ClearControls({E1, CB1});
    ListAll();
    clearPicture(Im1);
    E1->setFocus();
}

void TCategorias::ModifyCategory()
{
    if (!ValidateControls({E1, CB1}))
        return;
    checkCategoryInput(E1->text(), CB1->currentText());
    // m_edited, set by a selection or by a single search hit, names the row to change. A false
    // result is reported as not found.
    if (!modifyCategory(m_edited, E1->text(), CB1->currentText())) {
        dialogs().Info(QStringLiteral("CATEGORÍA NO ENCONTRADA"));
        clearEdit(false);
        E1->setFocus();
        return;
    }
    dialogs().Info(QStringLiteral("CATEGORÍA MODIFICADA"));
    // The search text is cleared too, because the list is reloaded whole right after.
    clearEdit(true);
    ListAll();
    E1->setFocus();
}

void TCategorias::DeleteCurrent()
{
    if (!hasCurrentRow())
        return;
    const QString nombre = currentField(QStringLiteral("Nombre")).toString();
    // Name and icon are read before the question, so the row current when the button was pressed
    // is the one deleted, icon included.
    const QString icon = currentField(QStringLiteral("Nombre_Imagen")).toString();
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea eliminar esta categoria ")))
        return;
    deleteCategory(nombre, icon);
    ListAll();
}

void TCategorias::DeleteAll()
{
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea borrar todas las categorías ")))
        return;
    deleteAllCategories();
    ListAll();
    E0->clear();
    ClearControls({E1, CB1});
}

void TCategorias::Reset()
{
    // Reset restores the list and the search box but leaves the edit panel as it was.
    ListAll();
    E0->clear();
}
