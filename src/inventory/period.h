#pragma once
// The inventory period: its state lives in "Config.ini" (inventario /
// controlinv, fechainv); its daily stock rows in table gastos, its write-offs
// in table debajas.
#include <functional>
#include <optional>
#include <QString>

class Tbase;

namespace trv {

struct Config;

// The state is Config::inventoryState: "A" open, "C" closed, "N" control off;
// anything else as read. The period's date is Config::periodDate.

// Stock may move (sales, write-offs) when the state is "N", or "A" with a
// valid date in fechainv.
bool stockMayMove(const Config& config);
// Why stock may not move: empty when it may; kMsgMustOpen when the state is
// neither "A" nor "N"; kMsgPeriodWithoutDate when the state is "A" and
// fechainv is missing or not a "YYYY-MM-DD" date.
QString stockMoveRefusal(const Config& config);
// Whether the text is a date "YYYY-MM-DD".
bool isPeriodDate(const QString& text);
// A program without its settings file starts with the inventory closed: the
// file is made holding controlinv "C".
void createClosedSettings();

// Records a stock change of ingredient `code` in the rows of the open
// period's date (fechainv): cantfin := newStock on every matching row; for a
// sale (`consumed` given) gastado grows by it when exactly one row matches.
// Nothing happens when no row matches (no date, an ingredient added later).
void recordStockChange(Tbase& db, const QString& periodDate, qint64 code, double newStock,
                       std::optional<double> consumed);

// ---- messages of the period
inline const QString kMsgAlreadyOpen =
    QStringLiteral("YA ESTA ABIERTO EL INVENTARIO O HABILIETE LA OPCIÓN EN PREFERENCIAS");
inline const QString kMsgOpened = QStringLiteral("INVENTARIO ABIERTO");
inline const QString kMsgAlreadyClosed = QStringLiteral("INVENTARIO YA ESTÁ CERRADO");
inline const QString kMsgNotEnabled =
    QStringLiteral("NO TIENE LA OPCION HABILITADA VAYA AL MENÚ ARCHIVO PREFERENCIAS PARA HABILITARLA");
inline const QString kMsgClosed = QStringLiteral("INVENTARIO CERRADO");
inline const QString kMsgMustOpen = QStringLiteral("DEBE ABRIR EL INVENTARIO O DESHABILITAR LA OPCIÓN EN PREFERENCIAS");
inline const QString kMsgPeriodWithoutDate = QStringLiteral(
    "EL INVENTARIO FIGURA ABIERTO PERO SIN FECHA VÁLIDA EN Config.ini: CIERRE EL INVENTARIO Y ÁBRALO DE NUEVO");
inline const QString kMsgSelectFirst = QStringLiteral("DEBE SELECCIONAR UN INGREDIENTE PRIMERO");
inline const QString kMsgWriteOffDone = QStringLiteral("BAJA REALIZADA");
inline const QString kMsgWriteOffNotNumber = QStringLiteral(
    "EL NÚMERO DE BAJAS NO ES VÁLIDO: DIGITE UNA CANTIDAD MAYOR QUE CERO, CON COMA PARA LOS DECIMALES");
inline const QString kAskCloseAtExit = QStringLiteral("¿Desea cerrar el inventario?");

// Opens the inventory when it is closed ("C"): one gastos row per ingredient
// (in table order) for today unless a row with the ingredient's name exists
// for today (and the audit row, in the same transaction); then
// controlinv := "A", fechainv := today. `progress` is told
// (done, total) before the first and after each ingredient. Returns the
// message to show: kMsgOpened, or kMsgAlreadyOpen when the state is not "C"
// (nothing changes then).
QString openInventory(Tbase& db, const std::function<void(int done, int total)>& progress = {});

// Closes an open inventory ("A"): controlinv := "C", fechainv := empty; the
// audit trail records it when the data module exists.
// Returns kMsgClosed, or the refusal (kMsgAlreadyClosed for "C",
// kMsgNotEnabled for anything else), which changes nothing.
QString closeInventory();

// The close step of the main window asks kAskCloseAtExit while the
// inventory is open ("A") and calls closeInventory() on Yes.

// The quantity typed for a write-off: a number greater than zero, with a
// comma (or a point) as decimal mark. ConversionError(kMsgWriteOffNotNumber)
// otherwise.
double writeOffQuantity(const QString& text);

// Stores one write-off of `quantity` units of ingredient `code` (under the
// name `name`) dated today, lowers the ingredient's stock by it (no lower
// limit) and records the new stock in the period, all in one transaction.
// Returns the new stock, or nothing when the ingredient does not exist (the
// write-off row is stored all the same).
std::optional<double> recordWriteOff(Tbase& db, qint64 code, const QString& name, double quantity);

} // namespace trv
