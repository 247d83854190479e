/*
 * Keeps the grid as one string list per row plus a list of merges, with a hash from each covered
 * cell to the index of the merge that covers it; that hash is rebuilt whenever merges are removed
 * or trimmed. paginate splits the columns into bands that fit the paper's width and the body rows
 * into chunks that fit its height, and caches the pages, resolution, row, heading and foot
 * heights. paintPage draws from that cache, so paginate must run first at the resolution the
 * painter uses. storedValueText formats stored values for the grids.
 */
#include "reports/printgrid.h"
#include "store/errors.h"
#include "store/paths.h"

#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace trv {

namespace {

// Column widths are screen pixels at this resolution; drawing multiplies them by dpi / 96, so a 64
// px column takes 200 device units at 300 dpi.
constexpr double kScreenDpi = 96.0;
constexpr double kCellPoints = 8.0;    // cell text size
constexpr double kTitlePoints = 12.0;  // heading size
constexpr double kSubtitlePoints = 9.0; // line under the heading
constexpr double kFootPoints = 7.0;    // page number size
constexpr double kLogoPixels = 56.0;   // logo height in screen pixels

// Converts points to pixels at the given resolution, never below 1: 8 pt at 300 dpi is 8*300/72 =
// 33.3, so 33 px.
QFont fontOf(double points, int dpi, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(1, int(std::lround(points * dpi / 72.0))));
    f.setBold(bold);
    return f;
}

} // namespace

// Paper defaults to A4 portrait with 10 mm margins; columns are set first so setRowCount fills
// each new row with that many empty texts.
PrintGrid::PrintGrid(int rows, int cols)
    : m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
{
    setColumnCount(cols);
    setRowCount(rows);
}

void PrintGrid::setRowCount(int rows)
{
    rows = qMax(0, rows);
    const int old = rowCount();
    m_cells.resize(rows);
    // Only the added rows are filled; kept rows stay as they were.
    for (int r = old; r < rows; ++r)
        m_cells[r] = QStringList(QList<QString>(m_cols));
    // Shrinking drops merges that start on removed rows and cuts the others short: a merge at row
    // 3 spanning 4 rows with 5 rows left keeps 2. Removing merges shifts the indices that the
    // cover holds, so it is rebuilt.
    if (rows < old) {
        m_spans.erase(std::remove_if(m_spans.begin(), m_spans.end(), [rows](const GridSpan& s) { return s.row >= rows; }),
                      m_spans.end());
        for (GridSpan& s : m_spans)
            s.rows = qMin(s.rows, rows - s.row);
        rebuildCover();
    }
}

void PrintGrid::setColumnCount(int cols)
{
    cols = qMax(0, cols);
    for (QStringList& row : m_cells) {
        while (row.size() < cols)
            row.append(QString());
        while (row.size() > cols)
            row.removeLast();
    }
    // Same trimming of merges as for rows; m_cols still holds the old count here, so it is updated
    // only afterwards.
    if (cols < m_cols) {
        m_spans.erase(std::remove_if(m_spans.begin(), m_spans.end(), [cols](const GridSpan& s) { return s.col >= cols; }),
                      m_spans.end());
        for (GridSpan& s : m_spans)
            s.cols = qMin(s.cols, cols - s.col);
        rebuildCover();
    }
    m_cols = cols;
}

int PrintGrid::addRow()
{
    setRowCount(rowCount() + 1);
    return rowCount() - 1;
}

QString PrintGrid::cell(int row, int col) const
{
    // Out-of-range cells read as empty text.
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return {};
    return m_cells.at(row).at(col);
}

void PrintGrid::setCell(int row, int col, const QString& text)
{
    // Writing below the last row grows the grid; a column outside the grid or a negative row is
    // ignored.
    if (row < 0 || col < 0 || col >= m_cols)
        return;
    if (row >= rowCount())
        setRowCount(row + 1);
    m_cells[row][col] = text;
}

QStringList PrintGrid::rowTexts(int row) const
{
    return row >= 0 && row < rowCount() ? m_cells.at(row) : QStringList();
}

void PrintGrid::merge(int row, int col, int rows, int cols)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= m_cols)
        return;
    // The origin must be inside the grid and the size is clamped to it: 10 rows asked at row 8 of
    // a 10-row grid gives 2; sizes under 1 become 1.
    rows = qBound(1, rows, rowCount() - row);
    cols = qBound(1, cols, m_cols - col);
    // A new merge replaces the ones it overlaps.
    m_spans.erase(std::remove_if(m_spans.begin(), m_spans.end(),
                                 [&](const GridSpan& s) {
                                     // Two rectangles overlap when each one starts before the
                                     // other ends, on both axes.
                                     return s.row < row + rows && row < s.row + s.rows && s.col < col + cols
                                            && col < s.col + s.cols;
                                 }),
                  m_spans.end());
    // A 1x1 merge records nothing and only clears the merges it overlaps, which undoes them.
    if (rows > 1 || cols > 1)
        m_spans.append({row, col, rows, cols});
    rebuildCover();
}

void PrintGrid::rebuildCover()
{
    // Cover entries hold positions in m_spans, so every cell of every merge is mapped again from
    // scratch.
    m_cover.clear();
    for (int i = 0; i < m_spans.size(); ++i) {
        const GridSpan& s = m_spans.at(i);
        for (int r = s.row; r < s.row + s.rows; ++r)
            for (int c = s.col; c < s.col + s.cols; ++c)
                m_cover.insert(key(r, c), i);
    }
}

GridSpan PrintGrid::spanAt(int row, int col) const
{
    const auto it = m_cover.constFind(key(row, col));
    if (it != m_cover.constEnd())
        return m_spans.at(*it);
    return {row, col, 1, 1};
}

void PrintGrid::setColumnWidth(int col, int pixels)
{
    // Negative columns are ignored and widths are stored as at least 1; unset columns fall back to
    // the default width.
    if (col >= 0)
        m_widths.insert(col, qMax(1, pixels));
}

int PrintGrid::columnWidth(int col) const
{
    return m_widths.value(col, m_defaultWidth);
}

bool PrintGrid::keepsMerges(int from, int to, bool rows) const
{
    // A merge is left whole when the moved range either misses it or lies wholly inside it. With a
    // merge over rows 2..4, moving 3 to 4 stays inside it, while moving 4 to 6 only partly
    // overlaps it and is refused.
    const int low = qMin(from, to), high = qMax(from, to);
    for (const GridSpan& s : m_spans) {
        const int first = rows ? s.row : s.col;
        const int last = first + (rows ? s.rows : s.cols) - 1;
        const bool touches = first <= high && last >= low;
        const bool holds = first <= low && last >= high;
        if (touches && !holds)
            return false;
    }
    return true;
}

bool PrintGrid::moveRow(int from, int to)
{
    if (from == to || from < m_fixedRows || to < m_fixedRows || from >= rowCount() || to >= rowCount()
        || !keepsMerges(from, to, true))
        return false;
    // Rows between the two places shift by one; merges keep their positions.
    m_cells.move(from, to);
    return true;
}

bool PrintGrid::moveColumn(int from, int to)
{
    if (from == to || from < m_fixedCols || to < m_fixedCols || from >= m_cols || to >= m_cols
        || !keepsMerges(from, to, false))
        return false;
    for (QStringList& row : m_cells)
        row.move(from, to);
    // Every column's width, default ones included, is collected, moved with its column and written
    // back, so each width follows its column.
    QList<int> widths;
    for (int c = 0; c < m_cols; ++c)
        widths.append(columnWidth(c));
    widths.move(from, to);
    for (int c = 0; c < m_cols; ++c)
        m_widths.insert(c, widths.at(c));
    return true;
}

void PrintGrid::sortRows(int col, bool ascending)
{
    const int first = m_fixedRows;
    // Fixed rows are never sorted, and any merge that reaches below them cancels the whole sort.
    if (col < 0 || col >= m_cols || first >= rowCount())
        return;
    for (const GridSpan& s : m_spans)
        if (s.row + s.rows > first)
            return;  // merged body cells would tear apart
    // Commas count as decimal points, so "3,5" sorts as 3.5; a number sorts before a text, and two
    // texts compare by the locale.
    auto less = [col](const QStringList& a, const QStringList& b) {
        bool okA = false, okB = false;
        const double x = QString(a.at(col)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okA);
        const double y = QString(b.at(col)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okB);
        if (okA && okB)
            return x < y;
        if (okA != okB)
            return okA;
        return QString::localeAwareCompare(a.at(col), b.at(col)) < 0;
    };
    // Empty cells go last whichever the direction.
    std::stable_sort(m_cells.begin() + first, m_cells.end(), [&](const QStringList& a, const QStringList& b) {
        // Only a non-empty row before an empty one counts as smaller, so empty cells end up last
        // in both directions; stable_sort keeps tied rows in their order.
        const bool emptyA = a.at(col).isEmpty(), emptyB = b.at(col).isEmpty();
        if (emptyA || emptyB)
            return !emptyA && emptyB;
        return ascending ? less(a, b) : less(b, a);
    });
}

// ---------------------------------------------------------------- pages

int PrintGrid::paginate(int dpi)
{
    // Any resolution of zero or less is taken as 96; the area is the printable rectangle inside
    // the margins, in device pixels.
    m_dpi = dpi > 0 ? dpi : 96;
    m_pages.clear();
    const double scale = m_dpi / kScreenDpi;
    const QRect area = m_layout.paintRectPixels(m_dpi);
    const double width = area.width();
    const double height = area.height();

    // A row is 1.9 lines of 8 pt text: at 300 dpi, 33.3 * 1.9 = 63.3, rounded up to 64.
    m_rowHeight = std::ceil(kCellPoints * m_dpi / 72.0 * 1.9);
    double titleHeight = m_printTitle.isEmpty() ? 0 : std::ceil(kTitlePoints * m_dpi / 72.0 * 1.8);
    if (!m_printTitle.isEmpty() && !m_printSubtitle.isEmpty())
        titleHeight += std::ceil(kSubtitlePoints * m_dpi / 72.0 * 1.8);
    const double logoHeight = m_logo.isNull() ? 0 : kLogoPixels * scale;
    // The heading is as tall as the larger of the title block and the logo, plus a 6 px gap when
    // there is any heading; the foot is two lines of 7 pt text.
    m_headHeight = qMax(titleHeight, logoHeight);
    if (m_headHeight > 0)
        m_headHeight += std::ceil(6 * scale);
    m_footHeight = std::ceil(kFootPoints * m_dpi / 72.0 * 2.0);

    // Bands of columns that fit the paper's width beside the fixed columns.
    const int fixedCols = qMin(m_fixedCols, m_cols);
    // The fixed columns are repeated on every band, so their width is taken up front from each
    // band's room.
    QVector<int> fixedC;
    double fixedWidth = 0;
    for (int c = 0; c < fixedCols; ++c) {
        fixedC << c;
        fixedWidth += columnWidth(c) * scale;
    }
    // Columns that a merged cell joins stay on one page (a day's columns
    // under its name) when they fit the paper together.
    QVector<bool> joinsNext(qMax(0, m_cols), false);
    // joinsNext[c] marks that columns c and c+1 lie under one merge; only merges starting after
    // the fixed columns count. A merge over columns 3..5 sets 3 and 4, making {3,4,5} one unit.
    for (const GridSpan& sp : m_spans)
        if (sp.col >= fixedCols)
            for (int c = sp.col; c < sp.col + sp.cols - 1 && c < m_cols; ++c)
                joinsNext[c] = true;
    QList<QVector<int>> units;
    for (int c = fixedCols; c < m_cols; ++c) {
        if (units.isEmpty() || !joinsNext[c - 1])
            units << QVector<int>();
        units.last() << c;
    }
    QList<QVector<int>> bands;
    QVector<int> band;
    double used = fixedWidth;
    auto place = [&](int c) {
        const double w = columnWidth(c) * scale;
        if (!band.isEmpty() && used + w > width) {
            bands << band;
            band.clear();
            used = fixedWidth;
        }
        band << c;
        used += w;
    };
    for (const QVector<int>& unit : units) {
        double w = 0;
        for (int c : unit)
            w += columnWidth(c) * scale;
        // A unit that does not fit what is left of the band but fits a fresh one starts a new
        // band; a unit wider than the paper is split column by column by place.
        if (!band.isEmpty() && used + w > width && fixedWidth + w <= width) {
            bands << band;
            band.clear();
            used = fixedWidth;
        }
        for (int c : unit)
            place(c);
    }
    // At least one band is kept, even an empty one, so the fixed columns still print.
    if (!band.isEmpty() || bands.isEmpty())
        bands << band;

    // Chunks of rows that fit the paper's height below the fixed rows.
    const int fixedRows = qMin(m_fixedRows, rowCount());
    QVector<int> fixedR;
    for (int r = 0; r < fixedRows; ++r)
        fixedR << r;
    const double bodyHeight = height - m_headHeight - m_footHeight - fixedRows * m_rowHeight;
    // At least one body row goes on each page, however little room the heading and fixed rows
    // leave.
    const int perPage = qMax(1, int(bodyHeight / m_rowHeight));
    QList<QVector<int>> chunks;
    for (int r = fixedRows; r < rowCount(); r += perPage) {
        QVector<int> chunk;
        for (int k = r; k < qMin(rowCount(), r + perPage); ++k)
            chunk << k;
        chunks << chunk;
    }
    // An empty chunk keeps one page when the grid has only fixed rows.
    if (chunks.isEmpty())
        chunks << QVector<int>();

    // Down, then across.
    for (const QVector<int>& b : bands)
        for (const QVector<int>& ch : chunks)
            m_pages.append({fixedR + ch, fixedC + b});
    return int(m_pages.size());
}

void PrintGrid::paintPage(int index, QPainter& p)
{
    // Unknown page indices draw nothing; sizes come from the last paginate call.
    if (index < 0 || index >= m_pages.size())
        return;
    const Page& page = m_pages.at(index);
    const double scale = m_dpi / kScreenDpi;
    const QRect area = m_layout.paintRectPixels(m_dpi);
    p.save();

    // Heading on every page: the logo, the title and the line under it.
    if (!m_logo.isNull()) {
        const double h = kLogoPixels * scale;
        const double w = h * m_logo.width() / qMax(1, m_logo.height());
        p.drawImage(QRectF(0, 0, w, h), m_logo);
    }
    if (!m_printTitle.isEmpty()) {
        p.setFont(fontOf(kTitlePoints, m_dpi, true));
        p.setPen(Qt::black);
        const double titleHeight = std::ceil(kTitlePoints * m_dpi / 72.0 * 1.8);
        // A title alone is centered in the whole heading height; with a subtitle, each gets its
        // own line.
        if (m_printSubtitle.isEmpty()) {
            p.drawText(QRectF(0, 0, area.width(), m_headHeight), Qt::AlignHCenter | Qt::AlignVCenter, m_printTitle);
        } else {
            p.drawText(QRectF(0, 0, area.width(), titleHeight), Qt::AlignHCenter | Qt::AlignVCenter, m_printTitle);
            p.setFont(fontOf(kSubtitlePoints, m_dpi));
            p.drawText(QRectF(0, titleHeight, area.width(), std::ceil(kSubtitlePoints * m_dpi / 72.0 * 1.8)),
                       Qt::AlignHCenter | Qt::AlignVCenter, m_printSubtitle);
        }
    }

    // Positions of the rows and columns shown.
    QHash<int, double> colX, rowY;
    // Positions follow the page's own column and row order, fixed ones first, starting below the
    // heading.
    double x = 0;
    for (int c : page.cols) {
        colX.insert(c, x);
        x += columnWidth(c) * scale;
    }
    double y = m_headHeight;
    for (int r : page.rows) {
        rowY.insert(r, y);
        y += m_rowHeight;
    }

    const QFont normal = fontOf(kCellPoints, m_dpi);
    const QFont bold = fontOf(kCellPoints, m_dpi, true);
    QPen line(QColor(0x55, 0x55, 0x55));
    line.setWidthF(qMax(1.0, scale * 0.75));
    // Keyed by each merge's origin, so a merge that covers many shown cells is drawn once per
    // page.
    QSet<quint64> drawn;
    for (int r : page.rows) {
        for (int c : page.cols) {
            const GridSpan s = spanAt(r, c);
            if (drawn.contains(key(s.row, s.col)))
                continue;
            drawn.insert(key(s.row, s.col));
            // The part of the merge that this page shows.
            double left = 1e18, right = -1, top = 1e18, bottom = -1;
            // Only the merge's columns and rows shown on this page count, so a merge split across
            // pages draws its visible part, with the text of its origin cell.
            for (int cc = s.col; cc < s.col + s.cols; ++cc) {
                const auto it = colX.constFind(cc);
                if (it == colX.constEnd())
                    continue;
                left = qMin(left, *it);
                right = qMax(right, *it + columnWidth(cc) * scale);
            }
            for (int rr = s.row; rr < s.row + s.rows; ++rr) {
                const auto it = rowY.constFind(rr);
                if (it == rowY.constEnd())
                    continue;
                top = qMin(top, *it);
                bottom = qMax(bottom, *it + m_rowHeight);
            }
            if (right < 0 || bottom < 0)
                continue;
            const QRectF rect(left, top, right - left, bottom - top);
            // Fixed rows are shaded; fixed rows and fixed columns use bold text.
            const bool fixed = s.row < m_fixedRows || s.col < m_fixedCols;
            if (s.row < m_fixedRows)
                p.fillRect(rect, QColor(0xee, 0xe8, 0xdf));
            p.setPen(line);
            p.drawRect(rect);
            const QString text = cell(s.row, s.col);
            if (text.isEmpty())
                continue;
            p.setPen(Qt::black);
            QFont f = fixed ? bold : normal;
            p.setFont(f);
            const QRectF inner = rect.adjusted(2 * scale, 0, -2 * scale, 0);
            // A text a little too wide for its cell is drawn smaller, down to
            // three quarters of the size, before it is cut short.
            const double wide = p.fontMetrics().horizontalAdvance(text);
            if (wide > inner.width()) {
                const int px = f.pixelSize();
                // Example: at 33 px, a text 150 wide in a 100-wide cell would need 22 px; the
                // floor of 24 px wins and the remainder is cut by elision.
                f.setPixelSize(qMax(int(px * 0.75), int(px * inner.width() / wide)));
                p.setFont(f);
            }
            // Header cells and merged cells are centered; body cells sit at the left.
            const Qt::Alignment align =
                (s.row < m_fixedRows || s.cols > 1 || s.rows > 1) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
            const QString shown = p.fontMetrics().elidedText(text, Qt::ElideRight, int(inner.width()));
            p.drawText(inner, align, shown);
        }
    }

    // Page number at the foot.
    p.setFont(fontOf(kFootPoints, m_dpi));
    p.setPen(Qt::black);
    // The page count comes from the last pagination.
    p.drawText(QRectF(0, area.height() - m_footHeight, area.width(), m_footHeight), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Página %1 de %2").arg(index + 1).arg(m_pages.size()));
    p.restore();
}

// ---------------------------------------------------------------- files

QString storedValueText(const QVariant& v)
{
    // Invalid and NULL values show as empty text.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double) {
        // Doubles whose shortest form uses an exponent are written with six decimals instead,
        // trailing zeros and point dropped: 1.5e-05 becomes "0.000015", shown as "0,000015"; 2.5
        // shows as "2,5".
        QString s = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        if (s.contains(QLatin1Char('e')) || s.contains(QLatin1Char('E'))) {
            s = QString::number(v.toDouble(), 'f', 6);
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    // Values that are not doubles show as their own text conversion.
    return v.toString();
}

} // namespace trv
