#pragma once
// Sending bytes to the receipt printer of [impresora]: a network printer
// (raw TCP, port 9100 unless said), a USB printer device, a serial port
// (set up here with termios at the configured speed, 8 data bits, no
// parity, one stop bit) or a file. Every wait has a time limit, so a
// printer that is off, unplugged or stuck ends the sending with a failure
// instead of holding the caller. Where the printer can answer (network,
// serial) its real-time status ("DLE EOT") is asked before and after
// sending; a printer that does not answer is simply not asked again.
//
// The destination is a setting, never a command: it is opened as a file
// or connected to as an address, and never handed to a shell.
#include "store/config.h"

#include <QByteArray>
#include <QString>

#include <atomic>

namespace trv {

enum class PrintFailure {
    None,
    NoConnection,    // refused, unreachable, unknown host, closed, device not answering
    Timeout,         // the printer stopped taking bytes
    PaperOut,
    CoverOpen,
    Offline,         // stopped for another reason (an error the printer reports)
    NoPermission,
    DeviceMissing,   // no such device or file
    Failed,          // any other error of the system, named in the message
    NotDirect,       // [impresora] tipo=sistema: printing goes through the print dialog
    Cancelled,       // the program is closing
};

struct PrintTimeouts {
    int connectMs = 5000;   // a network printer taking the connection
    int statusMs = 1500;    // an answer to a status question
    int idleMs = 15000;     // the printer taking no byte for this long while sending
    int totalMs = 60000;    // the whole job
};

struct SendOutcome {
    PrintFailure failure = PrintFailure::None;
    QString message;        // Spanish, names the printer and the cause; empty when printed
    bool ok() const { return failure == PrintFailure::None; }
};

// "LA IMPRESORA DE RED 192.168.1.50:9100", "LA IMPRESORA USB /dev/usb/lp0",
// "LA IMPRESORA SERIE /dev/ttyS0", "EL ARCHIVO DE IMPRESIÓN /ruta" or
// "LA IMPRESORA DEL SISTEMA".
QString printerLabel(const PrinterConfig& printer);

// The message for a failure with `printer`. `detail`: for NoConnection the
// cause ("RECHAZÓ LA CONEXIÓN", "NO RESPONDIÓ EN 5 SEGUNDOS", ...), for
// Timeout the seconds waited, for Failed the system's own text.
QString failureMessage(PrintFailure failure, const PrinterConfig& printer, const QString& detail = QString());

// The destination as the sending opens it: a file name of the working
// folder made a full path (a full path stays as it is; FileError for a name
// that leaves the folder). Call on the thread that owns the working folder
// before sending from another one.
PrinterConfig resolvedPrinter(const PrinterConfig& printer);

// Sends the bytes and returns when the printer has taken them all or has
// failed (blocks the calling thread, at most about `timeouts.totalMs`).
// `cancel`, when given, is looked at every tenth of a second.
SendOutcome sendToPrinter(const PrinterConfig& printer, const QByteArray& bytes, const PrintTimeouts& timeouts = {},
                          const std::atomic<bool>* cancel = nullptr);

// What the answers to "DLE EOT 1", "DLE EOT 2" and "DLE EOT 4" (printer,
// offline cause, paper sensor) say; -1 for a question not answered.
PrintFailure failureOfStatus(int printer, int offlineCause, int paper);

} // namespace trv
