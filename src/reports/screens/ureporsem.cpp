#include "reports/screens/ureporsem.h"
#include "reports/screens/gridpreview.h"
#include "reports/orders_hooks.h"
#include "reports/weekly_ops.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "store/ubase.h"
#include "store/version.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using namespace trv;

TFReporteSemanal::TFReporteSemanal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFReporteSemanal"));
    setWindowTitle(versioned(QStringLiteral("Trivanta V%1 - Reporte semanal")));
    setModal(true);
    // The whole week when the screen allows it.
    const QRect avail = screen()->availableGeometry();
    resize(qMin(1480, avail.width() - 24), qMin(640, avail.height() - 48));

    Logo = new QLabel(this);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setFixedHeight(64);
    Heading = headingLabel(this, QStringLiteral("Heading"), QStringLiteral("Reporte semanal de inventario"));
    auto* top = new QHBoxLayout;
    top->addWidget(Logo);
    top->addWidget(Heading, 1);

    KGg = new QTableView(this);
    KGg->setObjectName(QStringLiteral("KGg"));
    // The headers are only grips: to sort by a column (a click), to move a
    // column or a row (a drag). The titles are the grid's own first rows,
    // in a size that lets "Gastos" fit its 45 pixels; a text wider than its
    // cell is cut at the cell's edge, never shortened to "…".
    KGg->verticalHeader()->setFixedWidth(14);
    KGg->horizontalHeader()->setFixedHeight(14);
    QFont small = KGg->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    KGg->setFont(small);
    KGg->setTextElideMode(Qt::ElideNone);
    KGg->horizontalHeader()->setSectionsClickable(true);
    KGg->horizontalHeader()->setDefaultSectionSize(45);
    KGg->horizontalHeader()->setMinimumSectionSize(10);
    KGg->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    KGg->horizontalHeader()->setSectionsMovable(true);
    KGg->verticalHeader()->setSectionsMovable(true);
    KGg->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed);
    m_model = new PrintGridModel(this);
    m_model->setEditable(true);

    BGRAButton4 = textButton(this, QStringLiteral("BGRAButton4"), QStringLiteral("Vista previa"), QStringLiteral("Vista previa"));
    BGRAButton3 = textButton(this, QStringLiteral("BGRAButton3"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    BGRAButton2 = textButton(this, QStringLiteral("BGRAButton2"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {BGRAButton4, BGRAButton3, BGRAButton2})
        buttons->addWidget(b);

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(KGg, 1);
    v->addLayout(buttons);

    // Enter belongs to the grid's cells, never to a default button.
    for (QPushButton* b : {BGRAButton4, BGRAButton3, BGRAButton2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    on(BGRAButton4, &QPushButton::clicked, this, [this] { BGRAButton4Click(); });
    on(BGRAButton3, &QPushButton::clicked, this, [this] { BGRAButton3Click(); });
    on(BGRAButton2, &QPushButton::clicked, this, [this] { BGRAButton2Click(); });
    // A header dragged elsewhere moves its column or row in the report
    // itself, so that the preview and the print follow; the view keeps
    // showing the report in its own order.
    for (QHeaderView* h : {KGg->horizontalHeader(), KGg->verticalHeader()}) {
        QObject::connect(h, &QHeaderView::sectionMoved, this, [this, h](int, int from, int to) {
            guarded([&] {
                {
                    const QSignalBlocker quiet(h);
                    h->moveSection(to, from);
                }
                const bool columns = h->orientation() == Qt::Horizontal;
                if (m_grid && (columns ? m_grid->moveColumn(from, to) : m_grid->moveRow(from, to)))
                    showPrintGrid(KGg, m_model, m_grid.get());
            });
        });
    }
    // A click on a column's header sorts the ingredient rows by it, the next
    // click the other way round.
    QObject::connect(KGg->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        guarded([&] {
            const bool ascending = !(m_lastSort == col && m_lastAscending);
            m_lastSort = col;
            m_lastAscending = ascending;
            m_model->sort(col, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        });
    });
}

void TFReporteSemanal::BuildReport(const QString& startDate, const QString& endDate, const QImage& logo)
{
    if (m_preview)
        delete m_preview.data();
    const QDate start = QDate::fromString(startDate, QStringLiteral("yyyy-MM-dd"));
    const QDate end = QDate::fromString(endDate, QStringLiteral("yyyy-MM-dd"));
    ProgressWindow& progress = progressWindow();
    struct Close {
        ProgressWindow& p;
        ~Close()
        {
            if (p.finish)
                p.finish();
        }
    } close{progress};
    std::unique_ptr<PrintGrid> g = buildWeeklyGrid(
        base(), start, end,
        [&](int n) {
            if (progress.start)
                progress.start(n);
        },
        [&] {
            if (progress.step)
                progress.step();
        });
    g->setLogo(logo);
    showPrintGrid(KGg, m_model, nullptr);
    m_grid = std::move(g);
    showPrintGrid(KGg, m_model, m_grid.get());
    m_lastSort = -1;
    Logo->setPixmap(logo.isNull() ? QPixmap() : QPixmap::fromImage(logo.scaledToHeight(64, Qt::SmoothTransformation)));
}

void TFReporteSemanal::ShowWeeklyInventoryReport(const QString& startDate, const QString& endDate, const QImage& logo)
{
    BuildReport(startDate, endDate, logo);
    exec();
}

void TFReporteSemanal::BGRAButton4Click()
{
    if (!m_grid)
        return;
    if (m_preview)
        delete m_preview.data();
    m_preview = previewDocument(*m_grid, this);
}

void TFReporteSemanal::BGRAButton3Click()
{
    if (m_grid)
        printDocumentWithSetup(*m_grid);
}

void TFReporteSemanal::BGRAButton2Click()
{
    reject();
}
