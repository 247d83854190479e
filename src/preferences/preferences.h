#pragma once
// The preferences: what the preferences screen shows, read from "Config.ini"
// and the receipt header and footer files, and its saving. A save checks
// everything first and writes nothing when a value is refused; then the
// order counter, the header and footer files and "Config.ini" change as one
// step (store/filegroup.h): after a kill they are all old or all new.
#include "store/config.h"
#include "store/errors.h"

#include <QString>

#include <optional>

class Tbase;

namespace trv {

// [impresora] as the "Impresora" tab shows it: the text of each key.
struct PrinterPreferences {
    QString kind;             // tipo: sistema, red, usb, serie, archivo
    QString destination;      // destino
    QString width;            // ancho: 32, 42, 48
    QString codePage;         // paginacodigos: cp858, cp850, cp1252
    QString codePageNumber;   // numeropagina: n of "ESC t n"
    bool cut = true;          // corte
    bool drawer = false;      // cajon
    QString pin;              // pin: 2, 5
    QString pulse;            // pulso, milliseconds
    QString pause;            // pausa, milliseconds
    QString baud;             // velocidad
    QString symbol;           // codigo: barras, qr, ninguno
};

struct Preferences {
    enum class Icons { None, WithName, WithoutName };        // RB2, RB3
    enum class Regime { None, Simplified, Common };          // R3, R4
    enum class Birthdays { None, Day, Week, Month };         // RadioButton1..3

    bool logoChosen = false;      // a picture was chosen with "Examinar" in this process
    bool askClient = false;       // general/cliente
    bool askPrint = false;        // general/impresion
    bool oneTapOpens = false;     // general/untoque
    Icons icons = Icons::None;
    QString header;               // "config-cab.qlx", one printed line per line
    QString footer;               // "config-pie.qlx"
    QString start;                // facturacion/de and the order counter
    QString end;                  // facturacion/hasta, digitos
    QString prefix;               // facturacion/pre
    Regime regime = Regime::None;
    QString fontSize;             // facturacion/tamletra
    bool inventoryControl = false;  // inventario/controlinv
    bool showRemaining = false;     // inventario/mostraring
    QString pastInventoryDate;      // "YYYY-MM-DD" or empty: opens that period
    QString warningMax;             // advertencia/maximo
    QString warningMin;             // advertencia/minimo
    QString alertMax;               // alerta/max
    Birthdays birthdays = Birthdays::None;
    bool birthdayAlways = false;    // cumple/siempre
    bool birthdayOnce = false;      // cumple/unasolavez
    // The "Impresora" tab; none leaves [impresora] as it is.
    std::optional<PrinterPreferences> printer;
};

// A value the save refuses; `field` names the screen's control to focus.
class PreferenceRefused : public Error {
public:
    PreferenceRefused(const QString& message, const QString& field) : Error(message), m_field(field) {}
    QString field() const { return m_field; }

private:
    QString m_field;
};

// The preferences as stored. A missing header or footer file is a FileError.
Preferences loadPreferences();

// Throws PreferenceRefused for the first value that cannot be saved.
void checkPreferences(const Preferences& p);

// The tab's texts for a printer, and the printer the texts say (each value
// read as the settings read it).
PrinterPreferences printerPreferences(const PrinterConfig& printer);
PrinterConfig printerConfig(const PrinterPreferences& p);
// Throws PreferenceRefused with the message of printerValueError() and the
// name of the tab's control for the first value refused.
void checkPrinterPreferences(const PrinterPreferences& p);

struct SaveResult {
    bool counterChanged = false;  // the next order number is new
};
// Checks, then writes the order counter, the header and footer files and
// "Config.ini" as one step; FileError (nothing changed) when a file cannot
// be written.
// The keys of [impresora] are all written, in the same save, when the
// printer differs from the stored one or a stored value was refused.
SaveResult savePreferences(Tbase& db, const Preferences& p);

// The one-line form of a multi-line text kept in `encabezado` and
// `piedepagina`: each line break becomes the two characters "\n" and a
// backslash is doubled, so the key stays one line and the text can be told
// back exactly.
QString oneLineText(const QString& text);
QString textFromOneLine(const QString& stored);

// The largest start number of the numbering: the order counter is a 64-bit
// whole number and must still count the orders after it.
constexpr qint64 kMaxStartNumber = 999999999999999999LL;

// ---- the report logo "Reporte.png"

// Pictures larger than this are refused (pixels per side; file size).
constexpr int kMaxLogoSide = 8000;
constexpr qint64 kMaxLogoBytes = 30LL * 1024 * 1024;

// Reads the picture file and writes it as "Reporte.png" in PNG form; the old
// logo is replaced whole or kept as it was. Throws Error with a message when
// the picture cannot be read or is too large.
void saveReportLogo(const QString& pictureFile);

} // namespace trv
