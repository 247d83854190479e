#include "printing/codepage.h"

#include <QHash>

#include <array>

namespace trv {

namespace {

using Table = std::array<char16_t, 128>;  // the characters of bytes 0x80..0xFF

// PC 850 (multilingual Latin 1), bytes 0x80..0xFF.
constexpr Table kPc850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// PC 858: PC 850 with the euro sign at 0xD5 instead of the dotless i.
constexpr Table kPc858 = [] {
    // Built at compile time by copying the PC 850 table and changing one slot: 0xD5 - 0x80 is
    // index 0x55.
    Table t = kPc850;
    t[0xD5 - 0x80] = 0x20AC;
    return t;
}();

// Windows 1252 (Western European); 0 marks the five unassigned bytes.
constexpr Table kWin1252 = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,  // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

const Table& tableOf(CodePage page)
{
    // Cp858 leaves the switch and reaches the return after it, as does any value not listed, so
    // every path returns a table.
    switch (page) {
    case CodePage::Cp850:
        return kPc850;
    case CodePage::Cp1252:
        return kWin1252;
    case CodePage::Cp858:
        break;
    }
    return kPc858;
}

// Character -> byte of each page, made once (thread-safe static).
const QHash<char32_t, uchar>& bytesOf(CodePage page)
{
    // Builds the reverse map of one table, from each nonzero character to its byte 0x80 + index.
    // Zero entries are skipped, so encoding never produces the unassigned bytes. QHash::insert
    // replaces the value, so if a character appeared twice the later byte would be kept.
    static const auto make = [](const Table& t) {
        QHash<char32_t, uchar> h;
        for (int i = 0; i < 128; ++i) {
            if (t[size_t(i)] != 0 && t[size_t(i)] != 0x00AD)   // the soft hyphen is left out, not printed
                h.insert(t[size_t(i)], uchar(0x80 + i));
        }
        return h;
    };
    // Function-local statics are built on the first call only, and every later call shares them.
    static const QHash<char32_t, uchar> pc850 = make(kPc850), pc858 = make(kPc858), win1252 = make(kWin1252);
    switch (page) {
    case CodePage::Cp850:
        return pc850;
    case CodePage::Cp1252:
        return win1252;
    case CodePage::Cp858:
        break;
    }
    return pc858;
}

bool pageHas(char32_t c, CodePage page)
{
    // Printable ASCII 0x20..0x7E counts for every page. Above that, a character counts only when
    // the page's map has it, so neither the soft hyphen nor any unassigned byte counts.
    return (c >= 0x20 && c < 0x7F) || bytesOf(page).contains(c);
}

// Plain stand-ins for characters that have no decomposition to letters.
QString standIn(char32_t c)
{
    switch (c) {
    case 0x20AC: return QStringLiteral("EUR");
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0x2039: case 0x203A:
        return QStringLiteral("'");
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: case 0x00AB: case 0x00BB:
        return QStringLiteral("\"");
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212:
        return QStringLiteral("-");
    case 0x2022: case 0x00B7: case 0x2023: case 0x25CF:
        return QStringLiteral("*");
    case 0x0152: return QStringLiteral("OE");
    case 0x0153: return QStringLiteral("oe");
    case 0x00C6: return QStringLiteral("AE");
    case 0x00E6: return QStringLiteral("ae");
    case 0x00DF: return QStringLiteral("ss");
    case 0x0141: return QStringLiteral("L");
    case 0x0142: return QStringLiteral("l");
    case 0x0110: case 0x00D0: return QStringLiteral("D");
    case 0x0111: case 0x00F0: return QStringLiteral("d");
    case 0x0126: return QStringLiteral("H");
    case 0x0127: return QStringLiteral("h");
    case 0x0131: return QStringLiteral("i");
    case 0x00D8: return QStringLiteral("O");
    case 0x00F8: return QStringLiteral("o");
    case 0x00DE: return QStringLiteral("Th");
    case 0x00FE: return QStringLiteral("th");
    case 0x0192: return QStringLiteral("f");
    case 0x00A0: return QStringLiteral(" ");
    case 0x00D7: return QStringLiteral("x");
    case 0x00F7: return QStringLiteral("/");
    case 0x00A2: return QStringLiteral("c");
    case 0x00A3: return QStringLiteral("L");
    case 0x00A5: return QStringLiteral("Y");
    case 0x00A9: return QStringLiteral("(C)");
    case 0x00AE: return QStringLiteral("(R)");
    case 0x00B0: case 0x00BA: return QStringLiteral("o");
    case 0x00AA: return QStringLiteral("a");
    case 0x00A1: return QStringLiteral("!");
    case 0x00BF: return QStringLiteral("?");
    default: break;
    }
    return {};
}

bool isLeftOut(char32_t c)
{
    // soft hyphen, zero-width space/joiners, word joiner, byte order mark
    // and the other invisible format characters
    return c == 0x00AD || QChar::category(c) == QChar::Other_Format;
}

bool isMark(char32_t c)
{
    const auto cat = QChar::category(c);
    // All three mark categories count. Marks are dropped when they come out of a decomposition
    // (depth > 0) and when they stand alone with no decomposition.
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

// Declared ahead because appendStandIn and appendPlain call each other. depth counts how deeply
// these calls are nested.
void appendPlain(QString& out, char32_t c, CodePage page, int depth = 0);

void appendStandIn(QString& out, char32_t c, CodePage page, int depth)
{
    const QString s = standIn(c);
    if (s.isEmpty()) {
        out += QLatin1Char('?');
        return;
    }
    for (char32_t p : s.toUcs4())
        appendPlain(out, p, page, depth + 1);
}

void appendPlain(QString& out, char32_t c, CodePage page, int depth)
{
    if (c == U'\t' || c == U'\n' || c == U'\r') {
        out += QLatin1Char(' ');
        return;
    }
    // C1 controls 0x7F..0x9F, lone surrogate halves and values past U+10FFFF cannot be printed as
    // text, so each one becomes a single "?".
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        out += QLatin1Char('?');
        return;
    }
    if (isLeftOut(c) || (depth > 0 && isMark(c)))
        return;
    if (pageHas(c, page)) {
        out += QString::fromUcs4(&c, 1);
        return;
    }
    if (depth > 4) {
        out += QLatin1Char('?');
        return;
    }
    // The letters it is made of (its decomposition, compatibility forms
    // included: "ő" is o and a double acute, "ﬁ" is f and i, "…" is three
    // points), each printed the same way, marks left out.
    if (QChar::decompositionTag(c) == QChar::NoDecomposition) {
        if (isMark(c))
            return;   // a mark with no letter before it
        appendStandIn(out, c, page, depth);
        return;
    }
    // The parts are expanded into a separate buffer so the result can be judged as a whole below.
    // For example, "ő" decomposes into "o" and a combining double acute: "o" is kept, the mark is
    // dropped at depth 1, and parts is "o".
    QString parts;
    for (char32_t p : QChar::decomposition(c).toUcs4())
        appendPlain(parts, p, page, depth + 1);
    // Nothing of it printable is one "?", not one per part.
    if (parts.isEmpty()) {
        // An empty parts means every piece was left out. A character that is itself a mark then
        // adds nothing; any other character adds one "?" to show the loss.
        if (!isMark(c))
            out += QLatin1Char('?');
    } else if (parts.count(QLatin1Char('?')) == parts.size()) {
        out += QLatin1Char('?');
    } else {
        out += parts;
    }
}

} // namespace

QString printableText(const QString& text, CodePage page)
{
    // Composed first, so that "n" followed by a combining tilde is one "ñ".
    const QList<uint> cps = text.normalized(QString::NormalizationForm_C).toUcs4();
    QString out;
    out.reserve(cps.size());
    for (uint c : cps)
        appendPlain(out, c, page);
    return out;
}

QByteArray encodeText(const QString& text, CodePage page)
{
    const QString plain = printableText(text, page);
    const auto& bytes = bytesOf(page);
    QByteArray out;
    out.reserve(plain.size());
    // Works on printableText's output, so bytes 0x20..0x7E pass through unchanged and each other
    // character is looked up in the same page's map to get its single byte.
    for (char32_t c : plain.toUcs4()) {
        if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else
            out += char(bytes.value(c, uchar('?')));
    }
    return out;
}

QChar pageCharacter(uchar byte, CodePage page)
{
    if (byte < 0x80)
        return QChar(byte);
    // The inverse of encoding for one byte, done by indexing the table at byte - 0x80. For
    // example, byte 0xD5 in Cp858 reads entry 0x55, the euro sign set above.
    const char16_t c = tableOf(page)[byte - 0x80];
    return c == 0 ? QChar(QChar::ReplacementCharacter) : QChar(c);
}

QString decodeText(const QByteArray& bytes, CodePage page)
{
    QString out;
    // One character per byte, so the result has exactly bytes.size() characters.
    out.reserve(bytes.size());
    for (char b : bytes)
        out += pageCharacter(uchar(b), page);
    return out;
}

} // namespace trv
