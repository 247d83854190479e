#pragma once
// The inventory period: its state lives in "Config.ini" (inventario /
// controlinv, fechainv); its daily stock rows in table gastos.
#include <optional>
#include <QString>

class Tbase;

namespace trv {

// "A" open, "C" closed, "N" control off; anything else as read.
QString inventoryState();

// Stock may move (sales, write-offs) when the state is "A" or "N".
bool stockMayMove();

// Records a stock change of ingredient `code` in the rows of the open
// period's date (fechainv): cantfin := newStock on every matching row; for a
// sale (`consumed` given) gastado grows by it when exactly one row matches.
// Nothing happens when no row matches (no date, an ingredient added later).
void recordStockChange(Tbase& db, qint64 code, double newStock, std::optional<double> consumed);

} // namespace trv
