/*
 * Builds the user's text for SQLite errors and implements the strict text-to-number conversions.
 * Each conversion trims blanks, parses in base 10 and, when the rest is not a valid number, throws
 * ConversionError quoting the original text.
 */
#include "store/errors.h"

#include <sqlite3.h>

namespace trv {

namespace {
QString notNumber(const QString& text)
{
    return QStringLiteral("\"%1\" no es un número válido").arg(text);
}
} // namespace

QString databaseErrorText(int code, const QString& sqliteText)
{
    QString what;
    // Extended result codes keep the primary code in their low 8 bits, so masking groups them. For
    // example, SQLITE_IOERR_READ (266) masks to 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        what = QStringLiteral("La base de datos está ocupada por otro programa; intente de nuevo en un momento");
        break;
    case SQLITE_FULL:
        what = QStringLiteral("No hay espacio en el disco para guardar en la base de datos");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        what = QStringLiteral("No se puede escribir en la base de datos (revise los permisos del archivo y de la carpeta BD)");
        break;
    case SQLITE_CANTOPEN:
        what = QStringLiteral("No se puede abrir la base de datos BD/comidas.sqlite");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        what = QStringLiteral("La base de datos está dañada: restaure un respaldo de la carpeta Respaldos");
        break;
    case SQLITE_IOERR:
        what = QStringLiteral("Error de lectura o escritura del disco en la base de datos");
        break;
    case SQLITE_NOMEM:
        what = QStringLiteral("No hay memoria suficiente para la base de datos");
        break;
    default:
        what = QStringLiteral("Error de la base de datos");
    }
    // The Spanish part always comes first and SQLite's own text last, even when it is empty.
    return what + QStringLiteral(". Detalle de SQLite: ") + sqliteText;
}

int toInt(const QString& text)
{
    bool ok = false;
    // QString::toInt fails on anything outside the 32-bit range as well as on non-digits, so
    // "3000000000" throws here; use toInt64 for wider values.
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(notNumber(text));
    return v;
}

qint64 toInt64(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw ConversionError(notNumber(text));
    return v;
}

bool isWholeNumber(const QString& text)
{
    bool ok = false;
    // Accepts exactly what toInt accepts, without throwing.
    text.trimmed().toInt(&ok, 10);
    return ok;
}

double toDecimal(const QString& text)
{
    QString t = text.trimmed();
    // One decimal mark at most: a comma as the regional settings type it, or a
    // point as stored numbers are written.
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1 || t.isEmpty())
        throw ConversionError(notNumber(text));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    for (QChar c : t) {
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')))
            throw ConversionError(notNumber(text));
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw ConversionError(notNumber(text));
    return v;
}

} // namespace trv
