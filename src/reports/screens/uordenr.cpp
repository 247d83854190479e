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
    for (QPushButton* b : {B9, B5, B12, B11, B10})
        nav->addWidget(b);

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
    on(E1, &QLineEdit::returnPressed, this, [this] { BGRAButton10Click(); });
    on(Label1, &TLinkLabel::clicked, this, [this] { Label1Click(); });
    on(SG1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SG1Selection(); });
}

void TFRordenr::OpenOrderList(const QString& title)
{
    setWindowTitle(title);
    E1->clear();
    FillList();
    GoToRow(0);
    B1->setEnabled(false);
    B2->setEnabled(false);
    const bool mayDelete = !isEmployee();
    B11->setVisible(mayDelete);
    B12->setVisible(mayDelete);
    exec();
}

void TFRordenr::done(int r)
{
    QDialog::done(r);
    m_model->clear();  // the list is read again at the next opening
}

void TFRordenr::FillList()
{
    m_model->load(base());
}

int TFRordenr::selectedRow() const
{
    const QModelIndexList rows = SG1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TFRordenr::GoToRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        SG1->clearSelection();
        SG1->setCurrentIndex(QModelIndex());
        ApplyNavigationRule();
        return;
    }
    SG1->selectRow(row);
    SG1->scrollTo(m_model->index(row, 0));
}

// Grid rows count the header as row 0: the first order is row 1 and the last
// row is the number of orders.
void TFRordenr::ApplyNavigationRule()
{
    const int sel = selectedRow() + 1;
    const int last = m_model->rowCount();
    if (sel == 1) {
        B1->setEnabled(false);
        B2->setEnabled(false);
        B3->setEnabled(true);
        B4->setEnabled(true);
    }
    if (sel < last) {
        B3->setEnabled(true);
        B4->setEnabled(true);
    }
    if (sel == last) {
        B3->setEnabled(false);
        B4->setEnabled(false);
        B1->setEnabled(true);
        B2->setEnabled(true);
    }
    if (sel > 1) {
        B1->setEnabled(true);
        B2->setEnabled(true);
    }
}

void TFRordenr::SG1Selection()
{
    ApplyNavigationRule();
}

void TFRordenr::B1Click()
{
    GoToRow(0);
}

void TFRordenr::B2Click()
{
    GoToRow(qMax(0, selectedRow() - 1));
}

void TFRordenr::B3Click()
{
    GoToRow(qMin(m_model->rowCount() - 1, selectedRow() + 1));
}

void TFRordenr::B4Click()
{
    GoToRow(m_model->rowCount() - 1);
}

void TFRordenr::Label1Click()
{
    m_help->setFolded(!m_help->folded());
    setHint(Label1, m_help->folded() ? QStringLiteral("Ver más") : QStringLiteral("Ver menos"));
}

void TFRordenr::BGRAButton10Click()
{
    GoToRow(0);
    const int found = findOrder(m_model->rows(), E1->text());
    if (found >= 0) {
        GoToRow(found);
        return;
    }
    GoToRow(-1);
    dialogs().Info(QStringLiteral("ORDEN NO ENCONTRADA"));
    E1->clear();
}

void TFRordenr::BGRAButton11Click()
{
    E1->clear();
    GoToRow(0);
}

void TFRordenr::BitBtn1Click()
{
    const int r = selectedRow();
    if (r < 0)
        return;
    const QImage logo = loadReportLogo();
    const qint64 n = toInt64(m_model->at(r).number);
    TFOrden* doc = win<TFOrden>();
    doc->ShowOrderDocument(QStringLiteral("REPORTE ORDEN DE COMPRA"), n, logo);
}

void TFRordenr::B5Click()
{
    const int r = selectedRow();
    if (r < 0)
        return;
    const auto& fill = reopenOnSaleScreen();
    if (!fill)
        throw trv::Error(QStringLiteral("La pantalla de venta no está disponible"));
    const QString number = m_model->at(r).number;
    ReopenedOrder order;
    {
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
    FillList();
    GoToRow(0);
}

void TFRordenr::B12Click()
{
    const int r = selectedRow();
    if (r < 0)
        return;
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea borrar esta orden ")))
        return;
    const QString number = m_model->at(r).number;
    const QString reason = dialogs().AskText(QStringLiteral("Borrar orden"),
                                             QStringLiteral("Escriba el motivo para borrar la orden %1:").arg(number));
    if (reason.isNull())
        return;
    deleteOrder(base(), number, reason);
    FillList();
    GoToRow(qMin(r, m_model->rowCount() - 1));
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
    FillList();
    GoToRow(0);
}

void TFRordenr::BitBtn2Click()
{
    reject();
}
