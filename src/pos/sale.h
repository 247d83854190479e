#pragma once
// The database side of placing an order: the order counter, the stock check
// of a whole order and the registration of a sale with its stock
// consumption. No widgets: the sale screen, the tests and the benchmark call
// these with the order's data.
#include "pos/order.h"
#include "store/errors.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>

class Tbase;

namespace trv {

// ---- order counter (table consecutivo)

// The number the next order receives: the last used number + 1. Creates the
// counter row (0) when the table is empty.
qint64 nextOrderNumber(Tbase& db);
// Whether a sale with this number is stored already.
bool orderNumberTaken(Tbase& db, qint64 orderNo);
// Advances the counter by one unconditionally (a number found taken).
void advanceOrderCounter(Tbase& db);

// ---- stock check

struct NeedRow {
    qint64 code = 0;   // ingredient code
    double need = 0;   // quantity needed by the lines checked so far
};

struct StockCheck {
    bool ok = true;
    QString message;        // the first shortage, empty when ok
    QList<NeedRow> needs;   // the need table, in the order ingredients appeared
};

// The product a line sells, for the check and the registration alike: a
// custom line kept as temporary sells its own productotemp row (by id, never
// another temporary product of the same name) with the recipe of proingtemp;
// any other line sells the catalogue product found by its name (letter case
// ignored) with its recipe. A line that is neither is not checked, stores no
// sale row and consumes nothing.

// Checks the lines in order against the ingredient stock, comparing each
// ingredient's stock with what all the lines checked so far need of it.
// Stops at the first shortage.
StockCheck checkStock(Tbase& db, const QList<OrderLine>& lines);

// ---- registration

struct SaleRecord {
    qint64 orderNo = 0;
    QString userId;
    QString clientCedula;   // "0" for the generic client
    bool ensureGenericClient = false;  // create client "0" when missing
    QDate date;
    QTime time;
    int discount = 0;       // as typed, also when the totals ignored it
    int total = 0;
    double sub = 0;
    double iva = 0;
    QString payment;        // "Efectivo" / "Credito"
    int paid = 0;
    int change = 0;
    QList<OrderLine> lines;
    QString inventoryState; // inventario/controlinv when placing ("A": gastos follow)
    QString periodDate;     // inventario/fechainv when placing (the open period's day)
    int appliedDiscount = 0;  // the discount the total got (subtotal less total)
    qint64 cashSession = 0;   // the open cash session the sale belongs to; 0: none
};

struct RemainingStock {
    QString name;      // ingredient name
    double quantity;   // stock after the sale
};

// What a sale says when another till sold the last of an ingredient
// between the check and the sale (nothing is stored).
class StockShortage : public Error {
public:
    using Error::Error;
};
inline const QString kMsgNoFreeOrderNumber =
    QStringLiteral("No quedan números de orden libres: revise el consecutivo de órdenes de compra");

// Stores the sale in one transaction: first its order number (see below),
// then the ventas row, one producto_has_ventas
// row per line whose product exists (catalogue product: its id; custom
// product kept in productotemp: "0" + its id), each recipe ingredient's stock
// lowered, the open inventory's gastos rows (state "A"), the client's last
// purchase date, the counter advance and, with a cash session, the sale's
// place in it (refused when the session is closed). The stock is checked
// again inside the transaction (StockShortage when another till sold it
// meanwhile). Any failure rolls all of it back and propagates. Returns each
// consumed ingredient once, in the order first consumed, with its stock after
// the sale. `lineDone` runs after each line.
//
// The order number is taken inside the transaction, so that two tills never
// store the same one: the sale's number when the counter stands just before
// it (the counter moves on to it); when another till stored that number
// meanwhile, the counter's next free number; any other number as it is
// (the counter stays). `storedNumber` receives the number stored.
QList<RemainingStock> registerSale(Tbase& db, const SaleRecord& sale, const std::function<void()>& lineDone = {},
                                   qint64* storedNumber = nullptr);

// The generic client row: cedula "0", placeholders for name and address.
void insertGenericClient(Tbase& db);

} // namespace trv
