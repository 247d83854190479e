#pragma once
// The about box: the program's name, version and purpose, the licence text
// and a link to the maker's web site.
#include "shell/screens/gui.h"
#include <QDialog>

class QLabel;
class QPushButton;
class TLinkLabel;

class TFacerca : public QDialog {
    Q_OBJECT
public:
    explicit TFacerca(QWidget* parent = nullptr);

    static QString WebSite();   // the maker's web site (a build setting)

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label6;  // where the working folder is
    TLinkLabel* Label5;
    QPushButton* BGRAButton2;   // "Licencia"
    QPushButton* BGRAButton1;   // "Cerrar"

public Q_SLOTS:
    void BGRAButton1Click();
    void BGRAButton2Click();
    void Label5Click();
    void Label5MouseEnter();
    void Label5MouseLeave();

protected:
    void showEvent(QShowEvent* e) override;
};
