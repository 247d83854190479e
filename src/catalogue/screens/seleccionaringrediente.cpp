/*
 * A modal dialog for adding ingredients to one product's recipe. OpenRecipeSelection stores the
 * product, fills the list with every ingredient name and blocks in exec until Terminar accepts.
 * The search box narrows the list and Reestablecer refills it. AssignIngredient can be reached
 * from the Agregar button, from Enter in the quantity box or from Enter in the list. It resolves
 * the product and the ingredient, then calls assignIngredient with the typed quantity. The dialog
 * stays open after each assignment, so several ingredients can be added in one visit.
 */
#include "catalogue/screens/seleccionaringrediente.h"
#include "catalogue/catalogue_ops.h"
#include "catalogue/screens/screenkit.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace trv;
using namespace trv::cat;

TFormseleccionaringredientes::TFormseleccionaringredientes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormseleccionaringredientes"));
    setModal(true);
    setMinimumSize(420, 440);

    auto* v = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    E1 = new QLineEdit(this);
    E1->setObjectName(QStringLiteral("E1"));
    setHint(E1, QStringLiteral("Digite Ingrediente A Buscar"));
    E1->setPlaceholderText(QStringLiteral("Buscar:"));
    filterChars(E1, [](QChar c) { return isAsciiLetter(c) || c == QLatin1Char(' '); });
    BGRAButton10 = iconButton(this, QStringLiteral("BGRAButton10"), QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView);
    BGRAButton11 = iconButton(this, QStringLiteral("BGRAButton11"), QStringLiteral("Reestablecer"), QStyle::SP_BrowserReload);
    searchRow->addWidget(E1, 1);
    searchRow->addWidget(BGRAButton10);
    searchRow->addWidget(BGRAButton11);
    v->addLayout(searchRow);

    LB1 = new QListWidget(this);
    LB1->setObjectName(QStringLiteral("LB1"));
    setHint(LB1, QStringLiteral("Seleccione Ingrediente"));
    LB1->setSpacing(2);
    // The filter lets Enter in the list assign the selected ingredient; see eventFilter.
    LB1->installEventFilter(this);
    v->addWidget(LB1, 1);

    auto* qtyRow = new QHBoxLayout;
    E2 = new QLineEdit(this);
    E2->setObjectName(QStringLiteral("E2"));
    setHint(E2, QStringLiteral("Digite Cantidad Del Ingrediente"));
    E2->setMaxLength(15);
    // Quantities take only digits and commas, so a comma is the only decimal separator, and at
    // most 15 characters.
    filterChars(E2, [](QChar c) { return c == QLatin1Char(',') || (c.unicode() >= '0' && c.unicode() <= '9'); });
    qtyRow->addWidget(fieldLabel(this, QStringLiteral("Label1"), QStringLiteral("Cantidad"), E2));
    qtyRow->addWidget(E2, 1);
    v->addLayout(qtyRow);

    auto* buttons = new QHBoxLayout;
    B3 = textButton(this, QStringLiteral("B3"), QStringLiteral("Agregar"), QStringLiteral("Aceptar"));
    B3->setProperty("accent", true);
    B2 = textButton(this, QStringLiteral("B2"), QStringLiteral("Terminar"), QStringLiteral("Cerrar"));
    buttons->addStretch(1);
    buttons->addWidget(B3);
    buttons->addWidget(B2);
    v->addLayout(buttons);

    // Enter belongs to the boxes, never to a default button.
    for (QPushButton* b : {B3, B2, BGRAButton10, BGRAButton11}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    on(B3, &QPushButton::clicked, this, [this] { AssignIngredient(); });
    on(E2, &QLineEdit::returnPressed, this, [this] { AssignIngredient(); });
    on(BGRAButton10, &QPushButton::clicked, this, [this] { SearchIngredients(); });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { Reset(); });
    connect(B2, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFormseleccionaringredientes::eventFilter(QObject* o, QEvent* e)
{
    if (o == LB1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed by returning true, so the list does not also handle it.
            // AssignIngredient can throw Error, which is why the call goes through guarded.
            guarded([this] { AssignIngredient(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFormseleccionaringredientes::fillAll()
{
    LB1->clear();
    LB1->addItems(ingredientNames());
}

void TFormseleccionaringredientes::OpenRecipeSelection(int tag, const QString& title, const QString& productName,
                                                       std::optional<qint64> productId)
{
    setWindowTitle(title);
    B3->setProperty("tag", tag);
    m_productName = productName;
    // When an id is given, AssignIngredient uses it as is and never looks the product up by name.
    m_productId = productId;
    E1->clear();
    E2->clear();
    LB1->clear();
    E1->setEnabled(true);
    fillAll();
    E1->setFocus();
    // exec blocks until B2 accepts or the window is closed; only then does the caller go on.
    exec();
}

void TFormseleccionaringredientes::AssignIngredient()
{
    // The code below takes selectedItems().first() without checking, so a selected list item is a
    // precondition for getting past this validation.
    if (!ValidateControls({LB1, E2}))
        return;
    // The product is looked up by name only when no id was passed. A failed lookup throws, so
    // nothing is assigned.
    std::optional<qint64> product = m_productId;
    if (!product)
        product = productIdByName(m_productName);
    if (!product)
        throw Error(QStringLiteral("PRODUCTO NO ENCONTRADO"));
    const QString name = LB1->selectedItems().first()->text();
    const auto code = ingredientCodeByName(name);
    if (!code)
        throw Error(QStringLiteral("NO SE ENCONTRÓ EL INGREDIENTE"));
    // The quantity goes on as typed text. For an ingredient already in the recipe, the boxes keep
    // their text so the user can pick another.
    if (assignIngredient(*product, *code, E2->text()) == AssignResult::AlreadyAssigned) {
        dialogs().Info(QStringLiteral("INGREDIENTE YA ASIGNADO A ESTE PRODUCTO"));
        return;
    }
    dialogs().Info(QStringLiteral("INGREDIENTE ASIGNADO AL PRODUCTO"));
    // After a success the search and quantity boxes are cleared, but the list keeps its current,
    // possibly filtered, items.
    E1->clear();
    E2->clear();
    E1->setFocus();
}

void TFormseleccionaringredientes::SearchIngredients()
{
    // The list is emptied first, so the search result replaces the items instead of adding to
    // them.
    LB1->clear();
    const QStringList found = searchIngredientNames(E1->text());
    if (found.isEmpty()) {
        // No match brings the full list back, so the user is never left looking at an empty list.
        fillAll();
        dialogs().Info(QStringLiteral("NO SE ENCONTRÓ EL INGREDIENTE"));
        E1->clear();
        E2->clear();
        E2->setEnabled(true);
        return;
    }
    LB1->addItems(found);
}

void TFormseleccionaringredientes::Reset()
{
    // Reset empties the search and reloads every name, but leaves the quantity box as it was.
    E1->clear();
    LB1->clear();
    E1->setEnabled(true);
    fillAll();
}
