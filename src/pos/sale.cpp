#include "pos/sale.h"
#include "cash/cash.h"
#include "inventory/period.h"
#include "store/errors.h"
#include "store/ubase.h"

#include <QHash>

namespace trv {

namespace {

// A whole number travels as a number, anything else as the text typed.
QVariant numberOrText(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    return ok ? QVariant(v) : QVariant(text);
}

qint64 counterValue(const QVariant& v)
{
    bool ok = false;
    const qint64 n = v.isNull() ? 0 : v.toString().trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw ConversionError(QStringLiteral("El consecutivo de órdenes de compra no es un número: \"%1\"").arg(v.toString()));
    return n;
}

struct ProductRef {
    bool found = false;
    bool custom = false;  // kept in productotemp
    qint64 id = 0;
};

// A temporary product is found by its own id: names of temporary products
// need not be unique, and each keeps its own recipe.
ProductRef findProduct(Tbase& db, const OrderLine& line)
{
    if (line.tempId != 0) {
        if (db.Scalar(QStringLiteral("SELECT 1 FROM productotemp WHERE idproducto = ?"), {line.tempId}).isNull())
            return {};
        return {true, true, line.tempId};
    }
    const QVariant id = db.Scalar(
        QStringLiteral("SELECT idproducto FROM producto WHERE nom = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"), {line.name});
    if (!id.isNull())
        return {true, false, id.toLongLong()};
    return {};
}

QList<Row> recipeOf(Tbase& db, const ProductRef& p)
{
    return db.Select(p.custom ? QStringLiteral("SELECT ingredientes_codingrediente, cantidad FROM proingtemp "
                                               "WHERE producto_idproducto = ? ORDER BY rowid")
                              : QStringLiteral("SELECT ingredientes_codingrediente, cantidad FROM producto_has_ingredientes "
                                               "WHERE producto_idproducto = ? ORDER BY rowid"),
                     {p.id});
}

// The order counter's one row at 0 when there is none yet. Another till
// starting at the same moment may make it first: then this does nothing.
void createOrderCounter(Tbase& db)
{
    db.Exec(QStringLiteral("INSERT INTO consecutivo (idconsecutivo) VALUES (0) ON CONFLICT DO NOTHING"));
}

} // namespace

qint64 nextOrderNumber(Tbase& db)
{
    const QList<Row> rows = db.Select(QStringLiteral("SELECT idconsecutivo FROM consecutivo ORDER BY rowid DESC LIMIT 1"));
    if (rows.isEmpty()) {
        createOrderCounter(db);
        return 1;
    }
    return counterValue(rows.first().at(0)) + 1;
}

bool orderNumberTaken(Tbase& db, qint64 orderNo)
{
    return !db.Scalar(QStringLiteral("SELECT 1 FROM ventas WHERE cod = ?"), {orderNo}).isNull();
}

void advanceOrderCounter(Tbase& db)
{
    db.Exec(QStringLiteral("UPDATE consecutivo SET idconsecutivo = idconsecutivo + 1 "
                           "WHERE rowid = (SELECT rowid FROM consecutivo ORDER BY rowid LIMIT 1)"));
}

StockCheck checkStock(Tbase& db, const QList<OrderLine>& lines)
{
    StockCheck r;
    QHash<qint64, int> index;  // ingredient code -> row of the need table
    for (const OrderLine& line : lines) {
        const ProductRef p = findProduct(db, line);
        if (!p.found)
            continue;
        const QList<Row> recipe = recipeOf(db, p);
        if (recipe.isEmpty())
            continue;
        const double qty = line.quantity;
        for (const Row& rr : recipe) {
            const qint64 code = rr.at(0).toLongLong();
            double need = qty * rr.at(1).toDouble();
            const auto it = index.constFind(code);
            if (it != index.constEnd()) {
                r.needs[*it].need += need;
                need = r.needs[*it].need;
            } else {
                index.insert(code, int(r.needs.size()));
                r.needs.append({code, need});
            }
            const QList<Row> ing =
                db.Select(QStringLiteral("SELECT nom, cantidad FROM ingredientes WHERE codingrediente = ?"), {code});
            if (ing.isEmpty())
                continue;  // a recipe row naming a deleted ingredient has no stock to compare
            if (ing.first().at(1).toDouble() < need) {
                r.ok = false;
                r.message = QStringLiteral("No existe suficiente cantidad del ingrediente ") + ing.first().at(0).toString()
                            + QStringLiteral(" Para El Producto ") + line.name;
                return r;
            }
        }
    }
    return r;
}

void insertGenericClient(Tbase& db)
{
    db.Exec(QStringLiteral("INSERT INTO cliente VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("0"), QStringLiteral("XXXXXXX"), QStringLiteral("XXXXXXX"), QStringLiteral("########"),
             QStringLiteral("XXXXXXXXXX"), QVariant(), QStringLiteral(""), QStringLiteral("")});
}

namespace {

// Takes the order number for the sale in progress, inside its transaction.
// The number shown (`shown`) is used when the counter still stands just
// before it: the counter moves on to it in one statement, which waits for
// any other till's sale holding the counter. A number another till stored
// meanwhile is not used: the sale takes the counter's next free number
// instead. A number the counter never gave (typed, or from before the
// counter) is used as it is and leaves the counter alone.
qint64 claimOrderNumber(Tbase& db, qint64 shown)
{
    const QString first = QStringLiteral("(SELECT rowid FROM consecutivo ORDER BY rowid LIMIT 1)");
    createOrderCounter(db);
    const QList<Row> moved = db.Select(QStringLiteral("UPDATE consecutivo SET idconsecutivo = idconsecutivo + 1 "
                                                      "WHERE rowid = %1 AND idconsecutivo = ? RETURNING idconsecutivo")
                                           .arg(first),
                                       {shown - 1});
    if (!moved.isEmpty())
        return shown;
    if (!orderNumberTaken(db, shown))
        return shown;
    for (int tries = 0; tries < 100000; ++tries) {
        const QList<Row> next = db.Select(QStringLiteral("UPDATE consecutivo SET idconsecutivo = idconsecutivo + 1 "
                                                         "WHERE rowid = %1 RETURNING idconsecutivo")
                                              .arg(first));
        const qint64 n = counterValue(next.value(0).value(0));
        if (!orderNumberTaken(db, n))
            return n;
    }
    throw Error(kMsgNoFreeOrderNumber);
}

} // namespace

QList<RemainingStock> registerSale(Tbase& db, const SaleRecord& s, const std::function<void()>& lineDone,
                                   qint64* storedNumber)
{
    const bool inventoryOpen = s.inventoryState == QLatin1String("A");
    const QString periodDate = inventoryOpen ? s.periodDate : QString();
    // An open period without its date would lose this sale's consumption.
    if (inventoryOpen && !isPeriodDate(periodDate))
        throw Error(kMsgPeriodWithoutDate);
    QList<RemainingStock> remaining;
    QHash<QString, int> noted;

    Transaction t(db);
    // The number first: from here until the end of the transaction no other
    // till's sale moves the counter or the stock under this one.
    const qint64 orderNo = claimOrderNumber(db, s.orderNo);
    // The stock as it stands now, after any sale another till made since
    // the order was checked.
    if (const StockCheck check = checkStock(db, s.lines); !check.ok)
        throw StockShortage(check.message);

    if (s.ensureGenericClient
        && db.Scalar(QStringLiteral("SELECT 1 FROM cliente WHERE cedula = ? COLLATE NOCASE LIMIT 1"), {QStringLiteral("0")})
               .isNull())
        insertGenericClient(db);

    db.Exec(QStringLiteral("INSERT INTO ventas VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {orderNo, numberOrText(s.userId), s.clientCedula, s.date.toString(QStringLiteral("yyyy-MM-dd")),
             s.time.toString(QStringLiteral("HH:mm:ss")), s.discount, s.total, s.sub, s.iva, s.payment, s.paid,
             s.change});
    if (s.cashSession > 0)
        linkSaleToSession(db, orderNo, s.cashSession, s.appliedDiscount);

    for (const OrderLine& line : s.lines) {
        const ProductRef p = findProduct(db, line);
        if (p.found) {
            const QString id = p.custom ? QStringLiteral("0") + QString::number(p.id) : QString::number(p.id);
            db.Exec(QStringLiteral("INSERT INTO producto_has_ventas VALUES (?, ?, ?)"), {id, orderNo, line.quantity});
            const double qty = line.quantity;
            for (const Row& rr : recipeOf(db, p)) {
                const qint64 code = rr.at(0).toLongLong();
                const double consumed = rr.at(1).toDouble() * qty;
                // Lowered where it is stored, never written back from a
                // value read earlier.
                const QList<Row> ing = db.Select(QStringLiteral("UPDATE ingredientes SET cantidad = cantidad - ? "
                                                                "WHERE codingrediente = ? RETURNING nom, cantidad"),
                                                 {consumed, code});
                if (ing.isEmpty())
                    continue;
                const double left = ing.first().at(1).toDouble();
                const QString name = ing.first().at(0).toString();
                const auto it = noted.constFind(name);
                if (it != noted.constEnd()) {
                    remaining[*it].quantity = left;
                } else {
                    noted.insert(name, int(remaining.size()));
                    remaining.append({name, left});
                }
                if (inventoryOpen)
                    recordStockChange(db, periodDate, code, left, consumed);
            }
        }
        if (lineDone)
            lineDone();
    }

    db.Exec(QStringLiteral("UPDATE cliente SET ultima = ? WHERE rowid = "
                           "(SELECT rowid FROM cliente WHERE cedula = ? COLLATE NOCASE ORDER BY rowid LIMIT 1)"),
            {s.date.toString(QStringLiteral("yyyy-MM-dd")), s.clientCedula});
    t.Commit();
    if (storedNumber)
        *storedNumber = orderNo;
    return remaining;
}

} // namespace trv
