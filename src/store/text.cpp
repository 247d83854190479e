/*
 * Decides which UTF-16 units stored text may hold and builds LIKE patterns for searches.
 * isForbiddenTextChar looks at the unit at index i, and at its neighbour only for surrogates.
 * isCleanText applies it to every index, and checkStoredText turns a failure into
 * Error(kMsgBadCharacters).
 */
#include "store/text.h"
#include "store/errors.h"

namespace trv {

bool isForbiddenTextChar(const QString& text, qsizetype i)
{
    const char16_t u = text.at(i).unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
        return true;
    switch (u) {
    case 0x061C:  // arabic letter mark
    case 0x200E:  // left-to-right mark
    case 0x200F:  // right-to-left mark
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
        return true;
    default:
        break;
    }
    if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
        return true;  // embeddings, overrides, isolates
    // A surrogate half passes only as part of a pair. A high half needs a low one after it, and a
    // low half needs a high one before it, so a valid pair passes while either half alone fails.
    if (QChar::isHighSurrogate(u))
        return !(i + 1 < text.size() && text.at(i + 1).isLowSurrogate());
    if (QChar::isLowSurrogate(u))
        return !(i > 0 && text.at(i - 1).isHighSurrogate());
    return false;
}

bool isCleanText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isForbiddenTextChar(text, i))
            return false;
    }
    return true;
}

void checkStoredText(const QString& text)
{
    if (!isCleanText(text))
        throw Error(kMsgBadCharacters);
}

void checkStoredText(std::initializer_list<QString> texts)
{
    for (const QString& t : texts)
        checkStoredText(t);
}

QString containsPattern(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

} // namespace trv
