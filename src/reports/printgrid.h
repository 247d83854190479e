#pragma once
// A printable grid: text cells, merged cells, fixed rows (and columns) that
// every printed page repeats, column widths in screen pixels. It lays itself
// out on pages across and down (columns that do not fit the paper go on
// further pages, never splitting a merged cell when the paper allows) and draws onto any paged device; the windows show the same
// cells in a table view.
#include "reports/paged.h"
#include "reports/report.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace trv {

struct GridSpan {
    int row = 0;
    int col = 0;
    int rows = 1;
    int cols = 1;
};

class PrintGrid : public PagedDocument {
public:
    PrintGrid(int rows = 0, int cols = 0);

    // ---- cells
    int rowCount() const { return int(m_cells.size()); }
    int columnCount() const { return m_cols; }
    void setRowCount(int rows);
    void setColumnCount(int cols);
    int addRow();  // appends an empty row, returns its index
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    QStringList rowTexts(int row) const;

    // ---- merged cells: (row, col) spans `rows` x `cols` cells. A cell that
    // another merge covers is hidden behind it.
    void merge(int row, int col, int rows, int cols);
    const QList<GridSpan>& spans() const { return m_spans; }
    // The merge that covers the cell, or a 1x1 span of the cell itself.
    GridSpan spanAt(int row, int col) const;

    // ---- layout
    void setColumnWidth(int col, int pixels);
    int columnWidth(int col) const;
    void setDefaultColumnWidth(int pixels) { m_defaultWidth = pixels; }
    void setFixedRows(int n) { m_fixedRows = n; }
    int fixedRows() const { return m_fixedRows; }
    void setFixedColumns(int n) { m_fixedCols = n; }
    int fixedColumns() const { return m_fixedCols; }

    // Moves a row or a column (with its width) to another place, those
    // between shifting by one, as when its header is dragged. Refused (false,
    // nothing changes) for fixed rows and columns, places outside the grid,
    // and a move that would tear a merged cell apart: inside a merge the
    // cells may change places, a merge itself stays where it is.
    bool moveRow(int from, int to);
    bool moveColumn(int from, int to);

    // Sorts the rows below the fixed rows by the text of one column (numbers
    // by value, before texts); rows keep their merges only when they have none.
    void sortRows(int col, bool ascending);

    // ---- printing
    void setTitle(const QString& t) { m_title = t; }
    QString title() const override { return m_title; }
    // The heading printed at the top of every page (none when empty).
    void setPrintTitle(const QString& t) { m_printTitle = t; }
    QString printTitle() const { return m_printTitle; }
    // A line under the heading on every page (the period the grid shows).
    void setPrintSubtitle(const QString& t) { m_printSubtitle = t; }
    QString printSubtitle() const { return m_printSubtitle; }
    // A picture printed at the top left of every page.
    void setLogo(const QImage& logo) { m_logo = logo; }
    void setPageLayout(const QPageLayout& layout) { m_layout = layout; }
    QPageLayout pageLayout() const override { return m_layout; }
    int paginate(int dpi) override;
    void paintPage(int index, QPainter& painter) override;

    // Pages of the last pagination: which rows and columns each shows, the
    // fixed ones first.
    struct Page {
        QVector<int> rows;
        QVector<int> cols;
    };
    const QList<Page>& pages() const { return m_pages; }

private:
    static quint64 key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }
    void rebuildCover();
    // Whether moving between `from` and `to` keeps every merge whole.
    bool keepsMerges(int from, int to, bool rows) const;

    QVector<QStringList> m_cells;
    int m_cols = 0;
    QList<GridSpan> m_spans;
    QHash<quint64, int> m_cover;  // cell -> index in m_spans
    QHash<int, int> m_widths;
    int m_defaultWidth = 64;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    QString m_title;
    QString m_printTitle;
    QString m_printSubtitle;
    QImage m_logo;
    QPageLayout m_layout;

    // last pagination
    int m_dpi = 96;
    QList<Page> m_pages;
    double m_rowHeight = 0;
    double m_headHeight = 0;
    double m_footHeight = 0;
};



// Text of a stored value as the grids show it: whole numbers and texts as
// stored, real numbers in their shortest form with a decimal comma, NULL empty.
QString storedValueText(const QVariant& v);

} // namespace trv
