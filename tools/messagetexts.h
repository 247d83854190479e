#pragma once
// The texts the program can show in a message box, read from its sources:
// every Spanish text literal of a sentence's length (the arguments "%1"...
// filled with a long name), and the messages the sale screen puts together.
// Used by the message layout test and by the screenshot tool, which shows
// the longest ones.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace trvmsg {

inline QStringList messageTexts(const QString& sourceDir)
{
    static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\("((?:[^"\\]|\\.)*)"\))re"));
    static const QRegularExpression sql(QStringLiteral(R"(\b(SELECT|INSERT|UPDATE|DELETE|CREATE|FROM|WHERE)\b)"));
    static const QRegularExpression words(QStringLiteral(R"(\p{L}+ \p{L}+)"));
    static const QRegularExpression arg(QStringLiteral(R"(%\d)"));
    QSet<QString> seen;
    QStringList out;
    QDirIterator it(sourceDir + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(source); m.hasNext();) {
            QString t = m.next().captured(1);
            if (t.size() < 12 || !t.contains(words) || t.contains(sql) || t.contains(QLatin1Char('{'))
                || t.contains(QLatin1Char('<')))
                continue;
            t.replace(QLatin1String("\\\""), QLatin1String("\""))
                .replace(QLatin1String("\\r"), QLatin1String("\r"))
                .replace(QLatin1String("\\n"), QLatin1String("\n"))
                .replace(QLatin1String("\\\\"), QLatin1String("\\"));
            t.replace(arg, QStringLiteral("HAMBURGUESA ESPECIAL DE LA CASA"));
            if (!seen.contains(t)) {
                seen.insert(t);
                out << t;
            }
        }
    }
    std::sort(out.begin(), out.end());
    // What the sale screen says once a sale is stored, with the question
    // that follows when it asks before printing.
    out << QStringLiteral("VENTA REALIZADA\r\nCAMBIO = 1234567890\r\n¿DESEA IMPRIMIR LA ORDEN DE COMPRA?");
    return out;
}

// The longest of `texts`.
inline QString longest(const QStringList& texts)
{
    QString l;
    for (const QString& t : texts) {
        if (t.size() > l.size())
            l = t;
    }
    return l;
}

} // namespace trvmsg
