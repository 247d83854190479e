#pragma once
// A document that can also be written out as a table: the lines its pages
// show, in order, as rows of cells. The spreadsheet, web page and CSV
// writers read it.
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>

namespace trv {

struct TableCell {
    QString text;          // as the pages show it
    bool number = false;   // a numeric cell: spreadsheets get `value`
    double value = 0;      // the exact value, which `text` may show rounded
    // How a spreadsheet shows the number: '0' a digit always shown, '#' a
    // digit shown when significant, ',' thousands grouping, '.' the decimal
    // mark. Empty: as the value is.
    QString format;
    QDate date;            // a date cell (spreadsheets get a date)
    QTime time;            // a time of day cell (when `date` is not set)
};

struct TableRow {
    enum Kind { Heading, Group, Detail, Footer };
    Kind kind = Detail;
    QList<TableCell> cells;
};

class TableSource {
public:
    virtual ~TableSource() = default;
    virtual QString tableTitle() const = 0;
    // The line under the title: the period and filter of the rows.
    virtual QString tableSubtitle() const { return {}; }
    virtual void forEachTableRow(const std::function<void(const TableRow&)>& f) const = 0;
    // Width of each column in millimetres, when the document knows them.
    virtual QList<double> tableColumnWidths() const { return {}; }
};

} // namespace trv
