#pragma once
// The receipt (purchase order ticket) of a stored sale: its text lines, the
// file "Venta.txt" and the printed copy.
#include "shell/screens/gui.h"
#include <QStringList>

class QPrinter;
class Tbase;

namespace trv {

struct Config;

// The receipt lines of sale `orderNo` as stored, with the header and footer
// files and the receipt settings. Throws ConversionError when
// facturacion/digitos is not a whole number and FileError when the padding
// file "num.qlx" cannot be read.
QStringList receiptLines(Tbase& db, const Config& config, const QString& orderNo);

// A product name cut to its first 15 characters (not bytes).
QString receiptName(const QString& name);

// Writes the lines to "Venta.txt", each ended by CR LF, replacing the file.
void saveReceipt(const QStringList& lines);

// Prints the lines on `printer` in a fixed-width font of `pointSize`,
// starting at x = y = 10 device units, a new page when a line reaches the
// bottom margin and more lines follow. Throws Error when printing cannot start.
void printLines(QPrinter& printer, const QStringList& lines, int pointSize);

// The whole receipt: settings checked and lines built first, then the
// printer set-up, the file and the printed copy.
void PrintReceipt(const QString& orderNo);

} // namespace trv
