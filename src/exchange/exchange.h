#pragma once
// The exchange files of the table export and import: one line per row, the
// values joined by the table's separator, CR LF line ends, UTF-8 without a
// byte-order mark, no header. A value that holds its file's separator, a
// double quote or a line break is written between double quotes with inner
// quotes doubled, so every file read back gives the values written; an empty
// text is written as "" to tell it from a missing value (NULL), which is
// written as nothing. Files without quotes (earlier installations) read as
// they always did.
//
// Dates travel in the regional short form (dd/MM/yyyy) and decimal numbers
// with a decimal comma; both are stored back in the database's own form.
//
// No widgets: the export and import dialog, the tests and the benchmark call
// these with the data module.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Tbase;

namespace trv {

enum class ExchangeTable {
    Clientes,
    Inventario,
    Productos,
    ProductosIngredientes,
    Categorias,
    Usuarios,
    Ventas,
    ProductosVentas,
    Gastos,
    Bajas,
};

struct ExchangeLayout {
    ExchangeTable id;
    QString table;         // database table
    QChar separator;       // ",", "-" or ";"
    QStringList columns;   // the fields of a line, in order
    QString kinds;         // one letter per column: t text, n number, d date
    QStringList pieceNames;  // inventory: "ID", "NOM", ...; empty for plain lines
    QString fixedFile;     // stored name written by "Todo"
    QString saveTitle;     // title of the save dialog
    QString proposedName;  // file name the save dialog proposes
    QString caption;       // what messages call the table
};

// The ten tables in the order of the full export.
const QList<ExchangeLayout>& exchangeTables();
const ExchangeLayout& exchangeLayout(ExchangeTable t);

// Reports work done: position and maximum (rows or lines).
using ExchangeProgress = std::function<void(int position, int maximum)>;

// ---- the line format

// The text of one value in a file with this separator: quoted when it must be.
// A null text (a missing value) is written as nothing, an empty text as "".
QString exchangeField(const QString& value, QChar separator);
// A whole line (without its line end).
QString exchangeLine(const QStringList& values, QChar separator);

// One field as read: its text and whether it was written between quotes.
struct ExchangeField {
    QString text;
    bool quoted = false;
};

// Reads the records of a file's bytes one after another. A record ends at a
// line break outside quotes (CR LF, LF or CR); empty lines are skipped. A
// field that begins with a double quote runs to the matching closing quote
// (a doubled quote inside stands for one, line breaks inside belong to the
// value); text after the closing quote up to the separator is added to it.
// A malformed record (text that is not UTF-8, a NUL byte, a quote never
// closed, a record over 64 KiB) throws Error naming its line.
class ExchangeReader {
public:
    ExchangeReader(const QByteArray& bytes, QChar separator);
    // The next record's fields; false at the end of the bytes.
    bool next(QList<ExchangeField>& fields);
    int line() const { return m_line; }          // first line of the last record (1-based)
    int records() const { return m_records; }    // records read so far
    int estimatedRecords() const;                // line breaks in the bytes, for progress

    static constexpr int kMaxRecordBytes = 64 * 1024;

private:
    const QByteArray& m_bytes;
    char m_sep;
    qsizetype m_pos = 0;
    int m_nextLine = 1;
    int m_line = 0;
    int m_records = 0;
};

// ---- text of stored values

// A stored value as the file shows it: dates of date columns in the short
// form dd/MM/yyyy, decimal numbers with a comma, whole numbers as they are.
// A NULL gives a null text.
QString exchangeText(const QVariant& stored, QChar kind);
// A field as the column stores it; throws ConversionError for a number or
// date that its column cannot take. An empty field not in quotes gives NULL.
QVariant exchangeValue(const ExchangeField& field, QChar kind, const QString& column);

// ---- export

// The file's bytes for one table: every row in the order the database gives
// them, each line ended by CR LF.
QByteArray exportTable(Tbase& db, ExchangeTable t, const ExchangeProgress& progress = {});
// Writes the bytes to a file, whole or not at all (FileError).
void writeExchangeFile(const QString& path, const QByteArray& bytes);
// "Todo": all ten tables to their fixed files under "Exportar" of the working
// folder, which must exist (FileError when it does not).
void exportAll(Tbase& db, const ExchangeProgress& progress = {});

// ---- import

struct ImportResult {
    int lines = 0;      // records read
    int inserted = 0;   // rows added
};

// Adds the file's rows whose key is not in the table, in one transaction,
// all or nothing: every line is read and checked (numbers in range, whole
// where the column is, real dates and hours, references to rows that exist,
// known payment forms, no empty names, no key repeated inside the file) and
// the first failing line stops the import with nothing stored; Error names
// the file, the line and the field. After a sales file the order counter is
// set so that the next order number is past every stored order: the larger
// of the file's line count and the highest stored order number.
//
// A sales file next to the users file of the same export (as "Todo" writes
// them) keeps every sale with its seller: the file's user numbers are mapped
// by login to this installation's users, which must have been imported. A
// products file next to the categories file keeps every product in its
// category the same way: the file's category numbers are mapped by the
// category's name, whatever number that category has here.
ImportResult importFile(Tbase& db, ExchangeTable t, const QString& path, const ExchangeProgress& progress = {});
// The same on bytes in memory (the file's text); messages name the line.
ImportResult importBytes(Tbase& db, ExchangeTable t, const QByteArray& bytes, const ExchangeProgress& progress = {});

// One choice of the import: a table's file, or a pair (products with their
// recipes, sales with their lines) whose second file may refer to rows of
// the first; all files in one transaction.
struct ImportChoice {
    ExchangeTable table;
    QString path;
};
QList<ImportResult> importFiles(Tbase& db, const QList<ImportChoice>& files, const ExchangeProgress& progress = {});

} // namespace trv
