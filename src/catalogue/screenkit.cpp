/*
 * Builds the widgets shared by catalogue list screens and drives their one list. Every grid from
 * listGrid is bound to base().DSQ. listNumbered and listQuery point DSQ at base().Q1, fill Q1 and
 * fit the columns, and releaseList unbinds and closes it. hasCurrentRow and currentField read Q1's
 * current record, so they answer only after a list was loaded. The picture helpers read a stored
 * file through resolvePath into a fixed 100 x 100 label.
 */
#include "catalogue/screenkit.h"
#include "shell/controls.h"
#include "store/paths.h"
#include "store/ubase.h"

#include <QApplication>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace trv::cat {

QPushButton* iconButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(QApplication::style()->standardIcon(icon));
    b->setIconSize(QSize(22, 22));
    b->setMinimumSize(44, 36);
    // The hint doubles as accessible name, so the icon-only button is still named for assistive
    // tools.
    b->setAccessibleName(hint);
    setHint(b, hint);
    return b;
}

QPushButton* textButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(34);
    setHint(b, hint);
    return b;
}

QLabel* fieldLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setBuddy(buddy);
    return l;
}

QTableView* listGrid(QWidget* parent, const QString& hint)
{
    auto* g = new QTableView(parent);
    // Every grid made here is named DBG and shows whatever DSQ is bound to at the moment.
    g->setObjectName(QStringLiteral("DBG"));
    bindGrid(g, &base().DSQ);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    if (!hint.isEmpty())
        setHint(g, hint);
    return g;
}

namespace {
void fitColumns(QTableView* grid)
{
    if (grid)
        grid->resizeColumnsToContents();
}
} // namespace

void listNumbered(QTableView* grid, int n)
{
    // DSQ is rebound first because releaseList may have set it to null.
    base().DSQ.SetDataSet(&base().Q1);
    base().LoadNumberedQuery(n);
    fitColumns(grid);
}

void listQuery(QTableView* grid, const QString& sql, const QVariantList& params)
{
    base().DSQ.SetDataSet(&base().Q1);
    base().Q1.SetSQL(sql);
    // Old bound values are dropped so only the ones given here reach the new SQL.
    base().Q1.ClearParams();
    base().Q1.Params(params);
    base().Q1.Open();
    fitColumns(grid);
}

void releaseList()
{
    base().DSQ.SetDataSet(nullptr);
    base().Q1.Close();
}

bool hasCurrentRow()
{
    // False when Q1 is closed or stands on no record, so currentField then returns an empty
    // QVariant.
    return base().Q1.Active() && base().Q1.RecNo() >= 0;
}

QVariant currentField(const QString& name)
{
    if (!hasCurrentRow())
        return QVariant();
    return base().Q1.FieldByName(name);
}

QLabel* pictureBox(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFixedSize(100, 100);
    l->setScaledContents(true);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void showImage(QLabel* box, const QImage& img)
{
    box->setPixmap(QPixmap::fromImage(img));
}

void showStoredPicture(QLabel* box, const QString& stored)
{
    QImage img;
    if (!stored.trimmed().isEmpty()) {
        try {
            QImageReader r(resolvePath(stored));
            r.setDecideFormatFromContent(true);
            const QSize s = r.size();
            // The size comes from the header before decoding; a side over 5000 pixels, e.g. 6000 x
            // 100, is not read, while an unknown size does not block reading.
            if (r.canRead() && !(s.isValid() && (s.width() > 5000 || s.height() > 5000)))
                img = r.read();
        } catch (const std::exception&) {
            img = QImage();
        }
    }
    // A blank name, an unreadable or oversized file, or a thrown exception all end here with an
    // empty box.
    if (img.isNull())
        clearPicture(box);
    else
        showImage(box, img);
}

void clearPicture(QLabel* box)
{
    box->clear();
}

} // namespace trv::cat
