#pragma once
// The error types that reach the user. Every handler runs through the error
// guard (shell/guard.h), which shows what() in a message box.
#include <QString>
#include <stdexcept>

namespace trv {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// Anything the database layer reports; the text is SQLite's own message.
class DbError : public Error {
public:
    using Error::Error;
};

// The text the user reads for an error that SQLite reports: what went wrong
// in Spanish, then SQLite's own text for support, e.g.
// "Error de la base de datos. Detalle de SQLite: no such table: usuario".
// `code` is SQLite's (extended) result code.
QString databaseErrorText(int code, const QString& sqliteText);

// A file that cannot be read or written.
class FileError : public Error {
public:
    using Error::Error;
};

// A text that had to be a number and is not.
class ConversionError : public Error {
public:
    using Error::Error;
};

// Strict conversions used wherever typed or stored text becomes a number.
// They accept surrounding blanks, nothing else.
int toInt(const QString& text);          // 32-bit whole number
qint64 toInt64(const QString& text);
// Decimal number typed with a comma (or a point) as decimal mark.
double toDecimal(const QString& text);
bool isWholeNumber(const QString& text);

} // namespace trv
