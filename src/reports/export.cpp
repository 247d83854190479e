#include "reports/export.h"
#include "store/errors.h"
#include "store/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <xlsxwriter.h>

namespace trv {

namespace {

// The target's folder must exist and the name must not be a folder; the
// file is then written by the program's one writer (store/safefile.h).
class ReportFile : public PendingFile {
public:
    explicit ReportFile(const QString& target) : PendingFile(checked(target)) {}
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
    const int from = first > 0 ? std::min(first, pages) - 1 : 0;
    const int to = last > 0 ? std::min(last, pages) - 1 : pages - 1;
    QPainter p;
    if (!p.begin(&device))
        throw FileError(QStringLiteral("No se puede empezar a imprimir \"%1\"").arg(doc.title()));
    for (int i = from; i <= to; ++i) {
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
    bool whole = size > 0 && written.open(QIODevice::ReadOnly) && written.seek(std::max<qint64>(0, size - 1024));
    whole = whole && written.read(1024).contains("%%EOF");
    written.close();
    if (!whole)
        throw FileError(QStringLiteral("No se puede escribir el archivo \"%1\"").arg(pf.shownTarget()));
    pf.commit();
}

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
    lxw_format* boldFmt = workbook_add_format(wb);
    format_set_bold(boldFmt);
    lxw_format* titleFmt = workbook_add_format(wb);
    format_set_bold(titleFmt);
    format_set_font_size(titleFmt, 14);
    const QList<double> widths = table.tableColumnWidths();
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(6.0, widths[c] / 2.0), nullptr);

    const QByteArray title = table.tableTitle().toUtf8();
    worksheet_write_string(ws, 0, 0, title.constData(), titleFmt);
    lxw_row_t row = 2;
    lxw_error err = LXW_NO_ERROR;
    table.forEachTableRow([&](const TableRow& r) {
        lxw_format* fmt = r.kind == TableRow::Detail ? nullptr : boldFmt;
        for (int c = 0; c < r.cells.size(); ++c) {
            const TableCell& cell = r.cells[c];
            lxw_error e = LXW_NO_ERROR;
            if (cell.number)
                e = worksheet_write_number(ws, row, lxw_col_t(c), cell.value, fmt);
            else if (!cell.text.isEmpty())
                e = worksheet_write_string(ws, row, lxw_col_t(c), cell.text.toUtf8().constData(), fmt);
            if (e != LXW_NO_ERROR && err == LXW_NO_ERROR)
                err = e;
        }
        ++row;
    });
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
    const int n = columnCount(table);
    const QString title = table.tableTitle().toHtmlEscaped();
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "<style>\nbody { font-family: Arial, sans-serif; }\n"
                          "table { border-collapse: collapse; }\n"
                          "th, td { border: 1px solid #888; padding: 2px 6px; }\n"
                          "td.n { text-align: right; }\n"
                          "tr.g td, tr.f td { font-weight: bold; }\n</style>\n</head>\n<body>\n<h1>%1</h1>\n<table>\n")
               .arg(title);
    table.forEachTableRow([&](const TableRow& r) {
        switch (r.kind) {
        case TableRow::Heading:
            out += QStringLiteral("<tr>");
            for (const TableCell& c : r.cells)
                out += QStringLiteral("<th>") + c.text.toHtmlEscaped() + QStringLiteral("</th>");
            break;
        case TableRow::Group:
            out += QStringLiteral("<tr class=\"g\"><td colspan=\"%1\">%2</td>")
                       .arg(std::max(1, n))
                       .arg(r.cells.value(0).text.toHtmlEscaped());
            break;
        case TableRow::Detail:
        case TableRow::Footer:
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
    ReportFile pf(file);
    QString out = QString(QChar(0xFEFF));   // byte-order mark: spreadsheets then read the accents right
    table.forEachTableRow([&](const TableRow& r) {
        QStringList cells;
        for (const TableCell& c : r.cells) {
            QString t = c.text;
            if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))
                || t.contains(QLatin1Char('\r')) || t != t.trimmed())
                t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            cells << t;
        }
        out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    });
    pf.write(out.toUtf8());
    pf.commit();
}

bool isKnownExportExtension(const QString& file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    return ext == QLatin1String("pdf") || ext == QLatin1String("xlsx") || ext == QLatin1String("html")
           || ext == QLatin1String("htm") || ext == QLatin1String("csv");
}

void exportDocument(PagedDocument& doc, const QString& file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("pdf")) {
        writePdf(doc, file);
        return;
    }
    if (!isKnownExportExtension(file))
        throw Error(QStringLiteral("Formato de archivo desconocido \"%1\": use .pdf, .xlsx, .html o .csv").arg(file));
    const auto* table = dynamic_cast<const TableSource*>(&doc);
    if (!table)
        throw Error(QStringLiteral("Este documento solo se puede guardar como PDF"));
    if (ext == QLatin1String("xlsx"))
        writeXlsx(*table, file);
    else if (ext == QLatin1String("csv"))
        writeCsv(*table, file);
    else
        writeHtml(*table, file);
}

} // namespace trv
