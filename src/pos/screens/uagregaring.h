#pragma once
// The ingredient picker of the custom-product window: hands each chosen
// ingredient back by the signal ingredientChosen; the window that opened it
// adds the ingredient, with an empty quantity, to its grid. Modal; stays open
// after each addition.
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TFAgregarIng : public QDialog {
    Q_OBJECT
public:
    explicit TFAgregarIng(QWidget* parent = nullptr);

    void OpenIngredientPicker(int tag, const QString& title);
    void AcceptIngredient();
    void SearchIngredients();
    void ResetSearch();

    QLineEdit* E1;
    QListWidget* LB1;
    QPushButton* B1;
    QPushButton* B4;
    QPushButton* BGRAButton10;
    QPushButton* BGRAButton11;

Q_SIGNALS:
    // "Aceptar" (or Enter on the list): the selected ingredient's name.
    void ingredientChosen(const QString& name);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void listAll();
};
