#pragma once
// What "Config.ini" says, read once for one use: every key the program reads,
// as the value its readers take it for. A window reads a snapshot when an
// action starts and hands it to the operations it calls; nothing outside the
// settings module reads a key by its name. A missing file or key reads as the
// empty text (a "SI" option then reads as no).
#include "store/settings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Tbase;

namespace trv {

class Engine;

// [impresora]: the receipt printer of this till and the cash drawer behind
// it. A value that is missing reads as its default; a value that is present
// and wrong reads as its default too, and its message is kept in `problems`.
struct PrinterConfig {
    enum class Kind { System, Network, Usb, Serial, File };   // sistema, red, usb, serie, archivo
    enum class CodePage { Cp858, Cp850, Cp1252 };
    enum class Symbol { Barcode, Qr, None };                 // barras, qr, ninguno

    Kind kind = Kind::System;         // tipo: how the receipt reaches the printer
    QString destination;              // destino: "host[:port]", a device path or a file
    int width = 42;                   // ancho: characters per line, 32, 42 or 48
    CodePage codePage = CodePage::Cp858;  // paginacodigos
    int codePageNumber = 19;          // numeropagina: n of "ESC t n" for that page on this printer
    bool cut = true;                  // corte: cut the paper after each receipt
    bool drawer = false;              // cajon: open the cash drawer on cash sales
    int drawerPin = 2;                // pin: 2 or 5 of the drawer connector
    // The drawer pulse: 50 ms opens the usual drawer solenoids; the rest of
    // 250 ms keeps the pulse to one sixth of the time, within the one fifth
    // the printer makers allow the kick-out connector.
    int pulseOnMs = 50;               // pulso: drawer pulse, milliseconds on
    int pulseOffMs = 250;             // pausa: milliseconds off after it
    int baud = 9600;                  // velocidad: speed of a serial printer
    Symbol symbol = Symbol::Barcode;  // codigo: the order number as a barcode, a QR or neither
    QStringList problems;             // the messages of the values refused when read

    // Sends the bytes itself (not through the system's print dialog).
    bool direct() const { return kind != Kind::System; }
};

struct Config {
    bool exists = false;        // the file is there

    // [general]
    QString client;             // cliente: "NO" sells to the generic client without asking
    bool askPrint = false;      // impresion "SI": offer to print the receipt after a sale
    QString icons;              // icono: "iconos.txt" or "iconos2.txt"
    bool oneTapOpens = false;   // untoque "SI": one tap on a category opens it (touch screens)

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

    // [basedatos]: where the shop's data lives
    QString engine;             // motor: "sqlite" (the default, BD/comidas.sqlite) or "postgresql"
    QString connection;         // conexion: libpq connection string or URI of the server
    bool usesPostgres() const { return engine.trimmed().compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0; }

    // [tooltip]
    QString tutorial;           // Activo: "NO" until the first-steps tutorial was shown

    // [impresora]
    PrinterConfig printer;

    // [caja]
    bool cashControl = false;   // control "SI": sales need an open cash session of this till
    QString till;               // nombre: this till's name in the cash sessions ("1" when missing)
};

// The settings file of the working folder (FileError when it cannot be read),
// with the shop's settings where they live (see below).
Config readConfig();
// The same from the file's bytes.
Config configFromBytes(const QByteArray& content, bool exists = true);

// ---- Where each setting lives
//
// Most settings belong to the till: its printer and drawer, its screen, its
// name, what it asks at each sale. A few are one for the whole shop: the
// inventory period (inventario/controlinv, fechainv), the order numbering
// (facturacion/de, hasta, digitos), the stock colours' thresholds
// (advertencia/maximo, minimo; alerta/max) and the days the birthday
// notices were last shown (cumple/fechadia, fechasemana, fechames). With the
// data in the SQLite file (one till) every setting is in Config.ini. With
// the data on a PostgreSQL server that several tills share, the shop's
// settings are kept in its table "tienda" instead: readConfig() reads them
// there, iniWrite()/iniWriteAll() store them there, and the tills' files
// keep only their own.
struct SettingKey {
    QString section;
    QString key;
};
// The shop's settings, in the order the table and the README list them.
const QList<SettingKey>& shopSettingKeys();
// Whether section/key is one of the shop's (letter case ignored).
bool isShopSetting(const QString& section, const QString& key);
// Whether the shop's settings live in the database now: the data module
// exists, is connected and works on PostgreSQL.
bool shopSettingsInDatabase();
// `fileContent` (the bytes of Config.ini) with each of the shop's settings
// as the database holds it (an empty value for one it lacks) when they live
// there; unchanged otherwise. When the server cannot be read the values
// last read stand in.
QByteArray withShopSettings(const QByteArray& fileContent);
// Stores entries of the shop's settings in table "tienda" in one statement
// (within the caller's transaction when there is one).
void storeShopSettings(Tbase& db, const QList<IniEntry>& entries);
// How many times this program stored shop settings in the database: what
// was drawn from the settings before a change can tell it is out of date
// (the file's own time says nothing then).
quint64 shopSettingsStores();
// Gives the database each of the shop's settings it lacks, with the value
// the settings file `fileContent` holds (inventario/controlinv "C" when the
// file has none, as a new till starts with the inventory closed); what the
// database holds already stays. The number of settings added.
int seedShopSettings(Tbase& db, const QByteArray& fileContent);
// The same on an engine of its own (setting up and copying a shop).
int seedShopSettings(Engine& db, const QByteArray& fileContent);

// ---- [impresora]

// The port of a network printer when "destino" names none (raw printing).
constexpr int kDefaultPrinterPort = 9100;

// The "ESC t" number most printers give each page (Epson's numbering).
int defaultCodePageNumber(PrinterConfig::CodePage page);

// The words the file uses: "red", "cp850", "qr", ...
QString printerKindText(PrinterConfig::Kind kind);
QString codePageText(PrinterConfig::CodePage page);
QString printerSymbolText(PrinterConfig::Symbol symbol);

// "host", "host:port" or "[v6 address]:port" split; false when it is not one.
bool splitNetworkDestination(const QString& destination, QString* host, int* port);

// What is wrong with `value` for the key `key` of [impresora], as the message
// the preferences show ("El ancho del tiquete ..."), empty when the value is
// good. An empty value is good (it means the default) except for "destino"
// of a printer that needs one; "destino" is judged for the printer type
// `kind` (the text of "tipo").
QString printerValueError(const QString& key, const QString& value, const QString& kind = QString());

// The keys of [impresora] with the values that say `printer`, for one save.
QList<IniEntry> printerEntries(const PrinterConfig& printer);

} // namespace trv
