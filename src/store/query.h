#pragma once
// Datasets and query objects. A window that shows a list owns its query, as
// a view owns its model; operations without a window use Tbase's one-off
// statements instead.
#include "store/engine.h"
#include "store/ubase.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <memory>

class Tbase;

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

// A query object: an SQL text that its user sets before each use, values
// bound to its "?" marks in order, open (rows) or execute (no rows), close.
// It runs on the data module it was made for, or else on the program's data
// module of the moment. The name (objectName) appears in its own errors.
class TQuery : public TDataset {
    Q_OBJECT
public:
    explicit TQuery(const QString& name = QString(), QObject* parent = nullptr);
    explicit TQuery(Tbase& db, const QString& name = QString(), QObject* parent = nullptr);
    ~TQuery() override;

    void SetSQL(const QString& sql);   // also closes
    void AddSQL(const QString& line);  // appends one line of text
    QString SQL() const { return m_sql; }
    void ClearParams();
    void Params(const QVariantList& values);
    void Open();
    int ExecSQL();   // rows changed
    void Close();
    // Replaces the text with entry n of the query catalogue and opens it;
    // a number without an entry leaves the query closed with no text.
    // FileError when the catalogue cannot be read (the query stays closed).
    void LoadNumbered(int n);

    // A read-only query refuses statements that change data.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Lets go of the statement that is still reading (and its read lock on
    // the file); rows not yet read are read later by running it again and
    // passing over the rows already held.
    void ReleaseStatement();

protected:
    void fetchRows(int count) override;

private:
    Tbase& db() const;
    std::unique_ptr<trv::Cursor> run() const;
    void keepReading(std::unique_ptr<trv::Cursor> cursor);
    void queueRelease();

    QPointer<Tbase> m_db;          // the module it was made for, if any
    QPointer<Tbase> m_readingOn;   // the module that knows of m_reading
    std::unique_ptr<trv::Cursor> m_reading;
    bool m_releaseQueued = false;
    // The text and values the open result was read with.
    QString m_openSql;
    QVariantList m_openParams;
    QString m_sql;
    QVariantList m_params;
    bool m_readOnly = false;
};
