#pragma once
#include <QString>
#include <functional>

namespace trv {

// The 13-digit EAN-13 text of a new product: six digits of the product
// number, four digits derived from the number, two random digits and the
// check digit. `random` gives 0..99; the default draws from the system
// generator.
QString makeProductBarcode(qint64 productNumber, const std::function<int()>& random = {});

// The four digits derived from a product number (0..9999).
int barcodeDerivedDigits(qint64 productNumber);

// EAN-13 check digit of a 12-digit body.
int ean13CheckDigit(const QString& body12);

} // namespace trv
