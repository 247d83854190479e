#pragma once
// Placing an order: the one road from the order in progress to stored rows.
// The sale screen gathers the order, the payment and the cashier, calls
// placeOrder() and shows what it answers; the tests and the benchmark call the
// same function. What later hangs off a sale (a cash session, the receipt
// printer's queue, another database) takes the stored sale from the answer
// (PlacedOrder::sale), never from the window.
//
// The checks run in this order, and the first that fails answers:
//   0. with the cash control ([caja] control=SI), the till's cash session is
//      open ("DEBE ABRIR LA CAJA ANTES DE VENDER"); the sale then belongs to
//      it;
//   1. the inventory: a missing settings file is made with the inventory
//      closed ("C"); a closed or undecided inventory, or an open one without
//      its date, refuses the sale (nothing else happens);
//   2. the ingredient stock of the whole order (the first shortage);
//   3. the client: with general/cliente "NO" an order without a chosen client
//      sells to the generic client "0" without asking (also when step 2
//      failed); otherwise it needs the cashier's consent (NeedsClient), and
//      is then placed again with `clientConfirmed`;
//   4. the order has lines, and an amount paid;
//   5. the number is not taken by a stored sale (else the counter advances);
//   6. the amount paid covers the total;
// and then the sale is stored (registerSale, one transaction).
#include "pos/sale.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Tbase;

namespace trv {

struct Config;

// ---- what the cashier tells and is told

inline const QString kAskSellWithoutClient = QStringLiteral("No ha seleccionado un cliente desea continuar: ");
inline const QString kMsgNoLines = QStringLiteral("No ha seleccionado productos");
inline const QString kMsgNoPaid = QStringLiteral("Ingrese Valor Pagado");
inline const QString kMsgNumberTaken = QStringLiteral("CÓDIGO DE VENTA YA REGISTRADO");
inline const QString kMsgPaidShort = QStringLiteral("EL VALOR PAGADO ES INFERIOR A TOTAL DE LA VENTA");

// ---- inputs

struct Payment {
    QString form = QStringLiteral("Efectivo");  // "Efectivo" or "Credito"
    std::optional<int> discount;                // none: nothing typed (stored as 0)
    std::optional<int> paid;                    // none: nothing typed
};

// Where the date and time of a sale come from.
using Clock = std::function<QDateTime()>;
// The computer's clock.
Clock systemClock();

// The sale as it is stored, built from the order, the payment, the cashier
// (usuario.idusuario), the moment and the settings: the totals of the lines
// under the regime, the discount as typed, the change, the inventory state and
// date. An order without a chosen client sells to the generic client "0",
// whose row is made when missing. The only place a SaleRecord is filled.
SaleRecord saleRecord(const Order& order, const Payment& payment, const QString& userId, const QDateTime& at,
                      const Config& config);

// ---- the operation

struct PlaceOptions {
    // The cashier agreed to sell without a client (answered the question).
    bool clientConfirmed = false;
    // Every check before the stored rows starts here: the number of lines.
    std::function<void(int lines)> registering;
    // After each line stored.
    std::function<void()> lineDone;
};

struct PlacedOrder {
    enum class Outcome {
        Refused,      // `message` says why; nothing was stored
        NeedsClient,  // ask kAskSellWithoutClient; on Yes place again with clientConfirmed
        NumberTaken,  // `message`; the counter moved on, the number shown must follow
        Stored,       // `sale` and `remaining`
    };
    // What refused it: the cash session or the inventory (nothing else was
    // looked at), the stock,
    // or an input the cashier must fill or change.
    enum class Refusal { None, Inventory, Stock, NoLines, NoPaid, PaidShort, CashClosed };

    Outcome outcome = Outcome::Refused;
    Refusal refusal = Refusal::None;
    QString message;
    // The order as placed: its client settled by the settings (general/cliente
    // "NO" makes it the generic client), whatever the outcome.
    Order order;
    // The stock check's need table (ingredient code, quantity the order needs),
    // once the inventory allowed the sale.
    QList<NeedRow> needs;
    // Stored: the sale as stored, and each consumed ingredient with its stock
    // after the sale.
    SaleRecord sale;
    QList<RemainingStock> remaining;

    bool stored() const { return outcome == Outcome::Stored; }
};

// Places `order`; see the checks above. Database errors propagate (nothing
// of the sale is stored then).
PlacedOrder placeOrder(Tbase& db, const Order& order, const Payment& payment, const QString& userId,
                       const Clock& clock, const Config& config, const PlaceOptions& options = {});

} // namespace trv
