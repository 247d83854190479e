/*
 * Lets the cashier pick ingredients by name, from the full list or a search, and reports each one
 * through ingredientChosen. The dialog does not close, so several can be added in one sitting. The
 * list is refilled wholesale from the catalogue on opening, search and reset.
 */
#include "pos/screens/uagregaring.h"
#include "catalogue/catalogue_ops.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace trv;

TFAgregarIng::TFAgregarIng(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFAgregarIng"));
    setModal(true);

    const Picker picker =
        buildPicker(this, {.heading = QStringLiteral("Agregar ingrediente"),
                           .help = QStringLiteral("Selecciona los ingredientes que desea agregar al producto. "),
                           .searchHint = QStringLiteral("Digite Ingrediente A Buscar"),
                           .searchButtonHint = QStringLiteral("Buscar"),
                           .resetHint = QStringLiteral("Reestablecer"),
                           .listHint = QStringLiteral("Lista De Ingredientes"),
                           .accept = {&B1, QStringLiteral("B1"), QStringLiteral("Aceptar")},
                           .close = {&B4, QStringLiteral("B4"), QStringLiteral("Cerrar")}});
    picker.help->setWordWrap(true);
    E1 = picker.search;
    E1->setPlaceholderText(QStringLiteral("Buscar:"));
    // Only letters and spaces can be typed into the search.
    filterChars(E1, [](QChar c) { return isAsciiLetter(c) || c == QLatin1Char(' '); });
    BGRAButton10 = picker.searchButton;
    BGRAButton11 = picker.resetButton;
    LB1 = picker.list;
    LB1->installEventFilter(this);
    resize(480, 520);

    on(B1, &QPushButton::clicked, this, [this] { AcceptIngredient(); });
    on(B4, &QPushButton::clicked, this, [this] { reject(); });
    on(BGRAButton10, &QPushButton::clicked, this, [this] { SearchIngredients(); });
    on(E1, &QLineEdit::returnPressed, this, [this] { SearchIngredients(); });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { ResetSearch(); });
    on(LB1, &QListWidget::itemDoubleClicked, this, [this] { AcceptIngredient(); });
}

void TFAgregarIng::listAll()
{
    LB1->clear();
    LB1->addItems(ingredientNames());
}

void TFAgregarIng::OpenIngredientPicker(int tag, const QString& title)
{
    setWindowTitle(title);
    B1->setProperty("tag", tag);
    E1->clear();
    E1->setEnabled(true);
    listAll();
    // Modal; returns when the cashier closes the dialog.
    exec();
}

void TFAgregarIng::AcceptIngredient()
{
    if (!ValidateControls({LB1}))
        return;
    // The dialog stays open here, so the cashier can add another ingredient.
    emit ingredientChosen(LB1->selectedItems().first()->text());
}

void TFAgregarIng::SearchIngredients()
{
    // The search runs only when ValidateControls accepts the field; otherwise the list is left as
    // it was.
    if (!ValidateControls({E1}))
        return;
    LB1->clear();
    LB1->addItems(searchIngredientNames(E1->text()));
}

void TFAgregarIng::ResetSearch()
{
    // Clears the search text and lists every ingredient again.
    E1->clear();
    listAll();
}

bool TFAgregarIng::eventFilter(QObject* o, QEvent* e)
{
    if (o == LB1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter on the list adds the selected ingredient and is consumed, so the list does not
        // handle it further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { AcceptIngredient(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
