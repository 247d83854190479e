#pragma once
// The weekly inventory report window: the grid `KGg`, its print preview and
// printing.
#include "reports/printgrid.h"
#include "reports/screens/printgridview.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

class TFReporteSemanal : public QDialog {
    Q_OBJECT
public:
    explicit TFReporteSemanal(QWidget* parent = nullptr);

    // Builds the grid of the range ("YYYY-MM-DD" texts) and shows the window
    // modally. `logo` is shown at the top left.
    void ShowWeeklyInventoryReport(const QString& startDate, const QString& endDate, const QImage& logo = {});
    // Builds the grid without showing the window.
    void BuildReport(const QString& startDate, const QString& endDate, const QImage& logo = {});

    void BGRAButton4Click();  // "Vista previa"
    void BGRAButton3Click();  // "Imprimir"
    void BGRAButton2Click();  // "Cerrar"

    trv::PrintGrid* grid() const { return m_grid.get(); }
    QWidget* preview() const { return m_preview; }

    QLabel* Logo;
    QLabel* Heading;
    QTableView* KGg;
    QPushButton* BGRAButton4;
    QPushButton* BGRAButton3;
    QPushButton* BGRAButton2;

private:
    std::unique_ptr<trv::PrintGrid> m_grid;
    trv::PrintGridModel* m_model;
    QPointer<QWidget> m_preview;
    int m_lastSort = -1;
    bool m_lastAscending = false;
};
