#pragma once
// The stored orders ("Orden de compra"): the list of every stored sale, the
// search in it, the printable order document, taking an order back to the
// sale screen with its stock given back, and deleting orders. No widgets.
#include "reports/orders_hooks.h"
#include "reports/printgrid.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class Tbase;

namespace trv {

struct OrderListRow {
    qint64 cod = 0;   // ventas.cod, the order number
    QString number;   // ventas.cod as text
    QString cedula;   // ventas.cliente_cedula
    QString date;     // ventas.fecha
    QString time;     // ventas.hora
    QString total;    // ventas.total
};

// The number of the first order (lowest number first) whose number equals
// the text, whose client id starts with it or whose date equals it (exact
// text); none when no order matches. An empty text matches the first order.
// Each of the three is answered by an index of ventas, whatever the history
// holds.
std::optional<qint64> findOrder(Tbase& db, const QString& text);
// The order that follows (precedes) the one with this number in the list.
std::optional<qint64> orderAfter(Tbase& db, qint64 number);
std::optional<qint64> orderBefore(Tbase& db, qint64 number);

// The order list as the grid shows it: five columns "Orden",
// "Cedula Cliente ", "Fecha", "Hora", "Total". The list is every stored
// order by number; the model holds a window of it, a few pages of
// consecutive orders read by their numbers (keyset), so that opening it,
// moving to either end or to a found order costs the same with any number
// of stored orders. Reading on at one end lets go of rows at the other.
class OrderListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPage = 128;          // rows read at a time
    static constexpr int kMostRows = 3 * kPage; // rows held at most

    explicit OrderListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void load(Tbase& db) { showFirst(db); }
    void showFirst(Tbase& db);          // the first orders
    void showLast(Tbase& db);           // the last orders
    void showAround(Tbase& db, qint64 number);  // the orders around this number
    void clear();                        // no rows
    // Reads the page before the first row held (after the last one) and lets
    // go of rows at the other end beyond kMostRows. Returns the rows added
    // at the top (removed from the top).
    int readEarlier();
    int readLater();

    bool atStart() const { return m_atStart; }   // the first row is the first order
    bool atEnd() const { return m_atEnd; }       // the last row is the last order
    bool isEmpty() const { return m_rows.isEmpty(); }
    int rowOf(qint64 number) const;              // -1 when not held
    const QVector<OrderListRow>& rows() const { return m_rows; }
    const OrderListRow& at(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reset(Tbase& db, QVector<OrderListRow> rows, bool atStart, bool atEnd);

    QPointer<Tbase> m_db;
    QVector<OrderListRow> m_rows;
    bool m_atStart = true;
    bool m_atEnd = true;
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
