#pragma once
// The audit trail: one row for each thing done that takes sales, stock,
// users or settings back or aside (an order deleted or reopened, a line
// removed, the drawer opened without a sale, users created, deleted or given
// another role, the order counter changed, the inventory opened or closed, an
// import, a restore). Rows are only ever added: nothing in the program
// changes or deletes them. Each row is written in the same transaction as the
// change it records.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Tbase;

namespace trv {

struct Config;

// ---- what the rows say (column "accion")

inline const QString kAuditDeleteOrder = QStringLiteral("ELIMINAR ORDEN");
inline const QString kAuditDeleteAllOrders = QStringLiteral("ELIMINAR TODAS LAS ÓRDENES");
inline const QString kAuditReopenOrder = QStringLiteral("REABRIR ORDEN");
inline const QString kAuditRemoveLine = QStringLiteral("QUITAR PRODUCTO DEL PEDIDO");
inline const QString kAuditDrawer = QStringLiteral("ABRIR CAJÓN SIN VENTA");
inline const QString kAuditUserCreated = QStringLiteral("CREAR USUARIO");
inline const QString kAuditUserDeleted = QStringLiteral("ELIMINAR USUARIO");
inline const QString kAuditUserRole = QStringLiteral("CAMBIAR ROL DE USUARIO");
inline const QString kAuditCounter = QStringLiteral("CAMBIAR CONSECUTIVO");
inline const QString kAuditInventoryOpened = QStringLiteral("ABRIR INVENTARIO");
inline const QString kAuditInventoryClosed = QStringLiteral("CERRAR INVENTARIO");
inline const QString kAuditImport = QStringLiteral("IMPORTAR");
inline const QString kAuditRestore = QStringLiteral("RESTAURAR BASE DE DATOS");
inline const QString kAuditCashOpened = QStringLiteral("ABRIR CAJA");
inline const QString kAuditCashMovement = QStringLiteral("INGRESO O RETIRO DE EFECTIVO");
inline const QString kAuditCashClosed = QStringLiteral("CERRAR CAJA");

// Every action, in the order the audit report offers them.
QStringList auditActions();

// A deletion needs a reason the user types.
inline const QString kMsgReasonNeeded = QStringLiteral("DEBE ESCRIBIR EL MOTIVO");
// Error(kMsgReasonNeeded) when the reason is empty or only blanks; the
// stored-text rule applies too.
void checkReason(const QString& reason);

// ---- who acts and when

// The user the rows name (the signed-in login); "sistema" until someone
// signs in.
void setAuditUser(const QString& login);
QString auditUser();
// Where the rows take their moment from (the computer's clock unless a test
// sets another; an empty function restores it).
void setAuditClock(std::function<QDateTime()> clock);
QDateTime auditNow();

// ---- writing and reading

// Appends one row: now, the acting user, the action, the values involved
// (one line of text) and the reason; the session is the open cash session of
// this till (Config [caja] nombre), if any. Runs inside the caller's
// transaction when there is one.
void appendAudit(Tbase& db, const QString& action, const QString& values, const QString& reason = {});

// The drawer was opened without a sale: one row, in a transaction of its
// own; the Z report of the open session counts it.
void recordDrawerOpened(Tbase& db, const QString& reason = {});

struct AuditRow {
    qint64 id = 0;
    QString date;     // "YYYY-MM-DD"
    QString time;     // "hh:mm:ss"
    QString user;
    QString action;
    QString values;
    QString reason;
};

// The rows from `from` to `to` (both "YYYY-MM-DD", inclusive), oldest first;
// only those of `action` when it is given.
QList<AuditRow> readAudit(Tbase& db, const QString& from, const QString& to, const QString& action = {});

// "$ 12.500", "-$ 1.000": money as the cash windows and reports show it.
QString moneyText(qint64 amount);

} // namespace trv
