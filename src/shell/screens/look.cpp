/*
 * Sets the program's look. applyLook installs LookStyle over Fusion, a warm palette and an
 * app-wide style sheet whose stock label colours come from the same constants that warningColours
 * and alertColours return. When LookStyle polishes a widget of a cashier window, it puts one
 * shared WindowScaler on the listed top-level windows. On each resize or show, the scaler works
 * out a scale from the window size and stores it as trvScale; it then sets a scaled sheet and
 * resizes the rows and icon tiles. fitGridColumns attaches a ColumnFitter, which swaps in an
 * eliding TitleHeader and refits the columns on a queued call after model changes or viewport
 * resizes.
 */
#include "shell/screens/look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QListView>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyleFactory>
#include <QTableView>
#include <QToolTip>
#include <algorithm>
#include <numeric>
#include <cmath>

namespace trv {

namespace {

// The windows a cashier works in with a finger: the sale screen, the product
// and client pickers, the custom product and its ingredient picker, the
// remaining stock and the date dialogs of the sales and inventory reports.
const char* const kCashierWindows[] = {"Tpuntodeventaproductos", "TFApro", "TFormseleccionarcliente",
                                       "TFPersonalizar", "TFAgregarIng", "TNotificar",
                                       "TFRepVentas", "TFRepoteInve"};

// inherits goes by the meta-object's class names, so subclasses of a listed window count too; only
// w itself is checked, and isCashierWindow walks the parents.
bool isCashierClass(const QWidget* w)
{
    for (const char* name : kCashierWindows) {
        if (w->inherits(name))
            return true;
    }
    return false;
}

// These four colours feed both the style sheet's stock rules and the StockColours getters, so code
// that paints with them matches the labels.
const QColor kWarningBack(0xf4, 0xc4, 0x30);   // warm amber
const QColor kWarningText(0x3b, 0x2a, 0x1e);   // the palette's dark brown
const QColor kAlertBack(0xb0, 0x2a, 0x1f);     // brick red
const QColor kAlertText(Qt::white);

// How much the cashier's fonts, rows and tiles grow: 1 up to 1366x768, then
// in steps of a tenth with the window, at most 1.6.
double scaleFor(const QSize& s)
{
    // Examples: 1366x768 gives min(1.33, 1.0) = 1.0; 1920x1080 gives min(1.875, 1.406), floored to
    // 1.4; 2560x1440 gives 1.875, floored to 1.8 and clamped to 1.6. The 1e-6 keeps a product like
    // 11.9999 from flooring a whole tenth low.
    const double f = std::min(s.width() / 1024.0, s.height() / 768.0);
    return std::clamp(std::floor(f * 10.0 + 1e-6) / 10.0, 1.0, 1.6);
}

int px(double base, double scale)
{
    // Rounds to the nearest pixel, e.g. px(13, 1.4) = 18.2 gives 18.
    return int(std::lround(base * scale));
}

// The part of the style sheet that grows with a cashier's window; empty at
// the normal size.
QString scaledSheet(double s)
{
    // At scale 1.0 the window gets no sheet of its own, so only the application's sheet applies.
    if (s <= 1.0)
        return QString();
    // Each chained arg fills the lowest remaining placeholder, so %1 gets px(13, s), %2 gets the
    // touch size and so on up to %13 = px(34, s); at 1.4 a push button's minimum height (%12) is
    // px(30, 1.4) = 42.
    return QStringLiteral(R"(
QWidget { font-size: %1px; }
QPushButton { min-height: %12px; }
QLineEdit, QDateEdit, QComboBox { min-height: %13px; }
QRadioButton, QCheckBox { min-height: %2px; }
QPushButton[big="true"] { font-size: %3px; }
QPushButton[order="true"] { min-height: %4px; font-size: %5px; }
QPushButton[tab="true"] { min-width: %6px; }
QLineEdit[big="true"], QTableWidget[order="true"] { font-size: %7px; }
QLineEdit[money="true"] { font-size: %8px; }
QLineEdit[total="true"] { font-size: %9px; }
QListWidget[categories="true"], QListWidget[summary="true"] { font-size: %10px; }
QListWidget[touch="true"] { font-size: %3px; }
QLabel[heading="true"] { font-size: %11px; }
QListWidget::item { min-height: %2px; }
QStatusBar, QStatusBar QLabel, QMenuBar { font-size: 13px; }
)")
        .arg(px(13, s)).arg(px(kTouchSize, s)).arg(px(15, s)).arg(px(60, s)).arg(px(22, s)).arg(px(96, s))
        .arg(px(16, s)).arg(px(18, s)).arg(px(24, s)).arg(px(14, s)).arg(px(18, s)).arg(px(30, s)).arg(px(34, s));
}

// Rows of grids and lists in a cashier's window are touch-size; a style
// sheet cannot set a grid's row height, so the style does when it polishes
// the grid.
void sizeRows(QTableView* t, double scale)
{
    // Setting both the minimum and the default keeps new rows at touch size and stops rows being
    // dragged smaller.
    const int h = px(kTouchSize, scale);
    t->verticalHeader()->setMinimumSectionSize(h);
    t->verticalHeader()->setDefaultSectionSize(h);
}

// Picture tiles keep the size their window gave them at normal size and grow
// from there.
void sizeTiles(QListView* l, double scale)
{
    if (l->viewMode() != QListView::IconMode)
        return;
    // The base sizes are stored only on the first call, so each later scale multiplies the
    // window's own size and does not compound, e.g. a 64x64 icon is 90x90 at 1.4 whatever scales
    // came before.
    if (!l->property("trvBaseIcon").isValid()) {
        l->setProperty("trvBaseIcon", l->iconSize());
        l->setProperty("trvBaseGrid", l->gridSize());
    }
    const QSize icon = l->property("trvBaseIcon").toSize();
    const QSize grid = l->property("trvBaseGrid").toSize();
    l->setIconSize(icon * scale);
    // An invalid grid size means the view lays tiles out by itself, so it is left alone.
    if (grid.isValid())
        l->setGridSize(grid * scale);
}

// Follows the size of the cashier's windows and grows their fonts, rows and
// tiles on large screens.
class WindowScaler : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Returns false in every case, so the window still gets its resize and show events.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(o);
            apply(w, scaleFor(w->size()));
        }
        return false;
    }
    static void apply(QWidget* w, double scale)
    {
        const QVariant old = w->property("trvScale");
        // A resize that stays within the same tenth does nothing, so dragging a window restyles it
        // only when the scale steps.
        if (old.isValid() && qFuzzyCompare(old.toDouble(), scale))
            return;
        w->setProperty("trvScale", scale);
        // The sheet is set only when its text changes, because setting it restyles every child.
        if (const QString sheet = scaledSheet(scale); sheet != w->styleSheet())
            w->setStyleSheet(sheet);
        // findChildren searches recursively, so grids and lists nested in any layout or panel of
        // the window are sized too.
        for (QTableView* t : w->findChildren<QTableView*>())
            sizeRows(t, scale);
        for (QListView* l : w->findChildren<QListView*>())
            sizeTiles(l, scale);
    }
};

WindowScaler* scaler()
{
    // The QPointer becomes null if the scaler, a child of qApp, is destroyed, and then a new one
    // is made; otherwise every window shares the one scaler.
    static QPointer<WindowScaler> s;
    if (!s)
        s = new WindowScaler(qApp);
    return s;
}

double windowScale(const QWidget* w)
{
    // Reads the top-level window's property; before the window's first resize or show it has none,
    // and 1.0 is used.
    const QVariant v = w->window()->property("trvScale");
    return v.isValid() ? v.toDouble() : 1.0;
}

class LookStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void polish(QWidget* w) override
    {
        QProxyStyle::polish(w);
        // Only widgets inside a cashier window or a message box get the extra treatment; the event
        // filter goes only on top-level windows of the listed classes, not on message boxes.
        if (!isCashierWindow(w))
            return;
        if (w->isWindow() && isCashierClass(w))
            w->installEventFilter(scaler());
        // A grid polished after its window has a scale gets touch rows at that scale at once;
        // grids already present are resized by the scaler's apply.
        if (auto* t = qobject_cast<QTableView*>(w))
            sizeRows(t, windowScale(t));
    }
    using QProxyStyle::polish;
};

// Column titles that end in "…" when their column is narrower than them,
// shown whole as their tooltip (the look draws titles bold).
class TitleHeader : public QHeaderView {
public:
    // Copies the replaced header's settings so that swapping it in keeps clicking, sort indicator,
    // sampling precision, alignment, minimum size and visibility.
    explicit TitleHeader(const QHeaderView* like, QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(like->sectionsClickable());
        setHighlightSections(like->highlightSections());
        setSortIndicatorShown(like->isSortIndicatorShown());
        setResizeContentsPrecision(like->resizeContentsPrecision());
        setDefaultAlignment(like->defaultAlignment());
        setMinimumSectionSize(like->minimumSectionSize());
        setVisible(!like->isHidden());
    }

protected:
    QString cut(int logical, int width) const
    {
        const QString text = model() ? model()->headerData(logical, orientation()).toString() : QString();
        QFont bold = font();
        bold.setBold(true);
        // Measured in bold because the sheet draws titles bold; e.g. an 80 px section leaves 70 px
        // for text, and the max keeps sections under 10 px from passing a negative width.
        const int room = width - 10;  // the section's padding and border
        return QFontMetrics(bold).elidedText(text, Qt::ElideRight, std::max(room, 0));
    }
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        // An invalid rectangle is skipped without painting.
        if (!rect.isValid())
            return;
        QStyleOptionHeaderV2 opt;
        initStyleOption(&opt);
        initStyleOptionForIndex(&opt, logical);
        opt.rect = rect;
        // Replaces the full title that initStyleOptionForIndex put in the option with the elided
        // one.
        opt.text = cut(logical, rect.width());
        // save and restore keep pen and font changes made by the style from leaking into the next
        // section.
        painter->save();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    }
    bool viewportEvent(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip && model()) {
            auto* help = static_cast<QHelpEvent*>(e);
            const int logical = logicalIndexAt(help->pos());
            if (logical >= 0) {
                const QString text = model()->headerData(logical, orientation()).toString();
                // The whole title is shown only when cut elided it; otherwise the header's own
                // handling runs.
                if (cut(logical, sectionSize(logical)) != text) {
                    QToolTip::showText(help->globalPos(), text, this);
                    return true;
                }
            }
        }
        return QHeaderView::viewportEvent(e);
    }
};

// Keeps a grid's columns at their contents' width, the name column taking
// the room left.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QTableView* grid) : QObject(grid), m_grid(grid)
    {
        // The filter sits on the viewport because both the visible area's resizes and the cells'
        // tooltip events arrive there.
        grid->viewport()->installEventFilter(this);
        grid->setHorizontalHeader(new TitleHeader(grid->horizontalHeader(), grid));
        // Stretching is off because fit hands the leftover room to the chosen column itself.
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->setWordWrap(false);  // a narrowed cell elides its text on one line
        watch();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            later();
        // When showWholeText declines, false lets the view show a tooltip of its own.
        if (e->type() == QEvent::ToolTip)
            return showWholeText(static_cast<QHelpEvent*>(e));
        return false;
    }

private:
    // Follows the model the grid shows now.
    void watch()
    {
        QAbstractItemModel* m = m_grid->model();
        // Connections to the previous model are dropped so that it no longer triggers fits once
        // the grid shows another model.
        if (m == m_model)
            return;
        for (const QMetaObject::Connection& c : m_connections)
            disconnect(c);
        m_connections.clear();
        m_model = m;
        if (!m)
            return;
        auto go = [this] { later(); };
        // These signals can change how wide contents or titles are; each one only schedules a fit.
        m_connections << connect(m, &QAbstractItemModel::modelReset, this, go)
                      << connect(m, &QAbstractItemModel::layoutChanged, this, go)
                      << connect(m, &QAbstractItemModel::rowsInserted, this, go)
                      << connect(m, &QAbstractItemModel::dataChanged, this, go)
                      << connect(m, &QAbstractItemModel::headerDataChanged, this, go);
        later();
    }
    void later()
    {
        // m_pending merges every request made before the queued call runs into one fit, which also
        // runs after the model and view have finished their update.
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, [this] {
            m_pending = false;
            fit();
        }, Qt::QueuedConnection);
    }
    void fit()
    {
        // Checks the model again first, in case the grid was given a new one since the last fit.
        watch();
        QAbstractItemModel* m = m_grid->model();
        if (!m || m->columnCount() == 0)
            return;
        QHeaderView* h = m_grid->horizontalHeader();
        const int n = m->columnCount();
        // The last column stretches by default; the loop does not stop, so if several titles read
        // "Nombre" the last one wins.
        int stretch = n - 1;
        for (int c = 0; c < n; ++c) {
            if (m->headerData(c, Qt::Horizontal).toString() == QLatin1String("Nombre"))
                stretch = c;
        }
        int used = 0;
        QList<int> widths(n, 0);
        QList<int> contents(n, 0);
        for (int c = 0; c < n; ++c) {
            // Interactive mode keeps any automatic resize mode from overriding the widths set
            // below.
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            if (h->isSectionHidden(c))
                continue;
            // The call goes through QAbstractItemView, where the method is public; virtual
            // dispatch still reaches the table's own version.
            contents[c] = static_cast<QAbstractItemView*>(m_grid)->sizeHintForColumn(c);
            // A column asks for the wider of its cells and its title, so when columns are too wide
            // the titles are the first to be cut.
            widths[c] = std::max(contents[c], h->sectionSizeHint(c));
            if (c != stretch)
                used += widths[c];
        }
        // When the row fits, the stretch column takes what is left: with room 800 and the others
        // using 500, it gets 300, never less than its own width because the sum fitted.
        const int room = m_grid->viewport()->width();
        if (used + widths[stretch] > room)
            shrinkToFit(widths, contents, room);
        else
            widths[stretch] = room - used;
        for (int c = 0; c < n; ++c) {
            // Sections already at their width are skipped, so a refit that changes nothing does
            // not resize sections again.
            if (!h->isSectionHidden(c) && h->sectionSize(c) != widths[c])
                h->resizeSection(c, widths[c]);
        }
    }

    // Narrows the widest columns alike until the whole row fits `room`; no
    // column goes below the narrowest that still shows something. What no
    // longer fits is elided and shown whole in the cell's tooltip.
    // Titles are cut before the rows' texts.
    static void shrinkToFit(QList<int>& widths, const QList<int>& contents, int room)
    {
        // A column's floor is its contents or 56 px, whichever is larger, but never above its own
        // width; so shrinking cuts titles before it cuts any cell text.
        constexpr int kFloor = 56;
        QList<int> floors(widths.size());
        for (qsizetype c = 0; c < widths.size(); ++c)
            floors[c] = std::min(widths[c], std::max(contents[c], kFloor));
        // When even the floors overflow, titles are dropped to their contents' width and the
        // floors fall to 56 px, so the widest contents narrow next.
        if (std::accumulate(floors.cbegin(), floors.cend(), 0) > room) {
            // Even the rows' texts do not fit: the widest of them narrow.
            widths = floors;
            for (int& f : floors)
                f = std::min(f, kFloor);
        }
        // width caps a column at cap without going under its floor; the binary search below finds
        // the largest cap whose total still fits.
        auto width = [&](qsizetype c, int cap) { return std::min(widths[c], std::max(cap, floors[c])); };
        auto total = [&](int cap) {
            int sum = 0;
            for (qsizetype c = 0; c < widths.size(); ++c)
                sum += width(c, cap);
            return sum;
        };
        int low = 0;
        int high = *std::max_element(widths.cbegin(), widths.cend());
        // Example: widths 300, 200, 100 with floors of 56 and room 450. Cap 175 gives 175 + 175 +
        // 100 = 450, which fits, while 176 gives 452, so the widths become 175, 175, 100. The mid
        // rounds up so that low always moves forward.
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (total(mid) <= room)
                low = mid;
            else
                high = mid - 1;
        }
        // If even the floors do not fit, low ends at 0 and every column takes its floor, leaving
        // the row wider than the viewport.
        for (qsizetype c = 0; c < widths.size(); ++c)
            widths[c] = width(c, low);
    }

    // A cell whose text is elided shows it whole as its tooltip.
    bool showWholeText(QHelpEvent* e)
    {
        const QModelIndex i = m_grid->indexAt(e->pos());
        // A tooltip the model gives for the cell takes precedence, and points outside any cell
        // fall back to the view.
        if (!i.isValid() || i.data(Qt::ToolTipRole).isValid())
            return false;
        const QString text = i.data(Qt::DisplayRole).toString();
        const QRect cell = m_grid->visualRect(i);
        // The 8 px allows for the cell's padding; the tooltip is tied to the cell's rectangle, so
        // it hides once the pointer leaves that cell.
        const int need = m_grid->fontMetrics().horizontalAdvance(text) + 8;
        if (text.isEmpty() || need <= cell.width())
            return false;
        QToolTip::showText(e->globalPos(), text, m_grid->viewport(), cell);
        return true;
    }

    QTableView* m_grid;
    QAbstractItemModel* m_model = nullptr;
    QList<QMetaObject::Connection> m_connections;
    bool m_pending = false;
};

} // namespace

void fitGridColumns(QTableView* grid)
{
    // The fitter is a child of the grid, so it is destroyed with the grid.
    new ColumnFitter(grid);
}

bool isCashierWindow(const QWidget* w)
{
    // Walks up the parents, so every widget inside a listed window or a message box counts as part
    // of a cashier window.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (isCashierClass(p) || p->inherits("QMessageBox"))
            return true;
    }
    return false;
}

StockColours warningColours()
{
    return {kWarningBack, kWarningText};
}

StockColours alertColours()
{
    return {kAlertBack, kAlertText};
}

void applyLook(QApplication& app)
{
    // Fusion does the drawing; LookStyle only adds the scaling and touch rows when it polishes
    // widgets.
    app.setStyle(new LookStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xfb, 0xf5, 0xec));
    p.setColor(QPalette::WindowText, QColor(0x3b, 0x2a, 0x1e));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xf7, 0xee, 0xe2));
    p.setColor(QPalette::Text, QColor(0x2b, 0x20, 0x18));
    p.setColor(QPalette::Button, QColor(0xf1, 0xe4, 0xd3));
    p.setColor(QPalette::ButtonText, QColor(0x3b, 0x2a, 0x1e));
    p.setColor(QPalette::Highlight, QColor(0xc0, 0x5a, 0x1c));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x3b, 0x2a, 0x1e));
    p.setColor(QPalette::ToolTipText, Qt::white);
    app.setPalette(p);
    // The cashier selectors in this sheet name the same classes as kCashierWindows by hand, so a
    // window added to one list is not covered by the other.
    QString sheet = QStringLiteral(R"(
QPushButton { padding: 6px 14px; border-radius: 6px; border: 1px solid #c9a98a; background: #f6e7d4; }
QPushButton:hover { background: #fbefdf; }
QPushButton:pressed { background: #ecd3b5; }
QPushButton:disabled { color: #a89a8c; background: #efe7dc; border-color: #ddd0c0; }
QPushButton:focus { border: 2px solid #c05a1c; }
QPushButton[tab="true"] { min-width: 96px; min-height: 30px; font-weight: bold; }
QPushButton[tab="true"]:disabled { background: #c05a1c; color: white; border-color: #a44c17; }
QPushButton[big="true"] { min-height: 44px; font-size: 15px; font-weight: bold; }
QPushButton[accent="true"] { background: #c05a1c; color: white; border-color: #a44c17; }
QPushButton[accent="true"]:hover { background: #d0692a; }
QPushButton[order="true"] { min-height: 60px; font-size: 22px; }
QLineEdit[big="true"] { font-size: 16px; min-height: 34px; }
QLineEdit[money="true"] { font-size: 18px; min-height: 34px; }
QLineEdit[total="true"] { font-size: 24px; font-weight: bold; color: #8c3f12; background: #fff7ee; }
QTableWidget[order="true"] { font-size: 16px; }
QListWidget[categories="true"] { font-size: 14px; font-weight: bold; }
QListWidget[touch="true"] { font-size: 15px; }
QListWidget[touch="true"]::item { padding: 4px; }
QListWidget[summary="true"] { font-size: 14px; }
QLineEdit { lineedit-password-character: 42; }
QLineEdit, QComboBox, QDateEdit { padding: 4px; border: 1px solid #cdb8a3; border-radius: 4px; background: white; }
QLineEdit:focus, QComboBox:focus, QDateEdit:focus { border: 2px solid #c05a1c; }
QLineEdit:disabled, QComboBox:disabled { background: #f1e9df; color: #8a7b6c; border-color: #ddd0c0; }
QLabel[heading="true"] { font-size: 18px; font-weight: bold; color: #8c3f12; }
QStatusBar QLabel { padding: 0 6px; border-right: 1px solid #d8c4ae; }
QTableView, QListWidget, QListView { border: 1px solid #d8c4ae; selection-background-color: #c05a1c; }
QHeaderView::section { background: #efdcc6; padding: 4px; border: none; border-right: 1px solid #d8c4ae; font-weight: bold; }
QGroupBox { font-weight: bold; border: 1px solid #d8c4ae; border-radius: 6px; margin-top: 10px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }
QFrame[card="true"] { background: white; border: 1px solid #e0cbb4; border-radius: 12px; }
QFrame[card="true"] QLabel { background: transparent; }
QLabel[link="true"] { color: #8c3f12; }
QLabel[link="true"][hover="true"] { color: rgb(0, 0, 255); }
QLabel[version="true"] { font-weight: bold; color: #8c3f12; }
TBalloonHint { background: black; border: 1px solid #606060; border-radius: 6px; }
TBalloonHint QLabel { color: white; background: transparent; }
TBalloonHint QLabel#BalloonTitle { font-weight: bold; }
TFacerca { background: #fbf5ec; border: 1px solid #c9a98a; }
TFacerca QLabel, TFacerca QLabel[link="true"] { color: rgb(140, 70, 0); }
TFacerca QLabel[large="true"] { font-size: 20px; font-weight: bold; }
TFacerca QLabel[link="true"][hover="true"] { color: rgb(0, 0, 255); text-decoration: line-through; }
QToolTip { color: white; background: #3b2a1e; border: none; padding: 4px; }
/* The cashier's windows and every message box: controls a finger can hit
   (at least 44 px tall) and text read at arm's length. */
Tpuntodeventaproductos QPushButton, Tpuntodeventaproductos QLineEdit,
TFApro QPushButton, TFApro QLineEdit,
TFormseleccionarcliente QPushButton, TFormseleccionarcliente QLineEdit,
TFPersonalizar QPushButton, TFPersonalizar QLineEdit,
TFAgregarIng QPushButton, TFAgregarIng QLineEdit,
TNotificar QPushButton, TFRepVentas QPushButton, TFRepVentas QDateEdit,
TFRepoteInve QPushButton, TFRepoteInve QDateEdit,
QMessageBox QPushButton { min-height: 30px; }
Tpuntodeventaproductos QLineEdit, TFApro QLineEdit, TFormseleccionarcliente QLineEdit, TFPersonalizar QLineEdit,
TFAgregarIng QLineEdit, TFRepVentas QDateEdit, TFRepoteInve QDateEdit { min-height: 34px; }
Tpuntodeventaproductos QRadioButton, Tpuntodeventaproductos QCheckBox,
TFPersonalizar QRadioButton, TFPersonalizar QCheckBox,
TFRepVentas QRadioButton, TFRepVentas QCheckBox { min-height: 44px; }
Tpuntodeventaproductos QRadioButton::indicator, Tpuntodeventaproductos QCheckBox::indicator,
TFRepVentas QRadioButton::indicator, TFRepVentas QCheckBox::indicator { width: 22px; height: 22px; }
TFApro QListWidget::item, TFormseleccionarcliente QListWidget::item,
TFPersonalizar QListWidget::item, TFAgregarIng QListWidget::item,
TNotificar QListWidget::item { min-height: 44px; }
/* The receipt printer's tab of the preferences: set up at the counter. */
QWidget#TabImpresora QLineEdit, QWidget#TabImpresora QComboBox { min-height: 34px; }
QWidget#TabImpresora QPushButton { min-height: 44px; }
QWidget#TabImpresora QCheckBox { min-height: 36px; }
QWidget#TabImpresora QCheckBox::indicator { width: 22px; height: 22px; }
QMessageBox QPushButton { min-width: 110px; font-size: 15px; }
QMessageBox QLabel#qt_msgbox_label { font-size: 16px; min-width: 320px; }
QMessageBox QLabel#qt_msgbox_informativelabel { font-size: 14px; }
QLabel[stock="warning"] { background: %1; color: %2; border-radius: 4px; padding: 2px 8px; }
QLabel[stock="alert"] { background: %3; color: %4; border-radius: 4px; padding: 2px 8px; }
)");
    // QColor::name gives #rrggbb text, which fills %1 to %4 in the stock label rules.
    app.setStyleSheet(sheet.arg(kWarningBack.name(), kWarningText.name(), kAlertBack.name(), kAlertText.name()));
}

} // namespace trv
