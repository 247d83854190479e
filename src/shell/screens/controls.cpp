/*
 * Holds shared helpers for form controls. ValidateControls checks widgets in order with a test for
 * each kind, trimming text fields as it goes; at the first empty one it shows that widget's hint
 * through dialogs().Info and focuses it. ClearControls resets the same kinds of widget. CharFilter
 * restricts what a line edit accepts, TDateField is a date edit whose empty value is 1900-01-01,
 * and bindGrid keeps a table view's current row and a TDataSource's dataset cursor in step in both
 * directions. moveList moves a dataset and updates four navigation buttons to match.
 */
#include "shell/screens/controls.h"
#include "store/regional.h"
#include "shell/screens/dialogs.h"
#include "store/datasource.h"
#include "store/query.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QRegularExpression>
#include <memory>

namespace trv {

void setHint(QWidget* w, const QString& hint)
{
    // The hint is stored both as the tooltip and as a "hint" property, so hintOf still finds it
    // after the tooltip changes.
    w->setToolTip(hint);
    w->setProperty("hint", hint);
}

QString hintOf(const QWidget* w)
{
    // The property wins; widgets never given setHint fall back to their tooltip.
    const QVariant h = w->property("hint");
    return h.isValid() ? h.toString() : w->toolTip();
}

namespace {

bool passes(QWidget* w)
{
    // Line edits and editable combos have their trimmed text written back, so checking a field
    // also normalises it.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString t = trimControl(e->text());
        if (t != e->text())
            e->setText(t);
        return !t.isEmpty();
    }
    if (auto* d = qobject_cast<TDateField*>(w))
        return !d->isEmpty();
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            const QString t = trimControl(c->currentText());
            if (t != c->currentText())
                c->setEditText(t);
            return !t.isEmpty();
        }
        // A non-editable combo passes only with a selected item whose text is not blank.
        return c->currentIndex() >= 0 && !trimControl(c->currentText()).isEmpty();
    }
    if (auto* l = qobject_cast<QListWidget*>(w))
        return !l->selectedItems().isEmpty();
    // QListWidget and QTableWidget are tested before the general item-view case, since both are
    // item views: a table widget passes on having rows, not on having a selection.
    if (auto* t = qobject_cast<QTableWidget*>(w))
        return t->rowCount() > 0;
    if (auto* v = qobject_cast<QAbstractItemView*>(w))
        return v->selectionModel() && v->selectionModel()->hasSelection();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return !trimControl(p->toPlainText()).isEmpty();
    if (auto* te = qobject_cast<QTextEdit*>(w))
        return !trimControl(te->toPlainText()).isEmpty();
    // Any widget kind not listed above always passes.
    return true;
}

} // namespace

bool ValidateControls(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls) {
        // Null entries are skipped, and the first control that fails stops the check.
        if (!w || passes(w))
            continue;
        dialogs().Info(hintOf(w));
        // Focus is moved only to a control that can take it.
        if (w->isEnabled() && w->isVisible())
            w->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool ValidateControls(std::initializer_list<QWidget*> controls)
{
    return ValidateControls(QList<QWidget*>(controls));
}

void ClearControls(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls) {
        if (!w)
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else if (auto* d = qobject_cast<TDateField*>(w))
            d->setToday();
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->clearEditText();
        } else if (auto* l = qobject_cast<QListWidget*>(w))
            l->clear();
        else if (auto* t = qobject_cast<QTableWidget*>(w))
            t->setRowCount(0);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            p->clear();
        else if (auto* te = qobject_cast<QTextEdit*>(w))
            te->clear();
    }
}

void ClearControls(std::initializer_list<QWidget*> controls)
{
    ClearControls(QList<QWidget*>(controls));
}

// ---------------------------------------------------------------- filters

CharFilter::CharFilter(std::function<bool(QChar)> accept, bool beep, QObject* parent)
    : QValidator(parent), m_accept(std::move(accept)), m_beep(beep)
{
}

QValidator::State CharFilter::validate(QString& input, int&) const
{
    // One rejected character makes the whole input Invalid, so pasting "12a" into a digits-only
    // field is refused entirely.
    for (QChar c : input) {
        if (!m_accept(c)) {
            if (m_beep)
                QApplication::beep();
            return Invalid;
        }
    }
    return Acceptable;
}

void filterChars(QLineEdit* e, std::function<bool(QChar)> accept, bool beep)
{
    // The validator is parented to the line edit and is freed with it.
    e->setValidator(new CharFilter(std::move(accept), beep, e));
}

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool isLatin1Letter(QChar c)
{
    const ushort u = c.unicode();
    return u >= 192 && u <= 252;
}

void digitsOnly(QLineEdit* e, bool beep)
{
    filterChars(e, [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }, beep);
}

namespace {
// Selects a search box's text when it gets the focus, and on a click while
// it still holds the prompt, so that what is typed replaces it.
class PromptSelector : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The cast holds because selectsSearchPrompt installs this filter only on line edits.
        auto* box = static_cast<QLineEdit*>(o);
        const bool prompt = box->text() == kSearchPrompt;
        if (e->type() == QEvent::FocusIn || (e->type() == QEvent::MouseButtonRelease && prompt)) {
            // Once now, once after the click that gave the focus has placed
            // the cursor.
            box->selectAll();
            // The queued call runs after the mouse release has placed the cursor, which would
            // otherwise undo the first selectAll.
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
        return false;
    }
};
} // namespace

void selectsSearchPrompt(QLineEdit* e)
{
    e->installEventFilter(new PromptSelector(e));
}

// ---------------------------------------------------------------- date field

namespace {
// Stands for "no date". Because it is also the field's minimum, the special value text " " makes
// it show as blank.
const QDate kEmptyDate(1900, 1, 1);
}

TDateField::TDateField(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setMinimumDate(kEmptyDate);
    setSpecialValueText(QStringLiteral(" "));
    setDate(QDate::currentDate());
    calendarWidget()->installEventFilter(this);
}

bool TDateField::eventFilter(QObject* o, QEvent* e)
{
    // An empty field opens its calendar on today, not on the placeholder date.
    if (o == calendarWidget() && e->type() == QEvent::Show && isEmpty())
        calendarWidget()->setSelectedDate(QDate::currentDate());
    return QDateEdit::eventFilter(o, e);
}

bool TDateField::isEmpty() const
{
    return date() == kEmptyDate;
}

void TDateField::clearDate()
{
    setDate(kEmptyDate);
}

void TDateField::setToday()
{
    setDate(QDate::currentDate());
}

void TDateField::setValue(const QDate& d)
{
    // Invalid dates, and dates up to 1900-01-01, leave the field empty; a default QDate() clears
    // it.
    setDate(d.isValid() && d > kEmptyDate ? d : kEmptyDate);
}

QDate TDateField::value() const
{
    // An empty field reports a null QDate rather than the placeholder date.
    return isEmpty() ? QDate() : date();
}

QString TDateField::storedText() const
{
    return isEmpty() ? QString() : date().toString(QStringLiteral("yyyy-MM-dd"));
}

void TDateField::setStoredText(const QString& s)
{
    // Only the first ten characters are parsed, so a value with a time part after its yyyy-MM-dd
    // date keeps just the date. Unparseable text gives an invalid date and so an empty field.
    setValue(QDate::fromString(s.trimmed().left(10), QStringLiteral("yyyy-MM-dd")));
}

QString TDateField::displayText() const
{
    return isEmpty() ? QString() : shortDate(date());
}

// ---------------------------------------------------------------- grids

void setupGridLook(QAbstractItemView* view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    if (auto* t = qobject_cast<QTableView*>(view)) {
        t->verticalHeader()->setVisible(false);
        t->horizontalHeader()->setStretchLastSection(true);
    }
}

void bindGrid(QTableView* view, TDataSource* source, QAbstractProxyModel* proxy)
{
    // The view shows the proxy when there is one; dataset rows are mapped through it in both
    // directions.
    QAbstractItemModel* shown = proxy ? static_cast<QAbstractItemModel*>(proxy) : source;
    view->setModel(shown);
    setupGridLook(view);
    // The data source belongs to the grid's window and may go before the
    // grid does.
    const QPointer<TDataSource> src(source);
    const QPointer<QAbstractProxyModel> prx(proxy);
    // Maps a dataset row to an index in the shown model. Once a given proxy has been destroyed,
    // this returns an invalid index instead.
    auto toView = [src, prx, hasProxy = proxy != nullptr](int row) {
        if (hasProxy && !prx)
            return QModelIndex();
        const QModelIndex idx = src->index(row, 0);
        return prx ? prx->mapFromSource(idx) : idx;
    };
    // Selects the dataset's current row in the view, or clears the selection when there is no
    // dataset or its row is below zero. The row comparison avoids setting an index that is already
    // current.
    auto follow = [view, src, toView] {
        TDataset* ds = src ? src->DataSet() : nullptr;
        if (!ds || ds->RecNo() < 0) {
            view->clearSelection();
            return;
        }
        const QModelIndex idx = toView(ds->RecNo());
        if (idx.isValid() && view->currentIndex().row() != ds->RecNo())
            view->setCurrentIndex(idx);
    };
    // Follow the cursor of whatever dataset is bound now.
    auto conn = std::make_shared<QMetaObject::Connection>();
    auto attach = [view, src, follow, conn] {
        QObject::disconnect(*conn);
        if (TDataset* ds = src ? src->DataSet() : nullptr)
            *conn = QObject::connect(ds, &TDataset::currentChanged, view, follow);
        follow();
    };
    QObject::connect(shown, &QAbstractItemModel::modelReset, view, attach);
    attach();
    // The other direction: a new current row in the view moves the dataset cursor, mapped back
    // through the proxy when there is one.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [src, prx, hasProxy = proxy != nullptr](const QModelIndex& cur) {
                         if (!src || (hasProxy && !prx))
                             return;
                         if (TDataset* ds = src->DataSet(); ds && cur.isValid())
                             ds->MoveTo(prx ? prx->mapToSource(cur).row() : cur.row());
                     });
}

void moveList(TDataset& data, ListMove move, const MoveButtons& b)
{
    switch (move) {
    case ListMove::First:
        data.First();
        break;
    case ListMove::Prior:
        data.Prior();
        break;
    case ListMove::Next:
        data.Next();
        break;
    case ListMove::Last:
        data.Last();
        break;
    }
    // Moving toward the start re-enables the forward buttons, and moving toward the end re-enables
    // the backward ones. First and Last then disable the buttons that can go no further; Prior and
    // Next never disable any button.
    const bool toStart = move == ListMove::First || move == ListMove::Prior;
    const bool toEnd = move == ListMove::Last || move == ListMove::Next;
    if (toStart) {
        b.next->setEnabled(true);
        b.last->setEnabled(true);
    }
    if (toEnd) {
        b.first->setEnabled(true);
        b.prior->setEnabled(true);
    }
    if (move == ListMove::First) {
        b.first->setEnabled(false);
        b.prior->setEnabled(false);
    }
    if (move == ListMove::Last) {
        b.next->setEnabled(false);
        b.last->setEnabled(false);
    }
}

} // namespace trv
