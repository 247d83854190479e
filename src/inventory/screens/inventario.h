#pragma once
// The ingredients screen: the ingredient list with its stock colours, the
// search, adding, modifying and deleting ingredients, and the inventory
// period's buttons (open, close, write-off, write-off detail).
#include "shell/screens/gui.h"
#include "shell/screens/listscreen.h"

#include <QIdentityProxyModel>
#include <array>

#include "inventory/ingredients.h"
#include "inventory/stocklevel.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;
namespace trv {
class TDateField;
}

// What the ingredient grid shows of the screen's list: titled columns, the
// quantity with two decimals, dates in the regional form, and each row in its
// stock colour. The thresholds are read when the list is loaded, and again
// at a drawing when the settings file changed since.
using SettingsStamp = std::array<qint64, 3>;

class TIngredientListModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit TIngredientListModel(QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The colour of a row of the list, with the thresholds of the last reading.
    trv::StockLevel rowLevel(int row) const;
    void refreshThresholds();
    const trv::StockThresholds& thresholds() const { return m_thresholds; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString fieldName(int column) const;
    trv::StockThresholds m_thresholds;
    SettingsStamp m_settingsStamp{-2, 0, 0};  // Config.ini and the shop's settings at the last reading
};

class TFinventario : public TListScreen {
    Q_OBJECT
public:
    explicit TFinventario(QWidget* parent = nullptr);

    // The code (as text) of the ingredient being edited: set by selecting a
    // row for modification or by a search that finds one ingredient.
    QString editingCode() const { return m_editing; }
    TIngredientListModel* listModel() const { return m_model; }

    // Operations
    void ListIngredients();
    void SearchIngredients();
    void SelectForModification();
    void AddIngredient();
    void ModifyIngredient();
    void DeleteCurrentIngredient();
    void DeleteAllIngredients();
    void ResetSearch();
    void OpenInventory();
    void CloseInventory();
    void WriteOff();
    void ShowWriteOffs();
    // Another till stored something: the list shown is read again with its
    // stock colours, and the legend with the shop's thresholds.
    void RefreshFromOtherTills();

    // Controls
    QPushButton *B3, *B4, *B5, *B7;
    QPushButton* B10;
    QPushButton* B8;
    QPushButton* B9;
    QLabel* BGRALabel1;
    QLineEdit* E2;
    QLineEdit* E3;
    trv::TDateField* DE1;
    trv::TDateField* DE2;
    QComboBox* CB1;
    QPushButton* B2;
    QPushButton* BGRAButton2;
    QPushButton* B11;
    QPushButton* B12;
    QPushButton* B13;
    QLineEdit* Ebajas;
    QPushButton* B14;
    QProgressBar* ProgressBar1;

protected:
    void PrepareOpening() override;
    void ApplyRoleRule() override;

private:
    void E0Change();
    void buildContent();
    void buildLegend(QVBoxLayout* list, QWidget* parent);
    void updateLegend();
    void fillFromList();
    void clearEditFields(bool withUnit);
    // The edit fields as the ingredient they describe (the quantity read as a number).
    trv::IngredientData editedIngredient() const;
    bool listHasRow() const;
    void setEditFieldsEnabled(bool on);

    TIngredientListModel* m_model;
    QLabel* m_legendWarning = nullptr;
    QLabel* m_legendAlert = nullptr;
    QFrame* m_editPanel;
    QWidget* m_writeOffPanel;
    QList<QWidget*> m_editorFields;   // hidden for the role "Empleado"
    QString m_editing;
};
