#include "store/errors.h"

namespace trv {

namespace {
QString notNumber(const QString& text)
{
    return QStringLiteral("\"%1\" no es un número válido").arg(text);
}
} // namespace

int toInt(const QString& text)
{
    bool ok = false;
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
