/*
 * Shows the ingredient list with stock-level colours, and beside it an edit panel, the inventory
 * period buttons and a write-off panel. TIngredientListModel sits between the list's data source
 * and the grid. It formats quantities and dates, gives column titles and colours rows from stock
 * thresholds read from the settings. As the grid viewport's event filter, it rereads those
 * thresholds on a paint after the settings change. StockRowDelegate frames selected coloured rows
 * instead of filling them. The handlers call the ingredient and period functions, and m_editing
 * carries the code that fillFromList loads into the editor on to ModifyIngredient and WriteOff.
 */
#include "inventory/screens/inventario.h"
#include "store/config.h"
#include "store/dialect.h"
#include "inventory/ingredients.h"
#include "inventory/period.h"
#include "inventory/screens/udetallesbajas.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "shell/screens/look.h"
#include "shell/screens/registry.h"
#include "store/paths.h"
#include "store/text.h"
#include "store/ubase.h"

#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace trv;

namespace {

// The list's columns, with the days left before each ingredient expires.
QString listColumns()
{
    // The aliases are the field names the model and the screen look up (Codigo, Cantidad, Fecha_*,
    // Unidad, Dias); the trailing space lets callers append a WHERE clause directly, and the days
    // expression is built for the connected database's kind.
    return QStringLiteral("SELECT codingrediente AS \"Codigo\", nom AS \"Nombre\", cantidad AS \"Cantidad\", fechaingreso AS \"Fecha_Ingreso\", "
                          "fechaven AS \"Fecha_Vencimiento\", unidad AS \"Unidad\", %1 AS \"Dias\" FROM ingredientes ")
        .arg(sqlDaysUntil(base().Kind(), QStringLiteral("fechaven")));
}

// Shown by select, delete and show-write-offs whenever listHasRow() is false.
const QString kNoIngredientInList = QStringLiteral("NO HAY NINGÚN INGREDIENTE EN LA LISTA");

// Maps a column alias to its header title, ignoring case, so "fecha_ingreso" gives "Fecha
// Ingreso"; an unknown or empty field name is returned unchanged.
QString columnTitle(const QString& field)
{
    static const QList<QPair<QString, QString>> titles = {
        {QStringLiteral("Codigo"), QStringLiteral("Código")},
        {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
        {QStringLiteral("Cantidad"), QStringLiteral("Cantidad")},
        {QStringLiteral("Fecha_Ingreso"), QStringLiteral("Fecha Ingreso")},
        {QStringLiteral("Fecha_Vencimiento"), QStringLiteral("Fecha Vencimiento")},
        {QStringLiteral("Unidad"), QStringLiteral("Unidad")},
        {QStringLiteral("Dias"), QStringLiteral("Dias Restantes")},
    };
    for (const auto& t : titles) {
        if (t.first.compare(field, Qt::CaseInsensitive) == 0)
            return t.second;
    }
    return field;
}

// Only these four numeric types count; a number held as text, or a null value, is not a number
// here, so such quantities get no fixed formatting and no stock colour.
bool isNumber(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Float;
}

// Text that parses as yyyy-MM-dd is shown in the short date form; any other text, empty included,
// is shown as stored.
QString storedDateText(const QVariant& v)
{
    const QString s = v.toString();
    const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? shortDate(d) : s;
}

// Their order is the unit combo's order; a stored unit not in this list selects nothing when
// loaded into the editor.
const QStringList kUnits = {QStringLiteral("Unidad"), QStringLiteral("Kilogramos"), QStringLiteral("Gramos"),
                            QStringLiteral("Libra"),  QStringLiteral("CC"),         QStringLiteral("Onzas"),
                            QStringLiteral("Porcion")};

} // namespace

// ---------------------------------------------------------------- list model

QString TIngredientListModel::fieldName(int column) const
{
    // Field names come from the source's dataset by column position; without a TDataSource or
    // dataset, or past the last field, the name is empty and no column rule matches.
    auto* src = qobject_cast<TDataSource*>(sourceModel());
    if (!src || !src->DataSet())
        return QString();
    return src->DataSet()->FieldNames().value(column);
}

TIngredientListModel::TIngredientListModel(QObject* parent) : QIdentityProxyModel(parent)
{
    // Every new list loaded into the source resets the model, so thresholds are reread for each
    // list.
    connect(this, &QAbstractItemModel::modelReset, this, &TIngredientListModel::refreshThresholds);
}

namespace {
// Size and modification time of the settings file ((-1, 0) when it is
// missing), and how often the shop's settings were stored in the database.
SettingsStamp settingsStamp()
{
    // The store count is read outside the try; a path that cannot be resolved is treated like a
    // missing file.
    const qint64 stores = qint64(trv::shopSettingsStores());
    try {
        const QFileInfo fi(trv::resolvePath(QStringLiteral("Config.ini")));
        if (fi.exists())
            return {fi.size(), fi.lastModified().toMSecsSinceEpoch(), stores};
    } catch (const trv::Error&) {
    }
    return {-1, 0, stores};
}
} // namespace

void TIngredientListModel::refreshThresholds()
{
    // Read where no error may escape: a settings file that cannot be read
    // draws with the default thresholds.
    m_settingsStamp = settingsStamp();
    try {
        m_thresholds = stockThresholds(readConfig());
    } catch (const trv::Error&) {
        m_thresholds = StockThresholds{};
    }
}

// Installed on the grid's viewport, so every repaint of the grid compares the current stamp with
// the stored one; the event is then passed on unconsumed.
bool TIngredientListModel::eventFilter(QObject* o, QEvent* e)
{
    // A drawing reads the file again only when it changed since.
    if (e->type() == QEvent::Paint && settingsStamp() != m_settingsStamp)
        refreshThresholds();
    return QIdentityProxyModel::eventFilter(o, e);
}

// The stock column is found by its alias, so the level follows the Cantidad value even when the
// columns are reordered; a quantity that is not a number gives no level.
StockLevel TIngredientListModel::rowLevel(int row) const
{
    auto* src = qobject_cast<TDataSource*>(sourceModel());
    if (!src || !src->DataSet())
        return StockLevel::None;
    TDataset* ds = src->DataSet();
    const int col = ds->FieldIndex(QStringLiteral("Cantidad"));
    const QVariant q = ds->Value(row, col);
    if (col < 0 || !isNumber(q))
        return StockLevel::None;
    return stockLevel(q.toDouble(), m_thresholds);
}

// Display text, colours and alignment are decided here from the field name of the column and the
// row's stock level; every other role is the source's own.
QVariant TIngredientListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = QIdentityProxyModel::data(index, role);
        const QString field = fieldName(index.column());
        // Quantities always show two decimals, whatever their stored precision.
        if (field.compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) == 0 && isNumber(v))
            return fixedText(v.toDouble(), 2);
        // Every column whose alias starts with Fecha_ is shown as a short date when it parses.
        if (field.startsWith(QLatin1String("Fecha_"), Qt::CaseInsensitive))
            return storedDateText(v);
        // Other floating values use the general decimal text.
        if (v.typeId() == QMetaType::Double)
            return decimalText(v.toDouble());
        return v;
    }
    // None returns an empty value so the view keeps its own background, which is why alternating
    // row colours are turned off for this grid.
    case Qt::BackgroundRole:
        switch (rowLevel(index.row())) {
        case StockLevel::Warning:
            return warningColours().background;
        case StockLevel::Alert:
            return alertColours().background;
        case StockLevel::None:
            return QVariant();
        }
        return QVariant();
    case Qt::ForegroundRole:
        switch (rowLevel(index.row())) {
        case StockLevel::Warning:
            return warningColours().text;
        case StockLevel::Alert:
            return alertColours().text;
        case StockLevel::None:
            return QVariant();
        }
        return QVariant();
    // Code, quantity and days columns are right-aligned; all others keep the view's default
    // alignment.
    case Qt::TextAlignmentRole: {
        const QString field = fieldName(index.column());
        if (field.compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) == 0
            || field.compare(QLatin1String("Dias"), Qt::CaseInsensitive) == 0
            || field.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

QVariant TIngredientListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are retitled; row headers and other roles come from the
    // source.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnTitle(fieldName(section));
    return QIdentityProxyModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------- screen

namespace {

// The selected row keeps its stock colour and is framed in the selection
// colour instead of being filled with it.
class StockRowDelegate : public QStyledItemDelegate {
public:
    StockRowDelegate(TIngredientListModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Unselected rows, and selected rows without a stock level, are drawn the usual way with
        // the selection fill.
        if (!(option.state & QStyle::State_Selected) || m_model->rowLevel(index.row()) == StockLevel::None) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Dropping the selected and focus states lets the cell draw with its stock background and
        // text colours.
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_Selected;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        // Each cell gets a 3-pixel bar at top and bottom, the first column a 6-pixel bar on the
        // left and the last column a 3-pixel bar on the right, so together the cells of the row
        // form one frame.
        const QRect r = option.rect;
        const QColor frame = option.palette.color(QPalette::Highlight);
        const int w = 3;
        painter->save();
        painter->fillRect(QRect(r.left(), r.top(), r.width(), w), frame);
        painter->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), frame);
        if (index.column() == 0)
            painter->fillRect(QRect(r.left(), r.top(), w + 3, r.height()), frame);
        if (index.column() == index.model()->columnCount() - 1)
            painter->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), frame);
        painter->restore();
    }

private:
    TIngredientListModel* m_model;
};

} // namespace

TFinventario::TFinventario(QWidget* parent) : TListScreen(trv::Screen::Ingredients, parent)
{
    // An opening that fails leaves the user on the screen he came from.
    m_openDespiteErrors = false;
    setObjectName(QStringLiteral("TFinventario"));
    setWindowTitle(QStringLiteral("Trivanta v1.0 - Inventario"));  // until the frame opens it with its title
    // Widgets exist from construction on, so the handlers and role rules can reach them before the
    // screen is first opened.
    buildContent();
}

void TFinventario::buildContent()
{
    QWidget* c = content();
    QHBoxLayout* h = listScreenRow(c);

    // ---- left: search, list, moving and deleting
    m_model = new TIngredientListModel(this);
    // The grid shows the proxy, not the source, so every value and colour passes through the
    // model's data().
    m_model->setSourceModel(&listSource());
    QVBoxLayout* list = buildListSide(this, c,
                                      {.searchHint = QStringLiteral("Digite Ingrediente A Buscar"),
                                       .searchPlaceholder = QStringLiteral("Digite Ingrediente A Buscar"),
                                       .gridProxy = m_model,
                                       .first = {&B3, QStringLiteral("B3")},
                                       .previous = {&B4, QStringLiteral("B4")},
                                       .next = {&B5, QStringLiteral("B5")},
                                       .last = {&B7, QStringLiteral("B7")},
                                       .select = {&B9, QStringLiteral("B9"),
                                                  QStringLiteral("Selecciona para modificar")},
                                       .remove = {&B10, QStringLiteral("B10"),
                                                  QStringLiteral("Borrar ingrediente actual")},
                                       .removeAll = {&B8, QStringLiteral("B8"),
                                                     QStringLiteral("Borrar todos los ingrediente")}});

    // Stock colours are the rows' own; the name takes the room left and the
    // other columns fit their contents (fitGridColumns, by the list side).
    DBG->setAlternatingRowColors(false);
    // Without this filter the model would never see paints and thresholds would change only on
    // list resets or legend updates.
    DBG->viewport()->installEventFilter(m_model);
    DBG->setItemDelegate(new StockRowDelegate(m_model, DBG));

    ProgressBar1 = new QProgressBar(c);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Shows the count of ingredients done out of the total instead of a percentage.
    ProgressBar1->setFormat(QStringLiteral("%v / %m"));
    ProgressBar1->hide();
    // The bar goes right under the grid; buildLegend places the legend right under the bar, so the
    // bar must be inserted first.
    list->insertWidget(list->indexOf(DBG) + 1, ProgressBar1);
    buildLegend(list, c);
    h->addLayout(list, 1);

    // ---- right: edit panel, inventory period, write-offs
    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    EditPanel panel =
        buildEditPanel(c, QStringLiteral("PanelIngrediente"), QStringLiteral("Agregar / modificar ingrediente"));
    m_editPanel = panel.frame;
    BGRALabel1 = panel.heading;
    BGRALabel1->setWordWrap(true);  // the panel is narrow beside the grid
    QFormLayout* form = panel.form;
    E2 = hintedEdit(m_editPanel, QStringLiteral("E2"), QStringLiteral("Nombre Del Ingrediente"), 30);
    // Names take ASCII letters, digits, upper and lower Ñ and spaces only.
    filterChars(E2, [](QChar ch) {
        return isAsciiLetter(ch) || (ch.unicode() >= '0' && ch.unicode() <= '9') || ch == QChar(0x00D1)
               || ch == QChar(0x00F1) || ch == QLatin1Char(' ');
    });
    E3 = hintedEdit(m_editPanel, QStringLiteral("E3"), QStringLiteral("Cantidad Del Ingrediente"));
    // Quantities take digits and the comma as decimal mark only.
    filterChars(E3, [](QChar ch) { return (ch.unicode() >= '0' && ch.unicode() <= '9') || ch == QLatin1Char(','); });
    DE1 = new TDateField(m_editPanel);
    DE1->setObjectName(QStringLiteral("DE1"));
    setHint(DE1, QStringLiteral("Fecha De Ingreso"));
    DE2 = new TDateField(m_editPanel);
    DE2->setObjectName(QStringLiteral("DE2"));
    setHint(DE2, QStringLiteral("Fecha De Vencimiento"));
    CB1 = new QComboBox(m_editPanel);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->addItems(kUnits);
    // The unit combo starts with nothing selected.
    CB1->setCurrentIndex(-1);
    setHint(CB1, QStringLiteral("Seleccione Unidad De Medida"));
    const QList<QPair<QString, QWidget*>> rows = {{QStringLiteral("Nombre ingrediente"), E2},
                                                  {QStringLiteral("Cantidad"), E3},
                                                  {QStringLiteral("Fecha ingreso"), DE1},
                                                  {QStringLiteral("Fecha vencimiento"), DE2},
                                                  {QStringLiteral("Unidad de medida"), CB1}};
    // Each label is the buddy of its field and is named after it; labels and fields are gathered
    // for setEditorOnly below.
    for (const auto& r : rows) {
        auto* l = new QLabel(r.first, m_editPanel);
        l->setObjectName(QStringLiteral("Label") + r.second->objectName());
        l->setBuddy(r.second);
        form->addRow(l, r.second);
        m_editorFields << l << r.second;
    }
    addEditButtons(panel, {&B2, QStringLiteral("B2"), QStringLiteral("Agregar ingrediente")},
                   {&BGRAButton2, QStringLiteral("BGRAButton2"), QStringLiteral("modificar ingrediente")});
    right->addWidget(m_editPanel);

    auto* period = new QGroupBox(QStringLiteral("Inventario"), c);
    period->setObjectName(QStringLiteral("GrupoInventario"));
    auto* pv = new QHBoxLayout(period);
    B11 = textButton(period, QStringLiteral("B11"), QStringLiteral("Abrir inventario"),
                     QStringLiteral("Abrir inventario"));
    B12 = textButton(period, QStringLiteral("B12"), QStringLiteral("Cerrar inventario"),
                     QStringLiteral("Cerrar inventario"));
    pv->addWidget(B11);
    pv->addWidget(B12);
    right->addWidget(period);

    m_writeOffPanel = new QGroupBox(QStringLiteral("Bajas"), c);
    m_writeOffPanel->setObjectName(QStringLiteral("PanelBajas"));
    auto* wv = new QVBoxLayout(m_writeOffPanel);
    auto* wrow = new QHBoxLayout;
    auto* lb = new QLabel(QStringLiteral("No. Bajas"), m_writeOffPanel);
    lb->setObjectName(QStringLiteral("LabelBajas"));
    Ebajas = hintedEdit(m_writeOffPanel, QStringLiteral("Ebajas"), QStringLiteral("Número de bajas"));
    lb->setBuddy(Ebajas);
    wrow->addWidget(lb);
    wrow->addWidget(Ebajas, 1);
    wv->addLayout(wrow);
    auto* wb = new QHBoxLayout;
    B13 = textButton(m_writeOffPanel, QStringLiteral("B13"), QStringLiteral("Agregar bajas"),
                     QStringLiteral("Agregar bajas"));
    B14 = textButton(m_writeOffPanel, QStringLiteral("B14"), QStringLiteral("Mostrar bajas"),
                     QStringLiteral("Mostrar bajas"));
    wb->addWidget(B13);
    wb->addWidget(B14);
    wv->addLayout(wb);
    right->addWidget(m_writeOffPanel);
    right->addStretch(1);

    auto* rightBox = new QWidget(c);
    rightBox->setObjectName(QStringLiteral("PanelDerecho"));
    rightBox->setLayout(right);
    rightBox->setFixedWidth(300);
    right->setContentsMargins(0, 0, 0, 0);
    h->addWidget(rightBox);

    m_editorFields << B9 << lb << Ebajas << B13 << B14;
    // Everything in this list, buttons and both panels included, is handed to setEditorOnly
    // together.
    setEditorOnly(m_editorFields + QList<QWidget*>{B2, BGRAButton2, B10, B8, m_editPanel, m_writeOffPanel});

    // ---- handlers
    on(BGRAButton10, &QPushButton::clicked, this, [this] { SearchIngredients(); });
    // Enter in the search box searches just like the search button.
    on(E0, &QLineEdit::returnPressed, this, [this] { SearchIngredients(); });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { ResetSearch(); });
    // Any edit of the search box calls E0Change, which reloads the full list only once the box is
    // blank.
    on(E0, &QLineEdit::textChanged, this, [this] { E0Change(); });
    on(B9, &QPushButton::clicked, this, [this] { SelectForModification(); });
    on(B10, &QPushButton::clicked, this, [this] { DeleteCurrentIngredient(); });
    on(B8, &QPushButton::clicked, this, [this] { DeleteAllIngredients(); });
    on(B2, &QPushButton::clicked, this, [this] { AddIngredient(); });
    // Enter in the name or the quantity field adds, like the add button.
    on(E2, &QLineEdit::returnPressed, this, [this] { AddIngredient(); });
    on(E3, &QLineEdit::returnPressed, this, [this] { AddIngredient(); });
    on(BGRAButton2, &QPushButton::clicked, this, [this] { ModifyIngredient(); });
    on(B11, &QPushButton::clicked, this, [this] { OpenInventory(); });
    on(B12, &QPushButton::clicked, this, [this] { CloseInventory(); });
    on(B13, &QPushButton::clicked, this, [this] { WriteOff(); });
    on(B14, &QPushButton::clicked, this, [this] { ShowWriteOffs(); });
    // Refreshes from other tills are connected only when a database instance already exists when
    // the screen is built.
    if (Tbase* db = Tbase::instancePtr())
        on(db, &Tbase::changedElsewhere, this, [this] { RefreshFromOtherTills(); });
}

// A hidden screen skips the refresh; a visible one reopens the active list with its current query,
// so a search stays applied, rebinds it and rereads the legend's thresholds.
void TFinventario::RefreshFromOtherTills()
{
    if (!isVisible())
        return;   // opening the screen reads the list again
    if (list().Active()) {
        list().Open();
        listSource().SetDataSet(&list());
    }
    updateLegend();
}

// Each opening starts from an empty editor with both dates on today, the fields enabled and the
// full list loaded.
void TFinventario::PrepareOpening()
{
    E2->clear();
    E3->clear();
    DE1->setToday();
    DE2->setToday();
    setEditFieldsEnabled(true);
    ListIngredients();
    updateLegend();
}

// The stock colours under the list, with the limits the settings file has.
void TFinventario::buildLegend(QVBoxLayout* list, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* caption = new QLabel(QStringLiteral("Existencias:"), parent);
    caption->setObjectName(QStringLiteral("LeyendaExistencias"));
    m_legendWarning = new QLabel(parent);
    m_legendWarning->setObjectName(QStringLiteral("LeyendaAdvertencia"));
    m_legendWarning->setProperty("stock", QStringLiteral("warning"));
    m_legendAlert = new QLabel(parent);
    m_legendAlert->setObjectName(QStringLiteral("LeyendaAlerta"));
    m_legendAlert->setProperty("stock", QStringLiteral("alert"));
    row->addWidget(caption);
    row->addWidget(m_legendWarning);
    row->addWidget(m_legendAlert);
    row->addStretch(1);
    list->insertLayout(list->indexOf(ProgressBar1) + 1, row);
    updateLegend();
}

void TFinventario::updateLegend()
{
    // Thresholds are reread first so the legend and the row colours show the same limits.
    m_model->refreshThresholds();
    const StockThresholds& t = m_model->thresholds();
    m_legendWarning->setText(warningLegend(t));
    m_legendAlert->setText(alertLegend(t));
}

// After the base rule, employees cannot add, modify, delete or delete all; the other buttons keep
// what the base rule set.
void TFinventario::ApplyRoleRule()
{
    TListScreen::ApplyRoleRule();
    const bool employee = isEmployee();
    for (QPushButton* b : {B2, BGRAButton2, B10, B8})
        b->setEnabled(!employee);
}

// Only name, quantity and both dates change; the unit combo keeps its state.
void TFinventario::setEditFieldsEnabled(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(E2), static_cast<QWidget*>(E3), static_cast<QWidget*>(DE1),
                       static_cast<QWidget*>(DE2)})
        w->setEnabled(on);
}

// The unit is cleared only when asked, so a modification can keep the last unit chosen.
void TFinventario::clearEditFields(bool withUnit)
{
    ClearControls({E2, E3, DE1, DE2});
    if (withUnit)
        ClearControls({CB1});
}

// True only when the grid is bound to the list query, the query is open and it stands on a record.
bool TFinventario::listHasRow() const
{
    const TQuery& q = list();
    return listSource().DataSet() == &q && q.Active() && q.RecNo() >= 0;
}

// Loads the full list and binds it to the grid, which resets the model and rereads its thresholds.
void TFinventario::ListIngredients()
{
    list().LoadNumbered(2);
    listSource().SetDataSet(&list());
}

IngredientData TFinventario::editedIngredient() const
{
    // A quantity that toDecimal cannot convert throws ConversionError out of the calling handler.
    return {E2->text(), toDecimal(E3->text()), DE1->storedText(), DE2->storedText(), CB1->currentText()};
}

// m_editing takes the current row's code as text; WriteOff and ModifyIngredient use it after this
// call.
void TFinventario::fillFromList()
{
    const TQuery& q = list();
    m_editing = q.Text(QStringLiteral("Codigo"));
    E2->setText(q.Text(QStringLiteral("Nombre")));
    const QVariant qty = q.FieldByName(QStringLiteral("Cantidad"));
    // Numeric quantities are shown with the general decimal text; anything else as stored.
    E3->setText(isNumber(qty) ? decimalText(qty.toDouble()) : qty.toString());
    // A unit that is not among the combo's items leaves nothing selected.
    CB1->setCurrentIndex(CB1->findText(q.Text(QStringLiteral("Unidad"))));
    DE1->setStoredText(q.Text(QStringLiteral("Fecha_Ingreso")));
    DE2->setStoredText(q.Text(QStringLiteral("Fecha_Vencimiento")));
}

// The search matches names containing the text, escaped with a backslash; only when that finds
// nothing and the text is all digits is the text tried as an ingredient code.
void TFinventario::SearchIngredients()
{
    if (!ValidateControls({E0}))
        return;
    const QString text = E0->text();
    TQuery& q = list();
    q.SetSQL(listColumns() + QStringLiteral("WHERE nom LIKE ? ESCAPE '\\'"));
    q.Params({containsPattern(text)});
    q.Open();
    listSource().SetDataSet(&q);
    // Digits holds only for non-empty text made of 0 to 9: "12" finding no name then searches code
    // 12, while "12a" does not.
    bool digits = !text.isEmpty();
    for (QChar ch : text)
        digits = digits && ch.unicode() >= '0' && ch.unicode() <= '9';
    if (q.IsEmpty() && digits) {
        bool ok = false;
        const qint64 code = text.toLongLong(&ok);
        // Digit text too long for a 64-bit code fails the conversion and the code search is
        // skipped.
        if (ok) {
            q.SetSQL(listColumns() + QStringLiteral("WHERE codingrediente = ?"));
            q.Params({code});
            q.Open();
        }
    }
    // With no match either way, the full list comes back and the editor is cleared, except the
    // unit.
    if (q.IsEmpty()) {
        ListIngredients();
        dialogs().Info(QStringLiteral("NO SE ENCONTRÓ EL INGREDIENTE"));
        ClearControls({E2, E3, DE1, DE2});
        return;
    }
    // Exactly one match is loaded into the editor at once; CountUpTo(2) stops counting at two.
    if (q.CountUpTo(2) == 1)
        fillFromList();
    setEditFieldsEnabled(true);
}

void TFinventario::E0Change()
{
    // Only a search box that is blank after trimming restores the full list and clears the editor.
    if (!trimControl(E0->text()).isEmpty())
        return;
    ListIngredients();
    ClearControls({E2, E3, DE1, DE2});
}

void TFinventario::ResetSearch()
{
    ListIngredients();
    E0->clear();
}

void TFinventario::SelectForModification()
{
    if (!listHasRow()) {
        dialogs().Info(kNoIngredientInList);
        return;
    }
    // Loads the grid's current row into the editor and sets m_editing from it.
    fillFromList();
}

void TFinventario::AddIngredient()
{
    // After validation the name's text is checked before anything is stored.
    if (!ValidateControls({E2, E3, DE1, DE2, CB1}))
        return;
    checkStoredText(E2->text());
    // A false result means the code already exists; either way the editor is cleared, the unit
    // included, and the full list reloaded.
    if (!addIngredient(base(), editedIngredient()))
        dialogs().Info(QStringLiteral("CÓDIGO DE INGREDIENTE YA EXISTE"));
    else
        dialogs().Info(QStringLiteral("INGREDIENTE GUARDADO"));
    clearEditFields(true);
    E2->setFocus();
    ListIngredients();
}

void TFinventario::ModifyIngredient()
{
    if (!ValidateControls({E2, E3, DE1, DE2, CB1}))
        return;
    checkStoredText(E2->text());
    bool ok = false;
    // m_editing must hold a numeric code set by fillFromList; an empty or non-numeric value is
    // reported as not found without calling modifyIngredient.
    const qint64 code = m_editing.toLongLong(&ok);
    const IngredientData data = editedIngredient();
    if (!ok || !modifyIngredient(base(), code, data)) {
        dialogs().Info(QStringLiteral("INGREDIENTE NO ENCONTRADO"));
        // On failure the list is not reloaded; m_editing is cleared on both paths, so a further
        // modification needs a new selection.
        clearEditFields(true);
        m_editing.clear();
    } else {
        dialogs().Info(QStringLiteral("INGREDIENTE MODIFICADO"));
        E0->clear();
        // On success the search is cleared and the full list reloaded, while the unit stays for
        // the next entry.
        clearEditFields(false);
        m_editing.clear();
        ListIngredients();
    }
    setEditFieldsEnabled(true);
    E0->setFocus();
}

void TFinventario::DeleteCurrentIngredient()
{
    if (!listHasRow()) {
        dialogs().Info(kNoIngredientInList);
        return;
    }
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea eliminar este ingrediente ")))
        return;
    TQuery& q = list();
    // Code and record position are read before deleting, since reopening the query moves it.
    const QVariant code = q.FieldByName(QStringLiteral("Codigo"));
    const int row = q.RecNo();
    deleteIngredient(base(), code.toLongLong());
    // The list keeps its search; the deleted row leaves it.
    q.Open();
    if (!q.IsEmpty())
        q.MoveTo(qMin(row, q.CountUpTo(row + 1) - 1));
}

// Asks first; after deleting, the full list is reloaded and the editor is cleared, the unit
// included.
void TFinventario::DeleteAllIngredients()
{
    if (!dialogs().Ask(QStringLiteral("Esta Seguro Que Desea Borrar Todos Los Ingredientes ")))
        return;
    deleteAllIngredients(base());
    ListIngredients();
    clearEditFields(true);
}

void TFinventario::OpenInventory()
{
    // Hiding the bar gives the list its room back at once, not only at the
    // next pass of the event loop.
    struct HideBar {
        QProgressBar* bar;
        QLayout* layout;
        void operator()() const
        {
            bar->hide();
            if (layout)
                layout->activate();
        }
        // The destructor hides the bar as well, so it disappears even when openInventory throws.
        ~HideBar() { (*this)(); }
    } hideBar{ProgressBar1, content()->layout()};
    // The callback's first call (done 0) sets the range and shows the bar; every later call only
    // advances it.
    const QString message = trv::openInventory(base(), [this](int done, int total) {
        if (done == 0) {
            // A range of at least one keeps an inventory with no ingredients from turning the bar
            // into a busy indicator, which Qt shows when minimum and maximum are both 0.
            ProgressBar1->setRange(0, qMax(total, 1));
            ProgressBar1->setValue(0);
            ProgressBar1->show();
        } else {
            ProgressBar1->setValue(done);
        }
    });
    // Hidden before the message box, so the dialog never appears over a full bar; the destructor's
    // second hide changes nothing.
    hideBar();
    dialogs().Info(message);
}

void TFinventario::CloseInventory()
{
    // Refusals are shown like the success message.
    dialogs().Info(trv::closeInventory());
}

void TFinventario::WriteOff()
{
    // A write-off needs an ingredient loaded into the editor by search or selection, not just a
    // grid row.
    if (m_editing.isEmpty()) {
        dialogs().Info(kMsgSelectFirst);
        return;
    }
    // When stock may not move, the refusal is shown and nothing is stored or cleared.
    if (const QString refusal = stockMoveRefusal(readConfig()); !refusal.isEmpty()) {
        dialogs().Info(refusal);
        return;
    }
    // A failed validation skips the write-off but still clears the editor and the selection below.
    if (ValidateControls({Ebajas})) {
        double qty = 0;
        try {
            qty = writeOffQuantity(Ebajas->text());
        } catch (const ConversionError& e) {
            // Nothing is stored; the typed quantity stays for correcting.
            dialogs().Info(e.text());
            Ebajas->setFocus();
            Ebajas->selectAll();
            return;
        }
        // The stored name is the editor's current name text; the returned new stock is not used
        // here.
        recordWriteOff(base(), toInt64(m_editing), E2->text(), qty);
        dialogs().Info(kMsgWriteOffDone);
    }
    // After a write-off, or a failed validation, the editor, quantity and selection are cleared
    // and the full list reloaded, so the next write-off needs a new selection.
    E0->clear();
    ClearControls({E2, E3, Ebajas, DE1, DE2});
    ListIngredients();
    m_editing.clear();
}

// Uses the grid's current row, not the ingredient in the editor.
void TFinventario::ShowWriteOffs()
{
    if (!listHasRow()) {
        dialogs().Info(kNoIngredientInList);
        return;
    }
    const qint64 code = toInt64(list().Text(QStringLiteral("Codigo")));
    // Opens the write-off details window on that ingredient's code.
    win<TFdetallebajas>()->ShowWriteOffs(code);
}
