/*
 * Turns one query's rows and a layout into report lines, A4 pages and export tables. queryRows
 * packs each result row into a single UTF-8 byte string inside ReportRows. Cells are split and
 * turned into display text (decimal comma, empty for NULL) only when they are read. The
 * ReportDocument constructor resolves the column and group fields, builds one flat list of lines,
 * and computes the page breaks once from fixed millimetre heights. paintPage and forEachTableRow
 * both walk that same line list and take every cell text from cellTexts, so the pages and the
 * exported table show the same values.
 */
#include "reports/report.h"
#include "reports/barcode128.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/ubase.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <deque>

namespace trv {

namespace {


// Printable A4 area inside the 10 mm margins that pageLayout sets on every side; all drawing
// coordinates below are millimetres within this area.
constexpr double kPageWidthMm = 210.0 - 20.0;
constexpr double kPageHeightMm = 297.0 - 20.0;
constexpr double kLogoWidthMm = 40.0;
constexpr double kLogoHeightMm = 16.0;
constexpr double kHeaderGapMm = 4.0;
constexpr double kFooterHeightMm = 8.0;
// Every detail line takes this height when any column is a barcode, so that the bars and the text
// under them fit.
constexpr double kBarcodeLineMm = 22.0;
constexpr double kPadMm = 1.0;

// Display text of a real number with a decimal comma, such as 3.0 -> "3" and 2758.62 -> "2758,62".
QString realText(double v)
{
    // Whole values below 1e15 print as integers with no decimal part; larger or non-finite values
    // fall through to the general formats.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    // Shortest text with up to 15 significant digits (sums of amounts such as
    // 2758.6200000000003 read 2758,62); fixed notation where that would
    // need an exponent.
    QString s = QString::number(v, 'g', 15);
    if (!s.contains(QLatin1Char('e'))) {
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    // Reached only when 'g' chose an exponent, e.g. 1e20: six fixed decimals, then trailing zeros
    // and a bare point are dropped, giving "100000000000000000000".
    s = QString::number(v, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

bool parseNumber(const QString& text, double& out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Only the comma is swapped, so text with thousands separators such as "1.234,5" becomes
    // "1.234.5" and is not a number.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    out = t.toDouble(&ok);
    return ok && std::isfinite(out);
}

// A number as a spreadsheet should take it: digits with an optional sign and
// decimal comma, at most 15 significant digits. Digits led by a zero
// ("0123") are a code and stay text.
bool exactNumber(const QString& text, double& out)
{
    static const QRegularExpression re(QStringLiteral("^-?(0|[1-9][0-9]*)(,[0-9]+)?$"));
    if (!re.match(text).hasMatch())
        return false;
    // Counts digits only, so "-12,50" counts 4; a 16-digit value is refused even though the
    // pattern matches.
    qsizetype digits = 0;
    for (QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    return digits <= 15 && parseNumber(text, out);
}

// Every alignment is vertically centred; Left and any unlisted value fall through to left
// alignment.
Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// ---- rows

namespace {
constexpr char kCellSep = '\x1F';   // between the cells of a packed row
constexpr char kRealMark = '\x1E';  // leads a real number, stored as SQLite writes it

// A cell led by the real mark is parsed and reformatted through realText; if the stored text after
// the mark does not parse, that text is shown as it is.
QString displayCell(QByteArrayView raw)
{
    if (!raw.isEmpty() && raw.front() == kRealMark) {
        bool ok = false;
        const double v = raw.sliced(1).toByteArray().toDouble(&ok);
        return ok ? realText(v) : QString::fromUtf8(raw.sliced(1));
    }
    return QString::fromUtf8(raw);
}
} // namespace

// Linear, case-insensitive search; on duplicate names the first match wins, and -1 means no such
// field.
int ReportRows::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Packs caller-supplied cells the same way queryRows does, for rows that do not come from a query.
void ReportRows::append(const QStringList& cells)
{
    QByteArray packed;
    for (int i = 0; i < cells.size(); ++i) {
        if (i)
            packed += kCellSep;
        QByteArray c = cells[i].toUtf8();
        // Separator and mark bytes inside a cell become spaces, so the packed row splits back into
        // exactly the cells given and no text cell reads as a real.
        c.replace(kCellSep, ' ').replace(kRealMark, ' ');
        packed += c;
    }
    m_rows.push_back(packed);
}

// Splits the whole packed row on separators; an empty packed row still yields one empty cell, and
// a row out of range yields an empty list.
QStringList ReportRows::cells(int row) const
{
    QStringList out;
    if (row < 0 || row >= size())
        return out;
    const QByteArray& r = m_rows[size_t(row)];
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = r.indexOf(kCellSep, start);
        out << displayCell(QByteArrayView(r).sliced(start, end < 0 ? r.size() - start : end - start));
        if (end < 0)
            break;
        start = end + 1;
    }
    return out;
}

// Walks past col separators without splitting the other cells; a negative col or one beyond the
// row's cells gives empty text.
QString ReportRows::cell(int row, int col) const
{
    if (row < 0 || row >= size() || col < 0)
        return {};
    const QByteArray& r = m_rows[size_t(row)];
    qsizetype start = 0;
    for (int i = 0; i < col; ++i) {
        start = r.indexOf(kCellSep, start);
        if (start < 0)
            return {};
        ++start;
    }
    const qsizetype end = r.indexOf(kCellSep, start);
    return displayCell(QByteArrayView(r).sliced(start, end < 0 ? r.size() - start : end - start));
}

// An unknown field gives index -1, which cell turns into empty text.
QString ReportRows::value(int row, const QString& field) const
{
    return cell(row, fieldIndex(field));
}

// Invalid and null values read as empty; doubles and floats get the decimal comma through
// realText, and every other type uses QVariant's own conversion.
QString valueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return realText(v.toDouble());
    return v.toString();
}

// Reads every row before returning; the cursor's columns become the field names that columns and
// groups are resolved against.
ReportRows queryRows(Tbase& db, const QString& sql, const QVariantList& params)
{
    ReportRows out;
    const std::unique_ptr<Cursor> st = db.Read(sql, params);
    const int n = int(st->columns().size());
    out.setFields(st->columns());
    // Rows are kept as the database's own UTF-8 text, packed: converting to
    // display text waits until a line is drawn or written.
    QByteArray packed;
    while (st->next()) {
        packed.clear();
        for (int c = 0; c < n; ++c) {
            if (c)
                packed += kCellSep;
            const ValueType type = st->type(c);
            // A NULL cell adds no bytes, so it sits as nothing between two separators and reads
            // back as empty text.
            if (type == ValueType::Null)
                continue;
            if (type == ValueType::Real)
                packed += kRealMark;
            const QByteArrayView text = st->text(c);
            // Only text values can hold the reserved bytes; they are replaced with spaces so the
            // split stays right. Other types are appended as the cursor gives them.
            if (type == ValueType::Text && (text.contains(kCellSep) || text.contains(kRealMark)))
                packed += text.toByteArray().replace(kCellSep, ' ').replace(kRealMark, ' ');
            else
                packed.append(text);
        }
        out.appendPacked(packed);
    }
    return out;
}

// ---- masks

QString applyMask(const QString& text, const QString& mask)
{
    if (mask.isEmpty())
        return text;
    double v = 0;
    if (!parseNumber(text, v))
        return text;
    // Everything before the first '.' is the integer mask and everything after it the fraction
    // mask.
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    const QString intMask = dot < 0 ? mask : mask.left(dot);
    const QString fracMask = dot < 0 ? QString() : mask.mid(dot + 1);
    // Every '0' in the integer mask is one digit that is always shown; a ',' anywhere in it turns
    // on grouping.
    const int minInt = int(intMask.count(QLatin1Char('0')));
    const bool grouping = intMask.contains(QLatin1Char(','));
    // decimals counts the fraction places ('0' or '#'), and minFrac is the place of the last '0'.
    // For example "0.0#" gives 2 and 1, so 1.5 shows "1,5" and 1.25 shows "1,25".
    int decimals = 0, minFrac = 0;
    for (QChar c : fracMask) {
        if (c == QLatin1Char('0')) {
            ++decimals;
            minFrac = decimals;
        } else if (c == QLatin1Char('#')) {
            ++decimals;
        }
    }
    // Round half away from zero on the decimal text, avoiding binary
    // representation surprises (2.675 -> 2.68).
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(std::fabs(v) * scale + 1e-9);
    // A value that rounds to zero loses its sign, so -0.004 under "0.00" shows "0,00", not
    // "-0,00".
    const bool negative = v < 0 && scaled != 0;
    QString digits = QString::number(scaled, 'f', 0);
    // Pads so that at least one digit is left before the fraction: scaled 5 with 2 decimals
    // becomes "005", split as "0" and "05".
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    QString intPart = digits.left(digits.size() - decimals);
    QString fracPart = digits.right(decimals);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    // A zero integer part is emptied, then only the mask's '0's restore it. Under "##" the value 0
    // becomes empty text, and under "#.00" the value 0.5 becomes ",50".
    if (intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < minInt)
        intPart.prepend(QLatin1Char('0'));
    while (fracPart.size() > minFrac && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    // Groups of three from the right with a dot. "#,##0.00" on 1234.567: scaled 123457, integer
    // "1234" -> "1.234", fraction "57", result "1.234,57".
    if (grouping && intPart.size() > 3) {
        QString g;
        const int n = int(intPart.size());
        for (int i = 0; i < n; ++i) {
            if (i && (n - i) % 3 == 0)
                g += QLatin1Char('.');
            g += intPart[i];
        }
        intPart = g;
    }
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char(',') + fracPart;
    if (negative && !out.isEmpty())
        out.prepend(QLatin1Char('-'));
    return out;
}

// ---- logo

QImage loadReportLogo(const QString& stored)
{
    // The stored name is resolved to a path first; a missing file and an unreadable image both
    // throw FileError naming the stored name, the latter with the reader's message.
    const QString path = resolvePath(stored);
    if (!QFileInfo(path).isFile())
        throw FileError(QStringLiteral("No se encuentra el archivo \"%1\"").arg(stored));
    QImageReader reader(path);
    QImage img = reader.read();
    if (img.isNull())
        throw FileError(QStringLiteral("No se puede leer la imagen \"%1\": %2").arg(stored, reader.errorString()));
    return img;
}

// ---- document

ReportDocument::ReportDocument(ReportLayout layout, ReportRows rows, QImage logo)
    : m_layout(std::move(layout)), m_rows(std::move(rows)), m_logo(std::move(logo)),
      m_printDate(QDate::currentDate())
{
    // One entry per layout column: the row field index, or -1 for a column without a field.
    // cellTexts and forEachTableRow index this in column order, and a named field the query lacks
    // throws at once.
    for (const ReportColumn& c : m_layout.columns) {
        int idx = -1;
        if (!c.field.isEmpty()) {
            idx = m_rows.fieldIndex(c.field);
            if (idx < 0)
                throw Error(QStringLiteral("El reporte %1 no tiene el campo %2").arg(m_layout.name, c.field));
        }
        m_fieldOfColumn.push_back(idx);
    }
    if (m_layout.hasGroup()) {
        m_groupField = m_rows.fieldIndex(m_layout.group.field);
        if (m_groupField < 0)
            throw Error(QStringLiteral("El reporte %1 no tiene el campo %2").arg(m_layout.name, m_layout.group.field));
    }
    // Lines must exist before paginate measures them; the page breaks are fixed here, so later
    // paginate calls only change the drawing resolution.
    buildLines();
    paginate(m_dpi);
}

// With a prefix, rows whose first prefix characters agree share a group: prefix 3 puts "ABC12" and
// "ABC99" together.
QString ReportDocument::groupKey(int row) const
{
    const QString v = m_rows.cell(row, m_groupField);
    return m_layout.group.prefix > 0 ? v.left(m_layout.group.prefix) : v;
}

// Rebuilds the full reading order from scratch; the reserve is only a size hint for the details
// plus a few group lines.
void ReportDocument::buildLines()
{
    m_lines.clear();
    m_lines.reserve(size_t(m_rows.size()) + 16);
    if (!m_layout.hasGroup()) {
        for (int r = 0; r < m_rows.size(); ++r)
            m_lines.push_back({LineKind::Detail, r});
    } else {
        const ReportGroup& g = m_layout.group;
        QString current;
        int count = 0;
        for (int r = 0; r < m_rows.size(); ++r) {
            const QString key = groupKey(r);
            // A group ends whenever the key changes between consecutive rows, so the rows must
            // arrive ordered by the group. Keys A, A, B with a footer label give: header(0),
            // detail 0, detail 1, footer(2), header(2), detail 2, footer(1).
            if (r == 0 || key != current) {
                if (r > 0 && !g.footerLabel.isEmpty())
                    m_lines.push_back({LineKind::GroupFooter, count});
                m_lines.push_back({LineKind::GroupHeader, r});
                if (g.headingsAfterHeader)
                    m_lines.push_back({LineKind::Headings, r});
                current = key;
                count = 0;
            }
            m_lines.push_back({LineKind::Detail, r});
            ++count;
        }
        // The last group's footer is added after the loop; an empty row set gets no group lines at
        // all.
        if (m_rows.size() > 0 && !g.footerLabel.isEmpty())
            m_lines.push_back({LineKind::GroupFooter, count});
    }
    // The summary line carries the total row count, which cellTexts puts in place of "%1".
    if (!m_layout.summary.isEmpty())
        m_lines.push_back({LineKind::Summary, m_rows.size()});
}

// Heights depend only on the line kind and the layout, never on the device, which is what lets
// paginate cache its breaks.
double ReportDocument::lineHeightMm(LineKind k) const
{
    const double h = m_layout.lineHeight;
    switch (k) {
    case LineKind::Detail:
        for (const ReportColumn& c : m_layout.columns)
            if (c.barcode)
                return kBarcodeLineMm;
        return h;
    case LineKind::GroupHeader:
        // A group header grows with its font scale (never below one line) plus 1 mm. With a 6 mm
        // line and scale 1.5 it takes 10 mm.
        return h * std::max(1.0, m_layout.group.fontScale) + 1.0;
    case LineKind::Summary:
        return h + 2.0;
    case LineKind::Headings:
    case LineKind::GroupFooter:
    case LineKind::ColumnFooter:
        break;
    }
    return h;
}

// Must match where paintPage starts the lines: logo band, gap, and a headings line when headings
// repeat on every page.
double ReportDocument::headerHeightMm() const
{
    return kLogoHeightMm + kHeaderGapMm + (m_layout.columnHeader ? m_layout.lineHeight : 0.0);
}

double ReportDocument::footerHeightMm() const
{
    return (m_layout.dateBottomLeft || m_layout.pageBottomRight) ? kFooterHeightMm : 0.0;
}

double ReportDocument::columnFooterHeightMm() const
{
    return m_layout.hasColumnFooter() ? m_layout.lineHeight : 0.0;
}

QString ReportDocument::title() const
{
    return m_layout.caption.isEmpty() ? m_layout.title : m_layout.caption;
}

QPageLayout ReportDocument::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

// Returns the page count; a non-positive dpi falls back to 300.
int ReportDocument::paginate(int dpi)
{
    m_dpi = dpi > 0 ? dpi : 300;
    // Breaks are computed only on the first call; m_dpi is still updated above so that paintPage
    // draws at the newest resolution.
    if (!m_pageStarts.empty())
        return pageCount();
    // Lines have fixed heights in millimetres, so the pages do not depend on
    // the device: the break positions are computed once.
    const double avail = kPageHeightMm - headerHeightMm() - footerHeightMm() - columnFooterHeightMm();
    m_pageStarts.push_back(0);
    double y = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const double h = lineHeightMm(m_lines[i].kind);
        double need = h;
        // Looks ahead at most two lines and stops at the first detail, so a header followed by
        // headings and a detail needs all three heights to fit together.
        if (m_lines[i].kind == LineKind::GroupHeader) {
            // A group header is kept with its headings and its first line.
            for (size_t j = i + 1; j < m_lines.size() && j <= i + 2; ++j) {
                need += lineHeightMm(m_lines[j].kind);
                if (m_lines[j].kind == LineKind::Detail)
                    break;
            }
        }
        // y > 0 keeps at least one line on every page, and capping need at avail stops a block
        // taller than the page from forcing endless breaks. With 6 mm lines, headings and a
        // footer, avail is 277 - 26 - 8 = 243 mm, so 40 details fit per page.
        if (y > 0 && y + std::min(need, avail) > avail + 1e-6) {
            m_pageStarts.push_back(int(i));
            y = 0;
        }
        y += h;
    }
    return pageCount();
}

// Always returns exactly one string per column (empty where the line has nothing), so callers may
// index every column safely.
QStringList ReportDocument::cellTexts(const Line& line) const
{
    const int n = int(m_layout.columns.size());
    QStringList out;
    out.reserve(n);
    for (int c = 0; c < n; ++c)
        out << QString();
    if (n == 0)
        return out;
    switch (line.kind) {
    case LineKind::Detail: {
        const QStringList cells = m_rows.cells(line.row);
        for (int c = 0; c < n; ++c) {
            const int f = m_fieldOfColumn[size_t(c)];
            if (f >= 0)
                out[c] = applyMask(cells.value(f), m_layout.columns[size_t(c)].mask);
        }
        break;
    }
    case LineKind::Headings:
        for (int c = 0; c < n; ++c)
            out[c] = m_layout.columns[size_t(c)].heading;
        break;
    case LineKind::GroupHeader: {
        const QString& label = m_layout.group.label;
        // The group value, led by the label and a space when a label is set, goes only into the
        // first column.
        out[0] = label.isEmpty() ? groupKey(line.row) : label + QLatin1Char(' ') + groupKey(line.row);
        break;
    }
    // row holds the group's line count here; it goes in the last column, or after the label when
    // there is a single column.
    case LineKind::GroupFooter:
        out[0] = m_layout.group.footerLabel;
        if (n > 1)
            out[n - 1] = QString::number(line.row);
        else
            out[0] += QLatin1Char(' ') + QString::number(line.row);
        break;
    // Totals come from setTotals, looked up by lower-case field name, so a field missing from the
    // totals shows as empty text; keys outside the columns are skipped.
    case LineKind::ColumnFooter: {
        const auto& cf = m_layout.columnFooter;
        // Totals are shown as their column shows its values.
        for (auto it = cf.values.begin(); it != cf.values.end(); ++it)
            if (it.key() >= 0 && it.key() < n)
                out[it.key()] = applyMask(totalValue(it.value()), m_layout.columns[size_t(it.key())].mask);
        // QMap keys are sorted, so firstKey is the leftmost value column. The label goes in the
        // column just before it: values under column 3 put the label in column 2, and with no
        // values it goes in the last column.
        const int firstValue = cf.values.isEmpty() ? n : cf.values.firstKey();
        out[std::max(0, firstValue - 1)] = cf.label;
        break;
    }
    case LineKind::Summary:
        // "Total %1" with 120 rows reads "Total 120"; a summary without "%1" is printed as
        // written.
        out[0] = m_layout.summary.contains(QLatin1String("%1")) ? m_layout.summary.arg(line.row) : m_layout.summary;
        break;
    }
    return out;
}

// Emits rows in reading order: one headings row first when headings repeat on pages, then every
// line, and the column footer once at the end rather than once per page.
void ReportDocument::forEachTableRow(const std::function<void(const TableRow&)>& f) const
{
    static const QRegularExpression dateRe(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression timeRe(QStringLiteral("^\\d{2}:\\d{2}(:\\d{2})?$"));
    auto put = [&](TableRow::Kind kind, const Line& line) {
        TableRow row;
        row.kind = kind;
        const QStringList texts = cellTexts(line);
        // The values before their masks: a spreadsheet keeps them exact and
        // shows them through the mask.
        QStringList raw = texts;
        // Detail cells are re-read without masks; these cells already use the decimal comma that
        // exactNumber expects.
        if (line.kind == LineKind::Detail) {
            const QStringList cells = m_rows.cells(line.row);
            for (int c = 0; c < texts.size(); ++c) {
                const int fi = m_fieldOfColumn[size_t(c)];
                raw[c] = fi >= 0 ? cells.value(fi) : QString();
            }
        } else if (line.kind == LineKind::ColumnFooter) {
            for (auto it = m_layout.columnFooter.values.begin(); it != m_layout.columnFooter.values.end(); ++it)
                if (it.key() >= 0 && it.key() < raw.size())
                    raw[it.key()] = totalValue(it.value());
        }
        for (int c = 0; c < texts.size(); ++c) {
            const ReportColumn& col = m_layout.columns[size_t(c)];
            TableCell cell;
            cell.text = texts[c];
            double v = 0;
            // Numbers are taken only from right-aligned columns of detail and footer rows; other
            // rows, such as group headers, stay text.
            const bool numericLine = kind == TableRow::Detail || kind == TableRow::Footer;
            if (numericLine && col.align == Align::Right && exactNumber(raw[c], v)) {
                cell.number = true;
                cell.value = v;
                cell.format = col.mask;
            } else if (kind == TableRow::Detail && !col.barcode && dateRe.match(raw[c]).hasMatch()) {
                cell.date = QDate::fromString(raw[c], QStringLiteral("yyyy-MM-dd"));
            } else if (kind == TableRow::Detail && !col.barcode && timeRe.match(raw[c]).hasMatch()) {
                cell.time = QTime::fromString(raw[c], raw[c].size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
            }
            row.cells << cell;
        }
        f(row);
    };
    if (m_layout.columnHeader)
        put(TableRow::Heading, {LineKind::Headings, 0});
    for (const Line& l : m_lines) {
        switch (l.kind) {
        case LineKind::Headings:
            put(TableRow::Heading, l);
            break;
        case LineKind::GroupHeader:
            put(TableRow::Group, l);
            break;
        case LineKind::Detail:
            put(TableRow::Detail, l);
            break;
        case LineKind::GroupFooter:
        case LineKind::ColumnFooter:
        case LineKind::Summary:
            put(TableRow::Footer, l);
            break;
        }
    }
    if (m_layout.hasColumnFooter())
        put(TableRow::Footer, {LineKind::ColumnFooter, 0});
}

// Column widths in millimetres, in layout order, as the pages use them.
QList<double> ReportDocument::tableColumnWidths() const
{
    QList<double> w;
    for (const ReportColumn& c : m_layout.columns)
        w << c.width;
    return w;
}

void ReportDocument::paintPage(int index, QPainter& p)
{
    if (index < 0 || index >= pageCount())
        return;
    // Every layout value is in millimetres and is scaled to device units here: at 300 dpi one
    // millimetre is about 11.81 units.
    const double k = m_dpi / 25.4;   // device units per millimetre
    auto mm = [k](double v) { return v * k; };
    auto font = [this](double pt, bool bold = false, bool underline = false) {
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        // Point sizes become pixel sizes for the current dpi: 9 pt at 300 dpi is 37.5, rounded to
        // 38 px, with at least 1 px.
        f.setPixelSize(std::max(1, int(std::lround(pt * m_dpi / 72.0))));
        f.setBold(bold);
        f.setUnderline(underline);
        return f;
    };
    const int n = int(m_layout.columns.size());
    std::vector<double> xs{0};
    for (const ReportColumn& c : m_layout.columns)
        xs.push_back(xs.back() + c.width);
    const double tableWidth = xs.back();

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black);
    // Lines are 0.2 mm but never thinner than one device unit, so they stay visible at low
    // resolutions.
    pen.setWidthF(std::max(1.0, mm(0.2)));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    // Measuring is the costly part of drawing text: metrics are kept per font.
    std::deque<std::pair<QFont, QFontMetricsF>> metrics;   // stable references
    // A deque is used because emplace_back on it keeps earlier elements in place, so references
    // already returned stay valid; lookup is linear by font equality.
    auto metricsOf = [&metrics](const QFont& f) -> const QFontMetricsF& {
        for (const auto& m : metrics)
            if (m.first == f)
                return m.second;
        metrics.emplace_back(f, QFontMetricsF(f));
        return metrics.back().second;
    };
    auto drawText = [&](const QRectF& rMm, const QString& text, Qt::Alignment align, const QFont& f) {
        if (text.isEmpty())
            return;
        // The text rectangle is inset by kPadMm on both sides, so text never touches the cell
        // borders.
        const QRectF r(mm(rMm.x() + kPadMm), mm(rMm.y()), mm(rMm.width() - 2 * kPadMm), mm(rMm.height()));
        // Text a little too wide for its cell is set in smaller type (down to
        // 75 %); longer text is cut with an ellipsis, but a number never is
        // (a cut number would read as another value): it overflows.
        QString shown = text;
        QFont used = f;
        const double w = metricsOf(f).horizontalAdvance(text);
        // Text 120 units wide in a 100-unit cell gives factor 0.83, so 38 px becomes 31 px. At 200
        // units the factor stops at 0.75 (28 px), and non-numeric text is then elided.
        if (w > r.width() && f.pixelSize() > 0) {
            const double factor = std::max(0.75, r.width() / w);
            used.setPixelSize(std::max(1, int(std::floor(f.pixelSize() * factor))));
            const QFontMetricsF& fm = metricsOf(used);
            double number = 0;
            if (fm.horizontalAdvance(text) > r.width() && !parseNumber(text, number))
                shown = fm.elidedText(text, Qt::ElideRight, r.width());
        }
        // The font is set only when it differs, which avoids needless painter state changes across
        // many cells.
        if (p.font() != used)
            p.setFont(used);
        p.drawText(r, int(align) | Qt::TextSingleLine, shown);
    };
    auto box = [&](const QRectF& rMm) { p.drawRect(QRectF(mm(rMm.x()), mm(rMm.y()), mm(rMm.width()), mm(rMm.height()))); };

    const QString pageText = QStringLiteral("Página %1 de %2").arg(index + 1).arg(pageCount());
    const QString dateText = m_printDate.toString(QStringLiteral("dd/MM/yyyy"));

    // Page header: logo, title, stamps at the top right.
    if (!m_logo.isNull())
        p.drawImage(QRectF(0, 0, mm(kLogoWidthMm), mm(kLogoHeightMm)), m_logo);
    if (m_layout.subtitle.isEmpty()) {
        // The title is centred between the logo on the left and an equally wide band on the right,
        // which holds the stamps.
        drawText(QRectF(kLogoWidthMm, 0, kPageWidthMm - 2 * kLogoWidthMm, kLogoHeightMm), m_layout.title,
                 Qt::AlignCenter, font(m_layout.titleSize, m_layout.titleBold));
    } else {
        // The title, and under it the period and filter of the rows.
        constexpr double kSubtitleMm = 5.0;
        drawText(QRectF(kLogoWidthMm, 0, kPageWidthMm - 2 * kLogoWidthMm, kLogoHeightMm - kSubtitleMm), m_layout.title,
                 Qt::AlignCenter, font(m_layout.titleSize, m_layout.titleBold));
        drawText(QRectF(kLogoWidthMm, kLogoHeightMm - kSubtitleMm, kPageWidthMm - 2 * kLogoWidthMm, kSubtitleMm),
                 m_layout.subtitle, Qt::AlignCenter, font(9));
    }
    {
        QStringList stamps;
        if (m_layout.pageTopRight)
            stamps << pageText;
        if (m_layout.dateTopRight)
            stamps << dateText;
        // Stamps stack 5 mm apart from 2 mm down, with the page number above the date when both
        // are on.
        for (int i = 0; i < stamps.size(); ++i)
            drawText(QRectF(kPageWidthMm - kLogoWidthMm, 2 + i * 5.0, kLogoWidthMm, 5), stamps[i],
                     Qt::AlignRight | Qt::AlignVCenter, font(8));
    }

    const double lh = m_layout.lineHeight;
    // Lines start below the logo band and gap; headerHeightMm accounts for the same space, plus
    // the headings line drawn next.
    double y = kLogoHeightMm + kHeaderGapMm;
    auto drawRowCells = [&](const QStringList& texts, double top, double h, const QFont& f, bool boxed,
                            bool headingAlign) {
        for (int c = 0; c < n; ++c) {
            const QRectF cell(xs[size_t(c)], top, xs[size_t(c) + 1] - xs[size_t(c)], h);
            if (boxed)
                box(cell);
            const ReportColumn& col = m_layout.columns[size_t(c)];
            drawText(cell, texts[c], headingAlign ? Qt::AlignCenter : qtAlign(col.align), f);
        }
    };
    const QFont normal = font(m_layout.fontSize);
    const QFont bold = font(m_layout.fontSize, true);
    if (m_layout.columnHeader) {
        drawRowCells(cellTexts({LineKind::Headings, 0}), y, lh, bold, m_layout.boxed, false);
        y += lh;
    }

    // A page holds the lines from its own start up to the next page's start, or to the end for the
    // last page.
    const int first = m_pageStarts[size_t(index)];
    const int last = index + 1 < pageCount() ? m_pageStarts[size_t(index) + 1] : int(m_lines.size());
    for (int i = first; i < last; ++i) {
        const Line& line = m_lines[size_t(i)];
        const double h = lineHeightMm(line.kind);
        switch (line.kind) {
        case LineKind::Detail: {
            const QStringList texts = cellTexts(line);
            for (int c = 0; c < n; ++c) {
                const ReportColumn& col = m_layout.columns[size_t(c)];
                const QRectF cell(xs[size_t(c)], y, xs[size_t(c) + 1] - xs[size_t(c)], h);
                if (m_layout.boxed)
                    box(cell);
                // An empty barcode value draws nothing. Otherwise the symbol fills the cell inset
                // 2 mm at the sides and 1.5 mm at top and bottom.
                if (col.barcode && !texts[c].isEmpty()) {
                    const QRectF area(mm(cell.x() + 2), mm(cell.y() + 1.5), mm(cell.width() - 4), mm(h - 3));
                    drawBarcode128(p, area, texts[c], font(8));
                } else {
                    drawText(cell, texts[c], qtAlign(col.align), normal);
                }
            }
            break;
        }
        case LineKind::Headings:
            drawRowCells(cellTexts(line), y, h, bold, m_layout.boxed, false);
            break;
        case LineKind::GroupHeader: {
            const ReportGroup& g = m_layout.group;
            // The group header spans the whole table width, starting 0.5 mm down, in its own
            // scaled font and style.
            const QRectF r(0, y + 0.5, tableWidth, h - 0.5);
            if (g.boxed)
                box(r);
            drawText(r, cellTexts(line).value(0), Qt::AlignLeft | Qt::AlignVCenter,
                     font(m_layout.fontSize * g.fontScale, g.bold, g.underline));
            break;
        }
        case LineKind::GroupFooter:
            // Group footers are bold and never boxed, whatever the layout's boxed setting.
            drawRowCells(cellTexts(line), y, h, bold, false, false);
            break;
        case LineKind::Summary:
            drawText(QRectF(0, y + 1, tableWidth, h - 1), cellTexts(line).value(0), Qt::AlignLeft | Qt::AlignVCenter,
                     bold);
            break;
        case LineKind::ColumnFooter:
            break;
        }
        y += h;
    }

    // Column footer: right after this page's lines.
    if (m_layout.hasColumnFooter()) {
        // Drawn right under this page's last line, so its height changes from page to page;
        // paginate reserved its height in every page's space.
        const auto& cf = m_layout.columnFooter;
        const QStringList texts = cellTexts({LineKind::ColumnFooter, 0});
        const int firstValue = cf.values.isEmpty() ? n : cf.values.firstKey();
        // The label is centred across every column left of the first value column, or across the
        // whole table when there are no values.
        drawText(QRectF(0, y, xs[size_t(std::clamp(firstValue, 0, n))], lh), cf.label, Qt::AlignCenter, bold);
        for (auto it = cf.values.begin(); it != cf.values.end(); ++it) {
            const int c = it.key();
            if (c < 0 || c >= n)
                continue;
            const QRectF cell(xs[size_t(c)], y, xs[size_t(c) + 1] - xs[size_t(c)], lh);
            if (m_layout.boxed)
                box(cell);
            drawText(cell, texts[c], qtAlign(m_layout.columns[size_t(c)].align), bold);
        }
    }

    // Page footer.
    const double fy = kPageHeightMm - kFooterHeightMm + 2;
    // The footer band starts 2 mm into the last kFooterHeightMm of the page; date and page number
    // each get a 60 mm box.
    if (m_layout.dateBottomLeft)
        drawText(QRectF(0, fy, 60, 5), dateText, Qt::AlignLeft | Qt::AlignVCenter, font(8));
    if (m_layout.pageBottomRight)
        drawText(QRectF(kPageWidthMm - 60, fy, 60, 5), pageText, Qt::AlignRight | Qt::AlignVCenter, font(8));
    // Restores the caller's painter state, undoing the pen, brush, font and render hint set above.
    p.restore();
}

} // namespace trv
