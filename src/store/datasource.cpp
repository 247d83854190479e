/*
 * Adapts a TDataset to Qt's table model. The model reports only the row and column counts it last
 * announced (m_shown, m_columns), and these change only inside a model reset or an insert-rows
 * notice. SetDataSet and ReloadScope wrap rebinding in BeginReload/EndReload, a nesting counter
 * under which the views see a single reset. The dataset's reset and rowsFetched signals feed
 * datasetReset and datasetFetched. Views pull further rows through fetchMore in pages of kPage.
 */
#include "store/datasource.h"
#include "store/errors.h"
#include "store/query.h"

TDataSource::TDataSource(QObject* parent) : QAbstractTableModel(parent)
{
}

void TDataSource::SetDataSet(TDataset* ds)
{
    // Nothing to do when rebinding the same live dataset, or when unbound with no connections
    // left. If the QPointer went null because the dataset was destroyed, m_conns is still
    // non-empty, so SetDataSet(nullptr) still resets and drops the stale connections.
    if (ds == m_ds && (ds || m_conns.isEmpty()))
        return;
    BeginReload();
    for (const auto& c : m_conns)
        disconnect(c);
    m_conns.clear();
    m_ds = ds;
    if (ds) {
        m_conns << connect(ds, &TDataset::reset, this, &TDataSource::datasetReset);
        m_conns << connect(ds, &TDataset::rowsFetched, this, &TDataSource::datasetFetched);
    }
    EndReload();
}

void TDataSource::BeginReload()
{
    // Only the outermost BeginReload starts the model reset; nested ones just raise the count.
    if (m_reloading++ == 0)
        beginResetModel();
}

void TDataSource::EndReload()
{
    // An EndReload without a matching BeginReload is ignored. Only the one that brings the count
    // back to zero reads the counts and ends the reset.
    if (m_reloading <= 0 || --m_reloading > 0)
        return;
    // The counts are read once, after all rebinding, closing and opening inside the reload, so the
    // views learn only the final shape.
    m_shown = m_ds ? m_ds->FetchedCount() : 0;
    m_columns = m_ds ? int(m_ds->FieldNames().size()) : 0;
    endResetModel();
}

void TDataSource::datasetReset()
{
    // Inside a reload, the closing EndReload will recount anyway. Outside one, an empty Begin/End
    // pair turns the dataset's reset into a single model reset.
    if (m_reloading > 0)
        return;
    BeginReload();
    EndReload();
}

void TDataSource::datasetFetched(int, int last)
{
    // While reloading, EndReload will take the new count. Rows up to m_shown are already
    // announced. The insert always starts at m_shown and ignores the signal's first row, so no gap
    // can open: with m_shown 256 and last 511, rows 256..511 are announced and m_shown becomes
    // 512.
    if (m_reloading > 0 || last < m_shown)
        return;
    beginInsertRows(QModelIndex(), m_shown, last);
    m_shown = last + 1;
    endInsertRows();
}

int TDataSource::rowCount(const QModelIndex& parent) const
{
    // While a reset is open the views must see no rows, matching the reset that has begun.
    return (parent.isValid() || m_reloading > 0) ? 0 : m_shown;
}

int TDataSource::columnCount(const QModelIndex& parent) const
{
    return (parent.isValid() || m_reloading > 0) ? 0 : m_columns;
}

QVariant TDataSource::data(const QModelIndex& index, int role) const
{
    if (!m_ds || !index.isValid() || index.row() >= m_shown)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_ds->Value(index.row(), index.column());
    return QVariant();
}

QVariant TDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_ds)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return m_ds->FieldNames().value(section);
    return QVariant();
}

bool TDataSource::canFetchMore(const QModelIndex& parent) const
{
    // No fetching during a reload, since the counts are not settled until EndReload.
    return !parent.isValid() && m_reloading == 0 && m_ds && m_ds->CanFetchMore();
}

void TDataSource::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_ds)
        return;
    // Asked by a view while it scrolls or draws, where no error may escape:
    // a result that cannot be read on shows the rows already read.
    try {
        m_ds->FetchMore(kPage);
    } catch (const trv::Error&) {
    }
}
