#pragma once
// What "Config.ini" says, read once for one use: every key the program reads,
// as the value its readers take it for. A window reads a snapshot when an
// action starts and hands it to the operations it calls; nothing outside the
// settings module reads a key by its name. A missing file or key reads as the
// empty text (a "SI" option then reads as no).
#include <QByteArray>
#include <QString>

namespace trv {

struct Config {
    bool exists = false;        // the file is there

    // [general]
    QString client;             // cliente: "NO" sells to the generic client without asking
    bool askPrint = false;      // impresion "SI": offer to print the receipt after a sale
    QString icons;              // icono: "iconos.txt" or "iconos2.txt"

    // [facturacion]
    QString prefix;             // pre: printed before the ticket number
    QString start;              // de: first order number of the numbering
    QString end;                // hasta: last order number of the numbering
    QString digits;             // digitos: width of the ticket number (a whole number)
    QString regime;             // regimen: "COMUN" or anything else (simplified)
    QString fontSize;           // tamletra: the printed receipt's font size (a whole number)
    bool commonRegime() const { return regime == QLatin1String("COMUN"); }

    // [inventario]
    QString inventoryState;     // controlinv: "A" open, "C" closed, "N" no control
    QString periodDate;         // fechainv: "YYYY-MM-DD" of the open period
    bool showRemaining = false; // mostraring "SI": the remaining stock after a sale

    // [advertencia], [alerta]: the stock colours' thresholds, as typed
    QString warningMax;         // advertencia/maximo
    QString warningMin;         // advertencia/minimo
    QString alertMax;           // alerta/max

    // [cumple]
    struct Birthdays {
        bool always = false;    // siempre: look for birthdays when signing in
        bool day = false;       // dia: the day's list
        bool week = false;      // semana: the week's list
        bool month = false;     // mes: the month's list
        bool once = false;      // unasolavez: each list once per day, week or month
        QString lastDay;        // fechadia: "YYYY-MM-DD" the day's list was last shown
        QString weekDue;        // fechasemana: "YYYY-MM-DD" from which the week's list is due
        QString lastMonth;      // fechames: "MM" of the month's list last shown
    } birthdays;

    // [respaldos]
    QString backupsKept;        // cantidad: automatic copies kept

    // [tooltip]
    QString tutorial;           // Activo: "NO" until the first-steps tutorial was shown
};

// The settings file of the working folder (FileError when it cannot be read).
Config readConfig();
// The same from the file's bytes.
Config configFromBytes(const QByteArray& content, bool exists = true);

} // namespace trv
