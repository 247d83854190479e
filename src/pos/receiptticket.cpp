/*
 * Turns a stored sale's Receipt into the receipt printer's ticket and print job, and reprints a
 * stored order from the command line. receiptTicket copies the Receipt into a ReceiptTicket and
 * works out each line's amount. receiptJob lays that ticket out, encodes it as ESC/POS bytes for
 * the printer's layout and wraps it in a receipt job. runReprintCommand checks the number, then
 * reads the settings and the sale and prints at once.
 */
#include "pos/receiptticket.h"
#include "printing/escpos.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/ubase.h"

#include <memory>

namespace trv {

namespace {

// Quantity times unit price; the unit price alone when either is not a
// whole number as stored.
QString lineAmount(const QString& quantity, const QString& price)
{
    try {
        // For example "3" and "2500" give "7500"; a quantity of "1.5" makes toInt64 throw
        // ConversionError, so the line shows its unit price.
        return QString::number(toInt64(quantity) * toInt64(price));
    } catch (const ConversionError&) {
        return price;
    }
}

} // namespace

ReceiptTicket receiptTicket(const Receipt& r, const QString& orderNo)
{
    ReceiptTicket t;
    t.header = r.header;
    t.orderNumber = orderNo;
    t.ticketNumber = r.ticket;
    t.date = r.date;
    t.time = r.time;
    t.clientId = r.clientCedula;
    // clientName is a lone space when the client has no row; trimming turns that into an empty
    // name.
    t.clientName = r.clientName.trimmed();
    t.clientAddress = r.clientAddress;
    for (const ReceiptItem& i : r.items)
        t.items << TicketItem{i.quantity, i.name, i.price, lineAmount(i.quantity, i.price)};
    t.discount = r.discount;
    t.total = r.total;
    t.paid = r.paid;
    t.change = r.change;
    t.commonRegime = r.taxDetails;
    t.sub = r.taxBase;
    t.iva = r.tax;
    t.seller = r.seller;
    t.footer = r.footer;
    return t;
}

PrintJob receiptJob(const Receipt& receipt, const QString& orderNo, const PrinterConfig& printer)
{
    const QByteArray bytes = encodeEscPos(receiptDocument(receiptTicket(receipt, orderNo), printer), printLayout(printer));
    return makePrintJob(PrintJob::Kind::Receipt, bytes, orderNo);
}

int runReprintCommand(const QString& orderNo, QString& message, const PrintTimeouts& timeouts)
{
    bool ok = false;
    // Surrounding spaces and leading zeros are dropped: " 0012 " becomes order "12". Text such as
    // "abc", or a value of 0 or below, returns 2.
    const qint64 number = orderNo.trimmed().toLongLong(&ok);
    if (!ok || number <= 0) {
        message = QStringLiteral("El número de orden \"%1\" no es válido: escriba un número entero mayor que cero").arg(orderNo);
        return 2;
    }
    const QString order = QString::number(number);
    try {
        const AnyBase db;
        const Config config = readConfig();
        // Checked before the sale is read, so nothing is read when no direct printer is set.
        if (!config.printer.direct()) {
            message = failureMessage(PrintFailure::NotDirect, config.printer);
            return 1;
        }
        const Receipt receipt = readReceipt(*db, config, order);
        const PrintResult result = printNow(receiptJob(receipt, order, config.printer), config.printer, timeouts);
        if (!result.ok()) {
            message = result.message;
            return 1;
        }
        message = QStringLiteral("TIQUETE DE LA ORDEN %1 ENVIADO A %2").arg(order, printerLabel(config.printer));
        return 0;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
        return 1;
    }
}

} // namespace trv
