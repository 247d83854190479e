/*
 * Builds a stored sale's receipt lines, saves them, then delivers them one of two ways. With a
 * direct printer they go to that printer's queue. Otherwise the system printer set-up dialog runs
 * first and printLines draws them page by page. Whether the configured printer is direct picks the
 * path.
 */
#include "pos/screens/receipt.h"
#include "pos/receiptticket.h"
#include "printing/screens/printdesk.h"
#include "shell/screens/dialogs.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/ubase.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace trv {

void printLines(QPrinter& printer, const QStringList& lines, int pointSize)
{
    QPainter p;
    if (!p.begin(&printer))
        throw Error(QStringLiteral("No se pudo iniciar la impresión de la orden de compra"));
    // Ends the painter on every exit, including the throw on a failed new page, so the print job
    // is not left open.
    struct Ender {
        QPainter& p;
        ~Ender() { p.end(); }
    } ender{p};

    QFont font(QStringLiteral("Courier New"));
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(qMax(1, pointSize));
    p.setFont(font);
    const QFontMetrics fm(p.font(), p.device());
    const int x = 10;
    int y = 10;
    const int bottom = p.device()->height() - 10;
    for (int i = 0; i < lines.size(); ++i) {
        p.drawText(x, y + fm.ascent(), lines.at(i));
        y += fm.height();
        // E.g. line height 20 and device height 1000: bottom is 990, y reaches it after the 49th
        // line, and a new page starts only if a 50th line exists.
        if (y >= bottom) {
            if (i + 1 < lines.size() && !printer.newPage())
                throw Error(QStringLiteral("No se pudo empezar una página nueva de la orden de compra"));
            y = 10;
        }
        // Lets paint and timer events run during a long print while keyboard and mouse input stays
        // queued.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void PrintReceipt(const QString& orderNo)
{
    const Config config = readConfig();
    // The font size is the system printer's; a direct printer has its own.
    const int size = config.printer.direct() ? 0 : receiptFontSize(config);
    const Receipt receipt = readReceipt(base(), config, orderNo);
    const QStringList lines = receiptLines(receipt);
    if (config.printer.direct()) {
        saveReceipt(lines);
        printDesk().printReceipt(receiptJob(receipt, orderNo, config.printer), config.printer);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const bool accepted = dialogs().PrinterSetup(printer);
    // Saved before the accepted check, so a cancelled dialog still leaves the file.
    saveReceipt(lines);
    if (!accepted)
        return;   // the cashier chose not to print: not an error
    printLines(printer, lines, size);
}

} // namespace trv
