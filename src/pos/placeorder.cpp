/*
 * Builds the stored form of a sale and runs the placing checks in a fixed order. Each early return
 * hands back a PlacedOrder filled only as far as the checks got. The result carries its own copy
 * of the order, so the caller's Order is never changed; the settled client shows only in r.order.
 * Storing goes through registerSale. A StockShortage raised there becomes a stock refusal, and the
 * sale is cleared from the result.
 */
#include "pos/placeorder.h"
#include "cash/cash.h"
#include "inventory/period.h"
#include "pos/totals.h"
#include "store/config.h"
#include "store/ubase.h"

namespace trv {

namespace {

// Takes the result by value, so a refusal still carries the order and the needs that were already
// filled in.
PlacedOrder refused(PlacedOrder r, PlacedOrder::Refusal why, const QString& message)
{
    r.outcome = PlacedOrder::Outcome::Refused;
    r.refusal = why;
    r.message = message;
    return r;
}

} // namespace

Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

SaleRecord saleRecord(const Order& order, const Payment& payment, const QString& userId, const QDateTime& at,
                      const Config& config)
{
    const Totals totals = computeTotals(order.lines, payment.discount, payment.paid, config.regime, 0);
    SaleRecord s;
    s.orderNo = order.number;
    s.userId = userId;
    // Without a chosen client, cedula "0" is stored whatever clientCedula holds, and the generic
    // client's row is requested.
    s.clientCedula = order.clientChosen ? order.clientCedula : QStringLiteral("0");
    s.ensureGenericClient = !order.clientChosen;
    s.date = at.date();
    s.time = at.time();
    // A discount or paid amount that was not typed is stored as 0.
    s.discount = payment.discount.value_or(0);
    s.total = totals.total;
    s.sub = totals.sub;
    s.iva = totals.iva;
    s.payment = payment.form;
    s.paid = payment.paid.value_or(0);
    s.change = totals.change;
    s.lines = order.lines;
    s.inventoryState = config.inventoryState;
    s.periodDate = config.periodDate;
    // For example, a subtotal of 10000 and a total of 9000 store 1000 as the applied discount.
    s.appliedDiscount = totals.subtotal - totals.total;
    return s;
}

PlacedOrder placeOrder(Tbase& db, const Order& order, const Payment& payment, const QString& userId,
                       const Clock& clock, const Config& config, const PlaceOptions& options)
{
    using Refusal = PlacedOrder::Refusal;
    PlacedOrder r;
    r.order = order;

    // 0. With the cash control, the till's cash session is open.
    qint64 session = 0;
    // When cash control is off, session stays 0.
    if (config.cashControl) {
        const auto open = openCashSession(db, config.till);
        if (!open)
            return refused(r, Refusal::CashClosed, kMsgMustOpenCash);
        session = open->id;
    }

    // 1. The inventory allows selling.
    if (!config.exists) {
        // With no settings file, a closed one is created and the sale is refused; the needs stay
        // empty because the stock was never checked.
        createClosedSettings();
        return refused(r, Refusal::Inventory, kMsgMustOpen);
    }
    if (const QString why = stockMoveRefusal(config); !why.isEmpty())
        return refused(r, Refusal::Inventory, why);

    // 2. The stock covers the whole order; 3. the client is settled.
    const StockCheck check = checkStock(db, order.lines);
    r.needs = check.needs;
    // The client is settled before the stock result is looked at, so r.order names the generic
    // client even when the stock check refuses.
    if (config.client == QLatin1String("NO") && !r.order.clientChosen) {
        r.order.clientChosen = true;
        r.order.clientCedula = QStringLiteral("0");
    }
    if (!check.ok)
        return refused(r, Refusal::Stock, check.message);
    // Without consent the answer is NeedsClient, with no message. The caller asks the cashier and
    // calls again with clientConfirmed, which repeats checks 0 to 2.
    if (!r.order.clientChosen && !options.clientConfirmed) {
        r.outcome = PlacedOrder::Outcome::NeedsClient;
        return r;
    }
    if (!r.order.clientChosen)
        r.order.clientCedula = QStringLiteral("0");

    // 4. What the cashier must have filled in.
    if (options.registering)
        options.registering(int(order.lines.size()));
    if (order.lines.isEmpty())
        return refused(r, Refusal::NoLines, kMsgNoLines);
    if (!payment.paid)
        return refused(r, Refusal::NoPaid, kMsgNoPaid);

    // 5. The number is still free.
    if (orderNumberTaken(db, order.number)) {
        advanceOrderCounter(db);
        r.outcome = PlacedOrder::Outcome::NumberTaken;
        r.message = kMsgNumberTaken;
        return r;
    }

    // 6. The amount paid covers the total; then everything is stored at once.
    SaleRecord sale = saleRecord(r.order, payment, userId, clock ? clock() : QDateTime::currentDateTime(), config);
    sale.cashSession = session;
    // The amount paid must reach the total whatever the payment form: a total of 12000 with 10000
    // paid is refused, while 12000 paid is accepted.
    if (sale.paid < sale.total)
        return refused(r, Refusal::PaidShort, kMsgPaidShort);
    r.sale = sale;
    try {
        // registerSale receives a pointer to r.sale.orderNo, so the number it writes there lands
        // in the returned sale, not in the local copy.
        r.remaining = registerSale(db, sale, options.lineDone, &r.sale.orderNo);
    } catch (const StockShortage& e) {
        // Another till sold what this order needs since step 2.
        r.sale = SaleRecord();
        return refused(r, Refusal::Stock, e.text());
    }
    r.outcome = PlacedOrder::Outcome::Stored;
    return r;
}

} // namespace trv
