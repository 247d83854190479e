#pragma once
// A printed report as data: a layout (bands, columns, groups, masks) filled
// by one query, drawn by ReportDocument onto any paged device (preview,
// printer, PDF) and written out as a table (xlsx, html, csv) with the same
// lines the pages show.
#include "reports/paged.h"
#include "reports/table.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Tbase;

namespace trv {

enum class Align { Left, Center, Right };

struct ReportColumn {
    QString heading;
    QString field;            // query column shown in detail lines; empty: none
    double width = 20;        // millimetres
    Align align = Align::Left;
    QString mask;             // display mask such as "##"; empty: the value as read
    bool barcode = false;     // drawn as a Code 128 symbol with its text under the bars
};

// Lines are grouped while the group expression keeps its value: the field's
// text, or its first `prefix` characters.
struct ReportGroup {
    QString field;
    int prefix = 0;
    QString label;            // printed before the value ("Producto:")
    bool boxed = false;
    bool bold = true;
    bool underline = false;
    double fontScale = 1.0;
    bool headingsAfterHeader = false;  // column headings under each group header
    QString footerLabel;      // when set, a footer line: label and the group's line count
};

// After the detail lines of every page: a label, and values of the totals
// row under chosen columns.
struct ReportColumnFooter {
    QString label;
    QMap<int, QString> values;  // column index -> field of the totals row
};

struct ReportLayout {
    QString name;             // the report's own name, e.g. "RLR2"
    QString host;             // the window that hosts it, e.g. "TFVentasR"
    QString title;            // printed in the page header
    QString subtitle;         // printed under the title: the period and filter of the rows
    QString caption;          // preview window caption; empty: the title
    bool titleBold = false;
    double titleSize = 16;    // points
    double fontSize = 9;      // points, headings and lines
    QString logoFile = QStringLiteral("Reporte.png");
    std::vector<ReportColumn> columns;
    bool columnHeader = true; // headings at the top of every page
    bool boxed = true;        // header and detail cells drawn in boxes
    double lineHeight = 6;    // millimetres
    ReportGroup group;        // active when group.field is set
    ReportColumnFooter columnFooter;  // active when label or values are set
    QString summary;          // last line of the report; "%1" becomes the detail count
    // Where the printing date and page number go.
    bool dateTopRight = false;
    bool pageTopRight = false;
    bool dateBottomLeft = true;
    bool pageBottomRight = true;

    bool hasGroup() const { return !group.field.isEmpty(); }
    bool hasColumnFooter() const { return !columnFooter.label.isEmpty() || !columnFooter.values.isEmpty(); }
};

// Rows of the query, packed one UTF-8 text per row (cells split on demand)
// so a report of many rows keeps few allocations. Cells are read as display
// text: NULL is empty, real numbers use the decimal comma.
class ReportRows {
public:
    void setFields(const QStringList& fields) { m_fields = fields; }
    const QStringList& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const;   // letter case ignored; -1
    void append(const QStringList& cells);
    // A row already packed: UTF-8 cells joined by 0x1F, a real number led by 0x1E.
    void appendPacked(const QByteArray& packed) { m_rows.push_back(packed); }
    int size() const { return int(m_rows.size()); }
    QString cell(int row, int col) const;
    QStringList cells(int row) const;
    QString value(int row, const QString& field) const;
    void reserve(int n) { m_rows.reserve(n); }

private:
    QStringList m_fields;
    std::vector<QByteArray> m_rows;
};

// Runs one statement with its values bound in order and reads every row.
// Database errors leave as DbError with SQLite's message.
ReportRows queryRows(Tbase& db, const QString& sql, const QVariantList& params = {});
// The text a stored value shows as.
QString valueText(const QVariant& v);

// Applies a display mask: '0' a digit always shown, '#' a digit shown when
// significant, ',' thousands grouping, '.' the decimal mark (printed as a
// comma). "##" rounds to whole units and shows zero as nothing. Text that is
// not a number is returned as it is.
QString applyMask(const QString& text, const QString& mask);

// The logo of every report, read from the working folder. Missing or
// unreadable: FileError.
QImage loadReportLogo(const QString& stored = QStringLiteral("Reporte.png"));

class ReportDocument : public PagedDocument, public TableSource {
public:
    ReportDocument(ReportLayout layout, ReportRows rows, QImage logo);

    void setTotals(const QMap<QString, QString>& totals) { m_totals = totals; }
    void setPrintDate(const QDate& d) { m_printDate = d; }
    const ReportLayout& layout() const { return m_layout; }
    const ReportRows& rows() const { return m_rows; }
    QString totalValue(const QString& field) const { return m_totals.value(field.toLower()); }

    // PagedDocument
    QString title() const override;
    QPageLayout pageLayout() const override;
    int paginate(int dpi) override;
    void paintPage(int index, QPainter& painter) override;

    // TableSource
    QString tableTitle() const override { return m_layout.title; }
    QString tableSubtitle() const override { return m_layout.subtitle; }
    void forEachTableRow(const std::function<void(const TableRow&)>& f) const override;
    QList<double> tableColumnWidths() const override;

    // The lines in reading order, for tests and exports.
    enum class LineKind { GroupHeader, Headings, Detail, GroupFooter, ColumnFooter, Summary };
    struct Line {
        LineKind kind;
        int row;     // detail row; for group lines the first row of the group; count for footers
    };
    const std::vector<Line>& lines() const { return m_lines; }
    int pageCount() const { return int(m_pageStarts.size()); }
    // Texts of a line's cells, one per column.
    QStringList cellTexts(const Line& line) const;
    QString groupKey(int row) const;

private:
    void buildLines();
    double lineHeightMm(LineKind k) const;
    double headerHeightMm() const;
    double footerHeightMm() const;
    double columnFooterHeightMm() const;

    ReportLayout m_layout;
    ReportRows m_rows;
    QImage m_logo;
    QMap<QString, QString> m_totals;   // lower-case field -> text
    QDate m_printDate;
    std::vector<int> m_fieldOfColumn;
    int m_groupField = -1;
    std::vector<Line> m_lines;
    std::vector<int> m_pageStarts;    // first line of each page
    int m_dpi = 300;
};

} // namespace trv
