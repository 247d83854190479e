#pragma once
// The date-range dialog of the sales reports: all sales (mode 1), cash sales
// (mode 2) and credit sales (mode 3).
#include <QDialog>

class QLabel;
class QPushButton;

namespace trv {
class TDateField;
}

class TFRepVentas : public QDialog {
    Q_OBJECT
public:
    explicit TFRepVentas(QWidget* parent = nullptr);

    // Sets the title and the mode, puts today's date in both fields and shows
    // the dialog modally.
    void OpenSalesReportDialog(const QString& title, int mode);
    // The same without showing (tests).
    void PrepareSalesReportDialog(const QString& title, int mode);

    trv::TDateField* DE1;
    trv::TDateField* DE2;
    QPushButton* b2;   // "Aceptar"; its "tag" property holds the mode
    QPushButton* b3;   // "Cerrar"
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;

public Q_SLOTS:
    void b2Click();
    void b3Click();
};
