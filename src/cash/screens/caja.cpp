/*
 * The "Caja" menu windows: they check the till's state, read what the cashier typed, and pass it
 * to the cash calls (`openCash`, `addCashMovement`, `closeCash`, `storedZ`), which do the checks,
 * storage and audit. The till is read from the config each time a window opens or acts, and the
 * user is always `CurrentUser`. A window refuses to open with an Info message when the cash is not
 * in the right state. A failing call skips the rest of its handler, so the dialog stays open. Each
 * X or Z goes to the receipt printer hook when one is set, and then to a preview that owns its
 * document.
 */
#include "cash/screens/caja.h"
#include "cash/audit.h"
#include "cash/cash.h"
#include "reports/cash_reports.h"
#include "reports/screens/gridpreview.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"
#include "store/config.h"
#include "store/regional.h"
#include "store/ubase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace trv;

namespace {

const QString kMsgCashOpened = QStringLiteral("CAJA ABIERTA");
const QString kMsgMovementDone = QStringLiteral("MOVIMIENTO DE EFECTIVO REGISTRADO");
const QString kMsgAdminsOnly = QStringLiteral("SOLO UN ADMINISTRADOR PUEDE VER LA AUDITORÍA");
const QString kMsgNoZ = QStringLiteral("NO HAY CORTES Z GUARDADOS");
const QString kMsgPickZ = QStringLiteral("SELECCIONE UN CORTE Z");

// Only the exact role text "Administrador" counts; any other role, or a different spelling, is
// treated as a plain user.
bool administrator()
{
    return CurrentUser.role == QLatin1String("Administrador");
}

// The login, not the display name, is what the cash calls record as the user.
QString actor()
{
    return CurrentUser.login;
}

template <class T>
T* named(QWidget* parent, const char* name, T* w)
{
    w->setObjectName(QString::fromLatin1(name));
    Q_UNUSED(parent);
    return w;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named(parent, name, new QPushButton(caption, parent));
    // With auto-default off, a focused button does not take Enter. Only the button given
    // `setDefault` (B1 of the open dialog) answers it.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel)
{
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(ok);
    h->addWidget(cancel);
    return h;
}

// The preview owns the document: it goes when the preview is closed.
void previewOwned(std::unique_ptr<PagedDocument> doc)
{
    PagedDocument* raw = doc.release();
    QWidget* w = previewDocument(*raw, nullptr);
    QObject::connect(w, &QObject::destroyed, [raw] { delete raw; });
}

// A report logo that cannot be loaded gives a null image instead of an error, so the X or Z still
// shows without a logo.
QImage logoOrNone()
{
    try {
        return loadReportLogo();
    } catch (const Error&) {
        return {};
    }
}

} // namespace

// ---------------------------------------------------------------- open

TFAbrirCaja::TFAbrirCaja(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFAbrirCaja"));
    setWindowTitle(QStringLiteral("Abrir caja"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    L1 = named(this, "L1", new QLabel(QStringLiteral("Base inicial: el efectivo que queda en la caja al abrir"), this));
    E1 = named(this, "E1", new QLineEdit(this));
    B1 = button(this, "B1", QStringLiteral("Abrir caja"));
    B2 = button(this, "B2", QStringLiteral("Cancelar"));
    B1->setDefault(true);
    v->addWidget(L1);
    v->addWidget(E1);
    v->addLayout(buttonRow(B1, B2));
    // The button and the Return key in the float field run the same step. The Return path is
    // wrapped in `guarded` directly.
    on(B1, &QPushButton::clicked, this, [this] { B1Click(); });
    connect(B2, &QPushButton::clicked, this, &QDialog::reject);
    connect(E1, &QLineEdit::returnPressed, this, [this] { guarded([this] { B1Click(); }); });
}

void TFAbrirCaja::OpenDialog()
{
    const Config config = readConfig();
    // A session already open is reported with its number, till, opening date and time. The float
    // field is never shown in that case.
    if (const auto s = openCashSession(base(), config.till)) {
        dialogs().Info(QStringLiteral("%1: SESIÓN %2 DE LA CAJA %3, ABIERTA EL %4 A LAS %5")
                           .arg(kMsgCashAlreadyOpen)
                           .arg(s->number)
                           .arg(s->till, shortDate(s->openDate), longTime(s->openTime)));
        return;
    }
    E1->clear();
    E1->setFocus(Qt::OtherFocusReason);
    exec();
}

void TFAbrirCaja::B1Click()
{
    // The typed float goes through `parseAmount`, so "$ 12.500" reads as 12500. Text that is not
    // an amount keeps the dialog open with the focus back on the field.
    const auto amount = parseAmount(E1->text());
    if (!amount) {
        dialogs().Info(kMsgBadAmount);
        E1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // `openCash` throws when a session opened meanwhile or the float is negative. Then neither the
    // success message nor `accept` runs.
    openCash(base(), readConfig().till, actor(), *amount, QDateTime::currentDateTime());
    dialogs().Info(kMsgCashOpened);
    accept();
}

// ---------------------------------------------------------------- cash in and out

TFMovimientoCaja::TFMovimientoCaja(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFMovimientoCaja"));
    setWindowTitle(QStringLiteral("Ingreso o retiro de efectivo"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* kinds = new QHBoxLayout;
    R1 = named(this, "R1", new QRadioButton(QStringLiteral("Ingreso"), this));
    R2 = named(this, "R2", new QRadioButton(QStringLiteral("Retiro"), this));
    // Withdrawal is the preselected kind, here and again on each `OpenDialog`.
    R2->setChecked(true);
    kinds->addWidget(R1);
    kinds->addWidget(R2);
    kinds->addStretch(1);
    v->addLayout(kinds);
    v->addWidget(new QLabel(QStringLiteral("Valor"), this));
    E1 = named(this, "E1", new QLineEdit(this));
    v->addWidget(E1);
    v->addWidget(new QLabel(QStringLiteral("Motivo"), this));
    E2 = named(this, "E2", new QLineEdit(this));
    // The reason is limited to 100 characters at the input.
    E2->setMaxLength(100);
    v->addWidget(E2);
    B1 = button(this, "B1", QStringLiteral("Aceptar"));
    B2 = button(this, "B2", QStringLiteral("Cancelar"));
    v->addLayout(buttonRow(B1, B2));
    on(B1, &QPushButton::clicked, this, [this] { B1Click(); });
    connect(B2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFMovimientoCaja::OpenDialog()
{
    // The open session is only checked for here. `addCashMovement` looks it up again when the
    // movement is stored.
    if (!openCashSession(base(), readConfig().till)) {
        dialogs().Info(kMsgNoOpenCash);
        return;
    }
    ClearControls({E1, E2});
    R2->setChecked(true);
    E1->setFocus(Qt::OtherFocusReason);
    exec();
}

void TFMovimientoCaja::B1Click()
{
    const auto amount = parseAmount(E1->text());
    if (!amount) {
        dialogs().Info(kMsgBadAmount);
        E1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // `in` comes from R1, so the unchecked R1 means a withdrawal. A zero amount, a missing reason
    // or a withdrawal above the expected cash is refused inside the call.
    addCashMovement(base(), readConfig().till, actor(), R1->isChecked(), *amount, E2->text(),
                    QDateTime::currentDateTime());
    // The drawer opens only after the movement is stored, and only when the printer wiring set the
    // hook. A throwing `addCashMovement` never reaches it.
    if (const auto& open = cashPrinterHooks().openDrawer)
        open();
    dialogs().Info(kMsgMovementDone);
    accept();
}

// ---------------------------------------------------------------- the blind close

TFCerrarCaja::TFCerrarCaja(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFCerrarCaja"));
    setWindowTitle(QStringLiteral("Cerrar caja (Z)"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    L1 = named(this, "L1", new QLabel(QStringLiteral("Cuente el efectivo de la caja y escriba el total contado. "
                                                     "Lo esperado se muestra en el corte Z, después de cerrar."),
                                      this));
    L1->setWordWrap(true);
    v->addWidget(L1);
    E1 = named(this, "E1", new QLineEdit(this));
    v->addWidget(E1);
    CB1 = named(this, "CB1", new QCheckBox(QStringLiteral("Contar por billetes y monedas"), this));
    v->addWidget(CB1);
    // One row per denomination, in the order `colombianDenominations` gives. Row r of the grid and
    // entry r of that list must stay aligned, because `SG1Changed` and `B1Click` index the list by
    // row.
    SG1 = named(this, "SG1", new QTableWidget(int(colombianDenominations().size()), 3, this));
    SG1->setHorizontalHeaderLabels({QStringLiteral("Denominación"), QStringLiteral("Cantidad"), QStringLiteral("Subtotal")});
    SG1->verticalHeader()->hide();
    SG1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int r = 0; r < colombianDenominations().size(); ++r) {
        auto* value = new QTableWidgetItem(moneyText(colombianDenominations().at(r)));
        // Only the count column (1) stays editable. The value and subtotal cells are enabled but
        // not editable.
        value->setFlags(Qt::ItemIsEnabled);
        SG1->setItem(r, 0, value);
        SG1->setItem(r, 1, new QTableWidgetItem(QStringLiteral("0")));
        auto* sub = new QTableWidgetItem(moneyText(0));
        sub->setFlags(Qt::ItemIsEnabled);
        SG1->setItem(r, 2, sub);
    }
    // The grid stays hidden until "Contar por billetes y monedas" is checked.
    SG1->hide();
    v->addWidget(SG1, 1);
    B1 = button(this, "B1", QStringLiteral("Cerrar caja"));
    B2 = button(this, "B2", QStringLiteral("Cancelar"));
    v->addLayout(buttonRow(B1, B2));
    on(B1, &QPushButton::clicked, this, [this] { B1Click(); });
    connect(B2, &QPushButton::clicked, this, &QDialog::reject);
    on(CB1, &QCheckBox::toggled, this, [this] { CB1Click(); });
    on(SG1, &QTableWidget::itemChanged, this, [this] { SG1Changed(); });
    resize(420, 300);
}

void TFCerrarCaja::OpenDialog()
{
    const auto s = openCashSession(base(), readConfig().till);
    if (!s) {
        dialogs().Info(kMsgNoOpenCash);
        return;
    }
    // `mayCloseSession` lets the opener close on the opening day, and an administrator any day.
    if (!mayCloseSession(*s, actor(), administrator(), QDate::currentDate())) {
        dialogs().Info(kMsgOnlyAdminCloses);
        return;
    }
    // The session id is kept so `B1Click` closes the session that was checked here.
    m_session = s->id;
    E1->clear();
    // When the box was left checked, this emits `toggled`, which hides the grid and makes E1
    // editable again.
    CB1->setChecked(false);
    {
        // The counts are reset with signals blocked. Otherwise each `setText` would fire
        // `itemChanged` and recount the whole grid.
        const QSignalBlocker quiet(SG1);
        for (int r = 0; r < SG1->rowCount(); ++r) {
            SG1->item(r, 1)->setText(QStringLiteral("0"));
            SG1->item(r, 2)->setText(moneyText(0));
        }
    }
    E1->setFocus(Qt::OtherFocusReason);
    exec();
}

void TFCerrarCaja::CB1Click()
{
    // While counting by denominations, E1 is read-only and shows the grid's total. Unchecking
    // leaves the last total in E1 for editing.
    SG1->setVisible(CB1->isChecked());
    E1->setReadOnly(CB1->isChecked());
    if (CB1->isChecked())
        SG1Changed();
}

void TFCerrarCaja::SG1Changed()
{
    // Writing the subtotals emits `itemChanged` again, and without the blocker this slot would
    // call itself recursively.
    const QSignalBlocker quiet(SG1);
    qint64 total = 0;
    for (int r = 0; r < SG1->rowCount(); ++r) {
        const auto n = parseAmount(SG1->item(r, 1)->text());
        // Subtotal = count × denomination. For example, a count of "3" on a row worth 20000 gives
        // 60000. A count that does not parse shows "?" and adds 0 to the total.
        const qint64 sub = n ? *n * colombianDenominations().at(r) : 0;
        SG1->item(r, 2)->setText(n ? moneyText(sub) : QStringLiteral("?"));
        total += sub;
    }
    E1->setText(QString::number(total));
}

void TFCerrarCaja::B1Click()
{
    QList<Denomination> counts;
    if (CB1->isChecked()) {
        for (int r = 0; r < SG1->rowCount(); ++r) {
            const auto n = parseAmount(SG1->item(r, 1)->text());
            // Each count is parsed again, and a count above 1000000 is refused, so `int(*n)` fits.
            // The faulty cell gets the focus.
            if (!n || *n > 1000000) {
                dialogs().Info(kMsgBadAmount);
                SG1->setCurrentCell(r, 1);
                return;
            }
            counts.append({colombianDenominations().at(r), int(*n)});
        }
    }
    // The counted cash always comes from E1. When counting by denominations, `SG1Changed` has set
    // E1 to the grid's total.
    const auto counted = parseAmount(E1->text());
    if (!counted) {
        dialogs().Info(kMsgBadAmount);
        E1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The cashier confirms before the close, because the stored Z cannot be changed afterwards.
    if (!dialogs().Ask(QStringLiteral("¿Cerrar la caja con %1 contados? El corte Z no se puede cambiar después.")
                           .arg(moneyText(*counted))))
        return;
    // `counts` stays empty when the box is unchecked, which stores the Z as counted in one amount.
    const CashFigures z = closeCash(base(), m_session, actor(), administrator(), *counted, counts,
                                    QDateTime::currentDateTime());
    // The dialog is closed before the Z is shown, so the report is not shown over this modal
    // window.
    accept();
    showCashReport(z);
}

// ---------------------------------------------------------------- the stored Z reports

TFCortes::TFCortes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFCortes"));
    setWindowTitle(QStringLiteral("Cortes anteriores"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    SG1 = named(this, "SG1", new QTableWidget(0, 8, this));
    SG1->setHorizontalHeaderLabels({QStringLiteral("Corte Z"), QStringLiteral("Caja"), QStringLiteral("Fecha"),
                                    QStringLiteral("Hora"), QStringLiteral("Cerró"), QStringLiteral("Esperado"),
                                    QStringLiteral("Contado"), QStringLiteral("Diferencia")});
    SG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    SG1->verticalHeader()->hide();
    SG1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    v->addWidget(SG1, 1);
    B1 = button(this, "B1", QStringLiteral("Ver"));
    B2 = button(this, "B2", QStringLiteral("Cerrar"));
    v->addLayout(buttonRow(B1, B2));
    on(B1, &QPushButton::clicked, this, [this] { B1Click(); });
    on(SG1, &QTableWidget::cellDoubleClicked, this, [this] { B1Click(); });
    connect(B2, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 400);
}

void TFCortes::OpenDialog()
{
    const QList<ZSummary> all = zReports(base());
    if (all.isEmpty()) {
        dialogs().Info(kMsgNoZ);
        return;
    }
    // Rows keep the order `zReports` returns, newest first.
    SG1->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const ZSummary& z = all.at(r);
        const QStringList cells = {QString::number(z.number),
                                   z.till,
                                   shortDate(QDate::fromString(z.date, QStringLiteral("yyyy-MM-dd"))),
                                   z.time,
                                   z.closedBy,
                                   moneyText(z.expected),
                                   moneyText(z.counted),
                                   moneyText(z.difference)};
        for (int c = 0; c < cells.size(); ++c)
            SG1->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    // The first row is preselected so "Ver" works at once.
    SG1->selectRow(0);
    exec();
}

void TFCortes::B1Click()
{
    const int r = SG1->currentRow();
    if (r < 0 || !SG1->item(r, 0)) {
        dialogs().Info(kMsgPickZ);
        return;
    }
    // The Z number is read back from column 0's text. The stored report is then loaded as it was
    // saved.
    const CashFigures z = storedZ(base(), SG1->item(r, 0)->text().toInt());
    accept();
    showCashReport(z);
}

// ---------------------------------------------------------------- audit

TFAuditoria::TFAuditoria(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFAuditoria"));
    setWindowTitle(QStringLiteral("Auditoría"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* dates = new QHBoxLayout;
    E1 = named(this, "E1", new QDateEdit(this));
    E2 = named(this, "E2", new QDateEdit(this));
    for (QDateEdit* e : {E1, E2}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    dates->addWidget(new QLabel(QStringLiteral("Desde"), this));
    dates->addWidget(E1);
    dates->addWidget(new QLabel(QStringLiteral("Hasta"), this));
    dates->addWidget(E2);
    v->addLayout(dates);
    CB1 = named(this, "CB1", new QComboBox(this));
    // Index 0 is "Todas", and the audit actions follow from index 1.
    CB1->addItem(QStringLiteral("Todas"));
    CB1->addItems(auditActions());
    v->addWidget(new QLabel(QStringLiteral("Acción"), this));
    v->addWidget(CB1);
    B1 = button(this, "B1", QStringLiteral("Ver"));
    B2 = button(this, "B2", QStringLiteral("Cerrar"));
    v->addLayout(buttonRow(B1, B2));
    on(B1, &QPushButton::clicked, this, [this] { B1Click(); });
    connect(B2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFAuditoria::OpenDialog()
{
    if (!administrator()) {
        dialogs().Info(kMsgAdminsOnly);
        return;
    }
    E1->setDate(QDate::currentDate());
    E2->setDate(QDate::currentDate());
    CB1->setCurrentIndex(0);
    exec();
}

void TFAuditoria::B1Click()
{
    // The administrator check is repeated when the report is requested, not only when the window
    // opens.
    if (!administrator()) {
        dialogs().Info(kMsgAdminsOnly);
        return;
    }
    // For "Todas" an empty action string is passed.
    const QString action = CB1->currentIndex() > 0 ? CB1->currentText() : QString();
    // Both dates go to `auditReport` as "yyyy-MM-dd" text.
    auto doc = auditReport(base(), E1->date().toString(QStringLiteral("yyyy-MM-dd")),
                           E2->date().toString(QStringLiteral("yyyy-MM-dd")), action);
    accept();
    previewOwned(std::move(doc));
}

// ---------------------------------------------------------------- X, Z, sign-in

namespace trv {

void showCashReport(const CashFigures& f)
{
    // The printer gets the plain-text lines at the configured printer width before the preview
    // opens.
    if (const auto& print = cashPrinterHooks().printReport)
        print(cashReportLines(f, readConfig().printer.width));
    previewOwned(buildCashDocument(f, logoOrNone()));
}

// The running figures need an open session on this till. The figures are read fresh from the
// database each time.
void showCashX()
{
    const auto s = openCashSession(base(), readConfig().till);
    if (!s) {
        dialogs().Info(kMsgNoOpenCash);
        return;
    }
    showCashReport(cashFigures(base(), s->id));
}

void announceOldSessions()
{
    // Each session opened before today gets its own message, with its till, opening date, number
    // and opener's login. No sessions means no message.
    for (const CashSession& s : sessionsOpenSince(base(), QDate::currentDate()))
        dialogs().Info(QStringLiteral("LA CAJA %1 QUEDÓ ABIERTA DESDE EL %2 (SESIÓN %3, ABRIÓ %4): "
                                      "UN ADMINISTRADOR DEBE CERRARLA CON \"Cerrar caja (Z)\"")
                           .arg(s.till, shortDate(s.openDate))
                           .arg(s.number)
                           .arg(s.openedBy));
}

} // namespace trv
