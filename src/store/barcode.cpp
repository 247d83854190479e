/*
 * Builds the 13-digit EAN-13 text of a new product: the last six digits of the product number,
 * four digits computed from it, two random digits, then a check digit over those twelve.
 */
#include "store/barcode.h"

#include <QRandomGenerator>

namespace trv {

namespace {
constexpr qint64 kMultiplier = 7919;
constexpr int kPrimes[4] = {11, 13, 17, 19};
} // namespace

int barcodeDerivedDigits(qint64 n)
{
    int d = 0;
    for (int p : kPrimes)
        d = d * 10 + int(((n * kMultiplier) % p) % 10);
    return d;
}

int ean13CheckDigit(const QString& body)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        sum += body.at(i).digitValue() * weight;
        weight = weight == 3 ? 1 : 3;
    }
    return (10 - sum % 10) % 10;
}

QString makeProductBarcode(qint64 n, const std::function<int()>& random)
{
    const qint64 a = n % 1000000;
    const int d = barcodeDerivedDigits(n);
    const int r = (random ? random() : int(QRandomGenerator::global()->bounded(100))) % 100;
    // For n = 1234567, a = 234567, so the body is 234567 followed by the four derived digits and
    // the two random ones, zero-padded to twelve digits.
    const qint64 body = a * 1000000 + qint64(d) * 100 + r;
    const QString text = QStringLiteral("%1").arg(body, 12, 10, QLatin1Char('0'));
    return text + QString::number(ean13CheckDigit(text));
}

} // namespace trv
