#pragma once
// The receipt (purchase order ticket) of a stored sale: a small value read
// from the stored rows, the header and footer files and the receipt settings
// (readReceipt), the text lines made from it (receiptLines), and the file
// "Venta.txt" that keeps the last receipt. Printing it is the windows' part;
// any other printer formats from the same Receipt value. No widgets.
#include <QList>
#include <QString>
#include <QStringList>

class Tbase;

namespace trv {

struct Config;

struct ReceiptItem {
    QString name;      // the product's name as stored (not cut)
    QString quantity;  // as stored
    QString price;     // unit price as stored
};

struct Receipt {
    QStringList header;   // lines of "config-cab.qlx" (none when the file is missing)
    QString ticket;       // prefix + padding + order number
    QString date;         // the sale's date and time as the regional settings show them
    QString time;
    QString clientCedula;
    QString clientName;   // nom + " " + ape (a lone space when the client has no row)
    QString clientAddress;
    // Catalogue products by product id, then the custom products by their id.
    QList<ReceiptItem> items;
    QString discount;     // as stored
    QString total;
    QString paid;
    QString change;
    bool taxDetails = false;  // the "COMUN" regime: the tax block is printed
    QString taxBase;      // sub and IVA as the shortest decimal text
    QString tax;
    QString seller;       // usuario.nombre of the seller (empty when the row is gone)
    QStringList footer;   // lines of "config-pie.qlx"
};

// The receipt of sale `orderNo` as stored. ConversionError when
// facturacion/digitos is not a whole number, FileError when the padding file
// "num.qlx" cannot be read, Error when the sale is not stored.
Receipt readReceipt(Tbase& db, const Config& config, const QString& orderNo);

// The receipt's text lines, in printing order.
QStringList receiptLines(const Receipt& receipt);
// The same, read from the stored sale.
QStringList receiptLines(Tbase& db, const Config& config, const QString& orderNo);

// A product name cut to its first 15 characters (not bytes).
QString receiptName(const QString& name);

// The printed receipt's font size (facturacion/tamletra). ConversionError
// when it is not a whole number.
int receiptFontSize(const Config& config);

// Writes the lines to "Venta.txt", each ended by CR LF, replacing the file.
void saveReceipt(const QStringList& lines);

} // namespace trv
