#pragma once
// The date-range dialog of the weekly inventory report.
#include <QDialog>

class QLabel;
class QPushButton;
namespace trv {
class TDateField;
}

class TFRepoteInve : public QDialog {
    Q_OBJECT
public:
    explicit TFRepoteInve(QWidget* parent = nullptr);

    // Both dates at today; shows the dialog modally.
    void OpenInventoryReportDialog(const QString& title);
    void b2Click();  // "Aceptar"
    void b3Click();  // "Cerrar"

    trv::TDateField* DE1;
    trv::TDateField* DE2;
    QPushButton* b2;
    QPushButton* b3;
};
