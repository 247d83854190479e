/*
 * Shows one numbered birthday query in a grid inside a dialog. The list's model, from
 * TQueryListDialog, is wrapped by BirthdayColumns, which looks up four fields by name.
 * PrepareAlert refreshes the button hints, sets the title and loads query n. ShowBirthdayAlert
 * then runs the dialog modally. RaiseBirthdayNotices passes the current time from birthdayClock
 * and the settings to raiseBirthdayNotices, with a callback that shows a given query number and
 * title in the TFAlerta that win returns.
 */
#include "pos/screens/ualertacumple.h"
#include "store/config.h"
#include "pos/birthdays.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "shell/screens/registry.h"
#include "store/ubase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace trv;

namespace {

// The grid's four fixed columns, each showing one field of the list by name,
// whatever order or further columns the query has.
class BirthdayColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    int columnCount(const QModelIndex& parent = {}) const override
    {
        // Only the invisible root has columns, so the proxy is a flat table whose width is always
        // the number of entries in kColumns, whatever the query returns.
        return parent.isValid() ? 0 : int(std::size(kColumns));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal display headers take the fixed titles; row numbers and other roles come
        // from the source unchanged.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
            return QString::fromUtf8(kColumns[section].title);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.column() >= columnCount())
            return {};
        // The field is looked up by name on every call. If the query returns Correo as its first
        // field, proxy column 3 still shows it, and a field the query lacks gives an empty cell
        // instead of another field's value.
        auto* source = static_cast<TDataSource*>(sourceModel());
        TDataset* ds = source ? source->DataSet() : nullptr;
        const int col = ds ? ds->FieldIndex(QString::fromLatin1(kColumns[index.column()].field)) : -1;
        if (col < 0)
            return {};
        // The value comes from the same row of the source, at the column where the named field was
        // found, for the same role.
        return source->index(index.row(), col).data(role);
    }
    // The proxy's columns differ from the source's, so it builds its own indexes, and only for
    // rows and columns inside both counts.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return {};
        return createIndex(row, column);
    }
    // Every proxy column maps to column 0 of the same source row; only the row matters here, since
    // data() finds the source column itself.
    QModelIndex mapToSource(const QModelIndex& proxy) const override
    {
        return proxy.isValid() && sourceModel() ? sourceModel()->index(proxy.row(), 0) : QModelIndex();
    }
    QModelIndex mapFromSource(const QModelIndex& source) const override
    {
        return source.isValid() ? index(source.row(), 0) : QModelIndex();
    }

private:
    struct Column {
        const char* title;
        const char* field;
    };
    // Each entry pairs the header text with the dataset field it shows; "Cumpleaños" shows the
    // field Cumple.
    static constexpr Column kColumns[] = {
        {"Nombre", "Nombre"}, {"Apellido", "Apellido"}, {"Cumpleaños", "Cumple"}, {"Correo", "Correo"}};
};

} // namespace

TFAlerta::TFAlerta(QWidget* parent) : TQueryListDialog(parent)
{
    setObjectName(QStringLiteral("TFAlerta"));
    setWindowTitle(QStringLiteral("Alerta de cumpleaños"));
    resize(640, 400);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 14, 18, 14);
    v->setSpacing(8);
    v->addWidget(headingLabel(this, QStringLiteral("Label1"), QStringLiteral("Alerta de cumpleaños")));

    DBG = new QTableView(this);
    DBG->setObjectName(QStringLiteral("DBG"));
    m_columns = new BirthdayColumns(this);
    m_columns->setSourceModel(&listSource());
    bindGrid(DBG, &listSource(), m_columns);
    // The first three columns keep fixed widths, and the last one, Correo, takes whatever width is
    // left.
    DBG->horizontalHeader()->setStretchLastSection(false);
    DBG->setColumnWidth(0, 150);
    DBG->setColumnWidth(1, 150);
    DBG->setColumnWidth(2, 100);
    DBG->setColumnWidth(3, 100);
    DBG->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    v->addWidget(DBG, 1);

    QHBoxLayout* buttons = addMovingButtons();
    B9 = rowButton(buttons, "B9", QStringLiteral("Enviar Correo"));
    B1 = rowButton(buttons, "B1", QStringLiteral("Cerrar"));
    v->addLayout(buttons);

    connect(B1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFAlerta::PrepareAlert(int n, const QString& title)
{
    // Hints are reread each time the alert is prepared. The list includes B2 to B5, which this
    // file does not create.
    for (QPushButton* b : {B2, B3, B4, B5, B9, B1})
        b->setToolTip(hintOf(b));
    setWindowTitle(title);
    loadList(n);
}

void TFAlerta::ShowBirthdayAlert(int n, const QString& title)
{
    PrepareAlert(n, title);
    // Blocks until the dialog is closed, by "Cerrar" (reject) or otherwise.
    exec();
}

namespace trv {

void RaiseBirthdayNotices()
{
    // birthdayClock() returns a callable, and calling it gives the time that is passed on.
    raiseBirthdayNotices(birthdayClock()(), readConfig(), [](int n, const QString& title) {
        win<TFAlerta>()->ShowBirthdayAlert(n, title);
    });
}

} // namespace trv
