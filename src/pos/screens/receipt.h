#pragma once
// Printing the receipt (purchase order ticket) of a stored sale: the printer
// set-up, the file "Venta.txt" and the printed copy. The receipt itself is
// made in pos/receipt.h.
#include "shell/screens/gui.h"
#include "pos/receipt.h"

#include <QStringList>

class QPrinter;

namespace trv {

// Prints the lines on `printer` in a fixed-width font of `pointSize`,
// starting at x = y = 10 device units, a new page when a line reaches the
// bottom margin and more lines follow. Throws Error when printing cannot start.
void printLines(QPrinter& printer, const QStringList& lines, int pointSize);

// The whole receipt: settings checked and lines built first, then the
// printer set-up, the file and the printed copy.
void PrintReceipt(const QString& orderNo);

} // namespace trv
