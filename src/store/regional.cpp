/*
 * Sets the default locale to Spanish of Colombia without group separators and builds date, time
 * and number texts from fixed formats. QString::number ignores the locale, so the number texts
 * swap its point for a comma themselves.
 */
#include "store/regional.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace trv {

QString trimControl(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() < 33)
        ++b;
    while (e > b && s.at(e - 1).unicode() < 33)
        --e;
    return s.mid(b, e - b);
}

// ---------------------------------------------------------------- regional

void applyRegionalSettings()
{
    QLocale l(QLocale::Spanish, QLocale::Colombia);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(l);
}

QString shortDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString longTime(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString decimalText(double v)
{
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // Exponent form is avoided: 1e-05 becomes 0.000010 with six decimals, and the trailing zeros
    // go, giving 0,00001. Values as small as 1e-07 come out as 0.
    if (s.contains(QLatin1Char('e')) || s.contains(QLatin1Char('E')))
        s = QString::number(v, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString fixedText(double v, int decimals)
{
    return QString::number(v, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace trv
