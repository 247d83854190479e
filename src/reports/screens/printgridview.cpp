/*
 * PrintGridModel shows a PrintGrid it does not own as a flat table, and edits, sorts and column
 * widths go straight back into that grid. The first fixedRows() rows get the header look (bold,
 * centred, tinted) and can never be edited. showPrintGrid ties one view to the model, puts in the
 * grid's spans and widths, and writes later column resizes back into the grid.
 */
#include "reports/screens/printgridview.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QTableView>

namespace trv {

void PrintGridModel::setGrid(PrintGrid* grid)
{
    // The reset brackets the pointer swap, so views drop every cached row and index before the new
    // grid, or nullptr, is read.
    beginResetModel();
    m_grid = grid;
    endResetModel();
}

int PrintGridModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no children. A null grid shows zero rows.
    return parent.isValid() || !m_grid ? 0 : m_grid->rowCount();
}

int PrintGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_grid ? 0 : m_grid->columnCount();
}

QVariant PrintGridModel::data(const QModelIndex& index, int role) const
{
    if (!m_grid || !index.isValid())
        return {};
    // Fixed rows are counted from the top. With fixedRows() == 2, rows 0 and 1 take the header
    // look below.
    const bool fixed = index.row() < m_grid->fixedRows();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_grid->cell(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const GridSpan s = m_grid->spanAt(index.row(), index.column());
        // Header rows and merged cells are centred. Only a plain 1x1 body cell is left-aligned.
        // For example, a span of cols 3 is centred.
        return QVariant::fromValue<Qt::Alignment>(fixed || s.cols > 1 || s.rows > 1 ? Qt::AlignCenter
                                                                                    : Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::FontRole:
        if (fixed) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        return fixed ? QBrush(QColor(0xee, 0xe8, 0xdf)) : QVariant();
    default:
        return {};
    }
}

bool PrintGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // This repeats the flags() checks, so an edit that reaches here another way still cannot touch
    // a fixed row or a read-only grid.
    if (!m_grid || !index.isValid() || role != Qt::EditRole || !m_editable || index.row() < m_grid->fixedRows())
        return false;
    m_grid->setCell(index.row(), index.column(), value.toString());
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags PrintGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && m_grid && index.isValid() && index.row() >= m_grid->fixedRows())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant PrintGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // An empty display string blanks the section labels. Other roles fall back to the base class.
    if (role == Qt::DisplayRole)
        return QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

void PrintGridModel::sort(int column, Qt::SortOrder order)
{
    if (!m_grid)
        return;
    // Rows are reordered in place rather than inserted or removed, so the layout signals are used
    // and not a full reset.
    Q_EMIT layoutAboutToBeChanged();
    m_grid->sortRows(column, order == Qt::AscendingOrder);
    Q_EMIT layoutChanged();
}

void showPrintGrid(QTableView* view, PrintGridModel* model, PrintGrid* grid)
{
    // Spans are cleared before the grid changes, so merges from the previous grid do not land on
    // the new one.
    view->clearSpans();
    model->setGrid(grid);
    // setModel is called only when the model differs, which keeps the view's current selection
    // model.
    if (view->model() != model)
        view->setModel(model);
    if (!grid)
        return;
    for (const GridSpan& s : grid->spans())
        view->setSpan(s.row, s.col, s.rows, s.cols);
    for (int c = 0; c < grid->columnCount(); ++c)
        view->setColumnWidth(c, grid->columnWidth(c));
    // This drops the handler from an earlier call, so each resize is written once. The lambda
    // reads model->grid() at resize time, so it follows any later setGrid.
    QObject::disconnect(view->horizontalHeader(), &QHeaderView::sectionResized, model, nullptr);
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionResized, model,
                     [model](int c, int, int size) {
                         if (model->grid())
                             model->grid()->setColumnWidth(c, size);
                     });
}

} // namespace trv
