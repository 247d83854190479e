/*
 * Turns a PrintDocument into ESC/POS bytes. The builder methods only append Blocks. layTextBlock
 * lays out each text-like block as PrintedLines at the layout width, passing all text through
 * printableText so that widths count printed characters. Writer emits the commands and sends a
 * style change only when the style differs from the last one sent. encodeEscPos starts with the
 * initialise and code-page commands, then sends each block either through layTextBlock and
 * Writer::text or to the barcode, QR, feed, cut or pulse command. layoutLines runs the same layout
 * on its own, so what it measures matches what is printed.
 */
#include "printing/escpos.h"

#include <algorithm>
#include <initializer_list>

namespace trv {

namespace {

using Kind = PrintDocument::Block::Kind;

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;

// Barcode settings: bars 80 dots high, each module 2 dots wide (the
// narrowest most printers take), the text under the bars.
constexpr int kBarHeight = 80;
constexpr int kModuleDots = 2;
// QR: model 2, modules of 5 dots, error correction level M.
constexpr int kQrModuleDots = 5;

// The bytes of one command.
QByteArray cmd(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out += char(b);
    return out;
}

int columnsFor(int width, const TextStyle& style)
{
    // Double-width text fits half as many characters: width 42 gives 21 columns. The result is at
    // least 1, so wrap never gets a zero width.
    return std::max(1, style.doubleWidth ? width / 2 : width);
}

// The text cut into lines of at most `cols` characters, at spaces where it
// can; a text that fits stays as it is.
QStringList wrap(const QString& text, int cols)
{
    // A text that fits keeps its spaces; a wrapped text has runs of spaces collapsed to one. At 10
    // columns, "pan de maiz tostado" becomes "pan de", "maiz" and "tostado".
    if (text.size() <= cols)
        return {text};
    QStringList out;
    QString current;
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        while (!word.isEmpty()) {
            const qsizetype room = current.isEmpty() ? cols : cols - current.size() - 1;
            if (word.size() <= room) {
                current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + word;
                word.clear();
            } else if (current.isEmpty()) {
                out << word.left(cols);   // a word longer than the line
                word = word.mid(cols);
            } else {
                out << current;
                current.clear();
            }
        }
    }
    // A text of only spaces that is longer than cols yields no words, so one empty line is still
    // returned.
    if (!current.isEmpty() || out.isEmpty())
        out << current;
    return out;
}

QString padLeft(const QString& s, qsizetype n)
{
    return QString(std::max<qsizetype>(0, n - s.size()), QLatin1Char(' ')) + s;
}

QString padRight(const QString& s, qsizetype n)
{
    return s + QString(std::max<qsizetype>(0, n - s.size()), QLatin1Char(' '));
}

// The payload of a CODE128 code set B symbol: printable ASCII only.
QString barcodeText(const QString& data, CodePage page)
{
    // printableText can still leave page characters above 0x7E in the text. They become "?" here
    // because the symbol carries only printable ASCII.
    QString s = printableText(data, page);
    for (QChar& c : s) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            c = QLatin1Char('?');
    }
    return s;
}

bool barcodeFits(const QString& text, int width)
{
    // Counts 11 modules for each character plus two more symbols (start and check), 13 for the
    // stop and 20 for the quiet zones. For example, 10 characters give 11*12+13+20 = 165 modules,
    // or 330 dots, which fits the 384 dots of a 32-column roll.
    const int modules = 11 * (int(text.size()) + 2) + 13 + 20;   // start, data, check, stop, quiet zones
    return !text.isEmpty() && text.size() <= 253 && modules * kModuleDots <= paperDots(width);
}

void layTextBlock(const PrintDocument::Block& b, const PrintLayout& layout, QList<PrintedLine>& out)
{
    const CodePage page = layout.page;
    switch (b.kind) {
    case Kind::Text: {
        const int cols = columnsFor(layout.width, b.style);
        for (const QString& l : wrap(printableText(b.text, page), cols))
            out << PrintedLine{l, b.style};
        break;
    }
    case Kind::Pair: {
        TextStyle style = b.style;
        // Pairs are always laid out left-aligned, because the padding itself puts the value at the
        // right edge.
        style.align = Align::Left;
        const int cols = columnsFor(layout.width, style);
        const QString value = printableText(b.value, page);
        QStringList lines = b.text.isEmpty() ? QStringList{QString()} : wrap(printableText(b.text, page), cols);
        QString& last = lines.last();
        // The value joins the label's last line when both fit with one space between them;
        // otherwise it goes alone on a new line, flush right. At 42 columns, "Total" and "12.500"
        // make "Total", then 31 spaces, then "12.500".
        if (last.size() + (last.isEmpty() ? 0 : 1) + value.size() <= cols)
            last = padRight(last, cols - value.size()) + value;
        else
            lines << padLeft(value, cols);
        for (const QString& l : lines)
            out << PrintedLine{l, style};
        break;
    }
    case Kind::Rule: {
        const QString fill = printableText(b.text, page);
        // Only the first character of the converted fill is used. A fill that converts to nothing,
        // such as a left-out character, falls back to "-". The rule spans layout.width characters
        // in the default style.
        out << PrintedLine{QString(layout.width, fill.isEmpty() ? QChar(QLatin1Char('-')) : fill.at(0)), {}};
        break;
    }
    case Kind::Items: {
        const int cols = layout.width;
        QList<ItemRow> rows;
        for (const ItemRow& r : b.rows)
            rows << ItemRow{printableText(r.quantity, page), printableText(r.name, page), printableText(r.amount, page),
                            printableText(r.note, page)};
        const ItemRow heading{printableText(b.heading.quantity, page), printableText(b.heading.name, page),
                              printableText(b.heading.amount, page), QString()};
        // The quantity and amount columns are as wide as their widest text, heading included, and
        // the name column gets what is left after two separating spaces. For example, at width 42
        // with quantities up to 2 wide and amounts up to 9 wide, the name column is 42-2-9-2 = 29.
        qsizetype qtyW = heading.quantity.size(), amountW = heading.amount.size();
        for (const ItemRow& r : rows) {
            qtyW = std::max(qtyW, r.quantity.size());
            amountW = std::max(amountW, r.amount.size());
        }
        qsizetype nameW = cols - qtyW - amountW - 2;
        // Amounts too wide for a name column of some use go on their own line.
        const bool amountBelow = nameW < 8;
        // The name column then takes everything after the quantity and its space, and the amount
        // goes on its own right-aligned line under the name.
        if (amountBelow)
            nameW = std::max<qsizetype>(1, cols - qtyW - 1);
        // The quantity prints only on the first name line. Continuation lines and notes are
        // indented by qtyW + 1 spaces so they start under the name.
        auto lay = [&](const ItemRow& r, const TextStyle& style) {
            const QStringList names = wrap(r.name, int(nameW));
            for (int i = 0; i < names.size(); ++i) {
                QString l = (i == 0 ? padLeft(r.quantity, qtyW) : QString(qtyW, QLatin1Char(' '))) + QLatin1Char(' ');
                if (i == 0 && !amountBelow)
                    l += padRight(names.at(i), nameW) + QLatin1Char(' ') + padLeft(r.amount, amountW);
                else
                    l += names.at(i);
                out << PrintedLine{l, style};
            }
            if (amountBelow)
                out << PrintedLine{padLeft(r.amount, cols), style};
            if (!r.note.isEmpty()) {
                for (const QString& n : wrap(r.note, int(std::max<qsizetype>(1, cols - qtyW - 1))))
                    out << PrintedLine{QString(qtyW + 1, QLatin1Char(' ')) + n, style};
            }
        };
        // The heading is printed only when at least one of its three texts is not empty.
        if (!heading.name.isEmpty() || !heading.quantity.isEmpty() || !heading.amount.isEmpty()) {
            TextStyle bold;
            bold.bold = true;
            lay(heading, bold);
        }
        for (const ItemRow& r : rows)
            lay(r, {});
        break;
    }
    case Kind::Barcode: {
        const QString text = barcodeText(b.text, page);
        TextStyle centred;
        centred.align = Align::Center;
        out << PrintedLine{text, centred};
        break;
    }
    // These blocks produce no text lines here; encodeEscPos writes their commands directly.
    case Kind::Qr:
    case Kind::Feed:
    case Kind::Cut:
    case Kind::Pulse:
        break;
    }
}

// Writes the printer's state changes, then the line.
class Writer {
public:
    // m_style starts as the default TextStyle, the state the printer is in after "ESC @", so a
    // line's style is sent only where it differs from that.
    explicit Writer(const PrintLayout& layout) : m_layout(layout) {}

    void start()
    {
        m_out += ESC;
        m_out += '@';
        m_out += ESC;
        m_out += 't';
        // "ESC t" selects the character table; pageNumber is clamped so it fits in one byte.
        m_out += char(uchar(std::clamp(m_layout.pageNumber, 0, 255)));
    }

    void setStyle(const TextStyle& s)
    {
        // Each attribute is compared with the last one sent, so lines in the same style add no
        // command bytes. m_style must therefore always match what the printer was last told.
        if (s.align != m_style.align) {
            m_out += ESC;
            m_out += 'a';
            m_out += char(s.align == Align::Left ? 0 : s.align == Align::Center ? 1 : 2);
        }
        if (s.bold != m_style.bold) {
            m_out += ESC;
            m_out += 'E';
            m_out += char(s.bold ? 1 : 0);
        }
        if (s.doubleWidth != m_style.doubleWidth || s.doubleHeight != m_style.doubleHeight) {
            m_out += GS;
            m_out += '!';
            // "GS !" takes width in the high nibble and height in the low nibble: 0x10 doubles the
            // width and 0x01 doubles the height.
            m_out += char((s.doubleWidth ? 0x10 : 0) | (s.doubleHeight ? 0x01 : 0));
        }
        m_style = s;
    }

    void text(const PrintedLine& l)
    {
        setStyle(l.style);
        m_out += encodeText(l.text, m_layout.page);
        m_out += LF;
    }

    void barcode(const QString& text)
    {
        setStyle(TextStyle{Align::Center, false, false, false});
        m_out += cmd({GS, 'h', char(kBarHeight)});
        m_out += cmd({GS, 'w', char(kModuleDots)});
        m_out += cmd({GS, 'H', char(2)});   // the text below the bars
        // The data starts with "{B", which selects code set B inside the symbol.
        QByteArray data = "{B";
        for (QChar c : text) {
            data += char(c.unicode());
            if (c == QLatin1Char('{'))
                data += '{';   // a brace of the data is written twice
        }
        // "GS k" with 73 takes an explicit length byte, so the length is capped at 255 and the
        // data is cut to match.
        m_out += cmd({GS, 'k', char(73), char(uchar(std::min<qsizetype>(255, data.size())))});
        m_out += data.left(255);
    }

    void qr(const QString& text)
    {
        setStyle(TextStyle{Align::Center, false, false, false});
        // QR data is the raw UTF-8 of the text, not converted to the page, and is cut to 7000
        // bytes.
        const QByteArray data = text.toUtf8().left(7000);
        auto fn = [this](const QByteArray& body) {
            // Each QR function is "GS ( k" followed by a two-byte little-endian length of its
            // body. For example, "1P0" plus 100 data bytes is 103, sent as 103 then 0.
            m_out += cmd({GS, '(', 'k', char(body.size() & 0xFF), char((body.size() >> 8) & 0xFF)});
            m_out += body;
        };
        fn(cmd({'1', 'A', '2', char(0)}));          // model 2
        fn(cmd({'1', 'C', char(kQrModuleDots)}));   // module size
        fn(cmd({'1', 'E', '1'}));                   // error correction M
        fn(QByteArray("1P0") + data);                    // store the data
        fn(QByteArray("1Q0"));                           // print it
    }

    void feed(int lines)
    {
        m_out += cmd({ESC, 'd', char(std::clamp(lines, 0, 255))});
    }

    void cut()
    {
        m_out += cmd({GS, 'V', char(66), char(0)});
    }

    void pulse(int pin, int onMs, int offMs)
    {
        // Milliseconds become the printer's 2 ms units, rounded up. For example, onMs 100 and
        // offMs 100 give on = 50 and off = max(50, 200) = 200.
        const int on = std::clamp((onMs + 1) / 2, 1, 255);
        const int off = std::clamp(std::max((offMs + 1) / 2, 4 * on), 1, 255);
        // Pin 5 is selected by 1; any other pin value sends 0.
        m_out += cmd({ESC, 'p', char(pin == 5 ? 1 : 0), char(on), char(off)});
    }

    QByteArray bytes() const { return m_out; }

private:
    PrintLayout m_layout;
    TextStyle m_style;
    QByteArray m_out;
};

} // namespace

// Each builder appends one Block and returns the document so calls can be chained. Nothing is laid
// out until layoutLines or encodeEscPos is called.
PrintDocument& PrintDocument::line(const QString& text, TextStyle style)
{
    Block b;
    b.kind = Kind::Text;
    b.text = text;
    b.style = style;
    m_blocks << b;
    return *this;
}

PrintDocument& PrintDocument::pair(const QString& label, const QString& value, TextStyle style)
{
    Block b;
    b.kind = Kind::Pair;
    b.text = label;
    b.value = value;
    b.style = style;
    m_blocks << b;
    return *this;
}

PrintDocument& PrintDocument::rule(QChar fill)
{
    Block b;
    b.kind = Kind::Rule;
    // The fill is stored as text so that it passes through printableText at layout time.
    b.text = fill;
    m_blocks << b;
    return *this;
}

PrintDocument& PrintDocument::items(const QList<ItemRow>& rows, const ItemRow& heading)
{
    Block b;
    b.kind = Kind::Items;
    b.rows = rows;
    b.heading = heading;
    m_blocks << b;
    return *this;
}

PrintDocument& PrintDocument::barcode(const QString& data)
{
    Block b;
    b.kind = Kind::Barcode;
    b.text = data;
    m_blocks << b;
    return *this;
}

PrintDocument& PrintDocument::qr(const QString& data)
{
    Block b;
    b.kind = Kind::Qr;
    b.text = data;
    m_blocks << b;
    return *this;
}

PrintDocument& PrintDocument::feed(int lines)
{
    Block b;
    b.kind = Kind::Feed;
    b.count = lines;
    m_blocks << b;
    return *this;
}

PrintDocument& PrintDocument::cut()
{
    Block b;
    b.kind = Kind::Cut;
    m_blocks << b;
    return *this;
}

PrintDocument& PrintDocument::pulse(int pin, int onMs, int offMs)
{
    Block b;
    b.kind = Kind::Pulse;
    b.pin = pin;
    b.onMs = onMs;
    b.offMs = offMs;
    m_blocks << b;
    return *this;
}

int paperDots(int width)
{
    // Any width up to 32 gives 384 dots, up to 42 gives 512, and anything wider gives 576.
    if (width <= 32)
        return 384;
    if (width <= 42)
        return 512;
    return 576;
}

QList<PrintedLine> layoutLines(const PrintDocument& doc, const PrintLayout& layout)
{
    QList<PrintedLine> out;
    for (const auto& b : doc.blocks())
        layTextBlock(b, layout, out);
    return out;
}

QByteArray encodeEscPos(const PrintDocument& doc, const PrintLayout& layout)
{
    Writer w(layout);
    w.start();
    for (const auto& b : doc.blocks()) {
        switch (b.kind) {
        case Kind::Barcode: {
            const QString text = barcodeText(b.text, layout.page);
            // The test runs on the same converted text that would be printed. An empty, too long
            // or too wide barcode is printed as its centred text line instead.
            if (barcodeFits(text, layout.width)) {
                w.barcode(text);
            } else {
                QList<PrintedLine> lines;
                layTextBlock(b, layout, lines);
                for (const PrintedLine& l : lines)
                    w.text(l);
            }
            break;
        }
        case Kind::Qr:
            // Empty QR data writes nothing.
            if (!b.text.isEmpty())
                w.qr(b.text);
            break;
        case Kind::Feed:
            w.feed(b.count);
            break;
        case Kind::Cut:
            w.cut();
            break;
        case Kind::Pulse:
            w.pulse(b.pin, b.onMs, b.offMs);
            break;
        default: {
            QList<PrintedLine> lines;
            layTextBlock(b, layout, lines);
            for (const PrintedLine& l : lines)
                w.text(l);
            break;
        }
        }
    }
    return w.bytes();
}

} // namespace trv
