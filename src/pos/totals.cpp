/*
 * Turns an order's lines, discount and amount paid into the Totals figures, keeping every sum
 * inside the int range. The text overload converts each cell with amount, which throws
 * ConversionError naming the field. It then builds typed OrderLines and hands them to the typed
 * overload, so both paths share one set of rules.
 */
#include "pos/totals.h"
#include "store/errors.h"

#include <limits>

namespace trv {

namespace {

constexpr qint64 kMax = std::numeric_limits<int>::max();
constexpr qint64 kMin = std::numeric_limits<int>::min();

int amount(const QString& text, const QString& what)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(QStringLiteral("%1: \"%2\" no es un número entero válido").arg(what, text));
    return v;
}

int checked(qint64 v)
{
    if (v > kMax || v < kMin)
        throw ConversionError(QStringLiteral("El valor de la orden es demasiado grande"));
    return int(v);
}

} // namespace

std::optional<int> amountOf(const QString& text, const QString& what)
{
    if (text.isEmpty())
        return std::nullopt;
    return amount(text, what);
}

Totals computeTotals(const QList<OrderLine>& lines, std::optional<int> discount, std::optional<int> paid,
                     const QString& regimen, int previousChange)
{
    Totals t;
    qint64 subtotal = 0;
    for (const OrderLine& l : lines) {
        // Each line's product is widened to 64 bits. The running sum is checked after every line,
        // so an overflow throws before the sum is narrowed to int.
        subtotal += qint64(l.price) * l.quantity;
        checked(subtotal);
    }
    t.subtotal = int(subtotal);
    // A discount equal to or above the subtotal is ignored entirely. With a subtotal of 5000, a
    // discount of 5000 leaves the total at 5000.
    if (discount && *discount < t.subtotal)
        t.total = t.subtotal - *discount;
    else
        t.total = t.subtotal;
    if (regimen == QLatin1String("COMUN")) {
        const long double iva = static_cast<long double>(t.total) * kTaxRate;
        t.iva = static_cast<double>(iva);
        // The tax is taken out of the total, not added to it. Example: a total of 10000 gives iva
        // 1600 and sub 8400.
        t.sub = static_cast<double>(static_cast<long double>(t.total) - static_cast<long double>(t.iva));
    } else {
        t.iva = 0;
        t.sub = t.total;
    }
    // Example: paid 20000 on a total of 18500 gives change 1500. A payment below the total gives a
    // negative change.
    if (paid)
        t.change = checked(qint64(*paid) - t.total);
    else
        t.change = previousChange;
    return t;
}

Totals computeTotals(const QList<TotalsLine>& lines, const QString& discount, const QString& paid,
                     const QString& regimen, int previousChange)
{
    QList<OrderLine> typed;
    for (const TotalsLine& l : lines) {
        // Such a line is skipped before its price is converted, so a bad price on it raises
        // nothing.
        if (l.quantity.isEmpty())
            continue;
        typed.append({QString(), amount(l.price, QStringLiteral("Valor U")), amount(l.quantity, QStringLiteral("Cantidad"))});
    }
    return computeTotals(typed, amountOf(discount, QStringLiteral("Descuento")),
                         amountOf(paid, QStringLiteral("Valor pagado")), regimen, previousChange);
}

} // namespace trv
