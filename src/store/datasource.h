#pragma once
// The data source: the item model through which a grid shows the rows of
// one dataset, owned by the window that shows them.
#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class TDataset;

// Rebinding to another dataset (or to none) resets what the views show; the
// current row of a bound view follows the dataset's cursor. The views see
// the rows read so far and ask for more as they scroll (canFetchMore /
// fetchMore). Between BeginReload and EndReload the views see one reset
// however often the dataset is rebound, closed and opened.
class TDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    void SetDataSet(TDataset* ds);
    TDataset* DataSet() const { return m_ds; }
    void BeginReload();
    void EndReload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static constexpr int kPage = 256;

private:
    void datasetReset();
    void datasetFetched(int first, int last);

    QPointer<TDataset> m_ds;
    QList<QMetaObject::Connection> m_conns;
    int m_shown = 0;    // rows the views know of
    int m_columns = 0;  // columns the views know of
    int m_reloading = 0;
};

namespace trv {

// Shows one reset of a data source for a whole reload (rebinding, closing
// and opening its dataset), also when the reload fails.
class ReloadScope {
public:
    explicit ReloadScope(TDataSource& ds) : m_ds(ds) { m_ds.BeginReload(); }
    ~ReloadScope() { m_ds.EndReload(); }
    ReloadScope(const ReloadScope&) = delete;
    ReloadScope& operator=(const ReloadScope&) = delete;

private:
    TDataSource& m_ds;
};

} // namespace trv
