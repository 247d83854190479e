/*
 * Shows one category's products as a picture list next to a quantity box, a product detail panel
 * and a running list of what was added. The window is not modal. OpenProductPicker resets it for a
 * category and lists the first products, and more come in pages as the list scrolls. Each choice
 * goes out through productChosen with its quantity, and additions are recorded through NoteAdded.
 */
#include "pos/screens/uagregarp.h"
#include "pos/menu.h"
#include "pos/screens/icons.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "store/ubase.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <limits>

using namespace trv;

namespace {
// Products listed at once (more than a screenful of pictures) and then at
// each scroll to the end of the list.
constexpr int kFirstProducts = 60;
constexpr int kMoreProducts = 120;
} // namespace

// Qt::Window makes the widget a top-level window even with a parent.
TFApro::TFApro(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TFApro"));

    BGRALabel1 = headingLabel(this, QStringLiteral("BGRALabel1"), QString());

    E0 = new QLineEdit(QStringLiteral("Buscar:"), this);
    E0->setObjectName(QStringLiteral("E0"));
    selectsSearchPrompt(E0);
    setHint(E0, QStringLiteral("Digite Cliente A Buscar"));
    BGRAButton10 = textButton(this, QStringLiteral("BGRAButton10"), QStringLiteral("Buscar"), QStringLiteral("Buscar"));
    BGRAButton11 = textButton(this, QStringLiteral("BGRAButton11"), QStringLiteral("Reestablecer"),
                              QStringLiteral("Reestablecer"));

    LV1 = new QListWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    setHint(LV1, QStringLiteral("Seleccione Un Articulo"));
    setupIconList(LV1);
    LV1->installEventFilter(this);

    auto* cantidad = new QLabel(QStringLiteral("Cantidad"), this);
    cantidad->setObjectName(QStringLiteral("Label1"));
    E1 = new QLineEdit(QStringLiteral("1"), this);
    E1->setObjectName(QStringLiteral("E1"));
    setHint(E1, QStringLiteral("Digite la cantidad de productos"));
    digitsOnly(E1);
    E1->setProperty("big", true);
    E1->setMaximumWidth(120);

    LB2 = new QListWidget(this);
    LB2->setObjectName(QStringLiteral("LB2"));
    // The information list only displays text; it takes neither selection nor focus.
    LB2->setSelectionMode(QAbstractItemView::NoSelection);
    LB2->setFocusPolicy(Qt::NoFocus);
    LB2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LB1 = new QListWidget(this);
    LB1->setObjectName(QStringLiteral("LB1"));
    setHint(LB1, QStringLiteral("Orden De Compra"));
    LB1->setFocusPolicy(Qt::NoFocus);
    LB1->setProperty("touch", true);

    b3 = textButton(this, QStringLiteral("b3"), QStringLiteral("Agregar"), QStringLiteral("Agregar"));
    b3->setProperty("big", true);
    b3->setProperty("accent", true);
    b2 = textButton(this, QStringLiteral("b2"), QStringLiteral("Atrás"), QStringLiteral("Atrás"));
    b2->setProperty("big", true);

    // Esc as a window shortcut closes the window from any of its controls.
    auto* closeAction = new QAction(QStringLiteral("Close"), this);
    closeAction->setObjectName(QStringLiteral("Close"));
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    addAction(closeAction);

    // Left: the products; right: quantity, information, what was added.
    auto* left = new QVBoxLayout;
    left->addWidget(BGRALabel1);
    auto* search = new QHBoxLayout;
    search->addWidget(E0, 1);
    search->addWidget(BGRAButton10);
    search->addWidget(BGRAButton11);
    left->addLayout(search);
    left->addWidget(LV1, 1);

    auto* right = new QVBoxLayout;
    auto* qty = new QHBoxLayout;
    qty->addWidget(cantidad);
    qty->addWidget(E1);
    qty->addStretch(1);
    right->addLayout(qty);
    right->addWidget(LB2, 2);
    auto* added = new QLabel(QStringLiteral("Agregados a la orden"), this);
    added->setObjectName(QStringLiteral("Label2"));
    right->addWidget(added);
    right->addWidget(LB1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(b3, 1);
    buttons->addWidget(b2, 1);
    right->addLayout(buttons);

    auto* h = new QHBoxLayout(this);
    h->addLayout(left, 3);
    h->addLayout(right, 2);
    resize(900, 600);

    on(LV1, &QListWidget::itemSelectionChanged, this, [this] { ShowProductInfo(); });
    on(LV1, &QListWidget::itemDoubleClicked, this, [this] {
        if (!LV1->selectedItems().isEmpty())
            AddSelectedProduct();
    });
    on(b3, &QPushButton::clicked, this, [this] { AddSelectedProduct(); });
    on(b2, &QPushButton::clicked, this, [this] { close(); });
    on(closeAction, &QAction::triggered, this, [this] { close(); });
    // Reaching the end of the scroll bar lists the next page and reports its pictures that could
    // not be read.
    on(LV1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        QScrollBar* bar = LV1->verticalScrollBar();
        if (bar->value() == bar->maximum()) {
            listMore(kMoreProducts);
            reportUnreadablePictures(m_icons.errors());
        }
    });
}

void TFApro::OpenProductPicker(int tag, const QString& title, const QString& categoryName)
{
    setWindowTitle(title);
    b3->setProperty("tag", tag);
    LB1->setEnabled(true);
    LV1->clear();
    LB1->clear();
    LB2->clear();
    BGRALabel1->setText(QStringLiteral("Categoria ") + categoryName);
    // A category name with no key leaves m_categoryId empty and m_categoryKey null; the null key
    // is still passed to categoryProducts.
    const QVariant id = categoryKey(base(), categoryName);
    m_categoryId = id.isNull() ? QString() : id.toString();
    m_categoryKey = id;
    // Paging resumes after the last listed rowid; the minimum value makes the first page start at
    // the category's first product.
    m_lastRowid = std::numeric_limits<qint64>::min();
    m_allListed = false;
    // The items (and their pictures) are made as the list scrolls; a picture
    // that cannot be read is told when its product is first listed.
    m_icons = PictureIcons();
    listMore(kFirstProducts);
    E1->setText(QStringLiteral("1"));
    show();
    raise();
    activateWindow();
    LV1->setFocus();
    reportUnreadablePictures(m_icons.errors());
}

void TFApro::listMore(int count)
{
    // Once a page came back short there is nothing left to read, so further scrolls do nothing.
    if (m_allListed)
        return;
    const QList<MenuProduct> products = categoryProducts(base(), m_categoryKey, m_lastRowid, count);
    for (const MenuProduct& p : products)
        LV1->addItem(new QListWidgetItem(m_icons.icon(p.picture), p.name));
    // E.g. count 60 with 45 products returned: m_lastRowid becomes the 45th's rowid and
    // m_allListed is set. With exactly 60 returned, a further call returns none and sets it.
    if (!products.isEmpty())
        m_lastRowid = products.last().rowid;
    m_allListed = products.size() < count;
}

void TFApro::ShowProductInfo()
{
    // The heading is shown even when nothing is selected or the product is not found.
    LB2->clear();
    LB2->addItem(QStringLiteral("Información del producto"));
    LB2->addItem(QString(32, QLatin1Char('=')));
    const QList<QListWidgetItem*> sel = LV1->selectedItems();
    if (sel.isEmpty())
        return;
    // The product is looked up by its shown name.
    const std::optional<ProductInfo> info = productInfo(base(), sel.first()->text());
    if (!info)
        return;
    LB2->addItem(QStringLiteral("Nombre: ") + sel.first()->text());
    LB2->addItem(QStringLiteral("Precio: ") + info->price);
    if (info->category)
        LB2->addItem(QStringLiteral("Categoría: ") + *info->category);
}

void TFApro::AddSelectedProduct()
{
    if (!ValidateControls({LV1, E1}))
        return;
    // The quantity becomes a number here, where it is typed.
    bool ok = false;
    // Trimmed, base 10: " 3 " gives 3. "0", "" or a value too big for int shows the field's hint
    // and keeps focus on it.
    const int quantity = E1->text().trimmed().toInt(&ok, 10);
    if (!ok || quantity < 1) {
        dialogs().Info(hintOf(E1));
        E1->setFocus();
        return;
    }
    // The window stays open for more products; its added list changes only through NoteAdded.
    emit productChosen(LV1->selectedItems().first()->text(), quantity);
}

void TFApro::NoteAdded(const QString& name)
{
    LB1->addItem(name);
    LB1->scrollToBottom();
}

bool TFApro::eventFilter(QObject* o, QEvent* e)
{
    if (o == LV1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter on the product list adds the selection if there is one and is consumed, so the
        // list does not handle it further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] {
                if (!LV1->selectedItems().isEmpty())
                    AddSelectedProduct();
            });
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFApro::keyPressEvent(QKeyEvent* e)
{
    // Esc closes also when the shortcut does not reach the window.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
