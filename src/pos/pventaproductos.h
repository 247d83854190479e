#pragma once
// The sale screen: category pictures on the left, the order on the right
// (summary, lines, discount, total, paid amount, payment method) and the
// placing of the order with its registration.
#include "shell/gui.h"
#include "pos/sale.h"
#include "pos/totals.h"
#include "shell/workscreen.h"

class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;

class Tpuntodeventaproductos : public TWorkScreen {
    Q_OBJECT
public:
    explicit Tpuntodeventaproductos(QWidget* parent = nullptr);
    void OpenScreen(int mode, const QString& title) override;

    // Initialises the screen for a new sign-in and shows it.
    void StartSaleScreen(int tag, const QString& title);
    // Reloads the category pictures of LV1.
    void LoadCategoryIcons();

    // ---- the order
    void ShowOrderNumber();
    QString NextOrderNumber();
    void SetClient(const QString& cedula);
    void ClearClient();
    bool AddProductLine(const QString& name, const QString& quantity);
    void AddCustomLine(const QString& name, const QString& price, const QString& quantity);
    void AddByBarcode(const QString& code);
    void ChangeQuantity(int step);
    void RemoveLine();
    void ResetOrder();

    // ---- totals and payment
    void RecomputeTotals();
    QString PaymentMethod() const;
    bool PaymentCovers() const;

    // ---- placing the order
    void PlaceOrder();   // "Ordenar"
    bool CheckStock();
    void RegisterSale();

    // ---- state, for the windows that work with the order
    int lineCount() const;
    QList<trv::OrderLine> lines() const;
    QString orderNumber() const { return m_orderNo; }
    QString clientCedula() const { return m_clientCedula; }
    bool clientChosen() const { return m_clientChosen; }
    const trv::Totals& totals() const { return m_totals; }

    // Controls
    QListWidget* LV1;
    QLineEdit* editbuscar;
    QPushButton* BGRAButton10;
    QPushButton* BGRAButton11;
    QListWidget* LB1;
    QPushButton* BGRAButton1;
    QPushButton* BGRAButton12;
    QPushButton* BGRAButton2;
    QTableWidget* SG1;
    QTableWidget* SG2;
    QPushButton* BGRAButton14;
    QPushButton* BGRAButton13;
    QPushButton* BGRAButton3;
    QLineEdit* E1;
    QLineEdit* E2;
    QLineEdit* E3;
    QGroupBox* RadioGroup_formadepago;
    QRadioButton* RB1;
    QRadioButton* RB2;
    QPushButton* b2;
    QFrame* BGRAShape1;

protected:
    void ShowAgain() override;
    void OnWindowStateRule(Qt::WindowStates state) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LV1DblClick();
    void editbuscarKeyPress();
    void E1Change();
    int selectedLine() const;
    void appendLine(const QString& name, const QString& price, const QString& quantity);
    void noteInPicker(const QString& name);

    QString m_orderNo;
    QString m_clientCedula = QStringLiteral("0");
    bool m_clientChosen = false;
    bool m_needGenericClient = false;
    trv::Totals m_totals;
};
