/*
 * Builds the printable documents for a receipt, a printer test and a bare drawer pulse from the
 * printer settings: width, code page, symbol kind, cut and drawer pin and timing. The receipt and
 * the test share the centred and large styles and end the same way, with the optional barcode or
 * QR, then a cut or a tear feed. printLayout gives the width and code page that encodeEscPos turns
 * these documents into bytes with.
 */
#include "printing/tickets.h"

namespace trv {

namespace {

// Blank lines that bring the last printed line past the tear bar when the
// printer does not cut.
constexpr int kTearFeed = 4;

TextStyle centred(bool bold = false)
{
    TextStyle s;
    s.align = Align::Center;
    s.bold = bold;
    return s;
}

// Large: double height, and double width when the text still fits.
TextStyle large(const QString& text, int width, Align align = Align::Center)
{
    TextStyle s;
    s.align = align;
    s.bold = true;
    s.doubleHeight = true;
    // Double width halves the characters a line holds, so it is kept only when twice the text's
    // length fits: at width 32 a 16-character text is doubled, a 17-character one is not.
    s.doubleWidth = text.size() * 2 <= width;
    return s;
}

void symbol(PrintDocument& doc, const PrinterConfig& printer, const QString& data)
{
    // No data, no symbol, whatever kind is configured.
    if (data.isEmpty())
        return;
    switch (printer.symbol) {
    case PrinterConfig::Symbol::Barcode:
        doc.barcode(data);
        break;
    case PrinterConfig::Symbol::Qr:
        doc.qr(data);
        break;
    case PrinterConfig::Symbol::None:
        break;
    }
}

void finish(PrintDocument& doc, const PrinterConfig& printer)
{
    // A printer that cuts gets the cut; otherwise the tear feed.
    if (printer.cut)
        doc.cut();
    else
        doc.feed(kTearFeed);
}

} // namespace

PrintLayout printLayout(const PrinterConfig& printer)
{
    // The same width and code page the documents were laid out for, with the number sent to select
    // the code page.
    return PrintLayout{printer.width, printer.codePage, printer.codePageNumber};
}

PrintDocument receiptDocument(const ReceiptTicket& r, const PrinterConfig& printer)
{
    const int width = printer.width;
    PrintDocument doc;
    for (const QString& l : r.header)
        doc.line(l, centred());
    doc.rule();
    const QString ticket = QStringLiteral("Tiquete :") + r.ticketNumber;
    // Measured as the code page will print it: "Tiquete :00042" is 14 characters, so it is doubled
    // at width 32 but not at 24.
    doc.line(ticket, large(printableText(ticket, printer.codePage), width));
    doc.pair(QStringLiteral("Fecha :") + r.date, QStringLiteral("Hora: ") + r.time);
    doc.rule();
    doc.line(QStringLiteral("...Datos cliente..."), centred());
    doc.line(QStringLiteral("Cédula: ") + r.clientId);
    doc.line(QStringLiteral("Nombre: ") + r.clientName);
    doc.line(QStringLiteral("Dir: ") + r.clientAddress);
    doc.rule();
    QList<ItemRow> rows;
    for (const TicketItem& i : r.items) {
        // A quantity of exactly 1, spaces trimmed, or no unit price leaves the per-unit text
        // empty; quantity "3" at "2500" gives "c/u 2500".
        const bool one = i.quantity.trimmed() == QLatin1String("1");
        rows << ItemRow{i.quantity, i.name, i.amount,
                        one || i.unitPrice.isEmpty() ? QString() : QStringLiteral("c/u ") + i.unitPrice};
    }
    doc.items(rows, ItemRow{QStringLiteral("Cant"), QStringLiteral("Producto"), QStringLiteral("Valor"), QString()});
    doc.rule();
    doc.pair(QStringLiteral("Descuento"), r.discount);
    TextStyle total;
    total.bold = true;
    total.doubleHeight = true;
    // TOTAL is bold and double height but not double width, so long amounts still fit the line.
    doc.pair(QStringLiteral("TOTAL"), r.total, total);
    doc.pair(QStringLiteral("Valor Pagado"), r.paid);
    doc.pair(QStringLiteral("Cambio"), r.change);
    doc.rule();
    // The VAT block is printed only for the common regime, with its purchase label fixed at 16%.
    if (r.commonRegime) {
        doc.line(QStringLiteral("** Detalles del IVA **"), centred());
        doc.pair(QStringLiteral("Compra (A=16%)"), r.total);
        doc.pair(QStringLiteral("Base/Imp"), r.sub);
        doc.pair(QStringLiteral("IVA"), r.iva);
        doc.rule();
    }
    doc.line(QStringLiteral("Vendedor: ") + r.seller);
    doc.rule();
    for (const QString& l : r.footer)
        doc.line(l, centred());
    doc.line(QStringLiteral("..::GRACIAS POR SU COMPRA::.."), centred());
    // The symbol encodes the ticket number.
    symbol(doc, printer, r.ticketNumber);
    finish(doc, printer);
    return doc;
}

PrintDocument testDocument(const PrinterConfig& printer, bool openDrawer, const QString& when)
{
    const int width = printer.width;
    PrintDocument doc;
    // The pulse goes first, before any text, and only when asked and the drawer is on.
    if (openDrawer && printer.drawer)
        doc.pulse(printer.drawerPin, printer.pulseOnMs, printer.pulseOffMs);
    const QString title = QStringLiteral("PRUEBA DE IMPRESORA");
    doc.line(title, large(title, width));
    doc.line(QStringLiteral("Trivanta"), centred());
    doc.line(when, centred());
    doc.rule();
    doc.line(QStringLiteral("Impresora: ") + printerKindText(printer.kind) + QLatin1Char(' ') + printer.destination);
    doc.line(QStringLiteral("Ancho: %1 caracteres").arg(width));
    // Shows both the code page name and the number sent with ESC t, so a wrong pairing shows on
    // paper.
    doc.line(QStringLiteral("Página de códigos: %1 (ESC t %2)").arg(codePageText(printer.codePage)).arg(printer.codePageNumber));
    doc.line(QStringLiteral("Cajón: ") + (printer.drawer ? QStringLiteral("pin %1, pulso %2 ms, pausa %3 ms")
                                                               .arg(printer.drawerPin)
                                                               .arg(printer.pulseOnMs)
                                                               .arg(printer.pulseOffMs)
                                                         : QStringLiteral("no")));
    doc.rule();
    QString ruler;
    // Column i gets digit i mod 10; width 32 ends in "012", showing where the line really ends.
    for (int i = 1; i <= width; ++i)
        ruler += QChar(QLatin1Char(char('0' + i % 10)));
    doc.line(ruler);
    // Accented letters and signs show whether the code page prints Spanish text.
    doc.line(QStringLiteral("Minúsculas: á é í ó ú ü ñ"));
    doc.line(QStringLiteral("Mayúsculas: Á É Í Ó Ú Ü Ñ"));
    doc.line(QStringLiteral("Signos: ¿ ¡ €"));
    doc.line(QStringLiteral("¿Qué pidió? ¡Señor Núñez, güero!"));
    doc.rule();
    TextStyle bold;
    bold.bold = true;
    doc.line(QStringLiteral("Negrilla"), bold);
    TextStyle tall;
    tall.doubleHeight = true;
    doc.line(QStringLiteral("Doble alto"), tall);
    TextStyle wide;
    wide.doubleWidth = true;
    doc.line(QStringLiteral("Doble ancho"), wide);
    doc.items({ItemRow{QStringLiteral("2"), QStringLiteral("Hamburguesa con queso y tocineta"), QStringLiteral("15000"),
                       QStringLiteral("c/u 7500")}},
              ItemRow{QStringLiteral("Cant"), QStringLiteral("Producto"), QStringLiteral("Valor"), QString()});
    doc.pair(QStringLiteral("TOTAL"), QStringLiteral("15000"), TextStyle{Align::Left, true, false, true});
    // Fixed data, so the configured symbol can be checked without a sale.
    symbol(doc, printer, QStringLiteral("PRUEBA-123"));
    finish(doc, printer);
    return doc;
}

PrintDocument drawerDocument(const PrinterConfig& printer)
{
    PrintDocument doc;
    // Only the pulse: no text, cut or feed, so no paper moves.
    doc.pulse(printer.drawerPin, printer.pulseOnMs, printer.pulseOffMs);
    return doc;
}

} // namespace trv
