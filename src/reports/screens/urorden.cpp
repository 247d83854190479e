#include "reports/screens/urorden.h"
#include "reports/screens/gridpreview.h"
#include "reports/orders_ops.h"
#include "store/ubase.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace trv;

TFOrden::TFOrden(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TFOrden"));
    Kgg = new QTableView(this);
    Kgg->setObjectName(QStringLiteral("Kgg"));
    Kgg->horizontalHeader()->hide();
    Kgg->verticalHeader()->hide();
    Kgg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new PrintGridModel(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Kgg);
    resize(740, 480);
}

void TFOrden::ShowOrderDocument(const QString& title, qint64 number, const QImage& logo)
{
    // A preview still open shows the previous document: it goes first.
    if (m_preview)
        delete m_preview.data();
    std::unique_ptr<PrintGrid> doc = buildOrderDocument(base(), number, title, logo);
    showPrintGrid(Kgg, m_model, nullptr);
    m_doc = std::move(doc);
    showPrintGrid(Kgg, m_model, m_doc.get());
    setWindowTitle(title);
    // Opened from the modal order list, the preview belongs to it, or the
    // list would keep it from taking any click.
    QWidget* owner = QApplication::activeModalWidget();
    m_preview = previewDocument(*m_doc, owner ? owner : this);
    m_preview->setWindowTitle(title);
}
