#pragma once
// A document that can also be written out as a table: the lines its pages
// show, in order, as rows of cells. The spreadsheet, web page and CSV
// writers read it.
#include <QList>
#include <QString>
#include <functional>

namespace trv {

struct TableCell {
    QString text;
    bool number = false;   // a numeric cell: spreadsheets get `value`
    double value = 0;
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
    virtual void forEachTableRow(const std::function<void(const TableRow&)>& f) const = 0;
    // Width of each column in millimetres, when the document knows them.
    virtual QList<double> tableColumnWidths() const { return {}; }
};

} // namespace trv
