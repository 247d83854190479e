/*
 * Builds the modal write-off detail window and fills its grid from a grouped query over debajas
 * for one ingredient code. ShowWriteOffs stores the code, clears the date field, loads every day
 * and then blocks in exec. While the window is open, the Buscar and Reestablecer buttons reload
 * the same query with or without the one-day condition. LoadDays swaps the query's SQL and
 * parameters and reopens it before handing it to the data source. After exec returns, the data
 * source is detached before the query is closed.
 */
#include "inventory/screens/udetallesbajas.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "store/version.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace trv;

namespace {

// The %1 slot takes either nothing or an extra condition on fecha. That condition ends in a space
// so GROUP BY still follows as a separate word. The result has one row per stored day, with
// SUM(numero) as that day's total.
const QString kDaysSql = QStringLiteral(
    "SELECT fecha AS \"Fecha\", SUM(numero) AS \"Bajas\" FROM debajas WHERE ingredientes_codingrediente = ? %1"
    "GROUP BY fecha ORDER BY fecha DESC");

// Days are stored "YYYY-MM-DD" and shown in the regional form; totals with a
// decimal comma.
class DayDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // Only a text that parses as yyyy-MM-dd is shown as a regional date; text in any other
        // form falls through to the default display.
        if (value.typeId() == QMetaType::QString) {
            const QDate d = QDate::fromString(value.toString(), QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                return shortDate(d);
        }
        // A Double total is written with decimalText; an integer total keeps the default text.
        if (value.typeId() == QMetaType::Double)
            return decimalText(value.toDouble());
        return QStyledItemDelegate::displayText(value, locale);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Totals are right-aligned whether the SUM comes back as a real or an integer; the date
        // column keeps the default alignment.
        const int t = index.data().typeId();
        if (t == QMetaType::Double || t == QMetaType::LongLong)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

TFdetallebajas::TFdetallebajas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFdetallebajas"));
    setWindowTitle(versioned(QStringLiteral("Trivanta v%1 - Detalle de bajas")));
    setModal(true);
    resize(460, 480);

    auto* v = new QVBoxLayout(this);
    auto* heading = headingLabel(this, QStringLiteral("BGRALabel1"), QStringLiteral("Detalle de bajas"));
    v->addWidget(heading);
    auto* text = new QLabel(QStringLiteral("Aquí se muestran las bajas del imngrediente seleccionado"), this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    v->addWidget(text);

    auto* row = new QHBoxLayout;
    DE1 = new TDateField(this);
    DE1->setObjectName(QStringLiteral("DE1"));
    BGRAButton10 = textButton(this, QStringLiteral("BGRAButton10"), QStringLiteral("Buscar"), QStringLiteral("Buscar"));
    BGRAButton11 = textButton(this, QStringLiteral("BGRAButton11"), QStringLiteral("Reestablecer"),
                              QStringLiteral("Reestablecer"));
    row->addWidget(DE1, 1);
    row->addWidget(BGRAButton10);
    row->addWidget(BGRAButton11);
    v->addLayout(row);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is tied to m_daysSource here, and LoadDays later points that source at the query.
    bindGrid(DBGrid1, &m_daysSource);
    DBGrid1->setItemDelegate(new DayDelegate(DBGrid1));
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    v->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    B3 = textButton(this, QStringLiteral("B3"), QStringLiteral("Aceptar"), QStringLiteral("Aceptar"));
    B3->setProperty("accent", true);
    B3->setDefault(true);
    bottom->addWidget(B3);
    v->addLayout(bottom);

    // Aceptar is connected directly to accept, and accepting ends the exec call in ShowWriteOffs.
    on(BGRAButton10, &QPushButton::clicked, this, [this] { BGRAButton10Click(); });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { BGRAButton11Click(); });
    connect(B3, &QPushButton::clicked, this, &QDialog::accept);
}

void TFdetallebajas::LoadDays(bool oneDay)
{
    TQuery& q = m_days;
    if (oneDay) {
        // The one-day form adds a second placeholder, so the date field's stored text follows the
        // code in the parameter list, in the order the placeholders appear.
        q.SetSQL(kDaysSql.arg(QStringLiteral("AND fecha = ? ")));
        q.Params({m_code, DE1->storedText()});
    } else {
        q.SetSQL(kDaysSql.arg(QString()));
        q.Params({m_code});
    }
    // The query is reopened with the new SQL before the data source receives it, so the grid reads
    // the fresh rows.
    q.Open();
    m_daysSource.SetDataSet(&q);
}

void TFdetallebajas::ShowWriteOffs(qint64 code)
{
    m_code = code;
    // Clearing the date first keeps a day chosen in an earlier showing from carrying over.
    DE1->clearDate();
    LoadDays(false);
    exec();
    // The source is detached before the query closes, so the grid is no longer bound to a closed
    // dataset.
    m_daysSource.SetDataSet(nullptr);
    m_days.Close();
}

void TFdetallebajas::BGRAButton10Click()
{
    LoadDays(true);
}

void TFdetallebajas::BGRAButton11Click()
{
    // Reestablecer returns to the state ShowWriteOffs starts in: no date and every day listed.
    DE1->clearDate();
    LoadDays(false);
}
