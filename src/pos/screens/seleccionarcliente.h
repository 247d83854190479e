#pragma once
// The client picker: finds a client and hands the chosen one back by the
// signal clientChosen; the window that opens it attaches the client to its
// order. The generic client (cedula 0) is never offered.
#include "shell/screens/gui.h"
#include "store/query.h"
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TFormseleccionarcliente : public QDialog {
    Q_OBJECT
public:
    explicit TFormseleccionarcliente(QWidget* parent = nullptr);

    // Lists every client and shows the window modally.
    void OpenClientPicker(int tag, const QString& title);
    void AcceptClient();
    void SearchClients();
    void ResetSearch();

    QLineEdit* E1;
    QListWidget* LB1;
    QPushButton* B3;
    QPushButton* B2;
    QPushButton* BGRAButton10;
    QPushButton* BGRAButton11;

Q_SIGNALS:
    // A client was accepted (before the window closes): its cedula as stored.
    void clientChosen(const QString& cedula);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Lists the clients of the search (all with an empty condition) in LB1,
    // generic client left out: the first lines at once, the others as the
    // list is scrolled down. Returns whether any client was listed.
    bool LoadClients(const QString& where, const QVariantList& params);
    // Appends up to `lines` more lines; returns how many.
    int listMore(int lines);

    int m_nextRow = 0;  // the first row of the search not yet listed
    TQuery m_clients{QStringLiteral("Q4")};  // the search's rows
};

namespace trv {
// Whether a cedula has the numeric value 0 (the generic client).
bool isGenericCedula(const QString& cedula);
}
