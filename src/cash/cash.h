#pragma once
// The cash of a till: a session opened with a float, cash put in or taken out
// with a reason, the running figures (X), and the close with the counted cash
// that stores the numbered Z report whole. Every figure is read from the
// database: the sales placed in the session (table cajaventa), its movements,
// the orders deleted while it was open and the drawer openings without a
// sale. A Z report once stored never changes. No widgets.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

class Tbase;

namespace trv {

// ---- what the cashier is told

inline const QString kMsgMustOpenCash = QStringLiteral("DEBE ABRIR LA CAJA ANTES DE VENDER");
inline const QString kMsgCashAlreadyOpen = QStringLiteral("LA CAJA YA ESTÁ ABIERTA");
inline const QString kMsgNoOpenCash = QStringLiteral("NO HAY UNA CAJA ABIERTA");
inline const QString kMsgCashAlreadyClosed = QStringLiteral("ESA CAJA YA ESTÁ CERRADA");
inline const QString kMsgBadAmount = QStringLiteral("ESCRIBA UN VALOR EN PESOS: UN NÚMERO ENTERO MAYOR O IGUAL A CERO");
inline const QString kMsgZeroMovement = QStringLiteral("EL VALOR DEL INGRESO O RETIRO DEBE SER MAYOR QUE CERO");
inline const QString kMsgOutExceedsCash = QStringLiteral("NO HAY TANTO EFECTIVO EN LA CAJA PARA ESE RETIRO");
inline const QString kMsgOnlyAdminCloses = QStringLiteral(
    "SOLO UN ADMINISTRADOR PUEDE CERRAR UNA CAJA QUE ABRIÓ OTRO USUARIO O QUE QUEDÓ ABIERTA DE UN DÍA ANTERIOR");
inline const QString kMsgZNotFound = QStringLiteral("CORTE Z NO ENCONTRADO");

// The amount typed in a cash window: digits, optionally grouped with points
// and led by "$" ("12.500", "$ 12500"); none when it is not one.
std::optional<qint64> parseAmount(const QString& text);

// Colombian pesos in bills and coins, largest first.
const QList<int>& colombianDenominations();

// What the receipt printer does for the cash windows, set by the printer's
// wiring: open the drawer (cash put in or taken out) and print the lines of
// an X or Z. Not set: nothing is sent to a printer.
struct CashPrinterHooks {
    std::function<void()> openDrawer;
    std::function<void(const QStringList& lines)> printReport;
};
CashPrinterHooks& cashPrinterHooks();

// ---- sessions

struct CashSession {
    qint64 id = 0;
    QString till;
    int number = 0;            // the till's sessions in order: 1, 2, ...
    QString openedBy;          // login
    QDate openDate;
    QTime openTime;
    qint64 openingFloat = 0;
    bool open = true;
    QString closedBy;
    QDate closeDate;
    QTime closeTime;
};

// The session of the till that is open, if any.
std::optional<CashSession> openCashSession(Tbase& db, const QString& till);
std::optional<CashSession> cashSession(Tbase& db, qint64 id);
// The open session of this program's till (Config [caja] nombre; "1" when
// the settings cannot be read), if any.
std::optional<CashSession> thisTillSession(Tbase& db);
// Every open session whose opening day is before `today`.
QList<CashSession> sessionsOpenSince(Tbase& db, const QDate& today);

// Opens a session of the till with the float counted into the drawer, one
// transaction with its audit row. Error(kMsgCashAlreadyOpen) when one is open,
// Error(kMsgBadAmount) for a negative float.
CashSession openCash(Tbase& db, const QString& till, const QString& user, qint64 openingFloat, const QDateTime& at);

// The sale belongs to the session, with the discount it got (its subtotal
// less its total): called inside the sale's own transaction.
// Error(kMsgMustOpenCash) when the session is no longer open.
void linkSaleToSession(Tbase& db, qint64 orderNo, qint64 session, qint64 discount);

// Stored orders about to be deleted (one, or all when `orderNo` is null):
// each is kept among the voids of this till's open session (none open: of no
// session) as it was, with who deleted it and why, and leaves its session.
// Runs inside the deletion's transaction.
void recordVoids(Tbase& db, const QVariant& orderNo, const QString& reason);
// A stored order taken back for changes leaves its session; placed again, it
// belongs to the session open then. Inside the reopening's transaction.
void unlinkSale(Tbase& db, const QVariant& orderNo);

// Cash put in (`in`) or taken out of the open session's drawer, with its
// reason; one transaction with its audit row. Errors: kMsgNoOpenCash,
// kMsgZeroMovement, kMsgReasonNeeded, kMsgOutExceedsCash (a withdrawal larger
// than the expected cash).
void addCashMovement(Tbase& db, const QString& till, const QString& user, bool in, qint64 amount,
                     const QString& reason, const QDateTime& at);

// ---- figures

struct CashMovement {
    QString time;      // "hh:mm:ss"
    QString user;
    bool in = true;
    qint64 amount = 0;
    QString reason;
};

struct VoidedOrder {
    qint64 number = 0;
    qint64 total = 0;
    QString payment;
    QString user;
    QString reason;
    QString time;
};

struct Denomination {
    int value = 0;
    int count = 0;
};

struct CashFigures {
    CashSession session;
    QString openedByName;      // usuario.nombre (the login when unknown)
    qint64 salesCount = 0;
    qint64 cashCount = 0;
    qint64 cashTotal = 0;      // the sum of the cash sales' totals
    qint64 creditCount = 0;
    qint64 creditTotal = 0;    // the sum of the credit sales' totals
    qint64 discounts = 0;
    double iva = 0;
    qint64 cashIn = 0;
    qint64 cashOut = 0;
    QList<CashMovement> movements;
    qint64 expected = 0;       // float + cash sales + in - out
    qint64 firstOrder = 0;     // 0: no sale
    qint64 lastOrder = 0;
    qint64 voidCount = 0;
    qint64 voidValue = 0;
    QList<VoidedOrder> voids;
    qint64 drawerOpenings = 0;

    // The Z only
    int zNumber = 0;           // 0: running figures (X)
    QString closedByName;
    qint64 counted = 0;
    qint64 difference = 0;     // counted - expected
    QList<Denomination> denominations;  // empty: counted as one amount
};

// The running figures of a session (the X report), nothing closed.
CashFigures cashFigures(Tbase& db, qint64 session);

// Whether `user` may close the session today: its opener may close it the
// day it was opened; an administrator may close any.
bool mayCloseSession(const CashSession& s, const QString& user, bool administrator, const QDate& today);

// Closes the session with the cash counted (the sum of `denominations` when
// given, else `counted`) and stores its Z report whole, numbered after the
// last one: one transaction with its audit row. Errors: kMsgCashAlreadyClosed,
// kMsgOnlyAdminCloses, kMsgBadAmount.
CashFigures closeCash(Tbase& db, qint64 session, const QString& user, bool administrator, qint64 counted,
                      const QList<Denomination>& denominations, const QDateTime& at);

// ---- stored Z reports

struct ZSummary {
    int number = 0;
    QString till;
    QString date;      // "YYYY-MM-DD" of the close
    QString time;
    QString closedBy;
    qint64 expected = 0;
    qint64 counted = 0;
    qint64 difference = 0;
};
// Every stored Z, newest first.
QList<ZSummary> zReports(Tbase& db);
// The Z as it was stored; Error(kMsgZNotFound) when there is none.
CashFigures storedZ(Tbase& db, int number);

// The X or Z (zNumber set) as rows: its title, each figure with its value,
// separators between the parts and, under the movements and the voids, one
// note for each.
struct CashReportRow {
    enum class Kind { Title, Figure, Rule, Note };
    Kind kind = Kind::Figure;
    QString label;
    QString value;
};
QList<CashReportRow> cashReportRows(const CashFigures& f);

// The same as plain text lines of at most `width`
// characters, for the receipt printer.
QStringList cashReportLines(const CashFigures& f, int width = 42);

} // namespace trv
