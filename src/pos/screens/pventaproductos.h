#pragma once
// The sale screen: category pictures on the left, the order on the right
// (summary, lines, discount, total, paid amount, payment method) and the
// placing of the order with its registration.
#include "shell/screens/gui.h"
#include "pos/placeorder.h"
#include "pos/screens/scancatcher.h"
#include "pos/totals.h"
#include "shell/screens/workscreen.h"

class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;
namespace trv {
struct ReopenedOrder;
struct Config;
}
class TFApro;
class TFPersonalizar;

class Tpuntodeventaproductos : public TWorkScreen {
    Q_OBJECT
public:
    explicit Tpuntodeventaproductos(QWidget* parent = nullptr);
    void OpenScreen(int mode, const QString& title) override;

    // Initialises the screen for a new sign-in and shows it.
    void StartSaleScreen(int tag, const QString& title);
    // Reloads the category pictures of LV1.
    void LoadCategoryIcons();
    // Another till stored something (store's changedElsewhere): the next
    // order number of the order in progress (not of a stored order taken
    // back) and, when the categories changed, their pictures.
    void RefreshFromOtherTills();

    // ---- the order
    void ShowOrderNumber();
    qint64 NextOrderNumber();
    void SetClient(const QString& cedula);
    void ClearClient();
    bool AddProductLine(const QString& name, int quantity);
    // Appends a custom line (never merged); returns its index.
    int AddCustomLine(const QString& name, int price, int quantity);
    void AddByBarcode(const QString& code);
    void ChangeQuantity(int step);
    void RemoveLine();
    void ResetOrder();
    // Shows a stored order taken back for changes as the order in progress:
    // its number, its client and its lines; the lines can then be edited.
    void LoadReopenedOrder(const trv::ReopenedOrder& reopened);

    // ---- totals and payment
    void RecomputeTotals();
    QString PaymentMethod() const;
    bool PaymentCovers() const;

    // ---- placing the order: "Ordenar" gathers the order and the payment,
    // places it (trv::placeOrder) and shows the answer.
    void PlaceOrder();

    // ---- state, for the windows that work with the order
    int lineCount() const { return int(m_order.lines.size()); }
    const QList<trv::OrderLine>& lines() const { return m_order.lines; }
    const trv::Order& order() const { return m_order; }
    QString orderNumber() const { return QString::number(m_order.number); }
    QString clientCedula() const { return m_order.clientCedula; }
    bool clientChosen() const { return m_order.clientChosen; }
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
    QLineEdit* ECambio;  // the change, as large as the total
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
    // The barcode box gets the focus, so that the next scan reaches it.
    void focusBarcode();
    // A scan that reached another control of the screen.
    void scanned(const QString& code);
    void editbuscarKeyPress();
    void E1Change();
    int selectedLine() const;
    // Shows the order's lines in SG1 and makes `select` the selected line
    // (-1: the selection stays where it is, the first line when none).
    void showLines(int select = -1);
    void noteInPicker(const QString& name);
    void clearLines();
    // The need table of the last stock check, in the hidden grid SG2.
    void showNeeds(const QList<trv::NeedRow>& needs);
    // A stored sale: the change (and the receipt), the remaining stock, then
    // an empty screen for the next order.
    void announceSale(const trv::PlacedOrder& placed, const trv::Config& config);

    // The pickers this screen opens hand their choices back by signal.
    void connectProductPicker(TFApro* picker);
    void connectCustomProduct(TFPersonalizar* custom);
    void addPickedCustomLine(const QString& name, int price, int quantity);
    void attachPickedTemporaryProduct(qint64 tempId);
    void withdrawPickedCustomLine();

    // The change in ECambio: what is paid above the total (nothing while the
    // amount paid is below it); after a sale, that sale's change until the
    // next order starts.
    void showChange();

    trv::Order m_order;
    bool m_reopened = false;  // the order shown is a stored one taken back for changes
    QList<QPair<QString, QString>> m_categoriesShown;  // name and picture of each tile of LV1
    std::optional<int> m_lastSaleChange;
    trv::ScanCatcher* m_scan = nullptr;
    trv::Totals m_totals;
    int m_pickedCustomLine = -1;  // the custom line the custom-product window is settling
};
