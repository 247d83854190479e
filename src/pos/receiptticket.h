#pragma once
// A stored sale's receipt on the receipt printer. The ticket is filled from
// the same Receipt value that makes the lines of "Venta.txt" (pos/receipt.h),
// read once from the stored sale, so both say the same; the printing
// subsystem lays it out and sends it (printing/tickets.h, printrunner.h).
// Also the reprint of a stored order from the command line:
//   trivanta --workdir DIR --reprint N
#include "pos/receipt.h"
#include "printing/printrunner.h"
#include "printing/tickets.h"

#include <QString>

class Tbase;

namespace trv {

// The printer's receipt of `receipt`, the receipt of order `orderNo`: the
// same header, ticket number, date and time, client, lines (whole names; the
// amount of a line is its quantity times its unit price), discount, total,
// paid, change, tax details, seller and footer.
ReceiptTicket receiptTicket(const Receipt& receipt, const QString& orderNo);

// The receipt as a print job for `printer`: its ESC/POS bytes, never with
// the drawer pulse (a copy printed later does not open the drawer again).
PrintJob receiptJob(const Receipt& receipt, const QString& orderNo, const PrinterConfig& printer);

// Prints order `orderNo` again on the direct printer of the settings, on the
// calling thread (the receipt waits in the queue when the printer fails).
// Returns 0 when the printer took it, with `message` saying so; otherwise 1
// (2 for a number that is no order number) with `message` the one line that
// says why: an order that is not stored, no direct printer set, the
// printer's failure. Uses the data module when one exists, else opens the
// working folder's database.
int runReprintCommand(const QString& orderNo, QString& message, const PrintTimeouts& timeouts = {});

} // namespace trv
