#pragma once
// The money figures of an order: subtotal of its lines, total after the
// discount, the 16 % sales tax under the "COMUN" regime, the taxable base and
// the change. Pure arithmetic on the texts the sale screen holds.
#include <QList>
#include <QString>

namespace trv {

struct TotalsLine {
    QString price;     // unit price, whole number text
    QString quantity;  // whole number text; an empty cell adds nothing
};

struct Totals {
    int subtotal = 0;
    int total = 0;
    double iva = 0;
    double sub = 0;
    int change = 0;
};

// The tax rate of the "COMUN" regime.
inline constexpr long double kTaxRate = 0.16L;

// Computes every figure from the lines, the discount and paid texts and the
// regime (facturacion/regimen). A discount equal to or above the subtotal is
// ignored as a whole. When the paid text is empty the change keeps
// `previousChange`. Throws ConversionError (nothing computed) when a price,
// quantity, discount or paid text is not a whole number or the sums leave
// the range of a 32-bit whole number.
Totals computeTotals(const QList<TotalsLine>& lines, const QString& discount, const QString& paid,
                     const QString& regimen, int previousChange);

} // namespace trv
