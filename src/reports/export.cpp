/*
 * Writes paged and tabular documents to PDF, xlsx, HTML and CSV files, and paints pages onto any
 * paged device. Every writer first builds a ReportFile, which checks the target and hands out a
 * temporary path. The writer puts its output there and calls commit only after all of it
 * succeeded, so a throw before commit leaves the target untouched. exportDocument picks the writer
 * by extension: PDF goes to paintDocument through a QPdfWriter, and the table formats go to the
 * TableSource view of the same document.
 */
#include "reports/export.h"
#include "store/errors.h"
#include "store/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <xlsxwriter.h>

namespace trv {

namespace {

// The target's folder must exist and the name must not be a folder; the
// file is then written by the program's one writer (store/safefile.h).
class ReportFile : public PendingFile {
public:
    // checked runs as the base's argument, so a missing folder or a folder name throws before the
    // PendingFile is constructed.
    explicit ReportFile(const QString& target) : PendingFile(checked(target)) {}
    // Writers open this temporary path, never the target itself; commit puts it over the target.
    QString path() const { return tempPath(); }
    QString shownTarget() const { return QDir::toNativeSeparators(target()); }

private:
    static QString checked(const QString& target)
    {
        const QFileInfo fi(QFileInfo(target).absoluteFilePath());
        if (!fi.absoluteDir().exists())
            throw FileError(QStringLiteral("No existe la carpeta \"%1\"").arg(QDir::toNativeSeparators(fi.absolutePath())));
        if (fi.isDir())
            throw FileError(QStringLiteral("\"%1\" es una carpeta").arg(QDir::toNativeSeparators(fi.absoluteFilePath())));
        return target;
    }
};

// The declared widths give the count when there are any; otherwise the count is the most cells any
// row holds.
int columnCount(const TableSource& t)
{
    int n = int(t.tableColumnWidths().size());
    if (n == 0)
        t.forEachTableRow([&n](const TableRow& r) { n = std::max(n, int(r.cells.size())); });
    return n;
}

} // namespace

void paintDocument(PagedDocument& doc, QPagedPaintDevice& device, int dpi, int first, int last)
{
    const int pages = doc.paginate(dpi);
    // Page numbers are 1-based and clamped to the page count, with 0 meaning from the first or to
    // the last; with 5 pages, first 3 and last 9 give indexes 2 to 4.
    const int from = first > 0 ? std::min(first, pages) - 1 : 0;
    const int to = last > 0 ? std::min(last, pages) - 1 : pages - 1;
    QPainter p;
    if (!p.begin(&device))
        throw FileError(QStringLiteral("No se puede empezar a imprimir \"%1\"").arg(doc.title()));
    // No page is drawn when the range is empty, as with no pages at all or with first after last.
    for (int i = from; i <= to; ++i) {
        // The device starts on its first page, so a new page is opened only between pages.
        if (i > from)
            device.newPage();
        doc.paintPage(i, p);
    }
    if (!p.end())
        throw FileError(QStringLiteral("No se pudo terminar de imprimir \"%1\"").arg(doc.title()));
}

void writePdf(PagedDocument& doc, const QString& file)
{
    ReportFile pf(file);
    {
        constexpr int kDpi = 300;
        QPdfWriter w(pf.path());
        w.setPageLayout(doc.pageLayout());
        w.setResolution(kDpi);
        w.setCreator(QStringLiteral("Trivanta"));
        w.setTitle(doc.title());
        paintDocument(doc, w, kDpi);
    }
    // A writer that lost bytes on the way (a full disk) leaves a file
    // without its end mark.
    QFile written(pf.path());
    const qint64 size = written.size();
    // Only the last 1024 bytes, or all of a shorter file, are searched for the end mark; an empty
    // or unreadable file counts as incomplete.
    bool whole = size > 0 && written.open(QIODevice::ReadOnly) && written.seek(std::max<qint64>(0, size - 1024));
    whole = whole && written.read(1024).contains("%%EOF");
    written.close();
    if (!whole)
        throw FileError(QStringLiteral("No se puede escribir el archivo \"%1\"").arg(pf.shownTarget()));
    pf.commit();
}

namespace {

// The text a spreadsheet shows in a cell, for the width of its column.
int shownLength(const TableCell& c)
{
    if (c.date.isValid())
        return 10;   // dd/mm/yyyy
    if (c.time.isValid())
        return 8;    // hh:mm:ss
    // Any other cell, numbers included, counts the length of its text.
    return int(c.text.size());
}

} // namespace

void writeXlsx(const TableSource& table, const QString& file)
{
    ReportFile pf(file);
    const QByteArray path = QFile::encodeName(pf.path());
    lxw_workbook_options opts{};
    opts.constant_memory = LXW_TRUE;   // rows go straight to disk: large reports stay small in memory
    lxw_workbook* wb = workbook_new_opt(path.constData(), &opts);
    if (!wb)
        throw FileError(QStringLiteral("No se puede escribir el archivo \"%1\"").arg(pf.shownTarget()));
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Reporte");
    lxw_format* titleFmt = workbook_add_format(wb);
    format_set_bold(titleFmt);
    format_set_font_size(titleFmt, 14);

    // One format per look: bold or not, and the number, date or time format.
    QHash<QString, lxw_format*> formats;
    // Returns nullptr for the plain look, which libxlsxwriter takes as its default format. Other
    // looks are created once and cached under a key such as "b|0" for bold whole numbers.
    auto formatOf = [&](bool bold, const QString& numFormat) -> lxw_format* {
        if (!bold && numFormat.isEmpty())
            return nullptr;
        const QString key = (bold ? QStringLiteral("b|") : QStringLiteral("n|")) + numFormat;
        const auto it = formats.constFind(key);
        if (it != formats.constEnd())
            return *it;
        lxw_format* f = workbook_add_format(wb);
        if (bold)
            format_set_bold(f);
        if (!numFormat.isEmpty())
            format_set_num_format(f, numFormat.toUtf8().constData());
        formats.insert(key, f);
        return f;
    };

    // Widths that fit the longest text each column shows (group lines run
    // over the empty cells beside them and do not count).
    QList<int> widths;
    // The table is walked once for the widths, before a second walk writes the cells.
    table.forEachTableRow([&](const TableRow& r) {
        if (r.kind == TableRow::Group)
            return;
        for (int c = 0; c < r.cells.size(); ++c) {
            while (widths.size() <= c)
                widths << 6;
            // Each column starts at 6 and gets 2 characters of margin: a longest text of 10 gives
            // 12.
            widths[c] = std::max(widths[c], shownLength(r.cells[c]) + 2);
        }
    });
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(60, widths[c]), nullptr);

    lxw_error err = LXW_NO_ERROR;
    // Only the first error is kept and writing goes on, so the workbook is still closed and its
    // memory freed before the failure is reported.
    auto keep = [&err](lxw_error e) {
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR)
            err = e;
    };
    keep(worksheet_write_string(ws, 0, 0, table.tableTitle().toUtf8().constData(), titleFmt));
    const QString subtitle = table.tableSubtitle();
    if (!subtitle.isEmpty())
        keep(worksheet_write_string(ws, 1, 0, subtitle.toUtf8().constData(), nullptr));
    // Rows 0 and 1 hold the title and subtitle, with row 1 left empty when there is none, so table
    // rows start at row 2.
    lxw_row_t row = 2;
    table.forEachTableRow([&](const TableRow& r) {
        // Headings, groups and footers are bold; only detail rows are plain.
        const bool bold = r.kind != TableRow::Detail;
        for (int c = 0; c < r.cells.size(); ++c) {
            const TableCell& cell = r.cells[c];
            const auto col = lxw_col_t(c);
            // Numbers are checked first, so a cell flagged as a number is written as one even if
            // it also carries a date or text.
            if (cell.number) {
                // Exact values, shown as the pages show them; whole numbers
                // as whole numbers.
                const bool whole = cell.value == std::floor(cell.value);
                // A whole value with no format of its own gets "0", and a fractional one with none
                // keeps the default look unless bold: 3.0 shows as 3, 2.5 as 2.5.
                keep(worksheet_write_number(ws, row, col, cell.value,
                                            formatOf(bold, cell.format.isEmpty() && whole ? QStringLiteral("0") : cell.format)));
            } else if (cell.date.isValid()) {
                lxw_datetime dt{};
                dt.year = cell.date.year();
                dt.month = cell.date.month();
                dt.day = cell.date.day();
                keep(worksheet_write_datetime(ws, row, col, &dt, formatOf(bold, QStringLiteral("dd/mm/yyyy"))));
            } else if (cell.time.isValid()) {
                // A time of day is the fraction of a day.
                keep(worksheet_write_number(ws, row, col, cell.time.msecsSinceStartOfDay() / 86400000.0,
                                            formatOf(bold, QStringLiteral("hh:mm:ss"))));
            } else if (!cell.text.isEmpty()) {
                // Empty text cells are not written at all, leaving the sheet cell blank.
                keep(worksheet_write_string(ws, row, col, cell.text.toUtf8().constData(), formatOf(bold, QString())));
            }
        }
        ++row;
    });
    // A close error is reported only when no write failed earlier, so the message names the first
    // failure.
    const lxw_error closed = workbook_close(wb);
    if (err == LXW_NO_ERROR)
        err = closed;
    if (err != LXW_NO_ERROR)
        throw FileError(QStringLiteral("No se puede escribir el archivo \"%1\": %2")
                            .arg(pf.shownTarget(), QString::fromUtf8(lxw_strerror(err))));
    pf.commit();
}

void writeHtml(const TableSource& table, const QString& file)
{
    ReportFile pf(file);
    // Group rows span this many columns, and at least one.
    const int n = columnCount(table);
    const QString title = table.tableTitle().toHtmlEscaped();
    QString out;
    // Both %1 markers take the escaped title, once for the window title and once for the heading.
    out += QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "<style>\nbody { font-family: Arial, sans-serif; }\n"
                          "table { border-collapse: collapse; }\n"
                          "th, td { border: 1px solid #888; padding: 2px 6px; }\n"
                          "td.n { text-align: right; }\n"
                          "tr.g td, tr.f td { font-weight: bold; }\n</style>\n</head>\n<body>\n<h1>%1</h1>\n")
               .arg(title);
    if (!table.tableSubtitle().isEmpty())
        out += QStringLiteral("<p>%1</p>\n").arg(table.tableSubtitle().toHtmlEscaped());
    out += QStringLiteral("<table>\n");
    table.forEachTableRow([&](const TableRow& r) {
        switch (r.kind) {
        case TableRow::Heading:
            out += QStringLiteral("<tr>");
            for (const TableCell& c : r.cells)
                out += QStringLiteral("<th>") + c.text.toHtmlEscaped() + QStringLiteral("</th>");
            break;
        case TableRow::Group:
            // A group row shows only the text of its first cell, across the whole table width.
            out += QStringLiteral("<tr class=\"g\"><td colspan=\"%1\">%2</td>")
                       .arg(std::max(1, n))
                       .arg(r.cells.value(0).text.toHtmlEscaped());
            break;
        case TableRow::Detail:
        case TableRow::Footer:
            // Footer rows get the f class that the style sheet makes bold; numeric cells get the n
            // class, which is right-aligned.
            out += r.kind == TableRow::Footer ? QStringLiteral("<tr class=\"f\">") : QStringLiteral("<tr>");
            for (const TableCell& c : r.cells)
                out += (c.number ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) + c.text.toHtmlEscaped()
                       + QStringLiteral("</td>");
            break;
        }
        out += QStringLiteral("</tr>\n");
    });
    out += QStringLiteral("</table>\n</body>\n</html>\n");
    pf.write(out.toUtf8());
    pf.commit();
}

void writeCsv(const TableSource& table, const QString& file)
{
    // The convention of a Spanish spreadsheet: fields separated by ';',
    // numbers with a decimal comma (as the pages show them), UTF-8 led by a
    // byte-order mark so the accents read right, lines ended by CR LF.
    ReportFile pf(file);
    // The byte-order mark opens the text and is encoded as UTF-8 with the rest.
    QString out = QString(QChar(0xFEFF));
    table.forEachTableRow([&](const TableRow& r) {
        QStringList cells;
        for (const TableCell& c : r.cells) {
            QString t = c.text;
            // A field is quoted when it holds the separator, a quote or a line break, or has
            // spaces at either end; inside it, quotes are doubled, so a "b" becomes "a ""b""".
            if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))
                || t.contains(QLatin1Char('\r')) || t != t.trimmed())
                t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            cells << t;
        }
        // Every row, the last included, ends with CR LF.
        out += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    });
    pf.write(out.toUtf8());
    pf.commit();
}

bool isKnownExportExtension(const QString& file)
{
    // Only the text after the last dot counts, lower-cased: "x.tar.PDF" is pdf, while "x.pdf.txt"
    // is not known.
    const QString ext = QFileInfo(file).suffix().toLower();
    return ext == QLatin1String("pdf") || ext == QLatin1String("xlsx") || ext == QLatin1String("html")
           || ext == QLatin1String("htm") || ext == QLatin1String("csv");
}

void exportDocument(PagedDocument& doc, const QString& file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    // PDF is chosen before the TableSource check, so any paged document can be saved as PDF.
    if (ext == QLatin1String("pdf")) {
        writePdf(doc, file);
        return;
    }
    if (!isKnownExportExtension(file))
        throw Error(QStringLiteral("Formato de archivo desconocido \"%1\": use .pdf, .xlsx, .html o .csv").arg(file));
    // Table formats need the document to also be a TableSource, and the cast finds that out at run
    // time.
    const auto* table = dynamic_cast<const TableSource*>(&doc);
    if (!table)
        throw Error(QStringLiteral("Este documento solo se puede guardar como PDF"));
    // After the known-extension check, anything that is not xlsx or csv is html or htm.
    if (ext == QLatin1String("xlsx"))
        writeXlsx(*table, file);
    else if (ext == QLatin1String("csv"))
        writeCsv(*table, file);
    else
        writeHtml(*table, file);
}

} // namespace trv
