/*
 * Keeps the acting user and an optional clock in function-local statics, and uses them to write
 * and read rows of the auditoria table. appendAudit stamps each row with auditNow, auditUser and
 * the id of this till's open cash session, if there is one. A row written before setAuditUser or
 * setAuditClock is called therefore names "sistema" and the computer's clock. readAudit filters
 * rows by an inclusive date range and, optionally, by one action. moneyText formats whole amounts
 * with dots between thousands.
 */
#include "cash/audit.h"
#include "cash/cash.h"
#include "store/errors.h"
#include "store/text.h"
#include "store/ubase.h"


namespace trv {

namespace {

// A function-local static, built on first use and shared by setAuditUser and auditUser for the
// whole program.
QString& actingUser()
{
    static QString user;
    return user;
}

// Stays an empty function until setAuditClock stores one; auditNow tests it on every call.
std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QStringList auditActions()
{
    return {kAuditDeleteOrder,   kAuditDeleteAllOrders, kAuditReopenOrder,     kAuditRemoveLine,
            kAuditDrawer,        kAuditUserCreated,     kAuditUserDeleted,     kAuditUserRole,
            kAuditCounter,       kAuditInventoryOpened, kAuditInventoryClosed, kAuditImport,
            kAuditRestore,       kAuditCashOpened,      kAuditCashMovement,    kAuditCashClosed};
}

void checkReason(const QString& reason)
{
    // A reason of only blanks, such as "   ", is refused here before the stored-text check sees
    // it.
    if (reason.trimmed().isEmpty())
        throw Error(kMsgReasonNeeded);
    checkStoredText(reason);
}

void setAuditUser(const QString& login)
{
    actingUser() = login;
}

QString auditUser()
{
    return actingUser().isEmpty() ? QStringLiteral("sistema") : actingUser();
}

void setAuditClock(std::function<QDateTime()> clock)
{
    clockFn() = std::move(clock);
}

QDateTime auditNow()
{
    // An empty function, as stored by setAuditClock({}), falls back to the live clock.
    return clockFn() ? clockFn()() : QDateTime::currentDateTime();
}

void appendAudit(Tbase& db, const QString& action, const QString& values, const QString& reason)
{
    const QDateTime at = auditNow();
    // Stays a null QVariant when this till has no open session, so the row's idsesion is stored as
    // NULL.
    QVariant session;
    if (const auto s = thisTillSession(db))
        session = s->id;
    // The next key written out, as SQLite gives one for NULL: a server
    // database gives none.
    db.Exec(QStringLiteral("INSERT INTO auditoria (idauditoria, fecha, hora, usuario, accion, valores, motivo, idsesion) "
                           "VALUES ((SELECT COALESCE(MAX(idauditoria), 0) + 1 FROM auditoria), ?, ?, ?, ?, ?, ?, ?)"),
            {at.date().toString(QStringLiteral("yyyy-MM-dd")), at.time().toString(QStringLiteral("HH:mm:ss")),
             auditUser(), action, values, reason.trimmed(), session});
}

void recordDrawerOpened(Tbase& db, const QString& reason)
{
    Transaction t(db);
    appendAudit(db, kAuditDrawer, QString(), reason);
    t.Commit();
}

QList<AuditRow> readAudit(Tbase& db, const QString& from, const QString& to, const QString& action)
{
    QString sql = QStringLiteral("SELECT idauditoria, fecha, hora, usuario, accion, valores, motivo FROM auditoria "
                                 "WHERE fecha BETWEEN ? AND ?");
    QVariantList params{from, to};
    if (!action.isEmpty()) {
        sql += QStringLiteral(" AND accion = ?");
        params << action;
    }
    // idauditoria breaks ties between rows written in the same second, keeping them in the order
    // they were added.
    sql += QStringLiteral(" ORDER BY fecha, hora, idauditoria");
    QList<AuditRow> out;
    for (const Row& r : db.Select(sql, params))
        out.append({r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                    r.at(4).toString(), r.at(5).toString(), r.at(6).toString()});
    return out;
}

QString moneyText(qint64 amount)
{
    // The sign is dropped here and put back as a "-$ " prefix, so only digits are grouped.
    const QString plain = QString::number(amount < 0 ? -amount : amount);
    QString digits;
    // A dot goes before each digit that has a multiple of three digits after it: for 1234567,
    // plain has 7 digits, so dots go before i = 1 and i = 4, giving "1.234.567".
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i > 0 && (plain.size() - i) % 3 == 0)
            digits += QLatin1Char('.');
        digits += plain.at(i);
    }
    return (amount < 0 ? QStringLiteral("-$ ") : QStringLiteral("$ ")) + digits;
}

} // namespace trv
