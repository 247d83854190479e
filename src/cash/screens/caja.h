#pragma once
// The windows of the menu "Caja": opening the cash with its float, cash put
// in or taken out with a reason, the blind close (the count typed before any
// expected figure is shown, optionally by bills and coins), the list of
// stored Z reports, and the audit report for administrators. The X and Z
// open in the report preview (print, PDF).
#include "shell/screens/gui.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace trv {
struct CashFigures;
}

// "Abrir caja"
class TFAbrirCaja : public QDialog {
    Q_OBJECT
public:
    explicit TFAbrirCaja(QWidget* parent = nullptr);
    // Refuses when this till's cash is open already; otherwise asks the float.
    void OpenDialog();

    QLabel* L1;
    QLineEdit* E1;       // the float
    QPushButton* B1;     // "Abrir caja"
    QPushButton* B2;     // "Cancelar"

public Q_SLOTS:
    void B1Click();
};

// "Ingreso o retiro de efectivo"
class TFMovimientoCaja : public QDialog {
    Q_OBJECT
public:
    explicit TFMovimientoCaja(QWidget* parent = nullptr);
    void OpenDialog();

    QRadioButton* R1;    // "Ingreso"
    QRadioButton* R2;    // "Retiro"
    QLineEdit* E1;       // amount
    QLineEdit* E2;       // reason
    QPushButton* B1;     // "Aceptar"
    QPushButton* B2;     // "Cancelar"

public Q_SLOTS:
    void B1Click();
};

// "Cerrar caja (Z)": the blind count.
class TFCerrarCaja : public QDialog {
    Q_OBJECT
public:
    explicit TFCerrarCaja(QWidget* parent = nullptr);
    // Refuses when no cash is open or the user may not close it.
    void OpenDialog();

    QLabel* L1;
    QLineEdit* E1;       // the cash counted
    QCheckBox* CB1;      // "Contar por billetes y monedas"
    QTableWidget* SG1;   // denomination, count, subtotal
    QPushButton* B1;     // "Cerrar caja"
    QPushButton* B2;     // "Cancelar"

public Q_SLOTS:
    void B1Click();
    void CB1Click();
    void SG1Changed();

private:
    qint64 m_session = 0;
};

// "Cortes anteriores": the stored Z reports, newest first.
class TFCortes : public QDialog {
    Q_OBJECT
public:
    explicit TFCortes(QWidget* parent = nullptr);
    void OpenDialog();

    QTableWidget* SG1;   // number, till, date, time, closed by, expected, counted, difference
    QPushButton* B1;     // "Ver"
    QPushButton* B2;     // "Cerrar"

public Q_SLOTS:
    void B1Click();
};

// "Auditoría": the audit rows of a date range, of one action or all.
class TFAuditoria : public QDialog {
    Q_OBJECT
public:
    explicit TFAuditoria(QWidget* parent = nullptr);
    void OpenDialog();

    QDateEdit* E1;       // from
    QDateEdit* E2;       // to
    QComboBox* CB1;      // "Todas" or one action
    QPushButton* B1;     // "Ver"
    QPushButton* B2;     // "Cerrar"

public Q_SLOTS:
    void B1Click();
};

namespace trv {

// The running figures of this till's open cash in the preview (and on the
// receipt printer when one is set).
void showCashX();
// A stored or just made Z in the preview (and on the receipt printer).
void showCashReport(const CashFigures& f);
// What signing in announces: each cash left open since an earlier day.
void announceOldSessions();

} // namespace trv
