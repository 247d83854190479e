#pragma once
// The write-off detail window: the write-offs of one ingredient, one line per
// day with the day's total, latest day first, optionally limited to one day.
#include "shell/screens/gui.h"
#include "store/datasource.h"
#include "store/query.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
namespace trv {
class TDateField;
}

class TFdetallebajas : public QDialog {
    Q_OBJECT
public:
    explicit TFdetallebajas(QWidget* parent = nullptr);

    // Shows the write-offs of ingredient `code` modally; the list's query is
    // closed when the window closes.
    void ShowWriteOffs(qint64 code);
    qint64 code() const { return m_code; }
    // The window's list of days (its query named "Q8" in its errors) and
    // the data source the grid shows.
    const TQuery& days() const { return m_days; }
    const TDataSource& daysSource() const { return m_daysSource; }

    void BGRAButton10Click();  // only the chosen day
    void BGRAButton11Click();  // every day again

    QTableView* DBGrid1;
    trv::TDateField* DE1;
    QPushButton* BGRAButton10;
    QPushButton* BGRAButton11;
    QPushButton* B3;

private:
    void LoadDays(bool oneDay);
    qint64 m_code = 0;
    TQuery m_days{QStringLiteral("Q8")};
    TDataSource m_daysSource;
};
