/*
 * A modal list of stored orders that holds only a window of them, read from base() in steps by
 * OrderListModel. The dialog tracks the current order by number (m_current), not by row, so it
 * survives window reloads that shift rows. Selecting or scrolling to an edge row reads more, with
 * m_reading blocking re-entry. Navigation moves by order number and reloads the window around the
 * target when it is outside. ApplyNavigationRule enables the buttons from whether the current
 * order is first or last in the whole list. Details, modify and the two deletes act on the current
 * order, and closing empties the model.
 */
#include "reports/screens/uordenr.h"
#include "shell/screens/helpfold.h"
#include "reports/screens/urorden.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/linklabel.h"
#include "shell/screens/listkit.h"
#include "shell/screens/registry.h"
#include "store/errors.h"
#include "store/ubase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace trv;

namespace {

const int kLabelShort = 21;
const int kLabelTall = 69;

const QString kHelpText = QStringLiteral("Seleccione una orden y de clic en") + QStringLiteral("\"detalles\"")
                          + QStringLiteral(" para") + QLatin1Char('\n')
                          + QStringLiteral("obtener más información de la orden seleccionada.") + QLatin1Char('\n')
                          + QStringLiteral("Utilice el buscador para encontrar una orden ") + QLatin1Char('\n')
                          + QStringLiteral("fácilmente.");

// Runs `f` when the scope ends, also when it is left by an error.
template <class F>
struct Finally {
    F f;
    ~Finally() { f(); }
};
// The deduction guide allows Finally x{lambda} without naming the lambda's type.
template <class F>
Finally(F) -> Finally<F>;

} // namespace

TFRordenr::TFRordenr(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFRordenr"));
    setModal(true);
    resize(760, 560);

    BGRALabel1 = headingLabel(this, QStringLiteral("BGRALabel1"), QStringLiteral("Seleccione una orden"));
    Label1 = new TLinkLabel(kHelpText, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    m_help = new HelpFold(Label1, kLabelShort, kLabelTall, true);
    setHint(Label1, QStringLiteral("Ver más"));

    E1 = new QLineEdit(this);
    E1->setObjectName(QStringLiteral("E1"));
    BGRAButton10 = iconButton(this, QStringLiteral("BGRAButton10"), QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView);
    BGRAButton11 = iconButton(this, QStringLiteral("BGRAButton11"), QStringLiteral("Reestablecer"), QStyle::SP_BrowserReload);
    auto* search = new QHBoxLayout;
    search->addWidget(E1, 1);
    search->addWidget(BGRAButton10);
    search->addWidget(BGRAButton11);

    m_model = new OrderListModel(this);
    SG1 = new QTableView(this);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setModel(m_model);
    setupGridLook(SG1);
    SG1->verticalHeader()->hide();
    SG1->horizontalHeader()->setStretchLastSection(true);
    SG1->setColumnWidth(1, 160);

    B1 = iconButton(this, QStringLiteral("B1"), QStringLiteral("Primero"), QStyle::SP_MediaSkipBackward);
    B2 = iconButton(this, QStringLiteral("B2"), QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward);
    B3 = iconButton(this, QStringLiteral("B3"), QStringLiteral("Siguiente"), QStyle::SP_MediaSeekForward);
    B4 = iconButton(this, QStringLiteral("B4"), QStringLiteral("Ultimo"), QStyle::SP_MediaSkipForward);
    B9 = textButton(this, QStringLiteral("B9"), QStringLiteral("Detalles"), QStringLiteral("Detalles de la orden"));
    B5 = iconButton(this, QStringLiteral("B5"), QStringLiteral("Modificar orden"), QStyle::SP_FileDialogDetailedView);
    B12 = iconButton(this, QStringLiteral("B12"), QStringLiteral("Borrar actual"), QStyle::SP_TrashIcon);
    B11 = iconButton(this, QStringLiteral("B11"), QStringLiteral("Borrar todos"), QStyle::SP_DialogDiscardButton);
    B10 = textButton(this, QStringLiteral("B10"), QStringLiteral("Cerrar"), QString());
    auto* nav = new QHBoxLayout;
    for (QPushButton* b : {B1, B2, B3, B4})
        nav->addWidget(b);
    nav->addStretch(1);
    for (QPushButton* b : {B9, B5})
        nav->addWidget(b);
    addDestructiveButtons(nav, B12, B11);
    nav->addSpacing(kDestructiveGap);
    nav->addWidget(B10);

    PG1 = new QProgressBar(this);
    PG1->setObjectName(QStringLiteral("PG1"));
    PG1->hide();

    auto* v = new QVBoxLayout(this);
    v->addWidget(BGRALabel1);
    v->addWidget(Label1);
    v->addLayout(search);
    v->addWidget(SG1, 1);
    v->addLayout(nav);
    v->addWidget(PG1);

    // Enter belongs to the search box, never to a default button.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    on(B1, &QPushButton::clicked, this, [this] { B1Click(); });
    on(B2, &QPushButton::clicked, this, [this] { B2Click(); });
    on(B3, &QPushButton::clicked, this, [this] { B3Click(); });
    on(B4, &QPushButton::clicked, this, [this] { B4Click(); });
    on(B9, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    on(B5, &QPushButton::clicked, this, [this] { B5Click(); });
    on(B12, &QPushButton::clicked, this, [this] { B12Click(); });
    on(B11, &QPushButton::clicked, this, [this] { B11Click(); });
    on(B10, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    on(BGRAButton10, &QPushButton::clicked, this, [this] { BGRAButton10Click(); });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { BGRAButton11Click(); });
    // Enter in the search box runs the same search as the Buscar button.
    on(E1, &QLineEdit::returnPressed, this, [this] { BGRAButton10Click(); });
    on(Label1, &TLinkLabel::clicked, this, [this] { Label1Click(); });
    on(SG1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SG1Selection(); });
    // Reaching the top or bottom of the scroll range reads more orders, through Scrolled.
    on(SG1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Scrolled(SG1->verticalScrollBar()->value()); });
}

void TFRordenr::OpenOrderList(const QString& title)
{
    setWindowTitle(title);
    E1->clear();
    FillList();
    GoToRow(0);
    // These are forced off after the selection because the list always opens at its first order.
    B1->setEnabled(false);
    B2->setEnabled(false);
    // Employees do not see either delete button.
    const bool mayDelete = !isEmployee();
    B11->setVisible(mayDelete);
    B12->setVisible(mayDelete);
    exec();
}

void TFRordenr::done(int r)
{
    QDialog::done(r);
    m_model->clear();  // the list is read again at the next opening
    // Clearing this ensures the next opening does not start from an order left over from this one.
    m_current.reset();
}

void TFRordenr::FillList()
{
    m_model->showFirst(base());
}

int TFRordenr::selectedRow() const
{
    const QModelIndexList rows = SG1->selectionModel()->selectedRows();
    // Gives -1 when nothing is selected, and callers treat -1 as out of range.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TFRordenr::GoToRow(int row)
{
    // Any out-of-range row, including -1 or row 0 of an empty model, clears the selection and the
    // current order.
    if (row < 0 || row >= m_model->rowCount()) {
        SG1->clearSelection();
        SG1->setCurrentIndex(QModelIndex());
        m_current.reset();
        ApplyNavigationRule();
        return;
    }
    SG1->selectRow(row);
    // This is called directly because reselecting the row already selected emits no
    // selectionChanged, and the state must still refresh.
    SG1Selection();
    // Reading on may have moved the row.
    SG1->scrollTo(m_model->index(qMax(0, selectedRow()), 0));
}

void TFRordenr::GoToOrder(qint64 number)
{
    // An order outside the window triggers a reload around it. If the order is still absent, rowOf
    // gives -1 and GoToRow clears the selection.
    if (m_model->rowOf(number) < 0)
        m_model->showAround(base(), number);
    GoToRow(m_model->rowOf(number));
}

bool TFRordenr::IsFirstOrder(qint64 number) const
{
    // Inside the window, row 0 counts as first only if the window reaches the start. For example,
    // row 0 of a window read from the middle is not first. Outside the window, base() is asked for
    // an earlier order.
    const int r = m_model->rowOf(number);
    if (r >= 0)
        return r == 0 && m_model->atStart();
    return !orderBefore(base(), number);
}

bool TFRordenr::IsLastOrder(qint64 number) const
{
    const int r = m_model->rowOf(number);
    if (r >= 0)
        return r == m_model->rowCount() - 1 && m_model->atEnd();
    return !orderAfter(base(), number);
}

// The grid's rows count the header as row 0: the first order is row 1 and
// the last row is the number of orders. Here "first" and "last" are those of
// the whole list, wherever the grid's window of it stands.
void TFRordenr::ApplyNavigationRule()
{
    if (!m_current) {
        // The header: before the first order.
        const bool none = m_model->isEmpty() && m_model->atStart() && m_model->atEnd();
        B3->setEnabled(!none);
        B4->setEnabled(!none);
        if (none) {
            B1->setEnabled(true);
            B2->setEnabled(true);
        }
        return;
    }
    // A single order is both first and last. Tracing the branches below then leaves B1 and B2 on
    // and B3 and B4 off.
    const bool first = IsFirstOrder(*m_current);
    const bool last = IsLastOrder(*m_current);
    if (first) {
        B1->setEnabled(false);
        B2->setEnabled(false);
        B3->setEnabled(true);
        B4->setEnabled(true);
    }
    if (!last) {
        B3->setEnabled(true);
        B4->setEnabled(true);
    }
    if (last) {
        B3->setEnabled(false);
        B4->setEnabled(false);
        B1->setEnabled(true);
        B2->setEnabled(true);
    }
    if (!first) {
        B1->setEnabled(true);
        B2->setEnabled(true);
    }
}

void TFRordenr::SG1Selection()
{
    const int row = selectedRow();
    if (row >= 0) {
        // The order number is stored, not the row, so the current order survives reads that shift
        // rows.
        m_current = m_model->at(row).cod;
        // Selecting the top or bottom row of the window reads more, so arrow keys can move on past
        // it.
        KeepRoomAround(row);
    } else if (!m_reading) {
        // Nothing selected (a row let go of while reading on stays current).
        m_current.reset();
    }
    ApplyNavigationRule();
}

void TFRordenr::KeepRoomAround(int row)
{
    // Row 0 of a window that does not reach the start reads earlier orders. The last row of a
    // window that does not reach the end reads later ones.
    if (row == 0 && !m_model->atStart())
        ReadEarlierKeepingView();
    else if (row == m_model->rowCount() - 1 && !m_model->atEnd())
        ReadLaterKeepingView();
}

void TFRordenr::Scrolled(int value)
{
    const QScrollBar* bar = SG1->verticalScrollBar();
    // With no scroll range, minimum equals maximum, so both ends would match and trigger reads.
    // Nothing is done instead.
    if (bar->maximum() == bar->minimum())
        return;
    if (value == bar->minimum() && !m_model->atStart())
        ReadEarlierKeepingView();
    else if (value == bar->maximum() && !m_model->atEnd())
        ReadLaterKeepingView();
}

void TFRordenr::ReadEarlierKeepingView()
{
    // Reading changes rows and scroll position, which fire selectionChanged and valueChanged back
    // into these readers. The flag stops those nested reads.
    if (m_reading)
        return;
    m_reading = true;
    Finally done{[this] { m_reading = false; }};
    // This is the top visible row before the read, or -1 when the view shows no row.
    const int top = SG1->rowAt(0);
    const int added = m_model->readEarlier();
    SG1->doItemsLayout();
    // Added rows sit in front, so the same order moved down. For example, top 0 with 50 added
    // scrolls row 50 to the top.
    if (added > 0 && top >= 0)
        SG1->scrollTo(m_model->index(top + added, 0), QAbstractItemView::PositionAtTop);
}

void TFRordenr::ReadLaterKeepingView()
{
    if (m_reading)
        return;
    m_reading = true;
    Finally done{[this] { m_reading = false; }};
    const int top = SG1->rowAt(0);
    // The returned count is the number of rows dropped from the front, so visible rows move up.
    // For example, top 30 with 20 removed scrolls row 10 to the top.
    const int removed = m_model->readLater();
    SG1->doItemsLayout();
    if (removed > 0 && top >= 0)
        SG1->scrollTo(m_model->index(qMax(0, top - removed), 0), QAbstractItemView::PositionAtTop);
}

void TFRordenr::B1Click()
{
    // The window is reloaded only when it does not already begin at the first order.
    if (!m_model->atStart())
        m_model->showFirst(base());
    GoToRow(0);
}

void TFRordenr::B2Click()
{
    if (!m_current) {
        B1Click();
        return;
    }
    const int r = m_model->rowOf(*m_current);
    // The previous order comes from the window when the current one is past row 0. Otherwise,
    // including when it is not in the window, base() is asked. With no earlier order, value_or
    // keeps the current one.
    const std::optional<qint64> before = r > 0 ? std::optional<qint64>(m_model->at(r - 1).cod) : orderBefore(base(), *m_current);
    GoToOrder(before.value_or(*m_current));
}

void TFRordenr::B3Click()
{
    if (!m_current) {
        B1Click();
        return;
    }
    const int r = m_model->rowOf(*m_current);
    // Same as B2Click in the other direction: the next window row if there is one, otherwise
    // base().
    const std::optional<qint64> after = r >= 0 && r + 1 < m_model->rowCount() ? std::optional<qint64>(m_model->at(r + 1).cod)
                                                                              : orderAfter(base(), *m_current);
    GoToOrder(after.value_or(*m_current));
}

void TFRordenr::B4Click()
{
    if (!m_model->atEnd())
        m_model->showLast(base());
    // An empty list gives row -1, which clears the selection.
    GoToRow(m_model->rowCount() - 1);
}

void TFRordenr::Label1Click()
{
    // Each click flips the fold, and the hint text follows the new state.
    m_help->setFolded(!m_help->folded());
    setHint(Label1, m_help->folded() ? QStringLiteral("Ver más") : QStringLiteral("Ver menos"));
}

void TFRordenr::BGRAButton10Click()
{
    const std::optional<qint64> found = findOrder(base(), E1->text());
    if (found) {
        GoToOrder(*found);
        return;
    }
    // When no order matches, the selection is cleared first, then the message is shown and the
    // search text is dropped.
    GoToRow(-1);
    dialogs().Info(QStringLiteral("ORDEN NO ENCONTRADA"));
    E1->clear();
}

void TFRordenr::BGRAButton11Click()
{
    E1->clear();
    B1Click();
}

void TFRordenr::BitBtn1Click()
{
    // With no current order, nothing is opened.
    if (!m_current)
        return;
    const QImage logo = loadReportLogo();
    TFOrden* doc = win<TFOrden>();
    doc->ShowOrderDocument(QStringLiteral("REPORTE ORDEN DE COMPRA"), *m_current, logo);
}

void TFRordenr::B5Click()
{
    if (!m_current)
        return;
    const auto& fill = reopenOnSaleScreen();
    // The sale screen is checked before anything is read, so a missing screen leaves the order
    // untouched.
    if (!fill)
        throw trv::Error(QStringLiteral("La pantalla de venta no está disponible"));
    const QString number = QString::number(*m_current);
    ReopenedOrder order;
    {
        // The bar hides when the block ends, also if reopenOrder throws. The first callback sets
        // the range to the line count, floored at 0, and the second advances it by one step each
        // time.
        Finally hideBar{[this] { PG1->hide(); }};
        order = reopenOrder(
            base(), number,
            [this](int lines) {
                PG1->setRange(0, qMax(0, lines));
                PG1->setValue(0);
                PG1->show();
            },
            [this] { PG1->setValue(PG1->value() + 1); });
    }
    // Stored: the order now stands on the sale screen and leaves the list.
    fill(order);
    // The list is read again from the start, because the reopened order is no longer in it.
    FillList();
    GoToRow(0);
}

void TFRordenr::B12Click()
{
    if (!m_current)
        return;
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea borrar esta orden ")))
        return;
    const qint64 number = *m_current;
    const QString reason = dialogs().AskText(QStringLiteral("Borrar orden"),
                                             QStringLiteral("Escriba el motivo para borrar la orden %1:").arg(number));
    // A null reason stops here, before anything is deleted.
    if (reason.isNull())
        return;
    deleteOrder(base(), QString::number(number), reason);
    // The list read again where the order was: the next order takes its
    // place, or the new last one when it was the last.
    const std::optional<qint64> next = orderAfter(base(), number);
    const std::optional<qint64> target = next ? next : orderBefore(base(), number);
    // With no neighbour on either side, no orders are left, so the list is read again from the
    // start.
    if (!target) {
        FillList();
        GoToRow(0);
        return;
    }
    // The window is reloaded around the neighbour, which may be outside the current window.
    m_model->showAround(base(), *target);
    GoToRow(m_model->rowOf(*target));
}

void TFRordenr::B11Click()
{
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea borrar todas las órdenes de compra")))
        return;
    const QString reason = dialogs().AskText(QStringLiteral("Borrar todas las órdenes"),
                                             QStringLiteral("Escriba el motivo para borrar todas las órdenes:"));
    if (reason.isNull())
        return;
    deleteAllOrders(base(), reason);
    // With every order deleted, the list is read again and GoToRow(0) finds whatever is left.
    FillList();
    GoToRow(0);
}

void TFRordenr::BitBtn2Click()
{
    // Rejecting ends exec(). done() then clears the model and the current order.
    reject();
}
