#pragma once
// What a receipt printer is told to print, as a plain list of blocks (lines
// of text, a label with its value, a table of items, a barcode or QR code,
// paper feed, the cut, the drawer pulse), laid out for a given line width
// and turned into the ESC/POS commands of Epson-compatible printers.
#include "printing/codepage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace trv {

enum class Align { Left, Center, Right };

struct TextStyle {
    Align align = Align::Left;
    bool bold = false;
    bool doubleWidth = false;   // each character takes two columns
    bool doubleHeight = false;
    bool operator==(const TextStyle&) const = default;
};

// One line of an item table: the quantity, the name (wrapped inside its
// column), the amount (right-aligned) and an optional note under the name.
struct ItemRow {
    QString quantity;
    QString name;
    QString amount;
    QString note;
};

class PrintDocument {
public:
    struct Block {
        enum class Kind { Text, Pair, Rule, Items, Barcode, Qr, Feed, Cut, Pulse };
        Kind kind = Kind::Text;
        QString text;          // Text, Pair (the label), Rule (the fill), Barcode, Qr (the data)
        QString value;         // Pair: printed at the right
        TextStyle style;       // Text, Pair
        QList<ItemRow> rows;   // Items
        ItemRow heading;       // Items: printed bold above the rows when it has a name
        int count = 0;         // Feed: lines
        int pin = 2;           // Pulse: drawer connector pin, 2 or 5
        int onMs = 0;          // Pulse
        int offMs = 0;         // Pulse
    };

    // A text, wrapped at spaces to the width (a word longer than a line is
    // broken); an empty text is an empty line.
    PrintDocument& line(const QString& text, TextStyle style = {});
    // A label at the left and its value at the right of one line; when both do
    // not fit, the label wraps and the value ends the last line or the next.
    PrintDocument& pair(const QString& label, const QString& value, TextStyle style = {});
    // A whole line of one character.
    PrintDocument& rule(QChar fill = QLatin1Char('-'));
    // Item lines: the quantity column and the amount column as wide as their
    // widest text, the name column takes the rest and wraps.
    PrintDocument& items(const QList<ItemRow>& rows, const ItemRow& heading = {});
    // CODE128 (code set B, its text printed under it) or a QR code, centred.
    PrintDocument& barcode(const QString& data);
    PrintDocument& qr(const QString& data);
    PrintDocument& feed(int lines);
    // Feeds to the cutter and cuts, leaving a hinge (partial cut).
    PrintDocument& cut();
    // Opens the cash drawer: a pulse of `onMs` on connector pin 2 or 5, then
    // `offMs` at rest. Both are rounded up to the printer's 2 ms steps (2 to
    // 510 ms), and the rest is made at least four times the pulse, the duty
    // the drawer solenoids are made for.
    PrintDocument& pulse(int pin, int onMs, int offMs);

    const QList<Block>& blocks() const { return m_blocks; }
    bool isEmpty() const { return m_blocks.isEmpty(); }

private:
    QList<Block> m_blocks;
};

// How a document is printed: the characters per line, the code page and the
// number this printer gives that page in "ESC t n".
struct PrintLayout {
    int width = 42;
    CodePage page = CodePage::Cp858;
    int pageNumber = 19;
};

// A line of text as it is printed.
struct PrintedLine {
    QString text;      // in characters of the page (printableText)
    TextStyle style;
};

// The text lines of the document laid out at `layout.width`, in order; a
// barcode contributes the text printed under it, a QR code and the printer
// commands nothing.
QList<PrintedLine> layoutLines(const PrintDocument& doc, const PrintLayout& layout);

// The ESC/POS bytes: "ESC @" (initialise) and "ESC t n" (code page) first,
// then each block; text in the layout's code page.
QByteArray encodeEscPos(const PrintDocument& doc, const PrintLayout& layout);

// The printable dots across the paper for a line width: 32 characters are
// a 58 mm roll (384 dots), 42 a 72 mm print width (512), 48 an 80 mm roll (576).
int paperDots(int width);

} // namespace trv
