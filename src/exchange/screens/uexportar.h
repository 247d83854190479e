#pragma once
// The table export and import dialog: one table (or, when exporting, all of
// them) to text files and back.
#include "exchange/exchange.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace trv {
// What an import changes on other screens; set where the windows are wired.
struct ExchangeEffects {
    std::function<void()> CategoriesImported;  // the sale screen reloads its category pictures
    std::function<void()> SalesImported;       // the sale screen shows the next order number
};
ExchangeEffects& exchangeEffects();
} // namespace trv

class TFexportar : public QDialog {
    Q_OBJECT
public:
    explicit TFexportar(QWidget* parent = nullptr);

    // mode 1 export, 2 import; shows the window modally.
    void OpenExchangeDialog(int mode, const QString& title);
    // The same preparation without showing.
    void PrepareMode(int mode, const QString& title);
    int mode() const;

    QLabel* Label1;
    QGroupBox* GB1;
    QRadioButton* RB1;  // Tabla cliente
    QRadioButton* RB2;  // Tabla inventario
    QRadioButton* RB3;  // Tabla productos
    QRadioButton* RB4;  // Tabla categoría
    QRadioButton* RB5;  // Tabla usuarios
    QRadioButton* RB6;  // Tabla ventas
    QRadioButton* RB7;  // Todo
    QRadioButton* RB8;  // Tabla gastos
    QRadioButton* RB9;  // Tabla bajas
    QPushButton* B1;
    QPushButton* B2;
    QLabel* LB1;
    QProgressBar* ProgressBar;

public Q_SLOTS:
    void B1Click();
    void B2Click();

    void ExportTables();
    void ImportTables();

private:
    // The tables of the chosen entry, in the order their files are handled.
    QList<trv::ExchangeTable> ChosenTables() const;
    void ShowProgress(bool on);
    trv::ExchangeProgress Progress();

    QButtonGroup* m_choices;
};
