#pragma once
// Printing the receipt (purchase order ticket) of a stored sale: the file
// "Venta.txt" and the printed copy, through the printer set-up of the
// system or straight to the receipt printer of [impresora]. The receipt
// itself is made in pos/receipt.h.
#include "shell/screens/gui.h"
#include "pos/receipt.h"

#include <QStringList>

class QPrinter;

namespace trv {

// Prints the lines on `printer` in a fixed-width font of `pointSize`,
// starting at x = y = 10 device units, a new page when a line reaches the
// bottom margin and more lines follow. Throws Error when printing cannot start.
void printLines(QPrinter& printer, const QStringList& lines, int pointSize);

// The whole receipt: settings checked and lines built first, then the file
// and the printed copy. With a direct printer (tipo other than "sistema")
// the ESC/POS receipt of the same stored sale goes to the printer's queue at
// once, without a dialog, and its outcome is told later (printing/screens/
// printdesk.h). Otherwise the printer set-up comes first; cancelling it
// keeps the file and prints nothing, without a message.
void PrintReceipt(const QString& orderNo);

} // namespace trv
