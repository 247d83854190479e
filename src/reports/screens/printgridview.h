#pragma once
// A printable grid shown in a table view: merged cells as spans, the grid's
// column widths, the fixed rows in the header look. Editing a cell, resizing a
// column and sorting by a column change the grid that is printed.
#include "reports/printgrid.h"

#include <QAbstractTableModel>

class QTableView;

namespace trv {

class PrintGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PrintGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setGrid(PrintGrid* grid);  // not owned; nullptr shows nothing
    PrintGrid* grid() const { return m_grid; }
    void setEditable(bool on) { m_editable = on; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    PrintGrid* m_grid = nullptr;
    bool m_editable = false;
};

// Shows the model's grid in the view: spans, column widths, and column
// resizing written back into the grid.
void showPrintGrid(QTableView* view, PrintGridModel* model, PrintGrid* grid);

} // namespace trv
