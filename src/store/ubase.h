#pragma once
// The data module `base`: the one connection `Datos` to "BD\comidas.sqlite"
// and the named table objects, query objects and data sources that every
// screen uses. Every database error leaves here as trv::DbError carrying
// SQLite's own message.
#include "store/errors.h"

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace trv {
using Row = QVector<QVariant>;
}

// Rows returned by a statement, with a cursor. A query reads its rows as
// they are asked for: opening reads the first rows, and whatever asks for a
// later row (the cursor, a count, a grid scrolling down) reads on up to it.
// Callers see the same rows as if the whole result had been read at once.
class TDataset : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool Active() const { return m_active; }
    int RecordCount() const;                       // reads every row
    bool IsEmpty() const { return CountUpTo(1) == 0; }
    // The number of rows, counted no further than `limit` (reads no more).
    int CountUpTo(int limit) const;
    int RecNo() const { return m_cur; }           // 0-based; -1 when empty
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveTo(int row);

    const QStringList& FieldNames() const { return m_fields; }
    int FieldIndex(const QString& name) const;    // letter case ignored; -1
    QVariant Field(int pos) const;                 // current row
    QVariant FieldByName(const QString& name) const;  // DbError when unknown
    QString Text(const QString& name) const { return FieldByName(name).toString(); }
    const QList<trv::Row>& Rows() const;           // reads every row
    QVariant Value(int row, int col) const;

    // Rows read so far, and whether more remain to be read.
    int FetchedCount() const { return int(m_rows.size()); }
    bool CanFetchMore() const { return m_more; }
    void FetchMore(int count);

Q_SIGNALS:
    void reset();               // opened, closed or refilled
    void currentChanged(int row);
    void rowsFetched(int first, int last);  // appended by reading on

protected:
    void setResult(QStringList fields, QList<trv::Row> rows, bool more = false);
    void clearResult();
    // Reads on until `count` rows are held (all when negative); sets m_more
    // to false at the end of the result. Called by need().
    virtual void fetchRows(int count);
    void need(int count) const;

    QStringList m_fields;
    QList<trv::Row> m_rows;
    int m_cur = -1;
    bool m_active = false;
    bool m_eof = true;
    bool m_bof = true;
    bool m_more = false;
};

class Tbase;

// A query object: an SQL text that its user sets before each use, bound
// parameters, open (rows) or execute (no rows), close.
class TQuery : public TDataset {
    Q_OBJECT
public:
    TQuery(Tbase& owner, const QString& name, bool readOnly = false);
    ~TQuery() override;

    void SetSQL(const QString& sql);   // also closes
    void AddSQL(const QString& line);  // appends one line of text
    QString SQL() const { return m_sql; }
    void ClearParams();
    void Param(const QString& name, const QVariant& value);  // ":name"
    void Params(const QVariantList& values);                 // "?" in order
    void Open();
    int ExecSQL();   // rows changed
    void Close();
    bool ReadOnly() const { return m_readOnly; }
    // Lets go of the statement that is still reading (and its read lock on
    // the file); rows not yet read are read later by running it again and
    // passing over the rows already held.
    void ReleaseStatement();

protected:
    void fetchRows(int count) override;

private:
    std::unique_ptr<SQLite::Statement> prepare() const;
    void queueRelease();

    Tbase& m_owner;
    std::unique_ptr<SQLite::Statement> m_reading;
    bool m_releaseQueued = false;
    // The text and values the open result was read with.
    QString m_openSql;
    QVariantList m_openPositional;
    QList<QPair<QString, QVariant>> m_openNamed;
    QString m_sql;
    QVariantList m_positional;
    QList<QPair<QString, QVariant>> m_named;
    bool m_readOnly;
};

// A table object: the whole table in stored column order, a cursor over its
// rows (in rowid order), locate ignoring case, edit/post, insert by position,
// delete. Rows are read one at a time by rowid, so a large table opens fast.
class TTable : public QObject {
    Q_OBJECT
public:
    TTable(Tbase& owner, const QString& objectName, const QString& table);

    QString TableName() const { return m_table; }
    void Open();
    void Close();
    bool Active() const { return m_active; }
    int RecordCount() const { return int(m_rowids.size()); }
    bool IsEmpty() const { return m_rowids.isEmpty(); }
    int RecNo() const { return m_cur; }
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    void First();
    void Last();
    void Next();
    void Prior();

    // Moves to the first row (in rowid order) whose column equals the value,
    // letter case ignored; the lookup runs as indexed SQL. Returns found.
    bool Locate(const QString& column, const QVariant& value);

    const QStringList& FieldNames() const { return m_fields; }
    QVariant Field(int pos) const;
    QVariant FieldByName(const QString& name) const;
    QString Text(const QString& name) const { return FieldByName(name).toString(); }

    void Edit();
    void SetField(const QString& name, const QVariant& value);
    void SetField(int pos, const QVariant& value);
    void Post();
    void Cancel();

    // Inserts one row with the values in column order (missing trailing
    // values are NULL) and makes it current. Returns the new rowid.
    qint64 InsertRecord(const QVariantList& values);
    void Delete();

private:
    void requireActive() const;
    void requireRow() const;
    void loadCurrent() const;
    void setCursor(int pos);

    Tbase& m_owner;
    QString m_table;
    QStringList m_fields;
    QVector<qint64> m_rowids;
    int m_cur = -1;
    bool m_active = false;
    bool m_eof = true;
    bool m_bof = true;
    mutable trv::Row m_row;
    mutable qint64 m_rowLoaded = -1;
    QList<QPair<int, QVariant>> m_pending;
    bool m_editing = false;
};

// A data source: the item model through which grids show the rows of one
// dataset. Rebinding to another dataset (or to none) resets what the views
// show; the current row of a bound view follows the dataset's cursor.
// The views see the rows read so far and ask for more as they scroll
// (canFetchMore / fetchMore). Between BeginReload and EndReload the views see
// one reset however often the dataset is rebound, closed and opened.
class TDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSource(const QString& name, QObject* parent = nullptr);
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

class Tbase : public QObject {
    Q_OBJECT
public:
    // Opens "BD\comidas.sqlite" of the working folder, read-write, never
    // creating it. When it cannot be opened the module still exists and every
    // database operation fails with the database layer's message.
    explicit Tbase(QObject* parent = nullptr);
    ~Tbase() override;

    static Tbase& instance();          // DbError when none exists
    static Tbase* instancePtr();

    SQLite::Database& Datos();         // DbError when not open
    bool Connected() const { return bool(m_db); }
    QString OpenError() const { return m_openError; }

    // Numbered queries of "Consultas.txt" into Q1 / Q9.
    void LoadNumberedQuery(int n);
    void LoadNumberedQuery9(int n);

    // Lets every query's pending statement go (before a write, so that
    // nothing reads across it).
    void ReleaseStatements();

    // One-off statements for the operations layer; values are bound in order.
    QList<trv::Row> Select(const QString& sql, const QVariantList& params = {});
    QVariant Scalar(const QString& sql, const QVariantList& params = {});  // first column of first row or null
    int Exec(const QString& sql, const QVariantList& params = {});
    qint64 LastInsertId();

    // Table objects
    TTable TUsuario, TCliente, TCategorias, TProductos, TIngredientes, TProductosIngredientes,
        TVenta, TProductoVenta, TProTem, TProIngTemp, Tconsecutivo, TGastos, Tdebajas, Tsecuencia;
    // Query objects (QR* are read-only)
    TQuery Q1, Q3, Q4, Q5, Q6, Q7, Q8, Q9, Q10, Q11, Q12, Q14, QR1, QR2, QR3, QR4, QR5;
    // Data sources
    TDataSource DSQ, DSQ4, DSQ7, DSQ8, DSQ9, DSQ10, DSQR, DSQR2, DSQR3, DSQR4, DSQR5;

private:
    void loadNumbered(TQuery& q, int n);
    std::unique_ptr<SQLite::Database> m_db;
    QString m_openError;
};

namespace trv {

inline Tbase& base() { return Tbase::instance(); }

// The statement of entry n of a query catalogue given as its lines; a null
// string when the number has no marker line.
QString numberedQueryText(const QStringList& lines, int n);
// Lines of a text as a line-by-line reader gives them (CR LF, LF or CR; a
// final line break does not start another line).
QStringList textLines(const QString& text);

// Binds a value to a prepared statement (1-based index).
void bindValue(SQLite::Statement& st, int index, const QVariant& v);
QVariant columnValue(SQLite::Statement& st, int col);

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

// RAII transaction: commits on Commit(), rolls back when the scope is left
// otherwise (an exception, an early return).
class Transaction {
public:
    explicit Transaction(Tbase& db);
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Tbase& m_db;
    bool m_done = false;
};

} // namespace trv
