/*
 * A modal picker of ingredient names. OpenIngredientPicker clears the search, fills the list with
 * every name and blocks in exec until the window is closed. The search box keeps only ASCII
 * letters and spaces. Buscar or Return replaces the list with the matches, and Reestablecer
 * restores the full list. The accept button, a double click or Return in the list each hands the
 * selected name to the TFPersonalizar window. The dialog stays open afterwards, so several
 * ingredients can be added in one visit; only Cerrar rejects it.
 */
#include "pos/uagregaring.h"
#include "catalogue/catalogue_ops.h"
#include "pos/upersonalizar.h"
#include "shell/controls.h"
#include "shell/guard.h"
#include "shell/listkit.h"
#include "shell/registry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace trv;

TFAgregarIng::TFAgregarIng(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFAgregarIng"));
    setModal(true);

    auto* heading = headingLabel(this, QStringLiteral("BGRALabel1"), QStringLiteral("Agregar ingrediente"));
    auto* label = new QLabel(QStringLiteral("Selecciona los ingredientes que desea agregar al producto. "), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);

    E1 = new QLineEdit(this);
    E1->setObjectName(QStringLiteral("E1"));
    setHint(E1, QStringLiteral("Digite Ingrediente A Buscar"));
    E1->setPlaceholderText(QStringLiteral("Buscar:"));
    // The predicate admits only ASCII letters and the space, so digits and accented letters are
    // filtered out of the search text.
    filterChars(E1, [](QChar c) { return isAsciiLetter(c) || c == QLatin1Char(' '); });
    BGRAButton10 = textButton(this, QStringLiteral("BGRAButton10"), QStringLiteral("Buscar"), QStringLiteral("Buscar"));
    BGRAButton11 = textButton(this, QStringLiteral("BGRAButton11"), QStringLiteral("Reestablecer"),
                              QStringLiteral("Reestablecer"));

    LB1 = new QListWidget(this);
    LB1->setObjectName(QStringLiteral("LB1"));
    setHint(LB1, QStringLiteral("Lista De Ingredientes"));
    LB1->setProperty("touch", true);
    // The dialog filters the list's key presses, so Return and Enter there accept the selected
    // name.
    LB1->installEventFilter(this);

    B1 = textButton(this, QStringLiteral("B1"), QStringLiteral("Aceptar"), QStringLiteral("Aceptar"));
    B1->setProperty("big", true);
    B1->setProperty("accent", true);
    B4 = textButton(this, QStringLiteral("B4"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar"));
    B4->setProperty("big", true);
    // None of the four buttons is auto-default, so Return in the search box runs the search rather
    // than pressing a button.
    for (QPushButton* b : {B1, B4, BGRAButton10, BGRAButton11})
        b->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addWidget(label);
    auto* search = new QHBoxLayout;
    search->addWidget(E1, 1);
    search->addWidget(BGRAButton10);
    search->addWidget(BGRAButton11);
    v->addLayout(search);
    v->addWidget(LB1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B1);
    buttons->addWidget(B4);
    v->addLayout(buttons);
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
    // The caller's tag is kept on the accept button as a dynamic property.
    B1->setProperty("tag", tag);
    E1->clear();
    E1->setEnabled(true);
    // Each opening starts from the full list with an empty, enabled search box, whatever the last
    // visit left.
    listAll();
    exec();
}

void TFAgregarIng::AcceptIngredient()
{
    // The selected item is read only after ValidateControls accepts the list.
    if (!ValidateControls({LB1}))
        return;
    // A false result from AddHandIngredient is reported as the ingredient already being in the
    // list. Either way the dialog stays open.
    if (!win<TFPersonalizar>()->AddHandIngredient(LB1->selectedItems().first()->text()))
        dialogs().Info(QStringLiteral("INGREDIENTE YA ESTA EN LA LISTA"));
}

void TFAgregarIng::SearchIngredients()
{
    // ValidateControls must accept the search box before the list is cleared. A refusal leaves the
    // current list as it is.
    if (!ValidateControls({E1}))
        return;
    LB1->clear();
    LB1->addItems(searchIngredientNames(E1->text()));
}

void TFAgregarIng::ResetSearch()
{
    E1->clear();
    listAll();
}

bool TFAgregarIng::eventFilter(QObject* o, QEvent* e)
{
    if (o == LB1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key press is consumed, so the list does not handle Return or Enter a second
            // time.
            guarded([this] { AcceptIngredient(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
