#pragma once
// The stored orders ("Orden de compra"): the list of every stored sale, the
// search in it, the printable order document, taking an order back to the
// sale screen with its stock given back, and deleting orders. No widgets.
#include "reports/orders_hooks.h"
#include "reports/printgrid.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class Tbase;

namespace trv {

struct OrderListRow {
    QString number;   // ventas.cod
    QString cedula;   // ventas.cliente_cedula
    QString date;     // ventas.fecha
    QString time;     // ventas.hora
    QString total;    // ventas.total
};

// Every stored order, in table order.
QVector<OrderListRow> readOrderList(Tbase& db);

// The first row from the top whose order number equals the text, whose client
// id starts with it or whose date equals it (exact text); -1 when none. An
// empty text matches the first row.
int findOrder(const QVector<OrderListRow>& rows, const QString& text);

// The order list as the grid shows it: five columns "Orden",
// "Cedula Cliente ", "Fecha", "Hora", "Total".
class OrderListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void load(Tbase& db);   // reads the whole table again
    void clear();           // no rows
    const QVector<OrderListRow>& rows() const { return m_rows; }
    const OrderListRow& at(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<OrderListRow> m_rows;
};

// The printable document of one order: six equal columns; the heading, the
// order's number, date and time, the client, one row per sale line (product
// name, price, quantity) and the seller, payment form, subtotal, tax, amount
// paid, change and total. `logo` (when given) is printed at the top.
std::unique_ptr<PrintGrid> buildOrderDocument(Tbase& db, qint64 number, const QString& title = QStringLiteral("REPORTE ORDEN DE COMPRA"),
                                              const QImage& logo = {});

// Takes a stored order back for changes, in one transaction: each line's
// recipe ingredients get back recipe quantity x line quantity, then the order
// and its lines are deleted. Either all of it is stored or nothing. Returns
// the order as the sale screen takes it (lines whose product no longer exists
// are left out). `lineDone` runs after each stored line. Error
// "ORDEN NO ENCONTRADA" when the order is not stored.
ReopenedOrder reopenOrder(Tbase& db, const QString& number, const std::function<void(int lines)>& started = {},
                          const std::function<void()>& lineDone = {});

// Deletes one order and its lines (stock is not given back), in one
// transaction with its audit row and its place among the voids of the open
// cash session. The reason is required (kMsgReasonNeeded); an order that is
// not stored leaves everything as it was.
void deleteOrder(Tbase& db, const QString& number, const QString& reason);
// Deletes every order and every sale line, the same way.
void deleteAllOrders(Tbase& db, const QString& reason);

} // namespace trv
