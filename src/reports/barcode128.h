#pragma once
// Barcode fields of the reports: Code 128 symbols made by zint, drawn as
// vector bars with the encoded characters printed under them.
#include <QRectF>
#include <QString>
#include <QVector>

class QFont;
class QPainter;

namespace trv {

struct BarcodeSymbol {
    QString text;            // the human-readable text zint gives for the symbol
    QVector<QRectF> bars;    // in zint's units, origin at the symbol's top left
    QRectF bounds;           // extent of the bars
    int modules = 0;         // width of the symbol in modules
    QString pattern;         // module row: '1' bar, '0' space
};

// Encodes `data` as Code 128. Data zint refuses: trv::Error with its message.
BarcodeSymbol encodeBarcode128(const QString& data);

// Draws the symbol of `data` into `area` (device units): bars on top, the
// text below. Data that cannot be encoded is drawn as text only.
void drawBarcode128(QPainter& p, const QRectF& area, const QString& data, const QFont& textFont);

} // namespace trv
