#pragma once
// The product picker: the products of one category as pictures; the chosen
// product and the typed quantity are handed back by the signal
// productChosen, and the window that opened the picker adds them to its
// order. Not modal: it stays open so that several products can be added in a
// row.
#include "shell/screens/gui.h"
#include <QWidget>

#include "pos/screens/icons.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFApro : public QWidget {
    Q_OBJECT
public:
    explicit TFApro(QWidget* parent = nullptr);

    void OpenProductPicker(int tag, const QString& title, const QString& categoryName);
    void ShowProductInfo();
    void AddSelectedProduct();
    // Appends a name added to the order while the picker is open.
    void NoteAdded(const QString& name);
    QString categoryId() const { return m_categoryId; }

    QLabel* BGRALabel1;
    QListWidget* LV1;
    QLineEdit* E1;
    QListWidget* LB2;
    QListWidget* LB1;
    QPushButton* b3;
    QPushButton* b2;
    QLineEdit* E0;
    QPushButton* BGRAButton10;
    QPushButton* BGRAButton11;

Q_SIGNALS:
    // "Agregar": the selected product's name and the quantity typed (1 or more).
    void productChosen(const QString& name, int quantity);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Appends up to `count` more products of the category to LV1, read a
    // page at a time after the last one listed.
    void listMore(int count);

    QString m_categoryId;
    QVariant m_categoryKey;     // idcategoria as stored (null when not found)
    qint64 m_lastRowid = 0;     // the last product listed, in rowid order
    bool m_allListed = true;
    trv::PictureIcons m_icons;
};
