#pragma once
// What the receipt printer prints: the sale receipt, the test ticket of
// "Probar impresora" and the drawer opening, as documents for the ESC/POS
// encoder, each ready to encode with the settings of [impresora].
#include "printing/escpos.h"
#include "store/config.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace trv {

// (Named apart from the point of sale's Receipt and ReceiptItem, the text
// receipt of "Venta.txt", which the same stored sale fills.)
struct TicketItem {
    QString quantity;     // "2"
    QString name;         // the whole product name; it wraps
    QString unitPrice;    // printed under the name when more than one is sold
    QString amount;       // quantity times price, printed at the right
};

// A stored sale as the printer's receipt shows it; every figure is the text
// to print.
struct ReceiptTicket {
    QStringList header;       // the lines of "config-cab.qlx"
    QString orderNumber;      // "42"
    QString ticketNumber;     // prefix and padded number, as after "Tiquete :": "16T00042"
    QString date;             // "14/12/2026"
    QString time;             // "10:31:05"
    QString clientId;         // cedula
    QString clientName;       // name and surname
    QString clientAddress;
    QList<TicketItem> items;
    QString discount;
    QString total;
    QString paid;
    QString change;
    bool commonRegime = false;  // the tax details are printed
    QString sub;              // taxable base
    QString iva;              // the tax
    QString seller;
    QStringList footer;       // the lines of "config-pie.qlx"
};

// The receipt at the printer's width: the header centred, the ticket number
// large, date and time, the client, the items (quantity, name, amount; the
// unit price under the name when the quantity is not 1), discount, total,
// paid, change, the tax details under the common regime, the seller, the
// footer, the thanks, the ticket number as a CODE128 barcode or a QR code
// (codigo), then the cut (corte) or a few blank lines to tear it off. It
// never opens the drawer: that is a job of its own (drawerDocument), so a
// receipt printed again later does not open it again.
PrintDocument receiptDocument(const ReceiptTicket& receipt, const PrinterConfig& printer);

// The test ticket of "Probar impresora": the printer's settings, a ruler of
// the line width, every Spanish character (á é í ó ú ü ñ Ñ ¿ ¡ and €) in
// small and capital letters, the text sizes, a barcode or QR code, the cut;
// and the drawer pulse first when `openDrawer` and the drawer is on.
// `when` is the date and time printed on it.
PrintDocument testDocument(const PrinterConfig& printer, bool openDrawer, const QString& when);

// Only the drawer pulse of [impresora] (pin, pulse and rest).
PrintDocument drawerDocument(const PrinterConfig& printer);

// The layout of [impresora]: width, code page and its "ESC t" number.
PrintLayout printLayout(const PrinterConfig& printer);

} // namespace trv
