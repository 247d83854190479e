#pragma once
// The money figures of an order: subtotal of its lines, total after the
// discount, the 16 % sales tax under the "COMUN" regime, the taxable base and
// the change. Pure arithmetic on typed amounts.
#include "pos/order.h"

#include <QList>
#include <QString>
#include <optional>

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

// Computes every figure from the lines, the discount and the amount paid
// (none when their box is empty) and the regime (facturacion/regimen). A
// discount equal to or above the subtotal is ignored as a whole. Without an
// amount paid the change keeps `previousChange`. ConversionError when the
// sums leave the range of a 32-bit whole number.
Totals computeTotals(const QList<OrderLine>& lines, std::optional<int> discount, std::optional<int> paid,
                     const QString& regimen, int previousChange);

// The amount a box holds: none when it is empty, otherwise a strict whole
// number; ConversionError naming `what` when it is not one.
std::optional<int> amountOf(const QString& text, const QString& what);

// The same figures from texts (as a file gives them): each text is converted
// once, then computed as above; a line with an empty quantity adds nothing.
// ConversionError (nothing computed) when a price, quantity, discount or paid
// text is not a whole number.
Totals computeTotals(const QList<TotalsLine>& lines, const QString& discount, const QString& paid,
                     const QString& regimen, int previousChange);

} // namespace trv
