#pragma once
// The order list "Orden de compra": every stored order, moving through them,
// the search, the order document, taking an order back to the sale screen and
// deleting orders. The grid shows a window of the list (trv::OrderListModel)
// that follows the selection and the scrolling; the buttons and the search
// move over the whole list.
#include "reports/orders_ops.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TLinkLabel;
namespace trv {
class HelpFold;
}

class TFRordenr : public QDialog {
    Q_OBJECT
public:
    explicit TFRordenr(QWidget* parent = nullptr);

    // Fills the list and shows the window modally.
    void OpenOrderList(const QString& title);

    // Handlers
    void B1Click();
    void B2Click();
    void B3Click();
    void B4Click();
    void SG1Selection();
    void BitBtn1Click();  // "Detalles"
    void B5Click();       // reopen for changes
    void B12Click();      // delete the selected order
    void B11Click();      // delete all
    void BGRAButton10Click();
    void BGRAButton11Click();
    void BitBtn2Click();  // "Cerrar"
    void Label1Click();

    // The selected data row of the grid (0-based), -1 when none (the header).
    int selectedRow() const;
    trv::OrderListModel* model() const { return m_model; }

    QTableView* SG1;
    QLineEdit* E1;
    QPushButton* BGRAButton10;
    QPushButton* BGRAButton11;
    QPushButton* B1;
    QPushButton* B2;
    QPushButton* B3;
    QPushButton* B4;
    QPushButton* B9;
    QPushButton* B5;
    QPushButton* B12;
    QPushButton* B11;
    QPushButton* B10;
    QProgressBar* PG1;
    TLinkLabel* Label1;
    QLabel* BGRALabel1;

protected:
    void done(int r) override;

private:
    void FillList();
    void GoToRow(int row);  // -1: the header
    // Selects the order with this number, bringing it into the grid's window.
    void GoToOrder(qint64 number);
    void ApplyNavigationRule();
    // Reads on when the grid is scrolled to an end of its window, or when the
    // selection reaches one, keeping the rows in view where they were.
    void Scrolled(int value);
    void KeepRoomAround(int row);
    void ReadEarlierKeepingView();
    void ReadLaterKeepingView();

    // Whether the order with this number is the first (last) of the list.
    bool IsFirstOrder(qint64 number) const;
    bool IsLastOrder(qint64 number) const;

    trv::OrderListModel* m_model;
    trv::HelpFold* m_help;
    // The selected order, also when the grid's window has moved past it;
    // none when the header is selected.
    std::optional<qint64> m_current;
    bool m_reading = false;
};
