/*
 * Looks up products, barcodes and clients, and edits an Order in place. Every lookup ignores
 * letter case and takes the lowest rowid among the matches. Quantity changes go through
 * addQuantities, which throws ConversionError rather than wrapping past the int range, and it
 * throws before the line is changed.
 */
#include "pos/order.h"
#include "store/errors.h"
#include "store/ubase.h"

#include <limits>

namespace trv {

std::optional<CatalogueProduct> productByName(Tbase& db, const QString& name)
{
    const QList<Row> rows = db.Select(
        QStringLiteral("SELECT idproducto, nom, precio FROM producto WHERE nom = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
        {name});
    if (rows.isEmpty())
        return std::nullopt;
    const Row& r = rows.first();
    const QString price = r.at(2).isNull() ? QString() : r.at(2).toString();
    bool ok = false;
    // Surrounding spaces are allowed: " 1500 " gives 1500. "15.5", an empty price or a null price
    // (read as empty) throws instead.
    const int value = price.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(QStringLiteral("Valor U: \"%1\" no es un número entero válido").arg(price));
    return CatalogueProduct{r.at(0).toLongLong(), r.at(1).toString(), value};
}

std::optional<QString> productNameByBarcode(Tbase& db, const QString& code)
{
    // A blank or all-space code returns nullopt without a query, so a product stored with an empty
    // barcode is never found this way.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const QVariant nom = db.Scalar(
        QStringLiteral("SELECT nom FROM producto WHERE barcode = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"), {code});
    if (nom.isNull())
        return std::nullopt;
    return nom.toString();
}

std::optional<OrderClient> clientByCedula(Tbase& db, const QString& cedula)
{
    const QList<Row> rows = db.Select(
        QStringLiteral("SELECT cedula, nom, ape FROM cliente WHERE cedula = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
        {cedula});
    if (rows.isEmpty())
        return std::nullopt;
    const Row& r = rows.first();
    return OrderClient{r.at(0).toString(), r.at(1).toString(), r.at(2).toString()};
}

int addQuantities(int a, int b)
{
    // The sum is taken in 64 bits, so it cannot overflow itself. For example, INT_MAX + 1 is
    // 2147483648, which is past the int maximum and throws.
    const qint64 s = qint64(a) + b;
    if (s > std::numeric_limits<int>::max() || s < std::numeric_limits<int>::min())
        throw ConversionError(QStringLiteral("La cantidad es demasiado grande"));
    return int(s);
}

int addProductLine(Tbase& db, Order& order, const QString& name, int quantity)
{
    // Merging compares names exactly, including letter case, and only with catalogue lines. It
    // does not query the database, so the line keeps its original unit price.
    for (int i = 0; i < order.lines.size(); ++i) {
        OrderLine& l = order.lines[i];
        if (!l.custom && l.name == name) {
            l.quantity = addQuantities(l.quantity, quantity);
            return i;
        }
    }
    const std::optional<CatalogueProduct> p = productByName(db, name);
    if (!p)
        return -1;
    // The line keeps the name as asked for: a name that differs only in
    // letter case makes a line of its own.
    order.lines.append({name, p->price, quantity, false, 0});
    return int(order.lines.size()) - 1;
}

int addCustomLine(Order& order, const QString& name, int price, int quantity)
{
    order.lines.append({name, price, quantity, true, 0});
    return int(order.lines.size()) - 1;
}

void changeQuantity(Order& order, int index, int step)
{
    if (index < 0 || index >= order.lines.size())
        return;
    OrderLine& l = order.lines[index];
    // Any positive step adds exactly one unit. Zero or a negative step removes one unit, but a
    // line at 1 stays at 1. An out-of-range index is ignored.
    if (step > 0)
        l.quantity = addQuantities(l.quantity, 1);
    else if (l.quantity > 1)
        --l.quantity;
}

void removeLine(Order& order, int index)
{
    // An index outside the lines does nothing.
    if (index >= 0 && index < order.lines.size())
        order.lines.removeAt(index);
}

} // namespace trv
