/*
 * A modal dialog for editing one product's recipe. OpenRecipeEditor shows the product name, fills
 * the list with the recipe lines and blocks in exec until Aceptar. Each list item shows an
 * ingredient and keeps its code in Qt::UserRole. Selecting an item stores the code in m_code and
 * loads its quantity into E2, which UpdateRecipeQuantity writes back. The + button opens the
 * ingredient-selection dialog for the same product and the - button removes the selected line.
 * Each is followed by a reload that resets m_code.
 */
#include "catalogue/screens/umodificarp.h"
#include "shell/screens/helpfold.h"
#include "catalogue/catalogue_ops.h"
#include "catalogue/screens/screenkit.h"
#include "catalogue/screens/seleccionaringrediente.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace trv;
using namespace trv::cat;

namespace {
// The help label's folded and open heights, handed to HelpFold.
constexpr int kHelpShort = 21;
constexpr int kHelpTall = 72;
} // namespace

TFModificarP::TFModificarP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFModificarP"));
    setModal(true);
    setMinimumSize(440, 460);

    auto* v = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    E1 = new QLineEdit(this);
    E1->setObjectName(QStringLiteral("E1"));
    E1->setReadOnly(true);
    E1->setEnabled(false);
    nameRow->addWidget(fieldLabel(this, QStringLiteral("Label1"), QStringLiteral("Producto"), E1));
    nameRow->addWidget(E1, 1);
    v->addLayout(nameRow);

    Label3 = new QLabel(QStringLiteral("Si quieres añadir un ingrediente al producto, presiona el botón +(más). Por el "
                                       "contrario, si quieres eliminar un ingrediente del producto selecciónalo y "
                                       "presiona el botón -(menos)."),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Short: the first line only; tall: the whole text.
    m_help = new HelpFold(Label3, kHelpShort, kHelpTall, true);
    Label3->setCursor(Qt::PointingHandCursor);
    setHint(Label3, QStringLiteral("Ver màs"));
    // The filter turns any mouse press on the label into ToggleHelp.
    Label3->installEventFilter(this);
    v->addWidget(Label3);

    auto* listRow = new QHBoxLayout;
    LB1 = new QListWidget(this);
    LB1->setObjectName(QStringLiteral("LB1"));
    setHint(LB1, QStringLiteral("Lista De Ingredientes Del Producto"));
    LB1->setSpacing(2);
    listRow->addWidget(LB1, 1);
    auto* side = new QVBoxLayout;
    BGRAButton11 = textButton(this, QStringLiteral("BGRAButton11"), QStringLiteral("+"), QStringLiteral("Añadir ingrediente"));
    BGRAButton12 = textButton(this, QStringLiteral("BGRAButton12"), QStringLiteral("-"), QStringLiteral("Quitar ingrediente"));
    for (QPushButton* b : {BGRAButton11, BGRAButton12}) {
        b->setProperty("big", true);
        b->setMinimumWidth(48);
        side->addWidget(b);
    }
    side->addStretch(1);
    listRow->addLayout(side);
    v->addLayout(listRow, 1);

    auto* qtyRow = new QHBoxLayout;
    E2 = new QLineEdit(this);
    E2->setObjectName(QStringLiteral("E2"));
    E2->setMaxLength(15);
    setHint(E2, QStringLiteral("Cantidad del ingrediente"));
    filterChars(E2, [](QChar c) { return c == QLatin1Char(',') || (c.unicode() >= '0' && c.unicode() <= '9'); });
    BGRAButton14 = iconButton(this, QStringLiteral("BGRAButton14"), QStringLiteral("Modificar"), QStyle::SP_DialogApplyButton);
    qtyRow->addWidget(fieldLabel(this, QStringLiteral("Label2"), QStringLiteral("Cantidad"), E2));
    qtyRow->addWidget(E2, 1);
    qtyRow->addWidget(BGRAButton14);
    v->addLayout(qtyRow);

    auto* buttons = new QHBoxLayout;
    b2 = textButton(this, QStringLiteral("b2"), QStringLiteral("Aceptar"), QString());
    b2->setProperty("accent", true);
    buttons->addStretch(1);
    buttons->addWidget(b2);
    v->addLayout(buttons);

    for (QPushButton* b : {BGRAButton11, BGRAButton12, BGRAButton14, b2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    on(LB1, &QListWidget::itemSelectionChanged, this, [this] { SelectRecipeIngredient(); });
    on(BGRAButton14, &QPushButton::clicked, this, [this] { UpdateRecipeQuantity(); });
    on(E2, &QLineEdit::returnPressed, this, [this] { UpdateRecipeQuantity(); });
    on(BGRAButton12, &QPushButton::clicked, this, [this] { RemoveRecipeIngredient(); });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { AddIngredients(); });
    connect(b2, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFModificarP::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label3 && e->type() == QEvent::MouseButtonPress) {
        guarded([this] { ToggleHelp(); });
        // The press is consumed, so the label gets no further handling of it.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFModificarP::ToggleHelp()
{
    m_help->setFolded(!m_help->folded());
    // The hint follows the state: "Ver màs" while folded, "Ver menos" while open.
    setHint(Label3, m_help->folded() ? QStringLiteral("Ver màs") : QStringLiteral("Ver menos"));
}

void TFModificarP::OpenRecipeEditor(int tag, const QString& title, qint64 productId)
{
    setWindowTitle(title);
    b2->setProperty("tag", tag);
    m_productId = productId;
    // A selection made for another product does not carry over.
    m_code.reset();
    E1->clear();
    E2->clear();
    LB1->clear();
    E1->setEnabled(false);
    // The name is looked up from the id and only shown; all recipe calls use m_productId.
    E1->setText(productNameById(productId));
    fillRecipeList();
    exec();
}

void TFModificarP::LoadRecipeList()
{
    // The name box stays read-only: its text is only shown.
    E1->setEnabled(true);
    fillRecipeList();
}

void TFModificarP::fillRecipeList()
{
    // Blocking itemSelectionChanged during the rebuild keeps clearing from calling
    // SelectRecipeIngredient. m_code is reset at the end because the old selection is gone.
    const QSignalBlocker block(LB1);
    LB1->clear();
    for (const RecipeLine& line : recipeOf(m_productId)) {
        // A line with no ingredient name is still listed by its code; code 7 shows as "Ingrediente
        // 7 (no existe)". It keeps its code, so it can still be selected and removed.
        const QString shown = line.name.isEmpty()
            ? QStringLiteral("Ingrediente %1 (no existe)").arg(line.code)
            : line.name;
        auto* item = new QListWidgetItem(shown, LB1);
        item->setData(Qt::UserRole, line.code);
    }
    m_code.reset();
}

std::optional<qint64> TFModificarP::selectedCode() const
{
    const auto items = LB1->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    // Only the first selected item counts.
    return items.first()->data(Qt::UserRole).toLongLong();
}

void TFModificarP::SelectRecipeIngredient()
{
    const auto code = selectedCode();
    // Deselecting returns early, so m_code keeps the last code chosen.
    if (!code)
        return;
    m_code = code;
    const auto q = recipeQuantity(m_productId, *code);
    // With no stored quantity E2 is left empty; otherwise decimalText formats the number.
    E2->setText(q ? decimalText(*q) : QString());
}

void TFModificarP::UpdateRecipeQuantity()
{
    if (!m_code) {
        // Without a chosen ingredient, the list's own hint is shown as the prompt.
        dialogs().Info(hintOf(LB1));
        return;
    }
    if (!ValidateControls({E2}))
        return;
    // The quantity goes on as typed text. On false the list is reloaded from the store, which
    // resets m_code, and the user is asked to choose again.
    if (!updateRecipeQuantity(m_productId, *m_code, E2->text())) {
        LoadRecipeList();
        dialogs().Info(hintOf(LB1));
        return;
    }
    dialogs().Info(QStringLiteral("Ingrediente modificado"));
}

void TFModificarP::RemoveRecipeIngredient()
{
    if (!ValidateControls({LB1}))
        return;
    const auto code = selectedCode();
    if (code)
        removeRecipeIngredient(m_productId, *code);
    dialogs().Info(QStringLiteral("INGREDIENTE ELIMINADO"));
    // Reloading after the removal resets m_code, so a later Modificar needs a new selection.
    LoadRecipeList();
    E2->clear();
}

void TFModificarP::AddIngredients()
{
    // Passes this button's tag property, its hint as the title and the product id, so the other
    // dialog never looks the product up by name. That dialog's exec blocks until it closes; the
    // reload afterwards shows what was added.
    win<TFormseleccionaringredientes>()->OpenRecipeSelection(BGRAButton11->property("tag").toInt(),
                                                              hintOf(BGRAButton11), E1->text(), m_productId);
    LoadRecipeList();
}
