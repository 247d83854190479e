/*
 * Turns text into a Code 128 symbol with zint and draws it with QPainter. encodeBarcode128 gives
 * the module pattern, the readable text and the bars as rectangles. drawBarcode128 scales those
 * rectangles into an area with the text under them, and falls back to text alone when encoding
 * fails.
 */
#include "reports/barcode128.h"
#include "store/errors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <zint.h>

#include <memory>

namespace trv {

namespace {
// Lets unique_ptr free the zint symbol on every return and throw.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
} // namespace

BarcodeSymbol encodeBarcode128(const QString& data)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
    if (!sym)
        throw Error(QStringLiteral("No hay memoria para el código de barras"));
    sym->symbology = BARCODE_CODE128;
    sym->input_mode = DATA_MODE;
    sym->show_hrt = 0;   // the text is drawn by the report, in its own font
    const QByteArray bytes = data.toLatin1();
    // Text is encoded as Latin-1 bytes. Empty text, or text with a character that does not survive
    // the round trip, is rejected before zint is called.
    if (data.isEmpty() || QString::fromLatin1(bytes) != data)
        throw Error(QStringLiteral("El código de barras \"%1\" no se puede representar").arg(data));
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Warnings below ZINT_ERROR are accepted.
    if (rc >= ZINT_ERROR)
        throw Error(QStringLiteral("El código de barras \"%1\" no se puede representar: %2")
                        .arg(data, QString::fromLatin1(sym->errtxt)));
    BarcodeSymbol out;
    out.text = QString::fromUtf8(reinterpret_cast<const char*>(sym->text));
    if (out.text.isEmpty())
        out.text = data;
    out.modules = sym->width;
    for (int x = 0; x < sym->width; ++x)
        out.pattern += QLatin1Char(((sym->encoded_data[0][x >> 3] >> (x & 7)) & 1) ? '1' : '0');
    QRectF bounds;
    if (sym->vector) {
        for (const zint_vector_rect* r = sym->vector->rectangles; r; r = r->next) {
            const QRectF bar(r->x, r->y, r->width, r->height);
            out.bars << bar;
            bounds = bounds.isNull() ? bar : bounds.united(bar);
        }
    }
    out.bounds = bounds;
    return out;
}

void drawBarcode128(QPainter& p, const QRectF& area, const QString& data, const QFont& textFont)
{
    p.save();
    p.setFont(textFont);
    const QFontMetricsF fm(textFont);
    const double textH = fm.height();
    // Reserves 1.15 text heights under the bars for the text, leaving a bar height of at least 1.
    const QRectF barsArea(area.x(), area.y(), area.width(), std::max(1.0, area.height() - textH * 1.15));
    QString text = data;
    try {
        const BarcodeSymbol s = encodeBarcode128(data);
        text = s.text;
        if (!s.bounds.isEmpty()) {
            // The bars keep their proportions horizontally and fill the height.
            const double sx = std::min(barsArea.width() / s.bounds.width(), barsArea.height() * 4 / s.bounds.width());
            const double sy = barsArea.height() / s.bounds.height();
            const double w = s.bounds.width() * sx;
            const double x0 = barsArea.x() + (barsArea.width() - w) / 2;
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            for (const QRectF& b : s.bars)
                p.drawRect(QRectF(x0 + (b.x() - s.bounds.x()) * sx, barsArea.y() + (b.y() - s.bounds.y()) * sy,
                                  b.width() * sx, b.height() * sy));
        }
    } catch (const Error&) {
        // Left as text only: the sheet still lists the product.
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawText(QRectF(area.x(), area.bottom() - textH, area.width(), textH), Qt::AlignHCenter | Qt::AlignVCenter, text);
    p.restore();
}

} // namespace trv
