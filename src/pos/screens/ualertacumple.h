#pragma once
// The birthday list: one of the numbered birthday queries, shown in a grid
// with buttons that move through it.
#include "shell/screens/querylist.h"

class QIdentityProxyModel;
class QPushButton;
class QTableView;

class TFAlerta : public TQueryListDialog {
    Q_OBJECT
public:
    explicit TFAlerta(QWidget* parent = nullptr);

    // Loads numbered query n (9 day, 10 week, 11 month) into the list, shows it
    // with `title` modally, and lets the query go when the window closes.
    void ShowBirthdayAlert(int n, const QString& title);
    void PrepareAlert(int n, const QString& title);   // the same without showing

    QTableView* DBG;
    QPushButton* B9;   // "Enviar Correo"
    QPushButton* B1;   // "Cerrar"

private:
    QIdentityProxyModel* m_columns;
};

namespace trv {
// The reminders of a sign-in with today's date, each list in TFAlerta.
void RaiseBirthdayNotices();
} // namespace trv
