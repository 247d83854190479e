// The receipt printer's language: text in the three code pages (with the
// nearest plain letter for what a page lacks), the ESC/POS bytes of a
// document, the layout of items and labels at 32, 42 and 48 columns, and
// the receipt and test ticket read back from their bytes.
#include "printkit.h"
#include "printing/escpos.h"
#include "printing/tickets.h"

#include <iconv.h>

using namespace trv;
using Page = PrinterConfig::CodePage;

Q_DECLARE_METATYPE(trv::PrinterConfig::CodePage)

namespace {

// The bytes of a literal, the zero bytes in it included.
template <size_t N>
QByteArray raw(const char (&s)[N])
{
    // Passing the length N - 1 drops only the literal's closing null, so zero bytes inside it
    // (such as the zero arguments of ESC/POS commands) stay in the array instead of ending it
    // early.
    return QByteArray(s, qsizetype(N - 1));
}

// A label and a value spread over a line of `w` characters.
QString lr(const QString& left, const QString& right, int w)
{
    // Fills the gap with spaces so the value ends at column w, e.g. lr("TOTAL", "8000", 32) puts
    // 32 - 5 - 4 = 23 spaces between them.
    return left + QString(w - left.size() - right.size(), ' ') + right;
}

// Built so the receipt tests hit the hard cases: accented letters and Ñ in the header, name and
// address, a product name long enough to wrap at narrow widths, and commonRegime set so the IVA
// section with sub and iva is printed.
ReceiptTicket sampleReceipt()
{
    ReceiptTicket r;
    r.header = {"Comidas Rápidas El Ñandú", "NIT 900.123.456-7"};
    r.orderNumber = "42";
    r.ticketNumber = "16T00042";
    r.date = "14/12/2026";
    r.time = "10:31:05";
    r.clientId = "1020304050";
    r.clientName = "Laura Gómez";
    r.clientAddress = "Cra 7 # 12-34 Bogotá";
    r.items = {{"2", "Hamburguesa sencilla", "3500", "7000"}, {"1", "Jugo de guanábana en leche con hielo", "3000", "3000"}};
    r.discount = "2000";
    r.total = "8000";
    r.paid = "10000";
    r.change = "2000";
    r.commonRegime = true;
    r.sub = "6720";
    r.iva = "1280";
    r.seller = "Ana Cajera";
    r.footer = {"¡Vuelva pronto!"};
    return r;
}

} // namespace

// Each private slot is a QtTest case, and a slot ending in _data supplies the rows that the slot
// of the same name reads with QFETCH.
class EscPosTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The Spanish letters and signs, byte by byte, in each page.
    void spanishCharactersInEachPage_data()
    {
        // Each row pairs a code page with the exact bytes expected for the text in the comment
        // below, in the same order.
        QTest::addColumn<Page>("page");
        QTest::addColumn<QByteArray>("bytes");
        // á é í ó ú ü ñ Ñ ¿ ¡ Á É Í Ó Ú Ü €
        QTest::newRow("cp858") << Page::Cp858
            << QByteArray("\xA0\x82\xA1\xA2\xA3\x81\xA4\xA5\xA8\xAD\xB5\x90\xD6\xE0\xE9\x9A\xD5");
        // This page has no euro sign, so the last character is spelled out as three plain letters.
        QTest::newRow("cp850") << Page::Cp850
            << QByteArray("\xA0\x82\xA1\xA2\xA3\x81\xA4\xA5\xA8\xAD\xB5\x90\xD6\xE0\xE9\x9A" "EUR");
        QTest::newRow("cp1252") << Page::Cp1252
            << QByteArray("\xE1\xE9\xED\xF3\xFA\xFC\xF1\xD1\xBF\xA1\xC1\xC9\xCD\xD3\xDA\xDC\x80");
    }
    void spanishCharactersInEachPage()
    {
        QFETCH(Page, page);
        QFETCH(QByteArray, bytes);
        const QString text = "áéíóúüñÑ¿¡ÁÉÍÓÚÜ€";
        QCOMPARE(encodeText(text, page), bytes);
        // The round trip is exact except in cp850, where the euro came out as "EUR" and therefore
        // decodes as those letters.
        QCOMPARE(decodeText(bytes, page), page == Page::Cp850 ? QString("áéíóúüñÑ¿¡ÁÉÍÓÚÜEUR") : text);
    }

    // Every byte of each table against the system's own converter.
    void tablesAgreeWithTheSystemConverter_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("cp858") << Page::Cp858 << QByteArray("CP858");
        QTest::newRow("cp850") << Page::Cp850 << QByteArray("CP850");
        QTest::newRow("cp1252") << Page::Cp1252 << QByteArray("CP1252");
    }
    void tablesAgreeWithTheSystemConverter()
    {
        QFETCH(Page, page);
        QFETCH(QByteArray, name);
        // iconv_open takes the target encoding first, so this converts one byte of the page into
        // UTF-16LE.
        iconv_t cd = iconv_open("UTF-16LE", name.constData());
        if (cd == iconv_t(-1))
            QSKIP("the system converter does not know this page");
        for (int b = 0; b < 256; ++b) {
            char in[1] = {char(b)};
            char16_t out[4] = {};
            char* ip = in;
            char* op = reinterpret_cast<char*>(out);
            size_t il = 1, ol = sizeof out;
            // Resets the converter's shift state, so every byte is converted as if it stood alone.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // A byte the system converter rejects counts as unmapped, and the page table must then
            // give the replacement character for it.
            const bool known = iconv(cd, &ip, &il, &op, &ol) != size_t(-1);
            const QChar expected = known ? QChar(out[0]) : QChar(QChar::ReplacementCharacter);
            // Only the first UTF-16 unit is compared, and the failure message shows the byte as
            // two hex digits, e.g. "byte 0a".
            QVERIFY2(pageCharacter(uchar(b), page) == expected,
                     qPrintable(QString("byte %1").arg(b, 2, 16, QChar('0'))));
        }
        iconv_close(cd);
    }

    void missingCharactersPrintAsPlainLetters_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        // In each row, printed is what the page can show: a missing letter loses its mark, a
        // missing sign becomes plain ASCII, and a character the page has is kept.
        QTest::newRow("double acute") << Page::Cp858 << "Erdős Ő" << "Erdos O";
        QTest::newRow("euro in 850") << Page::Cp850 << "1.000 €" << "1.000 EUR";
        QTest::newRow("euro in 858") << Page::Cp858 << "1.000 €" << "1.000 €";
        // Dotless i is replaced in cp858 but kept in cp850, as the row name says.
        QTest::newRow("dotless i where the euro is") << Page::Cp858 << "ı" << "i";
        QTest::newRow("dotless i in 850") << Page::Cp850 << "ı" << "ı";
        QTest::newRow("stroke") << Page::Cp1252 << "Łódź" << "Lódz";
        QTest::newRow("quotes and dashes") << Page::Cp850 << "“hola” ‘sí’ – —" << "\"hola\" 'sí' - -";
        QTest::newRow("quotes kept in 1252") << Page::Cp1252 << "“hola” —" << "“hola” —";
        QTest::newRow("ellipsis") << Page::Cp858 << "pues…" << "pues...";
        QTest::newRow("ligatures") << Page::Cp850 << "œuvre ﬁn" << "oeuvre fin";
        QTest::newRow("caron in 850") << Page::Cp850 << "Šťastný" << "Stastný";
        QTest::newRow("caron in 1252") << Page::Cp1252 << "Šž" << "Šž";
        // The n and the combining tilde are joined into ñ, which the page has, instead of being
        // replaced.
        QTest::newRow("combining tilde") << Page::Cp858 << "An\u0303o" << "Año";
        QTest::newRow("emoji and ideograph") << Page::Cp858 << "ok 😀 中" << "ok ? ?";
        // ESC and DEL become '?' while tab and newline become spaces, so no control byte reaches
        // the printer inside text.
        QTest::newRow("control characters") << Page::Cp858 << "a\x1b@b\tc\nd\x7f" << "a?@b c d?";
        // Soft hyphen, zero-width space and byte order mark are dropped entirely.
        QTest::newRow("invisible") << Page::Cp1252 << "co\u00ADca\u200Bla\uFEFF" << "cocala";
        QTest::newRow("wide letters") << Page::Cp858 << "ＡＢＣ" << "ABC";
    }
    void missingCharactersPrintAsPlainLetters()
    {
        QFETCH(Page, page);
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(printableText(text, page), printed);
        // Encoding must apply exactly the same fallbacks as printableText, since its decoded bytes
        // have to match the same expected string.
        QCOMPARE(decodeText(encodeText(text, page), page), printed);
    }

    // No character of any plane turns into a printer command, and each
    // printed character is one byte.
    void noTextBecomesACommand()
    {
        for (Page page : {Page::Cp858, Page::Cp850, Page::Cp1252}) {
            // In pieces of a printed line's length, as receipts send text.
            for (char32_t from = 0; from < 0x30000; from += 48) {
                QString piece;
                for (char32_t c = from; c < from + 48; ++c) {
                    // Surrogate code points are skipped because they are not characters of their
                    // own, and a lone one cannot form valid text.
                    if (c < 0xD800 || c > 0xDFFF)
                        piece += QString::fromUcs4(&c, 1);
                }
                const QByteArray bytes = encodeText(piece, page);
                // A character outside the BMP takes two QChars in the input, but it must turn into
                // one printed character and one byte, so the byte count is compared with the
                // printable text, not with the input.
                QCOMPARE(bytes.size(), printableText(piece, page).size());
                // Every byte must be printable: nothing below 0x20 (ESC, GS and other controls)
                // and no DEL, so text can never start a command.
                for (char b : bytes)
                    QVERIFY(uchar(b) >= 0x20 && uchar(b) != 0x7F);
            }
        }
    }

    void documentBytes()
    {
        TextStyle big;
        big.align = Align::Center;
        big.bold = true;
        big.doubleWidth = true;
        big.doubleHeight = true;
        PrintDocument doc;
        doc.line("Hola").line("Año", big).pair("Total", "8000").pulse(5, 100, 100).pulse(2, 50, 250).feed(3).cut();
        // The layout is 16 columns, page Cp858, and page number 19, which is sent after ESC t as
        // 0x13; "Total" and "8000" are 5 + 4 characters, so the pair line gets 7 spaces.
        QCOMPARE(encodeEscPos(doc, PrintLayout{16, Page::Cp858, 19}),
                 raw("\x1b@\x1bt\x13"
                            "Hola\n"
                            "\x1b" "a\x01\x1b" "E\x01\x1d!\x11" "A\xA4o\n"
                            "\x1b" "a\x00\x1b" "E\x00\x1d!\x00" "Total       8000\n"
                            "\x1bp\x01\x32\xC8"     // pin 5, 100 ms on, rest raised to 4 x 100 ms
                            "\x1bp\x00\x19\x7D"     // pin 2, 50 ms on, 250 ms rest
                            "\x1b" "d\x03"
                            "\x1dV\x42\x00"));
    }

    // The bytes center the symbol, set the barcode height, module width and text position, then
    // print a Code 128 barcode and a QR code.
    void barcodeAndQrBytes()
    {
        PrintDocument doc;
        doc.barcode("16T{42}").qr("16T00042");
        // Code 128 data starts with "{B" to choose code set B, and the literal "{" in "16T{42}" is
        // written as "{{", giving the length 2 + 8 = 10. In the QR store-data command, the length
        // 11 counts "1P0" plus the eight characters of "16T00042".
        QCOMPARE(encodeEscPos(doc, PrintLayout{42, Page::Cp1252, 16}),
                 raw("\x1b@\x1bt\x10"
                            "\x1b" "a\x01"
                            "\x1dh\x50\x1dw\x02\x1dH\x02"
                            "\x1dk\x49\x0a{B16T{{42}"
                            "\x1d(k\x04\x00" "1A2\x00"
                            "\x1d(k\x03\x00" "1C\x05"
                            "\x1d(k\x03\x00" "1E1"
                            "\x1d(k\x0b\x00" "1P016T00042"
                            "\x1d(k\x03\x00" "1Q0"));
        // A default layout is also read back to check that the decoder recovers the barcode text
        // with its single brace and the QR text.
        const pk::Decoded d = pk::readEscPos(encodeEscPos(doc, PrintLayout{}), Page::Cp858);
        QCOMPARE(d.error, QString());
        QCOMPARE(d.barcodes, QStringList{"16T{42}"});
        QCOMPARE(d.qrCodes, QStringList{"16T00042"});
    }

    // A barcode wider than the paper prints as its text.
    void barcodeTooWideForThePaperPrintsItsText()
    {
        PrintDocument doc;
        doc.barcode("ORDEN-000000000042");
        // At 32 columns the barcode is left out and its text is printed centered instead, while at
        // 48 columns the same data prints as a barcode.
        const pk::Decoded d = pk::readEscPos(encodeEscPos(doc, PrintLayout{32, Page::Cp858, 19}), Page::Cp858);
        QCOMPARE(d.barcodes, QStringList());
        QCOMPARE(d.texts(), QStringList{"ORDEN-000000000042"});
        QCOMPARE(d.lines.first().align, 1);
        const pk::Decoded wide = pk::readEscPos(encodeEscPos(doc, PrintLayout{48, Page::Cp858, 19}), Page::Cp858);
        QCOMPARE(wide.barcodes, QStringList{"ORDEN-000000000042"});
    }

    // Expected layout per width: the quantity is right-aligned in four columns, the product wraps
    // at word breaks in its own column, continuation and extra lines such as "c/u 3500" are
    // indented five spaces, and the value ends at the right margin.
    void itemsAndLabelsFitTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("32") << 32
            << QStringList{"Cant Producto              Valor",
                           "   2 Hamburguesa sencilla   7000",
                           "     con queso doble",
                           "     c/u 3500",
                           "   1 Gaseosa                3000",
                           "  10 Papas                 25000",
                           "Valor Pagado               10000",
                           "Un texto que no cabe en una",
                           "línea:                 123456789",
                           "Palabrademasiadolargaparaunalíne",
                           "a"};
        QTest::newRow("42") << 42
            << QStringList{"Cant Producto                        Valor",
                           "   2 Hamburguesa sencilla con queso   7000",
                           "     doble",
                           "     c/u 3500",
                           "   1 Gaseosa                          3000",
                           "  10 Papas                           25000",
                           "Valor Pagado                         10000",
                           "Un texto que no cabe en una línea:",
                           "                                 123456789",
                           "Palabrademasiadolargaparaunalínea"};
        QTest::newRow("48") << 48
            << QStringList{"Cant Producto                              Valor",
                           "   2 Hamburguesa sencilla con queso doble   7000",
                           "     c/u 3500",
                           "   1 Gaseosa                                3000",
                           "  10 Papas                                 25000",
                           "Valor Pagado                               10000",
                           "Un texto que no cabe en una línea:     123456789",
                           "Palabrademasiadolargaparaunalínea"};
    }
    void itemsAndLabelsFitTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        PrintDocument doc;
        doc.items({{"2", "Hamburguesa sencilla con queso doble", "7000", "c/u 3500"},
                   {"1", "Gaseosa", "3000", ""},
                   {"10", "Papas", "25000", ""}},
                  {"Cant", "Producto", "Valor", ""});
        doc.pair("Valor Pagado", "10000");
        doc.pair("Un texto que no cabe en una línea:", "123456789");
        // This word is 33 characters long, so at 32 columns it is cut at the margin and the last
        // letter goes on the next line.
        doc.line("Palabrademasiadolargaparaunalínea");
        const pk::Decoded d = pk::readEscPos(encodeEscPos(doc, PrintLayout{width, Page::Cp858, 19}), Page::Cp858);
        QCOMPARE(d.error, QString());
        QCOMPARE(d.texts(), lines);
        // Only the heading row of the item table is bold.
        QVERIFY(d.lines.first().bold);   // the heading
        QVERIFY(!d.lines.at(1).bold);
        for (const pk::Line& l : d.lines)
            QVERIFY(l.text.size() <= width);
    }

    // The receipt read back from its bytes, at each width in another page.
    void receiptReadsBack_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("dateLine");
        // The ticket line is expected in double width at 42 and 48 columns but not at 32.
        QTest::addColumn<bool>("wideTicket");
        QTest::newRow("32 cp850") << 32 << Page::Cp850 << 2
            << QStringList{"Cant Producto              Valor",
                           "   2 Hamburguesa sencilla   7000",
                           "     c/u 3500",
                           "   1 Jugo de guanábana en   3000",
                           "     leche con hielo"}
            << "Fecha :14/12/2026 Hora: 10:31:05" << false;
        QTest::newRow("42 cp858") << 42 << Page::Cp858 << 19
            << QStringList{"Cant Producto                        Valor",
                           "   2 Hamburguesa sencilla             7000",
                           "     c/u 3500",
                           "   1 Jugo de guanábana en leche con   3000",
                           "     hielo"}
            << "Fecha :14/12/2026           Hora: 10:31:05" << true;
        QTest::newRow("48 cp1252") << 48 << Page::Cp1252 << 16
            << QStringList{"Cant Producto                              Valor",
                           "   2 Hamburguesa sencilla                   7000",
                           "     c/u 3500",
                           "   1 Jugo de guanábana en leche con hielo   3000"}
            << "Fecha :14/12/2026                 Hora: 10:31:05" << true;
    }
    void receiptReadsBack()
    {
        QFETCH(int, width);
        QFETCH(Page, page);
        QFETCH(int, pageNumber);
        QFETCH(QStringList, items);
        QFETCH(QString, dateLine);
        QFETCH(bool, wideTicket);
        PrinterConfig printer;
        printer.width = width;
        printer.codePage = page;
        printer.codePageNumber = pageNumber;
        // printLayout derives width, page and page number from the same configuration that
        // receiptDocument uses.
        const QByteArray bytes = encodeEscPos(receiptDocument(sampleReceipt(), printer), printLayout(printer));
        const pk::Decoded d = pk::readEscPos(bytes, page);
        QCOMPARE(d.error, QString());
        // The bytes must begin with the initialize command, and the page number sent must be the
        // one configured.
        QVERIFY(d.startsWithInit);
        QCOMPARE(d.pageNumber, pageNumber);
        const QString rule(width, '-');
        QStringList expected{"Comidas Rápidas El Ñandú", "NIT 900.123.456-7", rule, "Tiquete :16T00042", dateLine, rule,
                             "...Datos cliente...", "Cédula: 1020304050", "Nombre: Laura Gómez",
                             "Dir: Cra 7 # 12-34 Bogotá", rule};
        expected << items;
        expected << rule << lr("Descuento", "2000", width) << lr("TOTAL", "8000", width)
                 << lr("Valor Pagado", "10000", width) << lr("Cambio", "2000", width) << rule
                 << "** Detalles del IVA **" << lr("Compra (A=16%)", "8000", width) << lr("Base/Imp", "6720", width)
                 << lr("IVA", "1280", width) << rule << "Vendedor: Ana Cajera" << rule << "¡Vuelva pronto!"
                 << "..::GRACIAS POR SU COMPRA::..";
        QCOMPARE(d.texts(), expected);

        // find looks lines up by their text, and the checks on alignment and style below assume
        // that each of these lines is present.
        const pk::Line* header = d.find("Comidas");
        QCOMPARE(header->align, 1);
        const pk::Line* ticket = d.find("Tiquete");
        QCOMPARE(ticket->align, 1);
        QVERIFY(ticket->bold && ticket->doubleHeight);
        QCOMPARE(ticket->doubleWidth, wideTicket);
        const pk::Line* total = d.find("TOTAL");
        QVERIFY(total->bold && total->doubleHeight && !total->doubleWidth);
        QCOMPARE(total->align, 0);
        // Of the totals, only TOTAL is bold and double height; Valor Pagado uses plain style.
        QVERIFY(!d.find("Valor Pagado")->bold);
        QCOMPARE(d.barcodes, QStringList{"16T00042"});
        // The receipt ends with exactly one cut, and the cut is the last event.
        QCOMPARE(d.cuts, 1);
        QVERIFY(d.events.endsWith("cut"));
        QCOMPARE(d.pulses, QList<pk::Pulse>());   // the drawer is a job of its own
    }

    void receiptOptions()
    {
        ReceiptTicket r = sampleReceipt();
        // Turning commonRegime off removes the IVA section, and clearing the header makes the
        // first line the rule.
        r.commonRegime = false;
        r.header.clear();
        PrinterConfig printer;
        printer.cut = false;
        // The ticket number goes into a QR code instead of a barcode.
        printer.symbol = PrinterConfig::Symbol::Qr;
        pk::Decoded d = pk::readEscPos(encodeEscPos(receiptDocument(r, printer), printLayout(printer)), printer.codePage);
        QCOMPARE(d.error, QString());
        // The rule is 42 characters long, the width of a default PrinterConfig.
        QCOMPARE(d.texts().first(), QString(42, '-'));
        QVERIFY(!d.find("** Detalles"));
        QVERIFY(!d.find("Base/Imp"));
        QCOMPARE(d.cuts, 0);
        // With cut turned off, the receipt ends with a single feed of 4 lines and no cut.
        QCOMPARE(d.feeds, QList<int>{4});
        QCOMPARE(d.barcodes, QStringList());
        QCOMPARE(d.qrCodes, QStringList{"16T00042"});

        // With Symbol::None, neither a barcode nor a QR code is printed.
        printer.symbol = PrinterConfig::Symbol::None;
        d = pk::readEscPos(encodeEscPos(receiptDocument(r, printer), printLayout(printer)), printer.codePage);
        QCOMPARE(d.barcodes, QStringList());
        QCOMPARE(d.qrCodes, QStringList());
    }

    void testTicketShowsEverySpanishCharacter_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("signs");
        QTest::newRow("cp858") << Page::Cp858 << "Signos: ¿ ¡ €";
        QTest::newRow("cp850") << Page::Cp850 << "Signos: ¿ ¡ EUR";
        QTest::newRow("cp1252") << Page::Cp1252 << "Signos: ¿ ¡ €";
    }
    void testTicketShowsEverySpanishCharacter()
    {
        QFETCH(Page, page);
        QFETCH(QString, signs);
        PrinterConfig printer;
        // With a network printer, the test ticket prints its kind and destination.
        printer.kind = PrinterConfig::Kind::Network;
        printer.destination = "192.168.1.50";
        printer.width = 32;
        printer.codePage = page;
        // The page number comes from defaultCodePageNumber, and the events check below expects
        // that number right after init.
        printer.codePageNumber = defaultCodePageNumber(page);
        printer.drawer = true;
        const pk::Decoded d =
            pk::readEscPos(encodeEscPos(testDocument(printer, true, "14/12/2026 10:31:05"), printLayout(printer)), page);
        QCOMPARE(d.error, QString());
        const QStringList texts = d.texts();
        QVERIFY(texts.contains("Minúsculas: á é í ó ú ü ñ"));
        QVERIFY(texts.contains("Mayúsculas: Á É Í Ó Ú Ü Ñ"));
        QVERIFY(texts.contains(signs));
        QVERIFY(texts.contains("¿Qué pidió? ¡Señor Núñez, güero!"));
        // The digit ruler is exactly as long as the configured 32-column width.
        QVERIFY(texts.contains("12345678901234567890123456789012"));
        QVERIFY(texts.contains("Impresora: red 192.168.1.50"));
        QVERIFY(texts.contains("14/12/2026 10:31:05"));
        // The drawer pulse comes directly after init and code page selection, before any text. The
        // decoder reports the pin, then the on and off times in the raw units sent.
        QCOMPARE(d.events.mid(0, 3), (QStringList{"init", QString("page %1").arg(printer.codePageNumber), "pulse 2 25 125"}));
        QCOMPARE(d.barcodes, QStringList{"PRUEBA-123"});
        QCOMPARE(d.cuts, 1);

        // Without asking for it, or with the drawer off, no pulse.
        const pk::Decoded quiet =
            pk::readEscPos(encodeEscPos(testDocument(printer, false, "x"), printLayout(printer)), page);
        QCOMPARE(quiet.pulses, QList<pk::Pulse>());
        printer.drawer = false;
        const pk::Decoded off = pk::readEscPos(encodeEscPos(testDocument(printer, true, "x"), printLayout(printer)), page);
        QCOMPARE(off.pulses, QList<pk::Pulse>());
    }

    void drawerDocumentIsOnlyThePulse()
    {
        PrinterConfig printer;
        printer.drawerPin = 5;
        printer.pulseOnMs = 120;
        printer.pulseOffMs = 500;
        // The drawer job holds only init, the page selection and ESC p. Pin 5 is sent as 1, and
        // the 120 ms on and 500 ms off times are sent as 0x3c = 60 and 0xfa = 250, in the 2 ms
        // units of ESC p.
        QCOMPARE(encodeEscPos(drawerDocument(printer), printLayout(printer)),
                 raw("\x1b@\x1bt\x13\x1bp\x01\x3c\xfa"));
    }
};

// QTEST_MAIN provides main(), and the included moc file is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(EscPosTest)
#include "tst_escpos.moc"
