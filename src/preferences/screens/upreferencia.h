#pragma once
// The preferences screen: five tabs (general, receipt, inventory, clients,
// receipt printer) over the settings file, the receipt header and footer,
// the report logo and the order numbering.
#include "preferences/preferences.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace trv {
class TDateField;
}

class TFPreferencias : public QDialog {
    Q_OBJECT
public:
    explicit TFPreferencias(QWidget* parent = nullptr);

    // Fills the screen from the settings and the header and footer files and
    // shows it modally. A missing header or footer file ends the opening with
    // its error; the screen is not shown.
    void OpenPreferences();
    void FillFromSettings();   // the filling alone
    // "Guardar": writes the screen; the screen stays open.
    void SavePreferences();

    // Told when a save set a new start of the order numbering.
    std::function<void()> onOrderCounterChanged;

    QTabWidget* PageControl1;
    // "General"
    QLabel* IM1;
    QPushButton* BGRAButton1;   // "Examinar"
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QGroupBox* RadioGroup1;     // "Imágenes categorías", never shown
    QRadioButton* RB2;
    QRadioButton* RB3;
    // "Facturación"
    QPlainTextEdit* M1;
    QPlainTextEdit* M2;
    QLineEdit* E1;
    QLineEdit* E2;
    QLineEdit* E3;
    QRadioButton* R3;           // "Simplificado"
    QRadioButton* R4;           // "Común"
    QLineEdit* E7;
    // "Inventario"
    QCheckBox* RB1;
    QCheckBox* R5;
    trv::TDateField* DE1;
    QLineEdit* E4;
    QLineEdit* E5;
    QLineEdit* E6;
    // "Cliente"
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    // "Impresora": [impresora]
    QComboBox* CBTipo;
    QLineEdit* EDestino;
    QComboBox* CBAncho;
    QComboBox* CBPaginaCodigos;
    QLineEdit* ENumeroPagina;
    QComboBox* CBCodigo;
    QComboBox* CBVelocidad;
    QCheckBox* CKCorte;
    QCheckBox* CKCajon;
    QComboBox* CBPin;
    QLineEdit* EPulso;
    QLineEdit* EPausa;
    QPushButton* BProbar;       // "Probar impresora"

    QPushButton* BGuardar;
    QPushButton* BCerrar;

    // The picture chooser's last file, kept for the rest of the process.
    QString lastPicture() const { return m_lastPicture; }

public Q_SLOTS:
    void BGRAButton1Click();   // "Examinar"
    void CheckBox3Change();
    void CBTipoChange();       // the destination and the speed follow the type
    void CBPaginaCodigosChange();  // the page's usual number
    void BProbarClick();       // "Probar impresora"

protected:
    void done(int r) override;

private:
    trv::Preferences screenValues();
    trv::PrinterPreferences printerValues();
    void FillPrinter(const trv::PrinterPreferences& p);
    void ShowRefusal(const trv::PreferenceRefused& refused);
    void ShowLogo(const QString& file);
    void ClearOnClose();

    QString m_lastPicture;
};
