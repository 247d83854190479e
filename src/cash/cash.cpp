/*
 * Runs the cash sessions of each till: opening with a float, linking sales, cash movements in and
 * out, voided orders, and closing into a stored Z report. cashFigures recomputes a session's
 * totals from cajaventa, ventas, cajamovimiento, cajaanulada and auditoria each time it is called.
 * closeCash marks the session closed, takes its figures and stores them whole as JSON in cortez,
 * and storedZ reads that JSON back through fromJson, so an old Z does not depend on the live
 * tables. Writes run inside a Transaction together with their audit row, and new keys are taken as
 * the highest one plus one. cashReportRows turns any figures into labelled rows, and
 * cashReportLines lays those out as fixed-width text.
 */
#include "cash/cash.h"
#include "cash/audit.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/regional.h"
#include "store/text.h"
#include "store/ubase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace trv {

namespace {

// Every stored date and time uses these zero-padded formats, which is why plain text comparisons
// such as "fechaabre < ?" order them correctly.
const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kTime = QStringLiteral("HH:mm:ss");

// The column order here must match the indices read in sessionFrom.
const QString kSessionColumns = QStringLiteral(
    "idsesion, caja, numero, abrio, fechaabre, horaabre, base, estado, cerro, fechacierre, horacierre");

CashSession sessionFrom(const Row& r)
{
    CashSession s;
    s.id = r.at(0).toLongLong();
    s.till = r.at(1).toString();
    s.number = r.at(2).toInt();
    s.openedBy = r.at(3).toString();
    s.openDate = QDate::fromString(r.at(4).toString(), kDay);
    s.openTime = QTime::fromString(r.at(5).toString(), kTime);
    s.openingFloat = r.at(6).toLongLong();
    // Only estado 'A' counts as open; any other value reads as closed.
    s.open = r.at(7).toString() == QLatin1String("A");
    s.closedBy = r.at(8).toString();
    // A session that is still open has empty close columns, which parse to an invalid QDate and
    // QTime.
    s.closeDate = QDate::fromString(r.at(9).toString(), kDay);
    s.closeTime = QTime::fromString(r.at(10).toString(), kTime);
    return s;
}

QString userName(Tbase& db, const QString& login)
{
    // COLLATE NOCASE makes the login's case irrelevant, and ORDER BY rowid picks the earliest of
    // any logins that differ only in case.
    const QVariant v = db.Scalar(QStringLiteral("SELECT nombre FROM usuario WHERE usuario = ? COLLATE NOCASE "
                                                "ORDER BY rowid LIMIT 1"),
                                 {login});
    // Falls back to the login itself when no user row matches or its name is empty.
    return v.isNull() || v.toString().isEmpty() ? login : v.toString();
}

qint64 sum(Tbase& db, const QString& sql, const QVariantList& params)
{
    // A NULL result reads as 0 through toLongLong.
    return db.Scalar(sql, params).toLongLong();
}

// ---- the Z stored whole, as one JSON text

QJsonObject toJson(const CashFigures& f)
{
    // Amounts go into the JSON as doubles, which hold whole numbers exactly up to 2^53; fromJson
    // truncates them back to qint64.
    const CashSession& s = f.session;
    QJsonArray movements;
    for (const CashMovement& m : f.movements)
        movements.append(QJsonObject{{QStringLiteral("hora"), m.time},
                                     {QStringLiteral("usuario"), m.user},
                                     {QStringLiteral("tipo"), m.in ? QStringLiteral("I") : QStringLiteral("R")},
                                     {QStringLiteral("valor"), double(m.amount)},
                                     {QStringLiteral("motivo"), m.reason}});
    QJsonArray voids;
    for (const VoidedOrder& v : f.voids)
        voids.append(QJsonObject{{QStringLiteral("orden"), double(v.number)},
                                 {QStringLiteral("total"), double(v.total)},
                                 {QStringLiteral("pago"), v.payment},
                                 {QStringLiteral("usuario"), v.user},
                                 {QStringLiteral("motivo"), v.reason},
                                 {QStringLiteral("hora"), v.time}});
    QJsonArray denominations;
    for (const Denomination& d : f.denominations)
        denominations.append(QJsonObject{{QStringLiteral("valor"), d.value}, {QStringLiteral("cantidad"), d.count}});
    // These keys are the only link to fromJson. A key renamed on one side alone reads back as 0 or
    // an empty text, and no error is raised.
    return QJsonObject{
        {QStringLiteral("numero"), f.zNumber},
        {QStringLiteral("idsesion"), double(s.id)},
        {QStringLiteral("caja"), s.till},
        {QStringLiteral("sesion"), s.number},
        {QStringLiteral("abrio"), s.openedBy},
        {QStringLiteral("nombreabrio"), f.openedByName},
        {QStringLiteral("fechaabre"), s.openDate.toString(kDay)},
        {QStringLiteral("horaabre"), s.openTime.toString(kTime)},
        {QStringLiteral("cerro"), s.closedBy},
        {QStringLiteral("nombrecerro"), f.closedByName},
        {QStringLiteral("fechacierre"), s.closeDate.toString(kDay)},
        {QStringLiteral("horacierre"), s.closeTime.toString(kTime)},
        {QStringLiteral("base"), double(s.openingFloat)},
        {QStringLiteral("ventas"), double(f.salesCount)},
        {QStringLiteral("ventasefectivo"), double(f.cashCount)},
        {QStringLiteral("efectivo"), double(f.cashTotal)},
        {QStringLiteral("ventascredito"), double(f.creditCount)},
        {QStringLiteral("credito"), double(f.creditTotal)},
        {QStringLiteral("descuentos"), double(f.discounts)},
        {QStringLiteral("iva"), f.iva},
        {QStringLiteral("ingresos"), double(f.cashIn)},
        {QStringLiteral("retiros"), double(f.cashOut)},
        {QStringLiteral("movimientos"), movements},
        {QStringLiteral("esperado"), double(f.expected)},
        {QStringLiteral("contado"), double(f.counted)},
        {QStringLiteral("diferencia"), double(f.difference)},
        {QStringLiteral("denominaciones"), denominations},
        {QStringLiteral("primera"), double(f.firstOrder)},
        {QStringLiteral("ultima"), double(f.lastOrder)},
        {QStringLiteral("anuladas"), double(f.voidCount)},
        {QStringLiteral("valoranuladas"), double(f.voidValue)},
        {QStringLiteral("ordenesanuladas"), voids},
        {QStringLiteral("cajon"), double(f.drawerOpenings)},
    };
}

CashFigures fromJson(const QJsonObject& o)
{
    // A missing key reads as 0 through n and as an empty text through t.
    auto n = [&o](const char* key) { return qint64(o.value(QLatin1String(key)).toDouble()); };
    auto t = [&o](const char* key) { return o.value(QLatin1String(key)).toString(); };
    CashFigures f;
    CashSession& s = f.session;
    f.zNumber = int(n("numero"));
    s.id = n("idsesion");
    s.till = t("caja");
    s.number = int(n("sesion"));
    s.openedBy = t("abrio");
    f.openedByName = t("nombreabrio");
    s.openDate = QDate::fromString(t("fechaabre"), kDay);
    s.openTime = QTime::fromString(t("horaabre"), kTime);
    // A stored Z always describes a closed session, so open is set to false rather than read from
    // the JSON.
    s.open = false;
    s.closedBy = t("cerro");
    f.closedByName = t("nombrecerro");
    s.closeDate = QDate::fromString(t("fechacierre"), kDay);
    s.closeTime = QTime::fromString(t("horacierre"), kTime);
    s.openingFloat = n("base");
    f.salesCount = n("ventas");
    f.cashCount = n("ventasefectivo");
    f.cashTotal = n("efectivo");
    f.creditCount = n("ventascredito");
    f.creditTotal = n("credito");
    f.discounts = n("descuentos");
    // IVA is kept as a fraction, not truncated like the other amounts.
    f.iva = o.value(QLatin1String("iva")).toDouble();
    f.cashIn = n("ingresos");
    f.cashOut = n("retiros");
    for (const QJsonValue& v : o.value(QLatin1String("movimientos")).toArray()) {
        const QJsonObject m = v.toObject();
        f.movements.append({m.value(QLatin1String("hora")).toString(), m.value(QLatin1String("usuario")).toString(),
                            m.value(QLatin1String("tipo")).toString() == QLatin1String("I"),
                            qint64(m.value(QLatin1String("valor")).toDouble()), m.value(QLatin1String("motivo")).toString()});
    }
    f.expected = n("esperado");
    f.counted = n("contado");
    f.difference = n("diferencia");
    for (const QJsonValue& v : o.value(QLatin1String("denominaciones")).toArray())
        f.denominations.append({v.toObject().value(QLatin1String("valor")).toInt(),
                                v.toObject().value(QLatin1String("cantidad")).toInt()});
    f.firstOrder = n("primera");
    f.lastOrder = n("ultima");
    f.voidCount = n("anuladas");
    f.voidValue = n("valoranuladas");
    for (const QJsonValue& v : o.value(QLatin1String("ordenesanuladas")).toArray()) {
        const QJsonObject m = v.toObject();
        f.voids.append({qint64(m.value(QLatin1String("orden")).toDouble()), qint64(m.value(QLatin1String("total")).toDouble()),
                        m.value(QLatin1String("pago")).toString(), m.value(QLatin1String("usuario")).toString(),
                        m.value(QLatin1String("motivo")).toString(), m.value(QLatin1String("hora")).toString()});
    }
    f.drawerOpenings = n("cajon");
    return f;
}

} // namespace

CashPrinterHooks& cashPrinterHooks()
{
    // One set of hooks for the whole program, made on first use.
    static CashPrinterHooks hooks;
    return hooks;
}

// Accepts an optional "$" and spaces, then either dot-grouped thousands or up to 15 plain digits.
// For example, "$ 12.500" and "12500" both give 12500. "12.50", "1,000", "-5" and an empty text
// give nullopt.
std::optional<qint64> parseAmount(const QString& text)
{
    static const QRegularExpression grouped(QStringLiteral("^\\$?\\s*(\\d{1,3}(\\.\\d{3})+|\\d{1,15})$"));
    const QString t = text.trimmed();
    if (!grouped.match(t).hasMatch())
        return std::nullopt;
    QString digits;
    for (QChar c : t) {
        if (c.isDigit())
            digits += c;
    }
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    // The grouped form can hold more than 15 digits, so the length is checked again after the dots
    // are removed; 15 digits always fit in a qint64.
    if (!ok || digits.size() > 15)
        return std::nullopt;
    return v;
}

const QList<int>& colombianDenominations()
{
    // Listed from the largest value to the smallest.
    static const QList<int> all = {100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50};
    return all;
}

std::optional<CashSession> openCashSession(Tbase& db, const QString& till)
{
    const QList<Row> rows = db.Select(QStringLiteral("SELECT ") + kSessionColumns
                                          + QStringLiteral(" FROM cajasesion WHERE caja = ? AND estado = 'A' "
                                                           "ORDER BY idsesion LIMIT 1"),
                                      {till});
    if (rows.isEmpty())
        return std::nullopt;
    return sessionFrom(rows.first());
}

std::optional<CashSession> cashSession(Tbase& db, qint64 id)
{
    const QList<Row> rows = db.Select(QStringLiteral("SELECT ") + kSessionColumns
                                          + QStringLiteral(" FROM cajasesion WHERE idsesion = ?"),
                                      {id});
    if (rows.isEmpty())
        return std::nullopt;
    return sessionFrom(rows.first());
}

std::optional<CashSession> thisTillSession(Tbase& db)
{
    // "1" is used when the settings cannot be read, because readConfig's Error is swallowed.
    QString till = QStringLiteral("1");
    try {
        till = readConfig().till;
    } catch (const Error&) {
    }
    return openCashSession(db, till);
}

// A null orderNo voids every row of ventas; otherwise only the sale whose cod matches. Each void
// is charged to the session open at this till now, or NULL if none, not to the session that made
// the sale.
void recordVoids(Tbase& db, const QVariant& orderNo, const QString& reason)
{
    const auto s = thisTillSession(db);
    const QDateTime at = auditNow();
    const QString which = orderNo.isNull() ? QString() : QStringLiteral(" WHERE cod = ?");
    // The parameter order follows the placeholders: session, date, time, user, reason, and then
    // the order number when there is one.
    QVariantList params{s ? QVariant(s->id) : QVariant(), at.date().toString(kDay), at.time().toString(kTime),
                        auditUser(), reason.trimmed()};
    if (!orderNo.isNull())
        params << orderNo;
    // Keys written out, in order after the highest, as SQLite gives them for
    // NULL: a server database gives none.
    db.Exec(QStringLiteral("INSERT INTO cajaanulada (idanulada, idsesion, ventas_cod, fechaventa, total, pago, fecha, hora, "
                           "usuario, motivo) SELECT (SELECT COALESCE(MAX(idanulada), 0) FROM cajaanulada) + "
                           "row_number() OVER (ORDER BY cod), ?, cod, fecha, COALESCE(total, 0), pago, ?, ?, ?, ? FROM ventas")
                + which + QStringLiteral(" ORDER BY cod"),
            params);
    // Removing the cajaventa links takes the voided sales out of the totals that cashFigures
    // computes for whichever session they belonged to.
    unlinkSale(db, orderNo);
}

void unlinkSale(Tbase& db, const QVariant& orderNo)
{
    if (orderNo.isNull())
        db.Exec(QStringLiteral("DELETE FROM cajaventa"));
    else
        db.Exec(QStringLiteral("DELETE FROM cajaventa WHERE ventas_cod = ?"), {orderNo});
}

// Sessions still open that were opened before `today`, for example ones left open overnight.
QList<CashSession> sessionsOpenSince(Tbase& db, const QDate& today)
{
    QList<CashSession> out;
    for (const Row& r : db.Select(QStringLiteral("SELECT ") + kSessionColumns
                                      + QStringLiteral(" FROM cajasesion WHERE estado = 'A' AND fechaabre < ? "
                                                       "ORDER BY idsesion"),
                                  {today.toString(kDay)}))
        out.append(sessionFrom(r));
    return out;
}

CashSession openCash(Tbase& db, const QString& till, const QString& user, qint64 openingFloat, const QDateTime& at)
{
    // The float is checked before the transaction starts; zero is allowed.
    if (openingFloat < 0)
        throw Error(kMsgBadAmount);
    Transaction t(db);
    // The check for an open session and the insert share one transaction, so a till gets a second
    // open session only if they are interleaved outside it.
    if (openCashSession(db, till))
        throw Error(kMsgCashAlreadyOpen);
    // Session numbers count per till: each till's first session is 1, whatever the other tills
    // have.
    const int number = db.Scalar(QStringLiteral("SELECT COALESCE(MAX(numero), 0) + 1 FROM cajasesion WHERE caja = ?"),
                                 {till})
                           .toInt();
    db.Exec(QStringLiteral("INSERT INTO cajasesion (idsesion, caja, numero, abrio, fechaabre, horaabre, base, estado) "
                           "VALUES ((SELECT COALESCE(MAX(idsesion), 0) + 1 FROM cajasesion), ?, ?, ?, ?, ?, ?, 'A')"),
            {till, number, user, at.date().toString(kDay), at.time().toString(kTime), openingFloat});
    appendAudit(db, kAuditCashOpened,
                QStringLiteral("Caja %1, sesión %2, base %3").arg(till).arg(number).arg(moneyText(openingFloat)));
    t.Commit();
    // Reads back the row just written so the caller gets its assigned idsesion.
    return *openCashSession(db, till);
}

void linkSaleToSession(Tbase& db, qint64 orderNo, qint64 session, qint64 discount)
{
    // INSERT ... SELECT adds a row only when that session exists and is still open, so a count
    // other than 1 means nothing was linked.
    const int linked = db.Exec(QStringLiteral("INSERT INTO cajaventa (ventas_cod, idsesion, descuento) "
                                              "SELECT ?, idsesion, ? FROM cajasesion WHERE idsesion = ? AND estado = 'A'"),
                               {orderNo, discount, session});
    if (linked != 1)
        throw Error(kMsgMustOpenCash);
}

void addCashMovement(Tbase& db, const QString& till, const QString& user, bool in, qint64 amount,
                     const QString& reason, const QDateTime& at)
{
    // The amount and the reason are checked before any database work.
    if (amount <= 0)
        throw Error(kMsgZeroMovement);
    checkReason(reason);
    Transaction t(db);
    const auto s = openCashSession(db, till);
    if (!s)
        throw Error(kMsgNoOpenCash);
    // A withdrawal may not exceed the cash expected right now. With a base of 50.000, cash sales
    // of 30.000 and 10.000 already withdrawn, 70.000 is expected, so a withdrawal of 80.000 is
    // refused.
    if (!in && amount > cashFigures(db, s->id).expected)
        throw Error(kMsgOutExceedsCash);
    db.Exec(QStringLiteral("INSERT INTO cajamovimiento (idmovimiento, idsesion, fecha, hora, usuario, tipo, valor, motivo) "
                           "VALUES ((SELECT COALESCE(MAX(idmovimiento), 0) + 1 FROM cajamovimiento), ?, ?, ?, ?, ?, ?, ?)"),
            {s->id, at.date().toString(kDay), at.time().toString(kTime), user,
             in ? QStringLiteral("I") : QStringLiteral("R"), amount, reason.trimmed()});
    appendAudit(db, kAuditCashMovement,
                QStringLiteral("%1 de %2 en la caja %3, sesión %4")
                    .arg(in ? QStringLiteral("Ingreso") : QStringLiteral("Retiro"), moneyText(amount), till)
                    .arg(s->number),
                reason);
    t.Commit();
}

// Works for open and closed sessions alike; an unknown id raises kMsgNoOpenCash.
CashFigures cashFigures(Tbase& db, qint64 id)
{
    const auto s = cashSession(db, id);
    if (!s)
        throw Error(kMsgNoOpenCash);
    CashFigures f;
    f.session = *s;
    f.openedByName = userName(db, s->openedBy);

    // Any payment other than 'Efectivo', NULL included, counts as credit. The aggregate always
    // returns exactly one row, so with no sales every figure is 0, and so are the first and last
    // order.
    const QList<Row> sales = db.Select(
        QStringLiteral("SELECT COUNT(*), "
                       "COALESCE(SUM(CASE WHEN v.pago = 'Efectivo' THEN 1 ELSE 0 END), 0), "
                       "COALESCE(SUM(CASE WHEN v.pago = 'Efectivo' THEN v.total ELSE 0 END), 0), "
                       "COALESCE(SUM(CASE WHEN v.pago = 'Efectivo' THEN 0 ELSE 1 END), 0), "
                       "COALESCE(SUM(CASE WHEN v.pago = 'Efectivo' THEN 0 ELSE v.total END), 0), "
                       "COALESCE(SUM(c.descuento), 0), COALESCE(SUM(v.IVA), 0), "
                       "COALESCE(MIN(v.cod), 0), COALESCE(MAX(v.cod), 0) "
                       "FROM cajaventa c JOIN ventas v ON v.cod = c.ventas_cod WHERE c.idsesion = ?"),
        {id});
    const Row& r = sales.first();
    f.salesCount = r.at(0).toLongLong();
    f.cashCount = r.at(1).toLongLong();
    f.cashTotal = r.at(2).toLongLong();
    f.creditCount = r.at(3).toLongLong();
    f.creditTotal = r.at(4).toLongLong();
    f.discounts = r.at(5).toLongLong();
    f.iva = r.at(6).toDouble();
    f.firstOrder = r.at(7).toLongLong();
    f.lastOrder = r.at(8).toLongLong();

    for (const Row& m : db.Select(QStringLiteral("SELECT hora, usuario, tipo, valor, motivo FROM cajamovimiento "
                                                 "WHERE idsesion = ? ORDER BY idmovimiento"),
                                  {id})) {
        const CashMovement mv{m.at(0).toString(), m.at(1).toString(), m.at(2).toString() == QLatin1String("I"),
                              m.at(3).toLongLong(), m.at(4).toString()};
        (mv.in ? f.cashIn : f.cashOut) += mv.amount;
        f.movements.append(mv);
    }
    // Credit sales are left out. For example, a base of 50.000, cash sales of 120.000, 20.000 in
    // and 30.000 out give 160.000 expected.
    f.expected = s->openingFloat + f.cashTotal + f.cashIn - f.cashOut;

    for (const Row& v : db.Select(QStringLiteral("SELECT ventas_cod, total, pago, usuario, motivo, hora FROM cajaanulada "
                                                 "WHERE idsesion = ? ORDER BY idanulada"),
                                  {id})) {
        f.voids.append({v.at(0).toLongLong(), v.at(1).toLongLong(), v.at(2).toString(), v.at(3).toString(),
                        v.at(4).toString(), v.at(5).toString()});
        ++f.voidCount;
        f.voidValue += v.at(1).toLongLong();
    }
    // Drawer openings are counted from the audit rows that carry this session's id, as written by
    // recordDrawerOpened.
    f.drawerOpenings = sum(db, QStringLiteral("SELECT COUNT(*) FROM auditoria WHERE idsesion = ? AND accion = ?"),
                           {id, kAuditDrawer});
    return f;
}

// An administrator may always close a session. Anyone else may close only a session they opened
// themselves (login compared without case) and only on the day it was opened; one opened the day
// before needs an administrator.
bool mayCloseSession(const CashSession& s, const QString& user, bool administrator, const QDate& today)
{
    if (administrator)
        return true;
    return s.openedBy.compare(user, Qt::CaseInsensitive) == 0 && s.openDate == today;
}

CashFigures closeCash(Tbase& db, qint64 id, const QString& user, bool administrator, qint64 counted,
                      const QList<Denomination>& denominations, const QDateTime& at)
{
    // When denominations are given, the passed `counted` is ignored and rebuilt from them. For
    // example, 3 x 50.000 plus 4 x 1.000 gives 154.000. Entries with a count of zero are dropped,
    // and a negative count or a value of zero or less raises kMsgBadAmount.
    QList<Denomination> counts;
    if (!denominations.isEmpty()) {
        counted = 0;
        for (const Denomination& d : denominations) {
            if (d.count < 0 || d.value <= 0)
                throw Error(kMsgBadAmount);
            if (d.count > 0) {
                counts.append(d);
                counted += qint64(d.value) * d.count;
            }
        }
    }
    if (counted < 0)
        throw Error(kMsgBadAmount);

    Transaction t(db);
    const auto s = cashSession(db, id);
    if (!s)
        throw Error(kMsgNoOpenCash);
    if (!s->open)
        throw Error(kMsgCashAlreadyClosed);
    if (!mayCloseSession(*s, user, administrator, at.date()))
        throw Error(kMsgOnlyAdminCloses);

    // The session is closed before cashFigures runs, so the figures and the stored JSON carry the
    // closer, the closing date and time, and open = false.
    db.Exec(QStringLiteral("UPDATE cajasesion SET estado = 'C', cerro = ?, fechacierre = ?, horacierre = ?, contado = ? "
                           "WHERE idsesion = ? AND estado = 'A'"),
            {user, at.date().toString(kDay), at.time().toString(kTime), counted, id});
    CashFigures f = cashFigures(db, id);
    // Z numbers run across all tills in one sequence, not per till.
    f.zNumber = db.Scalar(QStringLiteral("SELECT COALESCE(MAX(numero), 0) + 1 FROM cortez")).toInt();
    f.closedByName = userName(db, user);
    f.counted = counted;
    // A positive difference means more cash was counted than expected, a negative one means less.
    f.difference = counted - f.expected;
    f.denominations = counts;
    // The whole figures are stored so that storedZ can reproduce this report later without
    // recomputing it.
    const QString data = QString::fromUtf8(QJsonDocument(toJson(f)).toJson(QJsonDocument::Compact));
    db.Exec(QStringLiteral("INSERT INTO cortez (numero, idsesion, caja, fecha, hora, cerro, esperado, contado, diferencia, datos) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {f.zNumber, id, s->till, at.date().toString(kDay), at.time().toString(kTime), user, f.expected, counted,
             f.difference, data});
    appendAudit(db, kAuditCashClosed,
                QStringLiteral("Corte Z %1, caja %2, sesión %3: esperado %4, contado %5, diferencia %6")
                    .arg(f.zNumber)
                    .arg(s->till)
                    .arg(s->number)
                    .arg(moneyText(f.expected), moneyText(counted), moneyText(f.difference)));
    t.Commit();
    return f;
}

QList<ZSummary> zReports(Tbase& db)
{
    QList<ZSummary> out;
    for (const Row& r : db.Select(QStringLiteral("SELECT numero, caja, fecha, hora, cerro, esperado, contado, diferencia "
                                                 "FROM cortez ORDER BY numero DESC")))
        out.append({r.at(0).toInt(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(), r.at(4).toString(),
                    r.at(5).toLongLong(), r.at(6).toLongLong(), r.at(7).toLongLong()});
    return out;
}

CashFigures storedZ(Tbase& db, int number)
{
    const QVariant data = db.Scalar(QStringLiteral("SELECT datos FROM cortez WHERE numero = ?"), {number});
    // An unknown number raises kMsgZNotFound. Text that is not valid JSON gives an empty object,
    // so fromJson returns zeroed figures.
    if (data.isNull())
        throw Error(kMsgZNotFound);
    return fromJson(QJsonDocument::fromJson(data.toString().toUtf8()).object());
}

namespace {

QString twoColumns(const QString& left, const QString& right, int width)
{
    // For example, with a width of 32, "Efectivo esperado" (17) and "$ 160.000" (9) leave a gap of
    // 6 spaces.
    const int gap = width - int(left.size()) - int(right.size());
    if (gap >= 1)
        return left + QString(gap, QLatin1Char(' ')) + right;
    // When the two texts do not fit, the left one is cut so that one space stays before the right
    // one. A right text as long as the width or longer leaves the left empty, and the line then
    // runs past the width.
    return left.left(qMax(0, width - int(right.size()) - 1)) + QLatin1Char(' ') + right;
}

// Text wrapped at word boundaries into lines of at most `width` characters.
QStringList wrapped(const QString& text, int width)
{
    QStringList out;
    QString line;
    for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString word = w;
        // A word longer than the width is cut into pieces of exactly that width, after the current
        // line is flushed. With a width of 5, "abcdefghij" gives "abcde" as a line of its own and
        // leaves "fghij" to start the next line.
        while (word.size() > width) {
            if (!line.isEmpty()) {
                out << line;
                line.clear();
            }
            out << word.left(width);
            word = word.mid(width);
        }
        if (line.isEmpty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += QLatin1Char(' ') + word;
        else {
            out << line;
            line = word;
        }
    }
    if (!line.isEmpty())
        out << line;
    return out;
}

QString center(const QString& text, int width)
{
    // Pads the left side only, by half the free space; a text longer than the width is cut to it.
    const int pad = qMax(0, (width - int(text.size())) / 2);
    return QString(pad, QLatin1Char(' ')) + text.left(width);
}

} // namespace

QList<CashReportRow> cashReportRows(const CashFigures& f)
{
    using K = CashReportRow::Kind;
    const CashSession& s = f.session;
    // Figures with a zNumber above zero show as a Z with the closing data, the count and the
    // difference; any other figures show as an X report of a session not yet closed.
    const bool z = f.zNumber > 0;
    QList<CashReportRow> out;
    auto add = [&out](const QString& label, const QString& value) { out.append({K::Figure, label, value}); };
    auto rule = [&out] { out.append({K::Rule, QString(), QString()}); };
    auto note = [&out](const QString& text) { out.append({K::Note, text, QString()}); };
    out.append({K::Title, z ? QStringLiteral("CORTE Z No. %1").arg(f.zNumber) : QStringLiteral("CORTE X (SIN CERRAR)"),
                QString()});
    add(QStringLiteral("Caja"), s.till);
    add(QStringLiteral("Sesión"), QString::number(s.number));
    add(QStringLiteral("Abrió"), f.openedByName);
    add(QStringLiteral("Apertura"), shortDate(s.openDate) + QLatin1Char(' ') + longTime(s.openTime));
    if (z) {
        add(QStringLiteral("Cerró"), f.closedByName);
        add(QStringLiteral("Cierre"), shortDate(s.closeDate) + QLatin1Char(' ') + longTime(s.closeTime));
    }
    rule();
    add(QStringLiteral("Base inicial"), moneyText(s.openingFloat));
    add(QStringLiteral("Ventas"), QString::number(f.salesCount));
    add(QStringLiteral("Efectivo (%1)").arg(f.cashCount), moneyText(f.cashTotal));
    add(QStringLiteral("Crédito (%1)").arg(f.creditCount), moneyText(f.creditTotal));
    add(QStringLiteral("Total ventas"), moneyText(f.cashTotal + f.creditTotal));
    add(QStringLiteral("Descuentos"), moneyText(f.discounts));
    // IVA is fractional, so it is shown with two decimals instead of through moneyText.
    add(QStringLiteral("IVA"), QStringLiteral("$ ") + fixedText(f.iva, 2));
    // An order number of 0 means the session has no sales, because cashFigures falls back to 0,
    // and it is shown as "-".
    add(QStringLiteral("Primera orden"), f.firstOrder ? QString::number(f.firstOrder) : QStringLiteral("-"));
    add(QStringLiteral("Última orden"), f.lastOrder ? QString::number(f.lastOrder) : QStringLiteral("-"));
    rule();
    add(QStringLiteral("Ingresos de efectivo"), moneyText(f.cashIn));
    add(QStringLiteral("Retiros de efectivo"), moneyText(f.cashOut));
    for (const CashMovement& m : f.movements)
        note(QStringLiteral("%1 %2 %3 %4: %5")
                 .arg(m.time, m.in ? QStringLiteral("Ingreso") : QStringLiteral("Retiro"), moneyText(m.amount), m.user,
                      m.reason));
    rule();
    add(QStringLiteral("Órdenes anuladas"), QString::number(f.voidCount));
    add(QStringLiteral("Valor anulado"), moneyText(f.voidValue));
    for (const VoidedOrder& v : f.voids)
        note(QStringLiteral("%1 Orden %2 %3 %4: %5").arg(v.time).arg(v.number).arg(moneyText(v.total), v.user, v.reason));
    add(QStringLiteral("Cajón abierto sin venta"), QString::number(f.drawerOpenings));
    rule();
    add(QStringLiteral("Efectivo esperado"), moneyText(f.expected));
    if (z) {
        for (const Denomination& d : f.denominations)
            add(QStringLiteral("  %1 x %2").arg(d.count).arg(moneyText(d.value)), moneyText(qint64(d.value) * d.count));
        add(QStringLiteral("Efectivo contado"), moneyText(f.counted));
        add(QStringLiteral("Diferencia"), moneyText(f.difference));
    }
    return out;
}

// `width` is the number of characters in each line. A Note can take several lines once wrapped;
// every other kind takes one.
QStringList cashReportLines(const CashFigures& f, int width)
{
    QStringList out;
    for (const CashReportRow& r : cashReportRows(f)) {
        switch (r.kind) {
        case CashReportRow::Kind::Title:
            out << center(r.label, width);
            break;
        case CashReportRow::Kind::Rule:
            out << QString(width, QLatin1Char('-'));
            break;
        case CashReportRow::Kind::Note:
            out << wrapped(r.label, width);
            break;
        case CashReportRow::Kind::Figure:
            out << twoColumns(r.label, r.value, width);
            break;
        }
    }
    return out;
}

} // namespace trv
