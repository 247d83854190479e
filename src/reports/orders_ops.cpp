/*
 * Backs the stored-orders screen with a paged table model over ventas, order search, the printable
 * order sheet, and the operations that reopen or delete stored orders. The model holds a sliding
 * window of rows read by keyset queries on cod. readEarlier and readLater extend the window, it is
 * capped at kMostRows, and it reads from the database kept by the last reset. Reopening and
 * deleting each run in one Transaction and write the audit entry before the rows are removed. The
 * two hooks are function-local statics, empty until the sale screen's wiring fills them.
 */
#include "reports/orders_ops.h"
#include "cash/audit.h"
#include "cash/cash.h"
#include "store/errors.h"
#include "store/ubase.h"

#include <QLocale>

#include <algorithm>

namespace trv {

namespace {

// The message of the Error thrown when a reopened order no longer exists.
const QString kNotFound = QStringLiteral("ORDEN NO ENCONTRADA");

// An order number travels as a number when it is one, else as its text.
QVariant numberValue(const QString& text)
{
    // " 42 " travels as the number 42, while "A7" stays the text "A7".
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    return ok ? QVariant(v) : QVariant(text);
}

QString textOf(Cursor& st, int col)
{
    // A NULL column reads as an empty string.
    return st.type(col) == ValueType::Null ? QString() : QString::fromUtf8(st.text(col));
}

// A stored price or quantity as the order's whole number (nearest; text
// that is no number counts 0).
int wholeOf(const QString& text)
{
    // The C locale reads a dot as the decimal point: "12.5" gives 13.
    return qRound(QLocale::c().toDouble(text));
}

struct StoredProduct {
    bool found = false;
    bool custom = false;
    qint64 id = 0;
    QString name;
    QString price;
};

// The product of a sale line: an id text starting with "0" names a custom
// product kept in productotemp by the number after it, any other a catalogue
// product.
StoredProduct productOfLine(Tbase& db, const QString& idText)
{
    StoredProduct p;
    // The leading zero is checked on the raw text before it is read as a number: "012" is custom
    // product 12 in productotemp, "12" is catalogue product 12.
    const bool custom = idText.startsWith(QLatin1Char('0'));
    bool ok = false;
    const qint64 id = idText.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return p;
    // SELECT * relies on the table's column order: the name comes from the third column and the
    // price from the fourth, so a row with fewer than four columns counts as not found.
    const QList<Row> rows = db.Select(custom ? QStringLiteral("SELECT * FROM productotemp WHERE idproducto = ? ORDER BY rowid LIMIT 1")
                                             : QStringLiteral("SELECT * FROM producto WHERE idproducto = ? ORDER BY rowid LIMIT 1"),
                                      {id});
    if (rows.isEmpty() || rows.first().size() < 4)
        return p;
    p.found = true;
    p.custom = custom;
    p.id = id;
    p.name = storedValueText(rows.first().at(2));
    p.price = storedValueText(rows.first().at(3));
    return p;
}

} // namespace

// ---------------------------------------------------------------- the list

namespace {

// The trailing space lets the WHERE or ORDER BY part follow directly.
const QString kListColumns = QStringLiteral("SELECT cod, cliente_cedula, fecha, hora, total FROM ventas ");

// At most `limit` orders of a keyset query, in the order it reads them.
QVector<OrderListRow> readOrders(Tbase& db, const QString& rest, QVariantList params, int limit)
{
    QVector<OrderListRow> out;
    // The limit is bound last, after the caller's parameters, to match the final placeholder.
    params << limit;
    const std::unique_ptr<Cursor> st = db.Read(kListColumns + rest + QStringLiteral(" LIMIT ?"), params);
    while (st->next()) {
        OrderListRow r;
        // The same first column gives both the numeric key used for ordering and searching and the
        // text that is shown.
        r.cod = st->value(0).toLongLong();
        r.number = textOf(*st, 0);
        r.cedula = textOf(*st, 1);
        r.date = textOf(*st, 2);
        r.time = textOf(*st, 3);
        r.total = textOf(*st, 4);
        out.append(r);
    }
    return out;
}

// Orders after the number (all from the first when none), lowest first.
QVector<OrderListRow> ordersAfter(Tbase& db, std::optional<qint64> after, int limit, bool orEqual = false)
{
    if (!after)
        return readOrders(db, QStringLiteral("ORDER BY cod"), {}, limit);
    // orEqual includes the order itself, as showAround needs.
    return readOrders(db, orEqual ? QStringLiteral("WHERE cod >= ? ORDER BY cod") : QStringLiteral("WHERE cod > ? ORDER BY cod"),
                      {*after}, limit);
}

// Orders before the number (all from the last when none), lowest first.
QVector<OrderListRow> ordersBefore(Tbase& db, std::optional<qint64> before, int limit)
{
    // Reading downward keeps the rows nearest the bound when the limit cuts, and reversing then
    // restores ascending order.
    QVector<OrderListRow> rows = before ? readOrders(db, QStringLiteral("WHERE cod < ? ORDER BY cod DESC"), {*before}, limit)
                                        : readOrders(db, QStringLiteral("ORDER BY cod DESC"), {}, limit);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// The first order whose client id starts with the text: the ids that start
// with it are walked one by one through the index (each a single seek), and
// the lowest order of each is read the same way. The cost follows the number
// of different clients, not the number of sales.
QVariant firstOrderOfClientPrefix(Tbase& db, const QString& prefix)
{
    // The recursion starts at the lowest id not below the prefix and steps to the next higher id
    // while the current one still starts with it; the first id past the prefix, or NULL at the
    // end, stops it. The final select keeps only the matching ids and takes the lowest cod among
    // their first orders. With prefix "10" and text ids "10", "105", "11", the walk visits all
    // three and drops "11".
    return db.Scalar(QStringLiteral("WITH RECURSIVE c(ced) AS ("
                                    " SELECT min(cliente_cedula) FROM ventas WHERE cliente_cedula >= ?"
                                    " UNION ALL"
                                    " SELECT (SELECT min(v.cliente_cedula) FROM ventas AS v WHERE v.cliente_cedula > c.ced)"
                                    " FROM c WHERE substr(c.ced, 1, length(?)) = ?)"
                                    " SELECT min(f.cod) FROM (SELECT (SELECT min(v.cod) FROM ventas AS v"
                                    " WHERE v.cliente_cedula = c.ced) AS cod FROM c WHERE substr(c.ced, 1, length(?)) = ?) AS f"),
                     {prefix, prefix, prefix, prefix, prefix});
}

std::optional<qint64> firstOrder(Tbase& db)
{
    const QVariant first = db.Scalar(QStringLiteral("SELECT min(cod) FROM ventas"));
    return first.isNull() ? std::nullopt : std::optional<qint64>(first.toLongLong());
}

} // namespace

std::optional<qint64> findOrder(Tbase& db, const QString& text)
{
    if (text.isEmpty())
        return firstOrder(db);
    // The text is tried as a number, as a date and as a client id prefix, and the lowest matching
    // order wins; "12" may match order 12 and an earlier sale of client 120.
    std::optional<qint64> found;
    auto consider = [&found](const QVariant& v) {
        if (!v.isNull() && (!found || v.toLongLong() < *found))
            found = v.toLongLong();
    };
    // The number, when the text is one as the list writes it.
    bool isNumber = false;
    const qint64 n = text.toLongLong(&isNumber, 10);
    // The round trip rejects texts the list never shows as a number, such as "007" or "+7".
    if (isNumber && QString::number(n) == text)
        consider(db.Scalar(QStringLiteral("SELECT cod FROM ventas WHERE cod = ?"), {n}));
    consider(db.Scalar(QStringLiteral("SELECT cod FROM ventas WHERE fecha = ? ORDER BY cod LIMIT 1"), {text}));
    consider(firstOrderOfClientPrefix(db, text));
    return found;
}

namespace {
std::optional<qint64> numberOf(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}
} // namespace

std::optional<qint64> orderAfter(Tbase& db, qint64 number)
{
    // A NULL result, when no order lies beyond, becomes no value.
    return numberOf(db.Scalar(QStringLiteral("SELECT min(cod) FROM ventas WHERE cod > ?"), {number}));
}

std::optional<qint64> orderBefore(Tbase& db, qint64 number)
{
    return numberOf(db.Scalar(QStringLiteral("SELECT max(cod) FROM ventas WHERE cod < ?"), {number}));
}

void OrderListModel::reset(Tbase& db, QVector<OrderListRow> rows, bool atStart, bool atEnd)
{
    // The database pointer is kept for readEarlier and readLater, so it must outlive the model or
    // be replaced by the next reset.
    beginResetModel();
    m_db = &db;
    m_rows = std::move(rows);
    m_atStart = atStart;
    m_atEnd = atEnd;
    endResetModel();
}

void OrderListModel::showFirst(Tbase& db)
{
    // Asking for one row beyond a page shows whether more follow; that row is dropped before
    // display.
    QVector<OrderListRow> rows = ordersAfter(db, std::nullopt, kPage + 1);
    const bool more = rows.size() > kPage;
    if (more)
        rows.removeLast();
    reset(db, std::move(rows), true, !more);
}

void OrderListModel::showLast(Tbase& db)
{
    QVector<OrderListRow> rows = ordersBefore(db, std::nullopt, kPage + 1);
    const bool more = rows.size() > kPage;
    // Here the extra row is at the front, the oldest one, so it is the one removed.
    if (more)
        rows.removeFirst();
    reset(db, std::move(rows), !more, true);
}

void OrderListModel::showAround(Tbase& db, qint64 number)
{
    // Half a page before the order, so that it does not stand at the edge.
    QVector<OrderListRow> before = ordersBefore(db, number, kPage / 2 + 1);
    // Up to kPage / 2 orders are read below the number, then up to kPage from the number itself
    // on; each read asks for one more to learn whether the list goes further that way.
    const bool earlier = before.size() > kPage / 2;
    if (earlier)
        before.removeFirst();
    QVector<OrderListRow> after = ordersAfter(db, number, kPage + 1, true);
    const bool later = after.size() > kPage;
    if (later)
        after.removeLast();
    // If the number itself is not stored, the list simply continues with the next higher orders.
    before += after;
    reset(db, std::move(before), !earlier, !later);
}

void OrderListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    // squeeze gives back the memory of the rows, not just the count.
    m_rows.squeeze();
    m_atStart = true;
    m_atEnd = true;
    endResetModel();
}

int OrderListModel::readEarlier()
{
    // Nothing is read at the start, on an empty list, or before any reset has set a database.
    if (m_atStart || m_rows.isEmpty() || !m_db)
        return 0;
    QVector<OrderListRow> rows = ordersBefore(*m_db, m_rows.first().cod, kPage + 1);
    m_atStart = rows.size() <= kPage;
    if (!m_atStart)
        rows.removeFirst();
    // Rows are prepended and announced as inserted at the top, which keeps the ascending order
    // rowOf needs.
    const int added = int(rows.size());
    if (added > 0) {
        beginInsertRows({}, 0, added - 1);
        rows += m_rows;
        m_rows = std::move(rows);
        endInsertRows();
    }
    // Past kMostRows the newest rows are cut from the bottom, and the list then no longer reaches
    // the end.
    if (m_rows.size() > kMostRows) {
        beginRemoveRows({}, kMostRows, int(m_rows.size()) - 1);
        m_rows.resize(kMostRows);
        m_atEnd = false;
        endRemoveRows();
    }
    return added;
}

int OrderListModel::readLater()
{
    if (m_atEnd || m_rows.isEmpty() || !m_db)
        return 0;
    QVector<OrderListRow> rows = ordersAfter(*m_db, m_rows.last().cod, kPage + 1);
    m_atEnd = rows.size() <= kPage;
    if (!m_atEnd)
        rows.removeLast();
    if (!rows.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size()) - 1);
        m_rows += rows;
        endInsertRows();
    }
    // Returns the number of rows dropped from the top when the list passes kMostRows, or 0 when
    // none were; rows added are not counted.
    int removed = 0;
    if (m_rows.size() > kMostRows) {
        removed = int(m_rows.size()) - kMostRows;
        beginRemoveRows({}, 0, removed - 1);
        m_rows.remove(0, removed);
        m_atStart = false;
        endRemoveRows();
    }
    return removed;
}

int OrderListModel::rowOf(qint64 number) const
{
    // Rows are held in order of their numbers.
    const auto it = std::lower_bound(m_rows.cbegin(), m_rows.cend(), number,
                                     [](const OrderListRow& r, qint64 n) { return r.cod < n; });
    // Gives -1 when the number is outside the window or not stored.
    return it != m_rows.cend() && it->cod == number ? int(it - m_rows.cbegin()) : -1;
}

int OrderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OrderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    // Tooltips return the same text as the cell.
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const OrderListRow& r = m_rows.at(index.row());
    switch (index.column()) {
    case 0: return r.number;
    case 1: return r.cedula;
    case 2: return r.date;
    case 3: return r.time;
    case 4: return r.total;
    default: return {};
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList headers = {QStringLiteral("Orden"), QStringLiteral("Cedula Cliente "), QStringLiteral("Fecha"),
                                        QStringLiteral("Hora"), QStringLiteral("Total")};
    // Sections outside the five headings give no value.
    return section >= 0 && section < headers.size() ? headers.at(section) : QVariant();
}

// ---------------------------------------------------------------- document

std::unique_ptr<PrintGrid> buildOrderDocument(Tbase& db, qint64 n, const QString& title, const QImage& logo)
{
    // Six fixed rows of headings and fields over six columns paired by spanRow; product rows and
    // the four closing rows are added after them.
    auto g = std::make_unique<PrintGrid>(6, 6);
    g->setTitle(title);
    g->setLogo(logo);
    g->setDefaultColumnWidth(118);
    auto spanRow = [&](int r) {
        g->merge(r, 0, 1, 2);
        g->merge(r, 2, 1, 2);
        g->merge(r, 4, 1, 2);
    };
    auto setRow = [&](int r, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            g->setCell(r, c, cells.at(c));
    };
    spanRow(0);
    g->setCell(0, 2, QStringLiteral("ORDEN DE COMPRA"));
    // Rows 1 to 3 alternate label and value cells: labels in even columns, with values filled into
    // the odd ones below.
    setRow(1, {QStringLiteral("Orden de compra Nº"), {}, QStringLiteral("Fecha"), {}, QStringLiteral("Hora"), {}});
    setRow(2, {QStringLiteral("CC"), {}, QStringLiteral("Nombre"), {}, QStringLiteral("Apellido"), {}});
    setRow(3, {QStringLiteral("Tel"), {}, QStringLiteral("Dir"), {}, QStringLiteral("Ultima Compra"), {}});
    spanRow(4);
    g->setCell(4, 2, QStringLiteral("PRODUCTOS"));
    spanRow(5);
    g->setCell(5, 0, QStringLiteral("NOMBRE"));
    g->setCell(5, 2, QStringLiteral("VALOR"));
    g->setCell(5, 4, QStringLiteral("CANTIDAD"));

    // The order with its seller; the client and the seller may have been
    // deleted since, which leaves their cells empty but keeps the rest.
    const QList<Row> sale = db.Select(
        QStringLiteral("SELECT A.cod, A.fecha, A.hora, A.total, A.cliente_cedula, A.sub, A.IVA, A.pago, A.pagado, A.cambio, "
                       "(SELECT E.nombre FROM usuario AS E WHERE E.idusuario = A.usuario_idusuario ORDER BY E.rowid LIMIT 1), "
                       "A.descuento "
                       "FROM ventas AS A WHERE A.cod = ?"),
        {n});
    // Each closing row has labels at 0 and 3 and values at 1 and 4; the values stay empty when the
    // order is not found, so the sheet still prints its frame.
    QStringList closing[4] = {{QStringLiteral("Vendedor:"), {}, {}, QStringLiteral("Frm Pago:"), {}},
                              {QStringLiteral("Sub Total:"), {}, {}, QStringLiteral("IVA:"), {}},
                              {QStringLiteral("Pagado"), {}, {}, QStringLiteral("Cambio:"), {}},
                              {QStringLiteral("Total:"), {}, {}, QStringLiteral("Descuento:"), {}}};
    // Amounts to the peso; the stored values keep their decimals.
    auto pesos = [](const QVariant& v) { return applyMask(storedValueText(v), QStringLiteral("0")); };
    if (!sale.isEmpty()) {
        // Column indexes follow the select above: 0 number, 1 date, 2 hour, 3 total, 4 client id,
        // 5 subtotal, 6 IVA, 7 payment form, 8 paid, 9 change, 10 seller, 11 discount.
        const Row& s = sale.first();
        g->setCell(1, 1, storedValueText(s.at(0)));
        g->setCell(1, 3, storedValueText(s.at(1)));
        g->setCell(1, 5, storedValueText(s.at(2)));
        g->setCell(2, 1, storedValueText(s.at(4)));
        // The client is looked up by the id stored on the sale, and only its first row is used.
        const QList<Row> client = db.Select(
            QStringLiteral("SELECT nom, ape, tel, dir, ultima FROM cliente WHERE cedula = ? ORDER BY rowid LIMIT 1"), {s.at(4)});
        if (!client.isEmpty()) {
            const Row& c = client.first();
            g->setCell(2, 3, storedValueText(c.at(0)));
            g->setCell(2, 5, storedValueText(c.at(1)));
            g->setCell(3, 1, storedValueText(c.at(2)));
            g->setCell(3, 3, storedValueText(c.at(3)));
            g->setCell(3, 5, storedValueText(c.at(4)));
        }
        const QList<Row> lines = db.Select(
            QStringLiteral("SELECT producto_idproducto, cantidad FROM producto_has_ventas WHERE ventas_cod = ? ORDER BY rowid"), {n});
        for (const Row& l : lines) {
            const StoredProduct p = productOfLine(db, storedValueText(l.at(0)));
            // Lines whose product cannot be found are left out of the sheet.
            if (!p.found)
                continue;
            const int r = g->addRow();
            spanRow(r);
            g->setCell(r, 0, p.name);
            g->setCell(r, 2, p.price);
            // The quantity is shown as stored, not rounded like the amounts.
            g->setCell(r, 4, storedValueText(l.at(1)));
        }
        closing[0][1] = storedValueText(s.at(10));
        closing[0][4] = storedValueText(s.at(7));
        closing[1][1] = pesos(s.at(5));
        closing[1][4] = pesos(s.at(6));
        closing[2][1] = pesos(s.at(8));
        closing[2][4] = pesos(s.at(9));
        closing[3][1] = pesos(s.at(3));
        closing[3][4] = pesos(s.at(11));
    }
    // Closing rows always follow the products, without merges, even for a missing order.
    for (const QStringList& cells : closing)
        setRow(g->addRow(), cells);
    return g;
}

// ---------------------------------------------------------------- changes

namespace {
// One stored order as the audit trail names it.
QString orderSummary(Tbase& db, const QVariant& n)
{
    const QList<Row> r = db.Select(QStringLiteral("SELECT cod, fecha, hora, cliente_cedula, pago, total FROM ventas WHERE cod = ?"), {n});
    // Returns an empty summary when the order no longer exists.
    if (r.isEmpty())
        return QString();
    const Row& o = r.first();
    return QStringLiteral("Orden %1 del %2 %3, cliente %4, %5, total %6")
        .arg(storedValueText(o.at(0)), storedValueText(o.at(1)), storedValueText(o.at(2)), storedValueText(o.at(3)),
             storedValueText(o.at(4)), moneyText(o.at(5).toLongLong()));
}
} // namespace

ReopenedOrder reopenOrder(Tbase& db, const QString& number, const std::function<void(int)>& started,
                          const std::function<void()>& lineDone)
{
    // The whole reopen runs in one transaction: the restock, the audit entry and both deletes are
    // committed together at the end.
    const QVariant n = numberValue(number);
    Transaction t(db);
    const QList<Row> sale = db.Select(QStringLiteral("SELECT cod, cliente_cedula FROM ventas WHERE cod = ?"), {n});
    // An order already gone throws kNotFound before anything is changed.
    if (sale.isEmpty())
        throw Error(kNotFound);

    ReopenedOrder o;
    // The screen takes the number as an integer read from the trimmed text.
    o.order.number = number.trimmed().toLongLong();
    // The id is compared without letter case, and the order keeps the client's own stored id.
    const QList<Row> client = db.Select(
        QStringLiteral("SELECT cedula, nom, ape FROM cliente WHERE cedula = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
        {storedValueText(sale.first().at(1))});
    // The order keeps its client when the client still exists, else it has none.
    if (!client.isEmpty()) {
        o.order.clientChosen = true;
        o.order.clientCedula = storedValueText(client.first().at(0));
        o.clientName = storedValueText(client.first().at(1));
        o.clientSurname = storedValueText(client.first().at(2));
    }

    const QList<Row> lines = db.Select(
        QStringLiteral("SELECT producto_idproducto, cantidad FROM producto_has_ventas WHERE ventas_cod = ? ORDER BY rowid"), {n});
    // started gets the count of all lines, and lineDone runs for each one, found or not, so the
    // progress reaches its maximum.
    if (started)
        started(int(lines.size()));
    for (const Row& l : lines) {
        const StoredProduct p = productOfLine(db, storedValueText(l.at(0)));
        if (p.found) {
            const QString qtyText = storedValueText(l.at(1));
            OrderLine line;
            line.name = p.name;
            // Price and quantity are rounded to whole numbers: a stored quantity of 2.6 gives 3.
            line.price = wholeOf(p.price);
            line.quantity = wholeOf(qtyText);
            // A custom product sells again as itself, never merged with another line.
            line.tempId = p.custom ? p.id : 0;
            line.custom = line.tempId > 0;
            o.order.lines.append(line);
            // The restock uses the exact quantity, read from text with toDecimal when it is stored
            // as a string.
            const double qty = l.at(1).typeId() == QMetaType::QString ? toDecimal(qtyText) : l.at(1).toDouble();
            // Each ingredient in the product's recipe (proingtemp for custom products,
            // producto_has_ingredientes otherwise) gets back its recipe amount times the quantity:
            // 0.2 per unit with 3 sold adds 0.6.
            db.Exec(p.custom ? QStringLiteral("UPDATE ingredientes SET cantidad = cantidad + "
                                              "(SELECT SUM(R.cantidad) FROM proingtemp AS R WHERE R.producto_idproducto = ? "
                                              "AND R.ingredientes_codingrediente = ingredientes.codingrediente) * ? "
                                              "WHERE codingrediente IN (SELECT ingredientes_codingrediente FROM proingtemp "
                                              "WHERE producto_idproducto = ?)")
                             : QStringLiteral("UPDATE ingredientes SET cantidad = cantidad + "
                                              "(SELECT SUM(R.cantidad) FROM producto_has_ingredientes AS R WHERE R.producto_idproducto = ? "
                                              "AND R.ingredientes_codingrediente = ingredientes.codingrediente) * ? "
                                              "WHERE codingrediente IN (SELECT ingredientes_codingrediente FROM producto_has_ingredientes "
                                              "WHERE producto_idproducto = ?)"),
                    {p.id, qty, p.id});
        }
        if (lineDone)
            lineDone();
    }
    // The summary reads the sale row, so the audit entry must come before the deletes.
    appendAudit(db, kAuditReopenOrder, orderSummary(db, n));
    unlinkSale(db, n);
    db.Exec(QStringLiteral("DELETE FROM ventas WHERE cod = ?"), {n});
    db.Exec(QStringLiteral("DELETE FROM producto_has_ventas WHERE ventas_cod = ?"), {n});
    t.Commit();
    return o;
}

void deleteOrder(Tbase& db, const QString& number, const QString& reason)
{
    // The reason is checked before the transaction opens.
    checkReason(reason);
    const QVariant n = numberValue(number);
    Transaction t(db);
    // An order already gone (deleted elsewhere) leaves nothing to record.
    if (db.Scalar(QStringLiteral("SELECT 1 FROM ventas WHERE cod = ?"), {n}).isNull())
        return;
    // Recorded while the row still exists, since orderSummary reads it.
    appendAudit(db, kAuditDeleteOrder, orderSummary(db, n), reason);
    recordVoids(db, n, reason);
    db.Exec(QStringLiteral("DELETE FROM ventas WHERE cod = ?"), {n});
    db.Exec(QStringLiteral("DELETE FROM producto_has_ventas WHERE ventas_cod = ?"), {n});
    t.Commit();
}

void deleteAllOrders(Tbase& db, const QString& reason)
{
    checkReason(reason);
    Transaction t(db);
    // An aggregate always yields one row; with no orders the count and the total are 0.
    const QList<Row> all = db.Select(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(total), 0), MIN(cod), MAX(cod) FROM ventas"));
    const Row& a = all.first();
    appendAudit(db, kAuditDeleteAllOrders,
                QStringLiteral("Órdenes: %1 (de la %2 a la %3), total %4")
                    .arg(a.at(0).toLongLong())
                    .arg(storedValueText(a.at(2)), storedValueText(a.at(3)), moneyText(a.at(1).toLongLong())),
                reason);
    recordVoids(db, QVariant(), reason);
    db.Exec(QStringLiteral("DELETE FROM ventas"));
    db.Exec(QStringLiteral("DELETE FROM producto_has_ventas"));
    t.Commit();
}

// ---------------------------------------------------------------- hooks

std::function<void(const ReopenedOrder&)>& reopenOnSaleScreen()
{
    // A function-local static, built on first call; an empty function means the hook was not set.
    static std::function<void(const ReopenedOrder&)> hook;
    return hook;
}

ProgressWindow& progressWindow()
{
    // One window object for the program, built on first call, with its three functions empty until
    // set.
    static ProgressWindow w;
    return w;
}

} // namespace trv
